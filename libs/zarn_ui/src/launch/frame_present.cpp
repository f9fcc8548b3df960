#include "frame_present.hpp"

#include <algorithm>
#include <span>
#include <string>

namespace zarn_ui::launch {

namespace {

bool is_whole(const std::vector<Rect>& regions, int w, int h) {
  return regions.size() == 1 && regions.front() == Rect{0.0, 0.0, static_cast<double>(w), static_cast<double>(h)};
}

// Paints the scene onto `surface` inside `regions`, from the item that covers them all when there
// is one, else over those regions cleared where no opaque item of the scene covers them.
base::Result<render::ReplayReport> replay_frame(cairo_surface_t* surface, const Scene& scene, double scale,
                                                const text_render::TextRenderer* text, const std::vector<Rect>& regions,
                                                render::ReplayOptions options) {
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const bool whole = is_whole(regions, w, h);
  Rect area = regions.front();
  for (const Rect& r : regions) {
    area = {std::min(area.x0, r.x0), std::min(area.y0, r.y0), std::max(area.x1, r.x1), std::max(area.y1, r.y1)};
  }
  const std::optional<std::size_t> cover = render::covering_item(scene, scale, area);
  if (!cover) {
    std::vector<Rect> bare = regions;
    if (options.reach != nullptr) {
      for (const render::FrameReach::Cover& c : options.reach->covers) bare = render::subtract(bare, c.pixels);
    }
    if (!bare.empty()) {
      cairo_t* cr = cairo_create(surface);
      for (const Rect& r : bare) cairo_rectangle(cr, r.x0, r.y0, r.width(), r.height());
      cairo_clip(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
      cairo_paint(cr);
      cairo_destroy(cr);
    }
  }
  options.first = cover.value_or(0);
  if (!whole) options.regions = regions;
  return render::replay_to_surface(surface, scene, scale, text, options);
}

}  // namespace

void present_frame(SDL_Window* window, cairo_surface_t* frame) {
  SDL_Surface* target = SDL_GetWindowSurface(window);
  if (!target || !frame) return;
  cairo_surface_flush(frame);
  const int w = std::min(cairo_image_surface_get_width(frame), target->w);
  const int h = std::min(cairo_image_surface_get_height(frame), target->h);
  SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, cairo_image_surface_get_data(frame),
                    cairo_image_surface_get_stride(frame), target->format->format, target->pixels, target->pitch);
  SDL_UpdateWindowSurface(window);
}

void clear_frame(cairo_surface_t* frame) {
  cairo_t* cr = cairo_create(frame);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_destroy(cr);
}

bool drawable_in_place(const SDL_Surface* target) {
  if (target == nullptr || target->pixels == nullptr || SDL_MUSTLOCK(target) || target->w <= 0 || target->h <= 0) {
    return false;
  }
  const Uint32 f = target->format->format;
  if (f != SDL_PIXELFORMAT_RGB888 && f != SDL_PIXELFORMAT_ARGB8888) return false;
  return target->pitch == cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, target->w);
}

base::Result<render::ReplayReport> FramePainter::paint_into(SDL_Surface* target, const Scene& scene, double scale,
                                                            const text_render::TextRenderer* text,
                                                            const Scene* previous) {
  drawn_.clear();
  if (target == nullptr) {
    held_.reset();
    return base::err("no window surface");
  }
  direct_ = drawable_in_place(target);
  const int w = std::max(target->w, 1), h = std::max(target->h, 1);
  const Target now{target->pixels, target->w, target->h, target->pitch, target->format->format, direct_, scale};
  render::FrameReach reach =
      render::frame_reach(scene, scale, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), text);
  const bool holds_previous = previous != nullptr && held_ && *held_ == now && (direct_ || frame_);
  std::vector<Rect> regions = holds_previous
                                  ? render::changed_regions(*previous, reach_, scene, reach)
                                  : std::vector<Rect>{Rect{0.0, 0.0, static_cast<double>(w), static_cast<double>(h)}};
  reach_ = std::move(reach);
  held_.reset();
  if (regions.empty()) {
    held_ = now;
    return render::ReplayReport{};
  }
  base::Result<render::ReplayReport> report = base::err("not drawn");
  if (direct_) {
    frame_.reset();
    // The window shows no alpha: its pixels are drawn as an opaque RGB24 image.
    FrameSurface view(cairo_image_surface_create_for_data(static_cast<unsigned char*>(target->pixels),
                                                          CAIRO_FORMAT_RGB24, target->w, target->h, target->pitch));
    if (cairo_surface_status(view.get()) != CAIRO_STATUS_SUCCESS) return base::err("cannot draw into the window");
    report = replay_frame(view.get(), scene, scale, text, regions, options(w, h));
  } else {
    if (!frame_ || cairo_image_surface_get_width(frame_.get()) != w ||
        cairo_image_surface_get_height(frame_.get()) != h) {
      frame_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    }
    report = replay_frame(frame_.get(), scene, scale, text, regions, options(w, h));
    const unsigned char* data = cairo_image_surface_get_data(frame_.get());
    const int stride = cairo_image_surface_get_stride(frame_.get());
    const int bytes = SDL_BYTESPERPIXEL(target->format->format);
    for (const Rect& r : regions) {
      const int x0 = static_cast<int>(r.x0), y0 = static_cast<int>(r.y0);
      const int x1 = std::min(static_cast<int>(r.x1), target->w), y1 = std::min(static_cast<int>(r.y1), target->h);
      if (x1 <= x0 || y1 <= y0) continue;
      SDL_ConvertPixels(x1 - x0, y1 - y0, SDL_PIXELFORMAT_ARGB8888, data + y0 * stride + 4 * x0, stride,
                        target->format->format,
                        static_cast<unsigned char*>(target->pixels) + y0 * target->pitch + bytes * x0, target->pitch);
    }
  }
  if (report) held_ = now;
  drawn_ = std::move(regions);
  return report;
}

render::ReplayOptions FramePainter::options(int width, int height) {
  render::ReplayOptions o;
  o.reach = &reach_;
  o.band_area = band_area_;
  // The threads come with the first frame large enough to want them.
  if (band_threads_ > 0 && static_cast<double>(width) * height >= band_area_) {
    if (!pool_) pool_ = std::make_unique<base::WorkPool>(band_threads_);
    o.pool = pool_.get();
  }
  return o;
}

base::Result<render::ReplayReport> FramePainter::paint(SDL_Window* window, const Scene& scene, double scale,
                                                       const text_render::TextRenderer* text, const Scene* previous) {
  SDL_Surface* target = SDL_GetWindowSurface(window);
  if (target == nullptr) {
    held_.reset();
    return base::err(std::string("no window surface: ") + SDL_GetError());
  }
  auto report = paint_into(target, scene, scale, text, previous);
  if (drawn_.empty()) return report;
  if (is_whole(drawn_, std::max(target->w, 1), std::max(target->h, 1))) {
    SDL_UpdateWindowSurface(window);
  } else {
    std::vector<SDL_Rect> rects;
    rects.reserve(drawn_.size());
    for (const Rect& r : drawn_) {
      rects.push_back(
          {static_cast<int>(r.x0), static_cast<int>(r.y0), static_cast<int>(r.width()), static_cast<int>(r.height())});
    }
    SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
  }
  return report;
}

}  // namespace zarn_ui::launch
