#pragma once
// What the app and its fetch process (maps-fetch) say to each other over their socket: the app
// sends GETs, the process answers each with its reply or the reason there is none. Every message
// is one frame: its length (4 bytes, little-endian) and then its fields. Neither side trusts a
// frame it reads: one that does not decode breaks the connection, never the reader.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "net/http_get.hpp"

namespace maps {

// Far above the largest reply either client accepts (kMaxReplyBytes) and its fields.
inline constexpr std::size_t kMaxFetchFrameBytes = 40u << 20;

struct FetchRequest {
  std::uint64_t id = 0;
  std::string url;
  std::chrono::milliseconds timeout{0};
  std::uint64_t max_body_bytes = 0;
  HttpTrust trust;
  // Over TLS, wait for the handshake to tell whether the host speaks HTTP/2, and then share its
  // one connection with the other transfers (the tile client's many small GETs).
  bool share_connection = false;
  bool operator==(const FetchRequest&) const = default;
};

struct FetchDone {
  std::uint64_t id = 0;
  base::Result<HttpReply> reply = base::err("no reply");
};

// Whole frames, length included.
std::string encode_frame(const FetchRequest& request);
std::string encode_frame(const FetchDone& done);
// What the process sends first, once it can take requests (its libraries are loaded).
std::string ready_frame();
bool is_ready_frame(std::string_view fields);

// A frame's fields, as `FrameReader::next` hands them out; nothing for any other bytes.
std::optional<FetchRequest> decode_request(std::string_view fields);
std::optional<FetchDone> decode_done(std::string_view fields);

// Writes all of `frame` to the socket `fd`, waiting while it is full; false once the other end
// is gone (never a SIGPIPE).
bool send_frame(int fd, std::string_view frame);

// Cuts a byte stream into frames' fields.
class FrameReader {
 public:
  void feed(std::string_view bytes);
  // Feeds what the socket `fd` holds now, without waiting for more; false once the other end
  // has closed it or it failed.
  bool read_from(int fd);
  // The next whole frame's fields; nothing until one has come in whole.
  std::optional<std::string> next();
  // A length beyond kMaxFetchFrameBytes came: nothing after it can be read.
  bool broken() const { return broken_; }

 private:
  std::string buffer_;
  std::size_t start_ = 0;
  bool broken_ = false;
};

}  // namespace maps
