#pragma once
// Which pixels of a window a frame has to paint again. A window keeps the pixels of its last
// frame; where an opaque item covered a rectangle then and covers it now, with the same items
// over it, the rectangle already shows what the new frame would paint there. While the map
// moves under a panel, the panel's pixels stay as they are.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "zarn_ui/geometry.hpp"
#include "zarn_ui/scene.hpp"
#include "zarn_ui/text_render.hpp"

namespace zarn_ui::render {

// Where the items of one frame reach on its target, kept beside the frame for the next one.
struct FrameReach {
  double device_scale = 0.0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // For each item, the whole device pixels it may change (at most the target; empty for none).
  std::vector<Rect> items;
  // Items that alone paint a rectangle of whole pixels opaquely, in the order of the items: outside
  // any layer, or inside layers that clip to rectangles holding those pixels and blend nothing.
  struct Cover {
    std::size_t item = 0;
    Rect pixels;
  };
  std::vector<Cover> covers;
};

// The reach of `scene` on a width x height target, its text laid out as a replay with `text`
// lays it out. Where an item's reach cannot be told, it is the whole target.
FrameReach frame_reach(const Scene& scene, double device_scale, std::uint32_t width, std::uint32_t height,
                       const text_render::TextRenderer* text = nullptr);

// The parts of the target that `current` has to paint over a target that shows `previous`:
// rectangles of whole pixels that do not overlap, together everything but the covers the two
// frames share with the same items reaching them. The whole target when the two differ in size
// or scale; none when the shared covers hold every pixel.
std::vector<Rect> changed_regions(const Scene& previous, const FrameReach& previous_reach, const Scene& current,
                                  const FrameReach& current_reach);

// The whole pixels of `target` that `item` alone paints opaquely, whatever lies under them: an
// opaque fill of a rectangle (or of the middle of a rounded one) or an opaque image over a
// rectangle, drawn without rotation or skew. Empty for any other item.
Rect opaque_pixels(const scene::Item& item, double device_scale, const Rect& target);

// `whole` without `hole`, as up to four rectangles that do not overlap.
std::vector<Rect> subtract(const Rect& whole, const Rect& hole);
// The same for each of `parts` (rectangles that do not overlap).
std::vector<Rect> subtract(std::span<const Rect> parts, const Rect& hole);

}  // namespace zarn_ui::render
