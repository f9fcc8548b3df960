// What the app reads from its fetch process, and the process from the app: arbitrary bytes cut
// into frames at arbitrary places. No frame may be read past its end, and whatever decodes
// encodes back to the same fields.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "net/fetch_wire.hpp"

namespace {

std::string fields_of(const std::string& frame) { return frame.substr(4); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte sets how the stream is fed: the reader must not care.
  const std::size_t step = 1 + data[0] % 17;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  maps::FrameReader reader;
  for (std::size_t at = 0; at < bytes.size(); at += step) {
    reader.feed(bytes.substr(at, step));
    while (auto fields = reader.next()) {
      if (auto request = maps::decode_request(*fields)) {
        if (fields_of(maps::encode_frame(*request)) != *fields) std::abort();
      }
      if (auto done = maps::decode_done(*fields)) {
        if (fields_of(maps::encode_frame(*done)) != *fields) std::abort();
      }
    }
  }
  return 0;
}
