#include "zarn_ui/repaint.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "probe.hpp"

namespace zarn_ui {
namespace {

constexpr std::uint32_t kW = 200, kH = 120;

bool in_any(const std::vector<Rect>& rs, Point p) {
  for (const Rect& r : rs) {
    if (r.contains(p)) return true;
  }
  return false;
}

double area(const std::vector<Rect>& rs) {
  double a = 0.0;
  for (const Rect& r : rs) a += r.area();
  return a;
}

// A frame of the window: the map picture at `map_x`, a panel at the left with a line of text in
// it, and whatever `extra` adds on top.
Scene window(const Image& map, double map_x, const std::string& panel_text,
             const std::function<void(Scene&)>& extra = {}) {
  Scene s;
  s.draw_image(map, Affine::translate(map_x, 0), Rect{0, 0, kW, kH});
  s.fill(RoundedRect::make({4, 4, 64, 116}, 8), Color::rgba(0, 0, 0, 0.2f));  // the shadow
  s.fill(RoundedRect::make({6, 6, 62, 114}, 8), Color::rgba(1, 1, 1));
  s.add_text({panel_text, 12.0f, FontWeight::Normal, Color::rgba(0, 0, 0), Affine::translate(12, 20), 40.0});
  if (extra) extra(s);
  return s;
}

std::vector<Rect> changed(const Scene& a, const Scene& b, double scale = 1.0) {
  const auto text = text_render::TextRenderer::create();
  const auto w = static_cast<std::uint32_t>(kW * scale), h = static_cast<std::uint32_t>(kH * scale);
  return render::changed_regions(a, render::frame_reach(a, scale, w, h, &text), b,
                                 render::frame_reach(b, scale, w, h, &text));
}

// Which parts of the window a frame must paint again, for the changes a window sees.
TEST(ChangedRegions, KeepWhatAnOpaqueItemCoversWithTheSameItemsOverIt) {
  const Image map = Image::from_rgba8(1, 1, {10, 200, 30, 255});
  const Image other_map = Image::from_rgba8(1, 1, {10, 200, 30, 255});
  const Scene before = window(map, 0, "Marienplatz");
  const Point in_panel{30, 60}, on_map{150, 60};
  struct Case {
    const char* what;
    Scene after;
    bool panel_kept;
  };
  const Case cases[] = {
      {"the map moved under the panel", window(other_map, 3, "Marienplatz"), true},
      {"the panel's text changed", window(map, 0, "Hofbräuhaus"), false},
      {"a pin moved over the panel",
       window(map, 0, "Marienplatz",
              [](Scene& s) {
                s.fill(Circle{{58, 50}, 6}, testing::red());
              }),
       false},
      {"a pin on the map, away from the panel",
       window(map, 0, "Marienplatz",
              [](Scene& s) {
                s.fill(Circle{{150, 50}, 6}, testing::red());
              }),
       true},
      {"a layer over the map whose items reach into the panel but whose clip does not",
       window(map, 0, "Marienplatz",
              [](Scene& s) {
                s.push_layer(Rect{100, 0, 200, 120});
                s.fill(Rect{0, 0, 200, 120}, testing::red());
                s.pop_layer();
              }),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Rect> regions = changed(before, c.after);
    EXPECT_EQ(!in_any(regions, in_panel), c.panel_kept);
    EXPECT_TRUE(in_any(regions, on_map));
    // The regions never overlap: together they are no larger than the window.
    EXPECT_LE(area(regions), kW * kH);
  }
}

TEST(ChangedRegions, TheWholeTargetWhenTheFramesCannotBeCompared) {
  const Image map = Image::from_rgba8(1, 1, {10, 200, 30, 255});
  const Scene s = window(map, 0, "Marienplatz");
  const auto text = text_render::TextRenderer::create();
  const auto at_1 = render::frame_reach(s, 1.0, kW, kH, &text);
  const auto at_2 = render::frame_reach(s, 2.0, 2 * kW, 2 * kH, &text);
  const auto wider = render::frame_reach(s, 1.0, kW + 1, kH, &text);
  EXPECT_EQ(render::changed_regions(s, at_1, s, at_2), std::vector<Rect>{Rect(0, 0, 2 * kW, 2 * kH)});
  EXPECT_EQ(render::changed_regions(s, at_1, s, wider), std::vector<Rect>{Rect(0, 0, kW + 1, kH)});
  // The same frame again: the map picture covers all but the panel's neighbours, and the panel
  // covers the rest of itself; only what no shared cover holds is left.
  const std::vector<Rect> same = render::changed_regions(s, at_1, s, at_1);
  EXPECT_TRUE(same.empty());
  // At scale 2 the panel is found as well.
  EXPECT_FALSE(in_any(
      changed(window(map, 0, "Marienplatz"), window(Image::from_rgba8(1, 1, {1, 2, 3, 255}), 0, "Marienplatz"), 2.0),
      {60, 120}));
}

TEST(FrameReach, CoversAreWholePixelsInsideOpaqueShapes) {
  const Image opaque = Image::from_rgba8(1, 1, {1, 2, 3, 255});
  const Image translucent = Image::from_rgba8(1, 1, {1, 2, 3, 128});
  struct Case {
    const char* what;
    std::function<void(Scene&)> build;
    std::vector<Rect> covers;
  };
  const Case cases[] = {
      {"a rectangle at fractional edges",
       [](Scene& s) {
         s.fill(Rect{10.5, 10.2, 60.7, 60}, testing::red());
       },
       {{11, 11, 60, 60}}},
      {"a rounded rectangle, without its corners",
       [](Scene& s) {
         s.fill(RoundedRect::make({10, 10, 110, 110}, 20), testing::red());
       },
       {{17, 17, 103, 103}}},
      {"a translucent fill",
       [](Scene& s) {
         s.fill(Rect{10, 10, 110, 110}, Color::rgba(1, 0, 0, 0.5f));
       },
       {}},
      {"a circle",
       [](Scene& s) {
         s.fill(Circle{{60, 60}, 50}, testing::red());
       },
       {}},
      {"a rotated rectangle",
       [](Scene& s) {
         s.fill(Rect{10, 10, 110, 110}, testing::red(), Affine::rotate(0.1));
       },
       {}},
      {"an opaque image",
       [&](Scene& s) {
         s.draw_image(opaque, Affine::scale(100), Rect{0, 0, 100, 100});
       },
       {{0, 0, 100, 100}}},
      {"a translucent image",
       [&](Scene& s) {
         s.draw_image(translucent, Affine::scale(100), Rect{0, 0, 100, 100});
       },
       {}},
      {"an image faded",
       [&](Scene& s) {
         s.draw_image(opaque, Affine::scale(100), Rect{0, 0, 100, 100}, {}, 0.5f);
       },
       {}},
      {"too small to count",
       [](Scene& s) {
         s.fill(Rect{0, 0, 20, 20}, testing::red());
       },
       {}},
      {"inside a layer that clips to a rectangle",
       [](Scene& s) {
         s.push_layer(Rect{0, 0, 50, 200});
         s.fill(Rect{10, 10, 110, 110}, testing::red());
         s.pop_layer();
       },
       {{10, 10, 50, 110}}},
      {"inside a layer blended as a whole",
       [](Scene& s) {
         s.push_layer(Rect{0, 0, 200, 200}, {}, 0.5f);
         s.fill(Rect{10, 10, 110, 110}, testing::red());
         s.pop_layer();
       },
       {}},
      {"inside a layer that clips to a circle",
       [](Scene& s) {
         s.push_layer(Circle{{60, 60}, 50});
         s.fill(Rect{10, 10, 110, 110}, testing::red());
         s.pop_layer();
       },
       {}},
  };
  for (const Case& c : cases) {
    Scene s;
    c.build(s);
    const render::FrameReach reach = render::frame_reach(s, 1.0, kW, kH);
    std::vector<Rect> got;
    for (const auto& cover : reach.covers) got.push_back(cover.pixels);
    EXPECT_EQ(got, c.covers) << c.what;
    EXPECT_EQ(reach.items.size(), s.size()) << c.what;
  }
}

TEST(Subtract, LeavesWhatTheHoleDoesNotHold) {
  const Rect whole{0, 0, 10, 10};
  EXPECT_EQ(area(render::subtract(whole, {2, 2, 5, 5})), 100 - 9);
  EXPECT_EQ(render::subtract(whole, {-5, -5, 20, 20}), std::vector<Rect>{});
  EXPECT_EQ(render::subtract(whole, {20, 20, 30, 30}), std::vector<Rect>{whole});
  EXPECT_EQ(render::subtract(whole, {0, 0, 10, 4}), std::vector<Rect>{Rect(0, 4, 10, 10)});
}

}  // namespace
}  // namespace zarn_ui
