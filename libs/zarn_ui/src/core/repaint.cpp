#include "zarn_ui/repaint.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "device_path.hpp"
#include "text_engine.hpp"

namespace zarn_ui::render {
namespace {

using render_detail::max_scale;
using render_detail::usable;

// Covers smaller than this many pixels are not worth comparing frames for.
constexpr double kMinCoverArea = 1024.0;
// The largest covers of a frame that are kept; a frame has a handful of panels and some tiles.
constexpr std::size_t kMaxCovers = 64;
// Pango may ink a little beyond a line's logical box (overhangs, accents): this share of the size.
constexpr double kTextInkMargin = 0.5;

bool is_empty(const Rect& r) { return !(r.x1 > r.x0 && r.y1 > r.y0); }

bool overlaps(const Rect& a, const Rect& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1 && !is_empty(a) && !is_empty(b);
}

// Whole pixels out from `r`, within `target`; empty when they share none.
Rect outward(const Rect& r, const Rect& target) {
  const Rect whole{std::floor(r.x0), std::floor(r.y0), std::ceil(r.x1), std::ceil(r.y1)};
  const Rect in = whole.intersect(target);
  return is_empty(in) ? Rect{} : in;
}

// Whole pixels inside `r`, within `target`.
Rect inward(const Rect& r, const Rect& target) {
  const Rect whole{std::ceil(r.x0), std::ceil(r.y0), std::floor(r.x1), std::floor(r.y1)};
  const Rect in = whole.intersect(target);
  return is_empty(in) ? Rect{} : in;
}

// The whole pixels of `target` wholly inside `shape` under `m`: a rectangle, or the middle of a
// rounded one, without rotation or skew; empty for any other.
Rect inner_pixels(const Shape& shape, const Affine& m, const Rect& target) {
  if (!(m.b == 0.0 && m.c == 0.0 && usable(m))) return {};
  const auto device = [&m](const Rect& r) {
    return Rect{m.a * r.x0 + m.e, m.d * r.y0 + m.f, m.a * r.x1 + m.e, m.d * r.y1 + m.f}.abs();
  };
  if (const auto* r = std::get_if<Rect>(&shape)) return inward(device(*r), target);
  if (const auto* rr = std::get_if<RoundedRect>(&shape)) {
    // The corners' arcs stay outside the rectangle inset by r (1 - 1/sqrt 2); one device pixel
    // more for the curve's flattening.
    const double in = rr->radius * (1.0 - std::sqrt(0.5));
    return inward(device(rr->rect.abs().inflate(-in, -in)).inflate(-1.0, -1.0), target);
  }
  return {};
}

class ReachOf {
 public:
  ReachOf(double scale, const Rect& target, const text_render::TextRenderer* text)
      : scale_(Affine::scale(scale)), target_(target), text_(text) {}

  // The device pixels `item` may change, with the layers open around it.
  Rect reach(const scene::Item& item) {
    return std::visit([this](const auto& it) { return of(it); }, item);
  }

 private:
  // Pixels of `path` under `m`, `margin` device pixels out; the whole target when that cannot
  // be told. One pixel more for an antialiased edge.
  Rect path_reach(const BezPath& path, const Affine& m, double margin) const {
    const std::optional<Rect> b = render_detail::device_bounds(path, m);
    if (!b) return {};
    if (!b->is_finite() || !std::isfinite(margin)) return clipped(target_);
    return clipped(b->inflate(margin + 1.0, margin + 1.0));
  }

  // Within the target and every layer open around the item.
  Rect clipped(const Rect& r) const { return outward(r, clips_.empty() ? target_ : clips_.back()); }

  Rect of(const scene::Fill& it) const { return path_reach(to_path(it.shape), scale_ * it.transform, 0.0); }

  Rect of(const scene::Stroke& it) const {
    const Affine m = scale_ * it.transform;
    return path_reach(to_path(it.shape), m, 0.5 * it.width * max_scale(m));
  }

  Rect of(const scene::PushLayer& it) {
    Rect clip = path_reach(to_path(it.clip), scale_ * it.transform, 0.0);
    clips_.push_back(clip);
    return clip;
  }

  Rect of(const scene::PopLayer&) {
    if (clips_.empty()) return {};  // an unbalanced pop does nothing
    const Rect clip = clips_.back();
    clips_.pop_back();
    return clip;
  }

  Rect of(const scene::DrawImage& it) const { return path_reach(to_path(it.shape), scale_ * it.transform, 0.0); }

  Rect of(const scene::TextRun& it) {
    // What the replay draws nothing of.
    if (it.text.empty() || !(it.size > 0.0f && it.size <= text_render::TextRenderer::kMaxSize)) return {};
    if (it.max_width && !std::isfinite(*it.max_width)) return {};
    const Affine m = scale_ * it.transform;
    const double width = engine().layout(it.text, it.size, it.weight, it.max_width).width;
    const double line = text_render::TextRenderer::line_height(it.size);
    BezPath box;
    box.move_to({0, 0}).line_to({width, 0}).line_to({width, line}).line_to({0, line});
    return path_reach(box, m, kTextInkMargin * it.size * max_scale(m) + 1.0);
  }

  Rect of(const scene::ImageStamps& it) const {
    const Affine m = scale_ * it.transform;
    if (it.image.empty() || !usable(m) || !std::isfinite(it.anchor.x) || !std::isfinite(it.anchor.y)) return {};
    const double w = it.image.width(), h = it.image.height();
    std::optional<Rect> all;
    for (const Point& p : it.at) {
      const Point d = m.apply(p);
      if (!std::isfinite(d.x) || !std::isfinite(d.y)) continue;
      const double x = std::round(d.x) - std::round(it.anchor.x), y = std::round(d.y) - std::round(it.anchor.y);
      const Rect r{x, y, x + w, y + h};
      all =
          all ? Rect{std::min(all->x0, r.x0), std::min(all->y0, r.y0), std::max(all->x1, r.x1), std::max(all->y1, r.y1)}
              : r;
    }
    return all ? clipped(all->inflate(1.0, 1.0)) : Rect{};
  }

  text_render::TextEngine& engine() {
    if (text_ != nullptr && text_->engine() != nullptr) return *text_->engine();
    if (!own_engine_) own_engine_ = std::make_unique<text_render::TextEngine>();
    return *own_engine_;
  }

  Affine scale_;
  Rect target_;
  const text_render::TextRenderer* text_;
  std::unique_ptr<text_render::TextEngine> own_engine_;
  std::vector<Rect> clips_;
};

// Whether the items after `a` in `sa` that reach `area` are the items after `b` in `sb` that
// reach it, in the same order.
bool same_over(const Scene& sa, const FrameReach& ra, std::size_t a, const Scene& sb, const FrameReach& rb,
               std::size_t b, const Rect& area) {
  const auto& ia = sa.items();
  const auto& ib = sb.items();
  const auto next = [&area](const FrameReach& r, std::size_t i) {
    while (i < r.items.size() && !overlaps(r.items[i], area)) ++i;
    return i;
  };
  std::size_t i = next(ra, a + 1), j = next(rb, b + 1);
  while (i < ia.size() && j < ib.size()) {
    if (!(ia[i] == ib[j])) return false;
    i = next(ra, i + 1);
    j = next(rb, j + 1);
  }
  return i >= ia.size() && j >= ib.size();
}

}  // namespace

Rect opaque_pixels(const scene::Item& item, double scale, const Rect& target) {
  const Affine s = Affine::scale(scale);
  if (const auto* f = std::get_if<scene::Fill>(&item)) {
    if (!(f->color.a >= 1.0f)) return {};
    return inner_pixels(f->shape, s * f->transform, target);
  }
  if (const auto* im = std::get_if<scene::DrawImage>(&item)) {
    const Affine m = s * im->transform;
    if (!std::holds_alternative<Rect>(im->shape) || !im->image.opaque() || !(im->alpha >= 1.0f) ||
        !usable(im->brush_transform) || !usable(m * im->brush_transform)) {
      return {};
    }
    return inner_pixels(im->shape, m, target);
  }
  return {};
}

FrameReach frame_reach(const Scene& scene, double device_scale, std::uint32_t width, std::uint32_t height,
                       const text_render::TextRenderer* text) {
  FrameReach out;
  out.device_scale = device_scale;
  out.width = width;
  out.height = height;
  const Rect target{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
  if (!(std::isfinite(device_scale) && device_scale > 0.0)) return out;
  ReachOf reach(device_scale, target, text);
  const auto& items = scene.items();
  out.items.reserve(items.size());
  // Inside layers, what an item paints opaquely shows where the layer's clip wholly holds the
  // pixels, and only while no layer around it is blended as a whole.
  std::vector<Rect> within{target};
  for (std::size_t i = 0; i < items.size(); ++i) {
    out.items.push_back(reach.reach(items[i]));
    if (const auto* push = std::get_if<scene::PushLayer>(&items[i])) {
      const bool plain = push->alpha >= 1.0f;
      within.push_back(plain ? inner_pixels(push->clip, Affine::scale(device_scale) * push->transform, within.back())
                             : Rect{});
    } else if (std::holds_alternative<scene::PopLayer>(items[i])) {
      if (within.size() > 1) within.pop_back();
    } else if (!is_empty(within.back())) {
      const Rect pixels = opaque_pixels(items[i], device_scale, within.back());
      if (pixels.area() >= kMinCoverArea) out.covers.push_back({i, pixels});
    }
  }
  if (out.covers.size() > kMaxCovers) {
    std::stable_sort(out.covers.begin(), out.covers.end(), [](const FrameReach::Cover& a, const FrameReach::Cover& b) {
      return a.pixels.area() > b.pixels.area();
    });
    out.covers.resize(kMaxCovers);
    std::sort(out.covers.begin(), out.covers.end(),
              [](const FrameReach::Cover& a, const FrameReach::Cover& b) { return a.item < b.item; });
  }
  return out;
}

std::vector<Rect> subtract(const Rect& whole, const Rect& hole) {
  if (!overlaps(whole, hole)) return is_empty(whole) ? std::vector<Rect>{} : std::vector<Rect>{whole};
  const Rect h = hole.intersect(whole);
  std::vector<Rect> out;
  const auto add = [&out](const Rect& r) {
    if (!is_empty(r)) out.push_back(r);
  };
  add({whole.x0, whole.y0, whole.x1, h.y0});
  add({whole.x0, h.y1, whole.x1, whole.y1});
  add({whole.x0, h.y0, h.x0, h.y1});
  add({h.x1, h.y0, whole.x1, h.y1});
  return out;
}

std::vector<Rect> subtract(std::span<const Rect> parts, const Rect& hole) {
  std::vector<Rect> out;
  for (const Rect& part : parts) {
    for (const Rect& piece : subtract(part, hole)) out.push_back(piece);
  }
  return out;
}

std::vector<Rect> changed_regions(const Scene& previous, const FrameReach& previous_reach, const Scene& current,
                                  const FrameReach& current_reach) {
  const Rect target{0.0, 0.0, static_cast<double>(current_reach.width), static_cast<double>(current_reach.height)};
  if (is_empty(target)) return {};
  const bool comparable =
      previous_reach.device_scale == current_reach.device_scale && previous_reach.width == current_reach.width &&
      previous_reach.height == current_reach.height && previous_reach.items.size() == previous.size() &&
      current_reach.items.size() == current.size();
  if (!comparable) return {target};
  std::vector<Rect> left{target};
  for (const FrameReach::Cover& c : current_reach.covers) {
    const auto& item = current.items()[c.item];
    const bool kept = std::any_of(previous_reach.covers.begin(), previous_reach.covers.end(), [&](const auto& p) {
      return p.pixels == c.pixels && previous.items()[p.item] == item &&
             same_over(previous, previous_reach, p.item, current, current_reach, c.item, c.pixels);
    });
    if (kept) left = subtract(left, c.pixels);
  }
  return left;
}

}  // namespace zarn_ui::render
