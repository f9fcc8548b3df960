#pragma once
// Showing a rendered frame in an SDL window, and the owners of the handles involved.

#include <SDL.h>
#include <cairo.h>

#include <memory>
#include <optional>
#include <vector>

#include "base/result.hpp"
#include "base/work_pool.hpp"
#include "zarn_ui/render.hpp"
#include "zarn_ui/repaint.hpp"
#include "zarn_ui/scene.hpp"
#include "zarn_ui/text_render.hpp"

namespace zarn_ui::launch {

struct WindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
using WindowHandle = std::unique_ptr<SDL_Window, WindowDeleter>;

struct FrameSurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using FrameSurface = std::unique_ptr<cairo_surface_t, FrameSurfaceDeleter>;

struct SdlSurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SdlSurface = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;

// Paints frames into a window's surface. Where the surface keeps its pixels as Cairo's RGB24 does
// (32 bits, blue first in memory, on X11 and most others) the frame is drawn straight into them;
// elsewhere it is drawn into a frame of its own and converted. The target is cleared first only
// when the frame's items leave some pixel to what was there before. Given the scene it painted
// last, only the parts of the target that the new frame paints differently are drawn and shown
// (see `changed_regions`), so long as the target still holds that frame.
class FramePainter {
 public:
  // Large opaque images (the map) are drawn in bands on `band_threads` threads besides the
  // window's, once an image covers `band_area` pixels (see `ReplayOptions`).
  explicit FramePainter(std::size_t band_threads = base::WorkPool::threads_for_cores(3),
                        double band_area = render::ReplayOptions{}.band_area)
      : band_threads_(band_threads), band_area_(band_area) {}

  // Draws `scene` into the window's surface and shows it.
  base::Result<render::ReplayReport> paint(SDL_Window* window, const Scene& scene, double scale,
                                           const text_render::TextRenderer* text, const Scene* previous = nullptr);
  // The same into `target` without showing it (an SDL surface standing for the window's).
  base::Result<render::ReplayReport> paint_into(SDL_Surface* target, const Scene& scene, double scale,
                                                const text_render::TextRenderer* text, const Scene* previous = nullptr);
  // Whether the last frame went straight into the target's pixels.
  bool direct() const { return direct_; }
  // The parts of the target the last frame drew, in its pixels.
  const std::vector<Rect>& drawn() const { return drawn_; }
  // Lets go of the frame kept for converting; the next frame is drawn whole.
  void release() {
    frame_.reset();
    held_.reset();
  }

 private:
  // The target the last frame was drawn into whole or in part, as far as telling it apart goes.
  struct Target {
    const void* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
    Uint32 format = 0;
    bool direct = false;
    double scale = 0.0;
    bool operator==(const Target&) const = default;
  };

  render::ReplayOptions options(int width, int height);

  std::size_t band_threads_;
  double band_area_;
  std::unique_ptr<base::WorkPool> pool_;
  FrameSurface frame_;  // only where the target's pixels are in another format
  bool direct_ = false;
  std::optional<Target> held_;  // what the target holds is the last frame, drawn without a fault
  render::FrameReach reach_;    // of the last frame
  std::vector<Rect> drawn_;
};

// Copies the frame's pixels into the window and shows them.
void present_frame(SDL_Window* window, cairo_surface_t* frame);

// Clears the frame to transparent black.
void clear_frame(cairo_surface_t* frame);

// Whether Cairo can draw into the SDL surface's own pixels.
bool drawable_in_place(const SDL_Surface* target);

}  // namespace zarn_ui::launch
