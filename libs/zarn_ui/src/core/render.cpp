#include "zarn_ui/render.hpp"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "cairo_handles.hpp"
#include "device_path.hpp"
#include "text_engine.hpp"
#include "zarn_ui/repaint.hpp"

namespace zarn_ui::render {
namespace {

using render_detail::kCoordLimit;
using render_detail::max_scale;
using render_detail::usable;

// Items smaller than this many device pixels are drawn whole even where later items cover them.
constexpr double kMinOccludedArea = 4096.0;
// Device-space flattening tolerance for geometry that takes the clipped road.
constexpr double kTolerance = 0.2;
// Finite coordinates larger than this could overflow the clipping arithmetic itself.
constexpr double kMaxFinite = 1e300;
// Widest device stroke on the clipped road; the surfaces are far smaller.
constexpr double kMaxFarStrokeWidth = 4e5;

cairo_matrix_t to_cairo(const Affine& a) {
  cairo_matrix_t m;
  cairo_matrix_init(&m, a.a, a.b, a.c, a.d, a.e, a.f);
  return m;
}

float unit(float v) { return v == v ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

void set_color(cairo_t* cr, const Color& c) { cairo_set_source_rgba(cr, unit(c.r), unit(c.g), unit(c.b), unit(c.a)); }

bool inside_limit(const Rect& r, double limit) {
  return r.x0 >= -limit && r.y0 >= -limit && r.x1 <= limit && r.y1 <= limit;
}

enum class PathMode { Fill, Stroke };

// Sets `path` as the current path of `cr`, in its user space.
void emit_path(cairo_t* cr, const BezPath& path) {
  Point current{}, start{};
  for (const PathEl& el : path.elements()) {
    switch (el.verb) {
      case PathVerb::MoveTo:
        cairo_move_to(cr, el.p[0].x, el.p[0].y);
        current = start = el.p[0];
        break;
      case PathVerb::LineTo:
        cairo_line_to(cr, el.p[0].x, el.p[0].y);
        current = el.p[0];
        break;
      case PathVerb::QuadTo: {
        const Point c = el.p[0], p = el.p[1];
        cairo_curve_to(cr, current.x + 2.0 / 3.0 * (c.x - current.x), current.y + 2.0 / 3.0 * (c.y - current.y),
                       p.x + 2.0 / 3.0 * (c.x - p.x), p.y + 2.0 / 3.0 * (c.y - p.y), p.x, p.y);
        current = p;
        break;
      }
      case PathVerb::CubicTo:
        cairo_curve_to(cr, el.p[0].x, el.p[0].y, el.p[1].x, el.p[1].y, el.p[2].x, el.p[2].y);
        current = el.p[2];
        break;
      case PathVerb::Close:
        cairo_close_path(cr);
        current = start;
        break;
    }
  }
}

// The surface an image is drawn from. Bands drawn side by side each draw from a surface of
// their own over the image's pixels: Cairo hands pixman the image surface's own pixman image,
// whose reference count pixman keeps without atomics, so threads must not share one.
class SourceView {
 public:
  SourceView(const Image& image, bool own) {
    cairo_surface_t* s = image.cairo_surface();
    if (s == nullptr || !own) {
      surface_ = s;
      return;
    }
    owned_.reset(cairo_image_surface_create_for_data(
        cairo_image_surface_get_data(s), cairo_image_surface_get_format(s), cairo_image_surface_get_width(s),
        cairo_image_surface_get_height(s), cairo_image_surface_get_stride(s)));
    surface_ = cairo_surface_status(owned_.get()) == CAIRO_STATUS_SUCCESS ? owned_.get() : nullptr;
  }
  cairo_surface_t* get() const { return surface_; }

 private:
  handles::CairoSurface owned_;
  cairo_surface_t* surface_ = nullptr;
};

class Replayer {
 public:
  // Draws on a caller's context, which stays the caller's; `offset` moves everything by whole
  // device pixels (a band of a larger target).
  Replayer(cairo_t* cr, double scale, const text_render::TextRenderer* text, Vec2 offset = {})
      : cr_(cr), scale_(Affine::translate(offset.x, offset.y) * Affine::scale(scale)) {
    if (text != nullptr) engine_ = text->engine();
  }
  // Draws on a context of its own on `surface`, which it may replace after a failure: only
  // inside `regions` (device pixels) when there are any, and given the scene's reach, leaving out
  // what later items cover.
  Replayer(cairo_surface_t* surface, double scale, const text_render::TextRenderer* text,
           const ReplayOptions& options = {})
      : owned_(cairo_create(surface)),
        cr_(owned_.get()),
        own_surface_(surface),
        scale_(Affine::scale(scale)),
        regions_(options.regions),
        reach_(options.reach),
        pool_(options.pool),
        band_area_(options.band_area) {
    if (text != nullptr) engine_ = text->engine();
  }

  base::Result<ReplayReport> run(const Scene& scene, std::size_t first = 0) {
    return run_items(scene, first, scene.size());
  }

 private:
  // Items `first` up to `end`.
  base::Result<ReplayReport> run_items(const Scene& scene, std::size_t first, std::size_t end) {
    if (reach_ != nullptr && reach_->items.size() != scene.size()) reach_ = nullptr;
    if ((reach_ != nullptr || pool_ != nullptr) && layer_end_.size() != scene.size()) find_layers(scene);
    cairo_save(cr_);
    // What the target shows, in device pixels: geometry wholly outside it is not handed to Cairo,
    // whose stroker would otherwise build the whole outline first (a city of short round-capped
    // segments is mostly off screen when zoomed in).
    cairo_identity_matrix(cr_);
    clip_to_regions();
    double vx0 = 0, vy0 = 0, vx1 = 0, vy1 = 0;
    cairo_clip_extents(cr_, &vx0, &vy0, &vx1, &vy1);
    view_ = Rect{vx0, vy0, vx1, vy1};
    const auto& items = scene.items();
    end = std::min(end, items.size());
    for (std::size_t i = std::min(first, end); i < end; ++i) {
      const scene::Item& item = items[i];
      if (const std::optional<std::size_t> pop = draw_layer_in_bands(scene, i)) {
        i = *pop;
        continue;
      }
      if (!draw_unless_covered(i, item)) ++report_.skipped;
      if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS && !recover()) {
        return base::err(std::string("cairo: ") + cairo_status_to_string(cairo_status(cr_)));
      }
    }
    while (!layers_.empty()) pop();
    cairo_restore(cr_);
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
      return base::err(std::string("cairo: ") + cairo_status_to_string(cairo_status(cr_)));
    }
    if (band_failed_) return base::err("cairo: a band of the frame could not be drawn");
    return report_;
  }

  // A failed context on our own surface is replaced; a caller's context cannot be.
  bool recover() {
    if (own_surface_ == nullptr) return false;
    owned_.reset(cairo_create(own_surface_));
    cr_ = owned_.get();
    layers_.clear();
    dead_ = 0;
    hidden_ = 0;
    cairo_save(cr_);
    clip_to_regions();
    return cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
  }

  // Draws item `i`, leaving out the pixels later items paint over opaquely.
  bool draw_unless_covered(std::size_t i, const scene::Item& item) {
    const auto draw_it = [this, &item] { return std::visit([this](const auto& it) { return draw(it); }, item); };
    if (reach_ == nullptr || dead_ > 0 || hidden_ > 0 || std::holds_alternative<scene::PopLayer>(item)) {
      return draw_it();
    }
    const Rect r = reach_->items[i].translate(offset_);
    if (r.area() < kMinOccludedArea) return draw_it();
    std::vector<Rect> left{r};
    bool covered = false;
    const auto& covers = reach_->covers;
    // What a layer holds paints over the layer's own pixels: only what comes after its pop
    // covers it.
    const std::size_t after = std::holds_alternative<scene::PushLayer>(item) ? layer_end_[i] : i;
    auto c = std::upper_bound(covers.begin(), covers.end(), after,
                              [](std::size_t n, const FrameReach::Cover& cover) { return n < cover.item; });
    for (; c != covers.end() && !left.empty(); ++c) {
      const Rect p = c->pixels.translate(offset_);
      if (!(p.x0 < r.x1 && r.x0 < p.x1 && p.y0 < r.y1 && r.y0 < p.y1)) continue;
      covered = true;
      left = subtract(left, p);
    }
    if (!covered) return draw_it();
    if (left.empty()) {
      if (std::holds_alternative<scene::PushLayer>(item)) ++hidden_;
      return shown_nothing();
    }
    // Only fills and images are worth a clip of their own; anything else is drawn whole.
    if (!std::holds_alternative<scene::Fill>(item) && !std::holds_alternative<scene::DrawImage>(item)) {
      return draw_it();
    }
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    clip_to(left);
    pieces_ = left;
    const bool drawn = draw_it();
    pieces_.clear();
    cairo_restore(cr_);
    return drawn;
  }

  // Under a clip Cairo antialiases some edges (strokes, text in a blended layer) a little
  // differently than without one, by a few levels of a channel; only frames drawn in part have it.
  void clip_to_regions() { clip_to(regions_); }

  void clip_to(std::span<const Rect> rects) {
    if (rects.empty()) return;
    cairo_new_path(cr_);
    for (const Rect& r : rects) cairo_rectangle(cr_, r.x0, r.y0, r.width(), r.height());
    cairo_clip(cr_);
  }

  // Whether device pixels in `r` can show: inside the clip's extents, and in one of the regions.
  bool reaches(const Rect& r) const {
    if (r.x1 < view_.x0 || r.x0 > view_.x1 || r.y1 < view_.y0 || r.y0 > view_.y1) return false;
    return regions_.empty() || std::any_of(regions_.begin(), regions_.end(), [&r](const Rect& g) {
             return r.x1 >= g.x0 && r.x0 <= g.x1 && r.y1 >= g.y0 && r.y0 <= g.y1;
           });
  }

  // For each push, the index of its pop (the scene's end when there is none), and whether any
  // text lies between them.
  void find_layers(const Scene& scene) {
    const auto& items = scene.items();
    layer_end_.assign(items.size(), items.size());
    layer_text_.assign(items.size(), false);
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (std::holds_alternative<scene::PushLayer>(items[i])) {
        open.push_back(i);
      } else if (std::holds_alternative<scene::PopLayer>(items[i]) && !open.empty()) {
        layer_end_[open.back()] = i;
        open.pop_back();
      } else if (std::holds_alternative<scene::TextRun>(items[i])) {
        for (std::size_t o : open) layer_text_[o] = true;
      }
    }
  }

  // A large layer outside any other, with no text in it, drawn in bands side by side on the pool
  // (the raster tiles over their land): each band a surface over the target's rows with a
  // replayer of its own. The index of the layer's pop when it was, none when it is not worth it.
  std::optional<std::size_t> draw_layer_in_bands(const Scene& scene, std::size_t i) {
    if (pool_ == nullptr || dead_ > 0 || hidden_ > 0 || !layers_.empty() || layer_end_.size() != scene.size() ||
        !std::holds_alternative<scene::PushLayer>(scene.items()[i]) || layer_text_[i] ||
        layer_end_[i] >= scene.size()) {
      return std::nullopt;
    }
    const auto& push = std::get<scene::PushLayer>(scene.items()[i]);
    const Affine m = scale_ * push.transform;
    if (!usable(m)) return std::nullopt;
    const std::optional<Rect> clip = render_detail::device_bounds(to_path(push.clip), m);
    if (!clip || !clip->is_finite()) return std::nullopt;
    const std::vector<Rect> shown = visible_parts(clip->inflate(1.0, 1.0), {});
    double area = 0.0;
    for (const Rect& r : shown) area += r.area();
    if (area < band_area_) return std::nullopt;
    cairo_surface_t* target = cairo_get_target(cr_);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE || cairo_image_surface_get_data(target) == nullptr) {
      return std::nullopt;
    }
    const std::size_t end = layer_end_[i] + 1;
    std::vector<ReplayReport> reports;
    const bool ok = for_each_band(target, shown, [&](cairo_t* band, int y0, std::size_t b) {
      Replayer r(band, 1.0, nullptr);
      r.scale_ = Affine::translate(0.0, -static_cast<double>(y0)) * scale_;
      r.offset_ = {offset_.x, offset_.y - y0};
      r.reach_ = reach_;
      r.in_band_ = true;
      r.layer_end_ = layer_end_;
      r.layer_text_ = layer_text_;
      base::Result<ReplayReport> done = r.run_items(scene, i, end);
      if (!done) band_failed_ = true;
      if (b == 0) reports.push_back(done.is_ok() ? *done : ReplayReport{});
    });
    if (!ok) return std::nullopt;
    // Every band went over every item of the layer; the first tells what was drawn.
    if (!reports.empty()) {
      report_.drawn += reports.front().drawn;
      report_.skipped += reports.front().skipped;
    }
    return end - 1;
  }

  // The parts of `reach` (this context's device pixels) that can show: inside the view and the
  // regions, and inside `pieces` when there are any.
  std::vector<Rect> visible_parts(const Rect& reach, std::span<const Rect> pieces) const {
    std::vector<Rect> shown;
    const Rect within = reach.intersect(view_);
    const std::span<const Rect> regions = regions_.empty() ? std::span<const Rect>(&view_, 1) : regions_;
    for (const Rect& r : regions) {
      const Rect a = r.intersect(within);
      if (pieces.empty()) {
        if (a.area() > 0.0) shown.push_back(a);
        continue;
      }
      for (const Rect& p : pieces) {
        const Rect b = a.intersect(p);
        if (b.area() > 0.0) shown.push_back(b);
      }
    }
    return shown;
  }

  // Runs `draw` for each of a few horizontal bands of the image surface `target` that hold
  // `shown`, side by side on the pool: each gets a context on a surface over the band's rows,
  // clipped to `shown`, whose device pixels start at the band's first row `y0`. False when
  // there is nothing to draw.
  template <typename Draw>
  bool for_each_band(cairo_surface_t* target, const std::vector<Rect>& shown, Draw&& draw) {
    if (shown.empty()) return false;
    double top = shown.front().y0, bottom = shown.front().y1;
    for (const Rect& r : shown) {
      top = std::min(top, r.y0);
      bottom = std::max(bottom, r.y1);
    }
    // The rows of this context are the target's, but for the offset of a band.
    const int y_min = std::max(0, static_cast<int>(std::floor(top - offset_.y)));
    const int y_max = std::min(cairo_image_surface_get_height(target), static_cast<int>(std::ceil(bottom - offset_.y)));
    if (y_max <= y_min) return false;
    cairo_surface_flush(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    const int width = cairo_image_surface_get_width(target);
    const cairo_format_t format = cairo_image_surface_get_format(target);
    const int bands = std::min<int>(static_cast<int>(pool_->threads()) + 1, std::max(1, (y_max - y_min) / 32));
    std::vector<std::function<void()>> pieces;
    for (int b = 0; b < bands; ++b) {
      const int y0 = y_min + (y_max - y_min) * b / bands, y1 = y_min + (y_max - y_min) * (b + 1) / bands;
      pieces.push_back([&, y0, y1, b] {
        const handles::CairoSurface band(cairo_image_surface_create_for_data(
            data + static_cast<std::ptrdiff_t>(y0) * stride, format, width, y1 - y0, stride));
        const handles::CairoContext cr(cairo_create(band.get()));
        // A band that fails leaves its rows unfinished: the replay reports the frame failed.
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
          band_failed_ = true;
          return;
        }
        bool any = false;
        const Rect rows{0.0, static_cast<double>(y0), static_cast<double>(width), static_cast<double>(y1)};
        for (const Rect& r : shown) {
          // From this context's pixels to the target's, then to the band's.
          const Rect part = r.translate({-offset_.x, -offset_.y}).intersect(rows);
          if (part.area() <= 0.0) continue;
          cairo_rectangle(cr.get(), part.x0, part.y0 - y0, part.width(), part.height());
          any = true;
        }
        if (!any) return;
        cairo_clip(cr.get());
        draw(cr.get(), y0, static_cast<std::size_t>(b));
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) band_failed_ = true;
      });
    }
    pool_->run_all(std::move(pieces));
    cairo_surface_mark_dirty(target);
    return true;
  }

  // Sets the current path of `path` under the device transform `m`. Near geometry goes to Cairo
  // as it is, under `m`; geometry reaching beyond the limit is flattened and clipped in device
  // space under the identity (`far` tells which). False when the item must be skipped.
  bool build(const BezPath& path, const Affine& m, PathMode mode, double margin, bool& far, bool& culled) {
    cairo_new_path(cr_);
    culled = false;
    const std::optional<Rect> bounds = render_detail::device_bounds(path, m);
    if (!bounds || !bounds->is_finite() || !inside_limit(*bounds, kMaxFinite)) return false;
    // One pixel more for the antialiased edge.
    const Rect reach = bounds->inflate(margin + 1.0, margin + 1.0);
    if (!reaches(reach)) {
      culled = true;
      return true;
    }
    far = !inside_limit(bounds->inflate(margin, margin), kCoordLimit);
    if (!far) {
      const cairo_matrix_t cm = to_cairo(m);
      cairo_set_matrix(cr_, &cm);
      emit_path(cr_, path);
      return true;
    }
    cairo_identity_matrix(cr_);
    for (const render_detail::Polyline& poly : render_detail::flatten(path, m, kTolerance, kCoordLimit)) {
      if (mode == PathMode::Fill) {
        const std::vector<Point> clipped = render_detail::clip_polygon(poly.points, kCoordLimit);
        if (clipped.size() < 3) continue;
        cairo_move_to(cr_, clipped[0].x, clipped[0].y);
        for (std::size_t i = 1; i < clipped.size(); ++i) cairo_line_to(cr_, clipped[i].x, clipped[i].y);
        cairo_close_path(cr_);
      } else {
        std::vector<Point> pts = poly.points;
        if (poly.closed && !pts.empty()) pts.push_back(pts.front());
        for (const std::vector<Point>& piece : render_detail::clip_polyline(pts, kCoordLimit)) {
          cairo_move_to(cr_, piece[0].x, piece[0].y);
          for (std::size_t i = 1; i < piece.size(); ++i) cairo_line_to(cr_, piece[i].x, piece[i].y);
        }
      }
    }
    return true;
  }

  bool draw(const scene::Fill& it) {
    if (dead_ > 0) return false;
    if (hidden_ > 0) return shown_nothing();
    const Affine m = scale_ * it.transform;
    bool far = false, culled = false;
    if (!usable(m) || !build(to_path(it.shape), m, PathMode::Fill, 0.0, far, culled)) return false;
    if (culled) {
      ++report_.drawn;
      return true;
    }
    set_color(cr_, it.color);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr_);
    ++report_.drawn;
    return true;
  }

  bool draw(const scene::Stroke& it) {
    if (dead_ > 0 || !std::isfinite(it.width) || it.width <= 0.0) return false;
    if (hidden_ > 0) return shown_nothing();
    const Affine m = scale_ * it.transform;
    if (!usable(m)) return false;
    bool far = false, culled = false;
    const double margin = 0.5 * it.width * max_scale(m);
    if (!std::isfinite(margin) || !build(to_path(it.shape), m, PathMode::Stroke, margin, far, culled)) return false;
    if (culled) {
      ++report_.drawn;
      return true;
    }
    const double width = far ? std::min(it.width * std::sqrt(std::abs(m.determinant())), kMaxFarStrokeWidth) : it.width;
    cairo_set_line_width(cr_, width);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_set_miter_limit(cr_, 4.0);
    cairo_set_dash(cr_, nullptr, 0, 0.0);
    set_color(cr_, it.color);
    cairo_stroke(cr_);
    ++report_.drawn;
    return true;
  }

  bool draw(const scene::PushLayer& it) {
    if (dead_ > 0) {
      ++dead_;
      return false;
    }
    if (hidden_ > 0) {
      ++hidden_;
      return shown_nothing();
    }
    const Affine m = scale_ * it.transform;
    cairo_save(cr_);
    bool far = false, culled = false;
    if (!usable(m) || !build(to_path(it.clip), m, PathMode::Fill, 0.0, far, culled)) {
      // What a broken clip holds is dropped with it, up to its pop.
      cairo_new_path(cr_);
      cairo_restore(cr_);
      dead_ = 1;
      return false;
    }
    if (culled) {
      // A clip wholly off what is drawn shows nothing of what it holds, up to its pop.
      cairo_restore(cr_);
      hidden_ = 1;
      return shown_nothing();
    }
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr_);
    const float alpha = unit(it.alpha);
    const bool group = alpha < 1.0f;
    if (group) cairo_push_group(cr_);
    layers_.push_back({group, alpha});
    ++report_.drawn;
    return true;
  }

  bool draw(const scene::PopLayer&) {
    if (dead_ > 0) {
      --dead_;
      return true;
    }
    if (hidden_ > 0) {
      --hidden_;
      return true;
    }
    if (layers_.empty()) return false;  // unbalanced pop
    pop();
    return true;
  }

  void pop() {
    const Layer layer = layers_.back();
    layers_.pop_back();
    if (layer.group) {
      cairo_pop_group_to_source(cr_);
      cairo_paint_with_alpha(cr_, layer.alpha);
    }
    cairo_restore(cr_);
  }

  bool draw(const scene::ImageStamps& it) {
    const SourceView source(it.image, in_band_);
    cairo_surface_t* surface = source.get();
    if (dead_ > 0 || surface == nullptr) return false;
    if (hidden_ > 0) return shown_nothing();
    const Affine m = scale_ * it.transform;
    if (!usable(m) || !std::isfinite(it.anchor.x) || !std::isfinite(it.anchor.y)) return false;
    const double w = it.image.width(), h = it.image.height();
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    for (const Point& p : it.at) {
      const Point d = m.apply(p);
      if (!std::isfinite(d.x) || !std::isfinite(d.y) || std::abs(d.x) > kCoordLimit || std::abs(d.y) > kCoordLimit) {
        continue;
      }
      const double x = std::round(d.x) - std::round(it.anchor.x), y = std::round(d.y) - std::round(it.anchor.y);
      if (!reaches({x, y, x + w, y + h})) continue;
      cairo_set_source_surface(cr_, surface, x, y);
      cairo_rectangle(cr_, x, y, w, h);
      cairo_fill(cr_);
    }
    cairo_restore(cr_);
    ++report_.drawn;
    return true;
  }

  bool draw(const scene::DrawImage& it) {
    const SourceView source(it.image, in_band_);
    cairo_surface_t* surface = source.get();
    if (dead_ > 0 || surface == nullptr) return false;
    if (hidden_ > 0) return shown_nothing();
    const Affine m = scale_ * it.transform;
    if (!usable(m) || !usable(it.brush_transform) || !usable(m * it.brush_transform)) return false;
    bool far = false, culled = false;
    if (!build(to_path(it.shape), m, PathMode::Fill, 0.0, far, culled)) return false;
    if (culled) {
      ++report_.drawn;
      return true;
    }
    // The pattern matrix maps the current user space to image pixels.
    const Affine to_pixels = far ? *(m * it.brush_transform).inverse() : *it.brush_transform.inverse();
    if (!usable(to_pixels)) {
      cairo_new_path(cr_);
      return false;
    }
    const handles::CairoPattern pattern(cairo_pattern_create_for_surface(surface));
    const cairo_matrix_t pm = to_cairo(to_pixels);
    cairo_pattern_set_matrix(pattern.get(), &pm);
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern.get(),
                             it.sampling == scene::Sampling::Fast ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
    const float alpha = unit(it.alpha);
    if (alpha >= 1.0f && !far && draw_in_bands(it, m, pattern.get())) {
      cairo_new_path(cr_);
      ++report_.drawn;
      return true;
    }
    cairo_save(cr_);
    cairo_set_source(cr_, pattern.get());
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    if (alpha >= 1.0f) {
      cairo_fill(cr_);
    } else {
      cairo_clip(cr_);
      cairo_paint_with_alpha(cr_, alpha);
    }
    cairo_restore(cr_);
    ++report_.drawn;
    return true;
  }

  bool draw(const scene::TextRun& it) {
    if (dead_ > 0 || it.text.empty() || !(it.size > 0.0f && it.size <= text_render::TextRenderer::kMaxSize)) {
      return false;
    }
    if (it.max_width && !std::isfinite(*it.max_width)) return false;
    if (hidden_ > 0) return shown_nothing();
    const Affine m = scale_ * it.transform;
    if (!usable(m)) return false;
    const text_render::LaidText& laid = engine().layout(it.text, it.size, it.weight, it.max_width);
    const double line = text_render::TextRenderer::line_height(it.size);
    // Text reaching past the limit is far outside any surface: leave it out.
    BezPath box;
    box.move_to({0, 0}).line_to({laid.width, 0}).line_to({laid.width, line}).line_to({0, line});
    const std::optional<Rect> bounds = render_detail::device_bounds(box, m);
    if (!bounds || !bounds->is_finite() || !inside_limit(*bounds, kCoordLimit)) return false;
    // Ink may overhang the line's box a little.
    const double ink = 0.5 * it.size * max_scale(m) + 1.0;
    if (!reaches(bounds->inflate(ink, ink))) return shown_nothing();
    const cairo_matrix_t cm = to_cairo(m);
    cairo_new_path(cr_);
    cairo_set_matrix(cr_, &cm);
    cairo_move_to(cr_, 0.0, 0.5 * (line - laid.height));
    set_color(cr_, it.color);
    pango_cairo_show_layout(cr_, laid.layout);
    cairo_new_path(cr_);
    ++report_.drawn;
    return true;
  }

  // Draws a large opaque image outside any layer in bands side by side on the pool: each band a
  // surface over the target's rows, clipped as the target is. False when it is not worth it or
  // cannot be done, and nothing was drawn.
  bool draw_in_bands(const scene::DrawImage& it, const Affine& m, cairo_pattern_t* pattern) {
    if (pool_ == nullptr || !layers_.empty() || !it.image.opaque()) return false;
    cairo_surface_t* target = cairo_get_target(cr_);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE || cairo_image_surface_get_data(target) == nullptr) {
      return false;
    }
    const BezPath path = to_path(it.shape);
    const std::optional<Rect> bounds = render_detail::device_bounds(path, m);
    if (!bounds) return false;
    // Where the image may show: inside the regions and the pieces a later cover leaves.
    const std::vector<Rect> shown = visible_parts(bounds->inflate(1.0, 1.0), pieces_);
    double area = 0.0;
    for (const Rect& r : shown) area += r.area();
    if (area < band_area_) return false;
    cairo_matrix_t pm;
    cairo_pattern_get_matrix(pattern, &pm);
    const cairo_filter_t filter = cairo_pattern_get_filter(pattern);
    return for_each_band(target, shown, [&](cairo_t* cr, int y0, std::size_t) {
      const cairo_matrix_t cm = to_cairo(Affine::translate(0.0, -static_cast<double>(y0)) * m);
      cairo_set_matrix(cr, &cm);
      emit_path(cr, path);
      const SourceView source(it.image, true);
      const handles::CairoPattern own(cairo_pattern_create_for_surface(source.get()));
      cairo_pattern_set_matrix(own.get(), &pm);
      cairo_pattern_set_extend(own.get(), CAIRO_EXTEND_PAD);
      cairo_pattern_set_filter(own.get(), filter);
      cairo_set_source(cr, own.get());
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
      cairo_fill(cr);
    });
  }

  // An item that lies wholly where nothing is drawn: it counts as drawn.
  bool shown_nothing() {
    ++report_.drawn;
    return true;
  }

  text_render::TextEngine& engine() {
    if (engine_ == nullptr) {
      own_engine_ = std::make_unique<text_render::TextEngine>();
      engine_ = own_engine_.get();
    }
    return *engine_;
  }

  struct Layer {
    bool group = false;
    float alpha = 1.0f;
  };

  handles::CairoContext owned_;  // empty when drawing on a caller's context
  cairo_t* cr_;
  cairo_surface_t* own_surface_ = nullptr;
  Affine scale_;
  Rect view_;
  text_render::TextEngine* engine_ = nullptr;
  std::unique_ptr<text_render::TextEngine> own_engine_;
  std::vector<Layer> layers_;
  std::span<const Rect> regions_;
  const FrameReach* reach_ = nullptr;
  base::WorkPool* pool_ = nullptr;
  double band_area_ = 0.0;
  bool in_band_ = false;                   // a replayer of one band, beside others
  std::atomic<bool> band_failed_ = false;  // a band could not be drawn
  std::vector<Rect> pieces_;               // what a later cover leaves of the item being drawn, when it covers some
  // This context's device pixels less the target's: a band's rows start lower on the target.
  Vec2 offset_;
  std::vector<std::size_t> layer_end_;
  std::vector<bool> layer_text_;
  int dead_ = 0;    // depth inside a layer whose clip was refused
  int hidden_ = 0;  // depth inside a layer whose clip lies where nothing is drawn
  ReplayReport report_;
};

bool valid_scale(double s) { return std::isfinite(s) && s > 0.0 && s <= 64.0; }

}  // namespace

base::Result<ReplayReport> replay(cairo_t* cr, const Scene& scene, double device_scale,
                                  const text_render::TextRenderer* text) {
  if (cr == nullptr || cairo_status(cr) != CAIRO_STATUS_SUCCESS) return base::err("cairo context unusable");
  if (!valid_scale(device_scale)) return base::err("invalid device scale");
  Replayer r(cr, device_scale, text);
  return r.run(scene);
}

base::Result<ReplayReport> replay_to_surface(cairo_surface_t* surface, const Scene& scene, double device_scale,
                                             const text_render::TextRenderer* text, const ReplayOptions& options) {
  if (surface == nullptr || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    return base::err("cairo surface unusable");
  }
  if (!valid_scale(device_scale)) return base::err("invalid device scale");
  base::Result<ReplayReport> result = base::err("cairo replay did not run");
  {
    Replayer r(surface, device_scale, text, options);
    result = r.run(scene, options.first);
  }
  cairo_surface_flush(surface);
  return result;
}

std::optional<std::size_t> covering_item(const Scene& scene, double device_scale, std::uint32_t width,
                                         std::uint32_t height) {
  return covering_item(scene, device_scale, Rect{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)});
}

std::optional<std::size_t> covering_item(const Scene& scene, double device_scale, const Rect& area) {
  if (!valid_scale(device_scale) || !area.is_finite()) return std::nullopt;
  std::optional<std::size_t> found;
  int depth = 0;
  const auto& items = scene.items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const scene::Item& item = items[i];
    if (std::holds_alternative<scene::PushLayer>(item)) {
      ++depth;
    } else if (std::holds_alternative<scene::PopLayer>(item)) {
      // An unbalanced pop ends nothing the target sees; the replay refuses it.
      if (depth > 0) --depth;
    } else if (depth == 0 && opaque_pixels(item, device_scale, area) == area) {
      found = i;
    }
  }
  return found;
}

Image render_to_image(const Scene& scene, std::uint32_t width, std::uint32_t height, double device_scale,
                      const text_render::TextRenderer* text) {
  ImageBuilder builder(width, height);
  if (!builder.ok() || !replay_to_surface(builder.surface(), scene, device_scale, text)) return {};
  return builder.finish();
}

Image render_opaque_in_bands(base::WorkPool& pool, const Image& previous, std::int32_t dx, std::int32_t dy,
                             std::span<const Rect> fresh, const Scene& scene, std::uint32_t width, std::uint32_t height,
                             double device_scale, Image spare) {
  ImageBuilder builder(width, height, ImageBuilder::Content::Opaque, std::move(spare));
  if (!builder.ok() || !valid_scale(device_scale)) return {};
  for (const Rect& r : fresh) {
    if (!r.is_finite()) return {};
  }
  cairo_surface_t* target = builder.surface();
  unsigned char* data = cairo_image_surface_get_data(target);
  const int stride = cairo_image_surface_get_stride(target);
  cairo_surface_t* old = previous.cairo_surface();
  const unsigned char* old_data = old ? cairo_image_surface_get_data(old) : nullptr;
  const int old_stride = old ? cairo_image_surface_get_stride(old) : 0;
  const auto w = static_cast<std::int64_t>(width), h = static_cast<std::int64_t>(height);
  // Enough bands that a slow one does not hold up the rest.
  const std::int64_t bands = std::min<std::int64_t>(h, 2 * static_cast<std::int64_t>(pool.threads() + 1));
  std::vector<char> failed(static_cast<std::size_t>(bands), 0);
  std::vector<std::function<void()>> pieces;
  for (std::int64_t b = 0; b < bands; ++b) {
    pieces.push_back([&, b] {
      const std::int64_t y0 = h * b / bands, y1 = h * (b + 1) / bands;
      // The old pixels are copied as they are; the two share one layout of 32 bits a pixel.
      if (old_data != nullptr) {
        const std::int64_t ow = previous.width(), oh = previous.height();
        const std::int64_t x0 = std::max<std::int64_t>(0, dx), x1 = std::min<std::int64_t>(w, dx + ow);
        for (std::int64_t y = y0; y < y1 && x0 < x1; ++y) {
          const std::int64_t sy = y - dy;
          if (sy < 0 || sy >= oh) continue;
          std::memcpy(data + y * stride + 4 * x0, old_data + sy * old_stride + 4 * (x0 - dx),
                      static_cast<std::size_t>(4 * (x1 - x0)));
        }
      }
      const handles::CairoSurface band(cairo_image_surface_create_for_data(
          data + y0 * stride, CAIRO_FORMAT_RGB24, static_cast<int>(w), static_cast<int>(y1 - y0), stride));
      const handles::CairoContext cr(cairo_create(band.get()));
      if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
        failed[static_cast<std::size_t>(b)] = 1;
        return;
      }
      const Vec2 offset{0.0, -static_cast<double>(y0)};
      for (const Rect& r : fresh) {
        const Rect part = r.translate(offset).intersect({0, 0, static_cast<double>(w), static_cast<double>(y1 - y0)});
        if (!(part.x1 > part.x0 && part.y1 > part.y0)) continue;
        cairo_save(cr.get());
        cairo_rectangle(cr.get(), part.x0, part.y0, part.width(), part.height());
        cairo_clip(cr.get());
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr.get());
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
        Replayer replayer(cr.get(), device_scale, nullptr, offset);
        const bool drawn = replayer.run(scene).is_ok();
        cairo_restore(cr.get());
        if (!drawn) failed[static_cast<std::size_t>(b)] = 1;
      }
      cairo_surface_flush(band.get());
    });
  }
  pool.run_all(std::move(pieces));
  if (std::find(failed.begin(), failed.end(), 1) != failed.end()) return {};
  return builder.finish();
}

Image render_to_image_reusing(const Image& previous, std::int32_t dx, std::int32_t dy, std::span<const Rect> fresh,
                              const Scene& scene, std::uint32_t width, std::uint32_t height, double device_scale,
                              const text_render::TextRenderer* text, ImageBuilder::Content content) {
  ImageBuilder builder(width, height, content);
  if (!builder.ok() || !valid_scale(device_scale)) return {};
  {
    const handles::CairoContext cr(cairo_create(builder.surface()));
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return {};
    if (cairo_surface_t* old = previous.cairo_surface()) {
      cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
      cairo_set_source_surface(cr.get(), old, dx, dy);
      cairo_rectangle(cr.get(), dx, dy, previous.width(), previous.height());
      cairo_fill(cr.get());
      cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
    }
    for (const Rect& r : fresh) {
      if (!r.is_finite()) return {};
      cairo_save(cr.get());
      cairo_rectangle(cr.get(), r.x0, r.y0, r.width(), r.height());
      cairo_clip(cr.get());
      cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
      cairo_paint(cr.get());
      cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
      const bool drawn = replay(cr.get(), scene, device_scale, text).is_ok();
      cairo_restore(cr.get());
      if (!drawn) return {};
    }
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return {};
  }
  cairo_surface_flush(builder.surface());
  return builder.finish();
}

}  // namespace zarn_ui::render
