#pragma once
// A decoded 256 x 256 tile of bands of colour for the frame benchmarks, one look per `seed`.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "zarn_ui/image.hpp"

namespace maps::bench {

inline zarn_ui::Image synthetic_tile_image(int seed) {
  std::vector<std::uint8_t> px(256 * 256 * 4);
  for (std::size_t p = 0; p < 256 * 256; ++p) {
    px[4 * p] = static_cast<std::uint8_t>(p * 7 + static_cast<std::size_t>(seed));
    px[4 * p + 1] = static_cast<std::uint8_t>(p >> 8);
    px[4 * p + 2] = static_cast<std::uint8_t>(seed * 8);
    px[4 * p + 3] = 255;
  }
  return zarn_ui::Image::from_rgba8(256, 256, std::move(px));
}

}  // namespace maps::bench
