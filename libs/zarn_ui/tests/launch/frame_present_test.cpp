#include "frame_present.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "zarn_ui/render.hpp"

namespace zarn_ui::launch {
namespace {

constexpr int kW = 40, kH = 30;

SdlSurface surface_of(Uint32 format) {
  SdlSurface s(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format));
  // What the window showed before: a frame must not let it through where it paints nothing.
  if (s) SDL_FillRect(s.get(), nullptr, SDL_MapRGB(s->format, 90, 160, 30));
  return s;
}

std::array<Uint8, 3> rgb_at(SDL_Surface* s, int x, int y) {
  Uint32 px = 0;
  std::memcpy(&px, static_cast<Uint8*>(s->pixels) + y * s->pitch + 4 * x, 4);
  std::array<Uint8, 3> out{};
  SDL_GetRGB(px, s->format, &out[0], &out[1], &out[2]);
  return out;
}

// Straight into pixels of Cairo's own layout, or drawn apart and converted: the same colours,
// black where nothing is painted, and nothing of what the window held before.
TEST(FramePainter, PaintsTheSameIntoEitherKindOfWindowSurface) {
  Scene covered;
  covered.fill(Rect{0, 0, kW, kH}, Color::rgba(1, 0, 0));
  covered.fill(Rect{0, 0, 20, kH}, Color::rgba(0, 0, 1, 0.5f));
  Scene partial;
  partial.fill(Rect{0, 0, 20, kH}, Color::rgba(0, 0, 1, 0.5f));
  struct Case {
    const char* what;
    const Scene* scene;
    std::array<Uint8, 3> left, right;
  };
  const Case cases[] = {{"covered", &covered, {127, 0, 128}, {255, 0, 0}},
                        {"partial", &partial, {0, 0, 128}, {0, 0, 0}}};
  for (Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888}) {
    for (const Case& c : cases) {
      SdlSurface target = surface_of(format);
      ASSERT_TRUE(target);
      FramePainter painter;
      ASSERT_TRUE(painter.paint_into(target.get(), *c.scene, 1.0, nullptr).is_ok());
      EXPECT_EQ(painter.direct(), format != SDL_PIXELFORMAT_ABGR8888) << SDL_GetPixelFormatName(format);
      EXPECT_EQ(rgb_at(target.get(), 5, 5), c.left) << c.what << " " << SDL_GetPixelFormatName(format);
      EXPECT_EQ(rgb_at(target.get(), 35, 25), c.right) << c.what << " " << SDL_GetPixelFormatName(format);
    }
  }
}

// A window's frames as a random walk: a map picture that moves, land, tiles in a layer, panels
// with shadows, text, rows in layers (some blended as a whole), pins and a route, each of which
// may move, change or go from one frame to the next.
class FrameWalk {
 public:
  explicit FrameWalk(unsigned seed) : rng_(seed) {
    for (int i = 0; i < 3; ++i) pictures_.push_back(picture(i));
    pin_ = Image::from_rgba8(2, 2, {255, 0, 0, 255, 255, 0, 0, 120, 0, 0, 255, 60, 255, 255, 255, 255});
    for (int i = 0; i < kParts; ++i) parts_[i] = coin(0.7);
  }

  Scene next() {
    // Most frames change one or two things, as a drag or a hover does.
    const int changes = 1 + static_cast<int>(pick(0, 2));
    for (int k = 0; k < changes; ++k) {
      const int p = static_cast<int>(pick(0, kParts - 1));
      if (coin(0.3)) parts_[p] = !parts_[p];
      ++version_[p];
    }
    Scene s;
    if (parts_[0]) s.fill(Rect{0, 0, kW / 2, kH / 2}, Color::rgba(0.9f, 0.9f, 0.85f));
    if (parts_[1]) {  // the map's picture, moved, or scaled and sampled fast as a wheel zoom shows it
      const int v = version_[1];
      const Affine at = Affine::translate(-8 + v % 7, -(v % 3) * 0.5);
      if (v % 4 == 3) {
        s.draw_image(pictures_[v % 3], at * Affine::scale(1.27), Rect{0, 0, kW / 2, kH / 2}, {}, 1.0f,
                     scene::Sampling::Fast);
      } else {
        s.draw_image(pictures_[v % 3], at, Rect{0, 0, kW / 2, kH / 2});
      }
    }
    if (parts_[2]) {  // tiles in a layer, over land, at a fraction of a pixel
      const double dx = 0.25 * (version_[2] % 5);
      s.push_layer(Rect{0, 0, kW / 2, kH / 2});
      s.fill(Rect{0, 0, kW / 2, kH / 2}, Color::rgba(0.8f, 0.85f, 0.8f));
      for (int i = 0; i < 3; ++i) {
        s.draw_image(pictures_[i], Affine::translate(dx + i * 14.0, 2), Rect{dx + i * 14.0, 2, dx + i * 14.0 + 14, 16});
      }
      s.pop_layer();
    }
    if (parts_[3]) {  // a route and pins over the map
      BezPath route;
      const double o = version_[3] % 4;
      route.move_to({2 + o, 28}).line_to({30 + o, 6}).quad_to({40, 20}, {38 - o, 29});
      s.stroke(route, Color::rgba(0.2f, 0.4f, 1.0f), 2.5);
      s.stamp_image(pin_, {1, 1}, {{10 + o, 10}, {33, 20 - o}, {21, 4}});
    }
    panel(s, 4, Rect{1, 1, 19, 29}, 4.0);
    panel(s, 6, Rect{22.5, 18.25, 39, 29.5}, 0.0);
    if (parts_[8]) {  // a translucent card over everything
      s.fill(RoundedRect::make({12.0 + version_[8] % 3, 8, 30, 22}, 3), Color::rgba(0, 0, 0, 0.4f));
    }
    if (parts_[9]) {
      s.add_text({"tip " + std::to_string(version_[9] % 3), 6.0f, FontWeight::Normal, Color::rgba(1, 1, 1),
                  Affine::translate(14, 12 + version_[9] % 2), 30.0});
    }
    // Drawn twice the size, so that the panels are large enough to be worth keeping.
    Scene twice;
    twice.append(s, Affine::scale(2.0));
    return twice;
  }

  // The window's size.
  static constexpr int kW = 80, kH = 60;

 private:
  static constexpr int kParts = 10;

  // A panel: its shadow, its body, a title, and rows in a layer (parts p and p + 1).
  void panel(Scene& s, int p, const Rect& r, double radius) {
    if (!parts_[p]) return;
    const int v = version_[p];
    const Rect at = r.translate({0.0, (v % 5 == 4) ? 1.5 : 0.0});
    s.fill(RoundedRect::make(at.inflate(1, 1), radius + 1), Color::rgba(0, 0, 0, 0.2f));
    s.fill(RoundedRect::make(at, radius), v % 6 == 5 ? Color::rgba(0.85f, 0.8f, 1) : Color::rgba(1, 1, 1));
    s.add_text({v % 2 ? "Marienplatz" : "Hofbräuhaus", 5.0f, FontWeight::Semibold, Color::rgba(0, 0, 0),
                Affine::translate(at.x0 + 1, at.y0 + 1), at.width() - 2});
    if (!parts_[p + 1]) return;
    const int w = version_[p + 1];
    s.push_layer(Rect{at.x0, at.y0 + 8, at.x1, at.y1 - 1}, {}, w % 3 == 2 ? 0.6f : 1.0f);
    for (int row = 0; row < 3; ++row) {
      const double y = at.y0 + 8 + row * 6 - (w % 4);
      s.fill(Rect{at.x0 + 1, y, at.x1 - 1, y + 5}, row == w % 3 ? Color::rgba(0.8f, 0.9f, 1) : Color::rgba(1, 1, 1));
      s.add_text({"row " + std::to_string(row + w % 2), 4.0f, FontWeight::Normal, Color::rgba(0.1f, 0.1f, 0.1f),
                  Affine::translate(at.x0 + 2, y), std::nullopt});
    }
    s.pop_layer();
  }

  static Image picture(int seed) {
    Scene s;
    s.fill(Rect{0, 0, 64, 48}, Color::rgba(0.3f + 0.2f * seed, 0.6f, 0.4f));
    for (int i = 0; i < 6; ++i) {
      s.fill(Rect{i * 11.0 + seed, i * 7.0, i * 11.0 + 6 + seed, i * 7.0 + 9},
             Color::rgba(0.2f, 0.2f, 0.9f - 0.1f * i));
    }
    std::vector<std::uint8_t> rgba = render::render_to_image(s, 64, 48).to_rgba8();
    return Image::from_rgba8(64, 48, std::move(rgba));
  }

  bool coin(double p) { return std::bernoulli_distribution(p)(rng_); }
  std::uint32_t pick(std::uint32_t lo, std::uint32_t hi) {
    return std::uniform_int_distribution<std::uint32_t>(lo, hi)(rng_);
  }

  std::mt19937 rng_;
  std::vector<Image> pictures_;
  Image pin_;
  bool parts_[kParts] = {};
  int version_[kParts] = {};
};

// How two surfaces of one size and format differ: the largest difference of a colour channel,
// and the pixels that differ by more than a level or two.
struct Difference {
  int largest = 0;
  int pixels = 0;
};

Difference difference(SDL_Surface* a, SDL_Surface* b) {
  Difference d;
  for (int y = 0; y < a->h; ++y) {
    const auto* ra = static_cast<const std::uint8_t*>(a->pixels) + y * a->pitch;
    const auto* rb = static_cast<const std::uint8_t*>(b->pixels) + y * b->pitch;
    for (int x = 0; x < a->w; ++x) {
      int worst = 0;
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(ra[4 * x + c] - rb[4 * x + c]));
      d.largest = std::max(d.largest, worst);
      d.pixels += worst > 2 ? 1 : 0;
    }
  }
  return d;
}

// Under a clip Cairo antialiases some edges (strokes, text in a layer blended as a whole) a
// little differently than without one: by up to this much in a channel, on a few pixels.
constexpr int kCairoRounding = 16;

// Replays `scene` whole onto `target`, cleared first: a frame as drawn before frames were drawn in
// part or with their covered pixels left out.
void replay_plain(SDL_Surface* target, const Scene& scene, double scale, const text_render::TextRenderer& text) {
  SDL_FillRect(target, nullptr, 0);
  cairo_surface_t* plain = cairo_image_surface_create_for_data(static_cast<unsigned char*>(target->pixels),
                                                               CAIRO_FORMAT_RGB24, target->w, target->h, target->pitch);
  ASSERT_TRUE(render::replay_to_surface(plain, scene, scale, &text).is_ok());
  cairo_surface_destroy(plain);
}

// Every frame of a long walk, copied into a window only inside the regions the frame changed,
// leaves the window holding exactly that frame: the parts left alone showed it already.
TEST(ChangedRegions, AWindowRedrawnOnlyThereHoldsEveryFrameOfAWalk) {
  const auto text = text_render::TextRenderer::create();
  for (double scale : {1.0, 2.0}) {
    SCOPED_TRACE(std::string("scale ") + std::to_string(scale));
    const int w = static_cast<int>(FrameWalk::kW * scale), h = static_cast<int>(FrameWalk::kH * scale);
    SdlSurface window(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888));
    SdlSurface frame(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888));
    ASSERT_TRUE(window && frame);
    SDL_FillRect(window.get(), nullptr, 0);
    FrameWalk walk(11);
    Scene previous;
    render::FrameReach previous_reach;
    double kept = 0.0;
    for (int n = 0; n < 300; ++n) {
      const Scene scene = walk.next();
      replay_plain(frame.get(), scene, scale, text);
      const auto uw = static_cast<std::uint32_t>(w), uh = static_cast<std::uint32_t>(h);
      render::FrameReach reach = render::frame_reach(scene, scale, uw, uh, &text);
      const std::vector<Rect> regions = n ? render::changed_regions(previous, previous_reach, scene, reach)
                                          : std::vector<Rect>{{0, 0, 1.0 * w, 1.0 * h}};
      double drawn = 0.0;
      for (const Rect& r : regions) {
        SDL_Rect box{static_cast<int>(r.x0), static_cast<int>(r.y0), static_cast<int>(r.width()),
                     static_cast<int>(r.height())};
        ASSERT_EQ(SDL_BlitSurface(frame.get(), &box, window.get(), &box), 0);
        drawn += r.area();
      }
      kept += 1.0 - drawn / (w * h);
      ASSERT_EQ(difference(window.get(), frame.get()).largest, 0) << "frame " << n;
      previous = scene;
      previous_reach = std::move(reach);
    }
    // The walk is worth its name only if much was left alone.
    EXPECT_GT(kept / 300, 0.15);
  }
}

// Drawn only where it changed, with nothing painted that a later item covers, and its large
// images in bands side by side or not, every frame of a long walk holds the pixels of the same
// frame replayed whole onto a cleared window, within Cairo's rounding under a clip: at scales 1
// and 2, into either kind of window surface.
TEST(FramePainter, AFrameDrawnWhereItChangedHoldsThePixelsOfTheWholeFrame) {
  const auto text = text_render::TextRenderer::create();
  struct Case {
    double scale;
    Uint32 format;
    std::size_t band_threads;
  };
  for (const Case& c : {Case{1.0, SDL_PIXELFORMAT_RGB888, 0}, Case{1.0, SDL_PIXELFORMAT_ARGB8888, 2},
                        Case{2.0, SDL_PIXELFORMAT_RGB888, 3}, Case{2.0, SDL_PIXELFORMAT_ARGB8888, 0}}) {
    SCOPED_TRACE(std::string("scale ") + std::to_string(c.scale) + " " + SDL_GetPixelFormatName(c.format) + " bands " +
                 std::to_string(c.band_threads));
    const int w = static_cast<int>(FrameWalk::kW * c.scale), h = static_cast<int>(FrameWalk::kH * c.scale);
    SdlSurface window(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, c.format));
    SdlSurface whole(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, c.format));
    ASSERT_TRUE(window && whole);
    FrameWalk walk(7);
    // Every image worth a band here, where the window is small.
    FramePainter painter(c.band_threads, 1000.0);
    Scene previous;
    int partial = 0;
    for (int n = 0; n < 300; ++n) {
      const Scene scene = walk.next();
      ASSERT_TRUE(painter.paint_into(window.get(), scene, c.scale, &text, n ? &previous : nullptr).is_ok());
      if (painter.drawn() != std::vector<Rect>{{0, 0, 1.0 * w, 1.0 * h}}) ++partial;
      replay_plain(whole.get(), scene, c.scale, text);
      const Difference d = difference(window.get(), whole.get());
      ASSERT_LE(d.largest, kCairoRounding) << "frame " << n;
      ASSERT_LE(d.pixels, w * h / 100) << "frame " << n;
      previous = scene;
    }
    EXPECT_GT(partial, 100);
  }
}

// A frame that changes only beside an opaque panel is drawn beside it; the window is drawn whole
// again where it may no longer hold the last frame: a new surface, or no last frame given (after
// a resize or an exposure).
TEST(FramePainter, DrawsWholeWhereTheWindowMayNotHoldTheLastFrame) {
  constexpr int w = 100, h = 60;
  Scene a;
  a.fill(Rect{0, 0, w, h}, Color::rgba(1, 0, 0));
  a.fill(Rect{0, 0, 40, h}, Color::rgba(1, 1, 1));
  Scene b = a;
  b.fill(Circle{{70, 10}, 3}, Color::rgba(0, 0, 1));
  const std::vector<Rect> all{{0, 0, w, h}};
  const auto surface = [] { return SdlSurface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888)); };
  SdlSurface target = surface();
  FramePainter painter;
  ASSERT_TRUE(painter.paint_into(target.get(), a, 1.0, nullptr).is_ok());
  EXPECT_EQ(painter.drawn(), all);
  ASSERT_TRUE(painter.paint_into(target.get(), b, 1.0, nullptr, &a).is_ok());
  EXPECT_EQ(painter.drawn(), std::vector<Rect>({Rect{40, 0, w, h}}));  // the white panel stays
  ASSERT_TRUE(painter.paint_into(target.get(), b, 1.0, nullptr).is_ok());
  EXPECT_EQ(painter.drawn(), all);
  SdlSurface other = surface();
  SDL_FillRect(other.get(), nullptr, 0);
  ASSERT_TRUE(painter.paint_into(other.get(), a, 1.0, nullptr, &b).is_ok());
  EXPECT_EQ(painter.drawn(), all);
  EXPECT_EQ(rgb_at(other.get(), 10, 10), (std::array<Uint8, 3>{255, 255, 255}));
}

}  // namespace
}  // namespace zarn_ui::launch
