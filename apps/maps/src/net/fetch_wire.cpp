#include "net/fetch_wire.hpp"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace maps {

namespace {

constexpr char kRequestTag = 'Q';
constexpr char kDoneTag = 'R';
constexpr char kReadyTag = 'H';

class Writer {
 public:
  Writer() { out_.resize(4); }  // the length, filled in by `frame`
  void u8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void u64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  }
  void i64(std::int64_t v) { u64(static_cast<std::uint64_t>(v)); }
  void text(std::string_view s) {
    u64(s.size());
    out_.append(s);
  }
  std::string frame() && {
    const std::size_t n = out_.size() - 4;
    for (int i = 0; i < 4; ++i) out_[static_cast<std::size_t>(i)] = static_cast<char>((n >> (8 * i)) & 0xff);
    return std::move(out_);
  }

 private:
  std::string out_;
};

// Every read checks what is left; the first short one spoils the rest.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  std::uint8_t u8() {
    if (!ok_ || in_.empty()) return fail<std::uint8_t>();
    const auto v = static_cast<std::uint8_t>(in_.front());
    in_.remove_prefix(1);
    return v;
  }
  std::uint64_t u64() {
    if (!ok_ || in_.size() < 8) return fail<std::uint64_t>();
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(static_cast<unsigned char>(in_[i])) << (8 * i);
    in_.remove_prefix(8);
    return v;
  }
  std::int64_t i64() { return static_cast<std::int64_t>(u64()); }
  std::string text() {
    const std::uint64_t n = u64();
    if (!ok_ || n > in_.size()) return fail<std::string>();
    std::string s(in_.substr(0, n));
    in_.remove_prefix(n);
    return s;
  }
  // Whether every read found its bytes and nothing is left over.
  bool whole() const { return ok_ && in_.empty(); }

 private:
  template <class T>
  T fail() {
    ok_ = false;
    return T{};
  }
  std::string_view in_;
  bool ok_ = true;
};

}  // namespace

std::string encode_frame(const FetchRequest& request) {
  Writer w;
  w.u8(kRequestTag);
  w.u64(request.id);
  w.i64(request.timeout.count());
  w.u64(request.max_body_bytes);
  w.u8(request.share_connection ? 1 : 0);
  w.text(request.url);
  w.text(request.trust.ca_file);
  w.text(request.trust.ca_directory);
  return std::move(w).frame();
}

std::string encode_frame(const FetchDone& done) {
  Writer w;
  w.u8(kDoneTag);
  w.u64(done.id);
  if (done.reply) {
    w.u8(1);
    w.i64(done.reply->status);
    w.i64(done.reply->retry_after ? done.reply->retry_after->count() : -1);
    w.text(done.reply->body);
  } else {
    const base::Error& e = done.reply.failure();
    w.u8(0);
    w.u8(static_cast<std::uint8_t>(e.kind));
    w.i64(e.http_status);
    w.text(e.message);
  }
  return std::move(w).frame();
}

std::string ready_frame() {
  Writer w;
  w.u8(kReadyTag);
  return std::move(w).frame();
}

bool is_ready_frame(std::string_view fields) { return fields.size() == 1 && fields[0] == kReadyTag; }

std::optional<FetchRequest> decode_request(std::string_view fields) {
  Reader r(fields);
  if (r.u8() != kRequestTag) return std::nullopt;
  FetchRequest q;
  q.id = r.u64();
  const std::int64_t timeout = r.i64();
  q.max_body_bytes = r.u64();
  const std::uint8_t share = r.u8();
  q.url = r.text();
  q.trust.ca_file = r.text();
  q.trust.ca_directory = r.text();
  if (!r.whole() || timeout < 0 || share > 1) return std::nullopt;
  q.timeout = std::chrono::milliseconds(timeout);
  q.share_connection = share == 1;
  return q;
}

std::optional<FetchDone> decode_done(std::string_view fields) {
  Reader r(fields);
  if (r.u8() != kDoneTag) return std::nullopt;
  FetchDone d;
  d.id = r.u64();
  const std::uint8_t ok = r.u8();
  if (ok == 1) {
    HttpReply reply;
    reply.status = static_cast<long>(r.i64());
    const std::int64_t retry = r.i64();
    reply.body = r.text();
    if (!r.whole() || retry < -1) return std::nullopt;
    if (retry >= 0) reply.retry_after = std::chrono::seconds(retry);
    d.reply = std::move(reply);
    return d;
  }
  const std::uint8_t kind = r.u8();
  const auto status = static_cast<long>(r.i64());
  std::string message = r.text();
  if (ok != 0 || !r.whole() || kind > static_cast<std::uint8_t>(base::ErrorKind::Cancelled)) return std::nullopt;
  d.reply = base::err(static_cast<base::ErrorKind>(kind), std::move(message), status);
  return d;
}

bool send_frame(int fd, std::string_view frame) {
  while (!frame.empty()) {
    const ssize_t n = ::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL);
    if (n > 0) {
      frame.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, -1);
    } else {
      return false;
    }
  }
  return true;
}

bool FrameReader::read_from(int fd) {
  char buf[65536];
  for (;;) {
    const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n > 0) {
      feed(std::string_view(buf, static_cast<std::size_t>(n)));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
  }
}

void FrameReader::feed(std::string_view bytes) {
  if (broken_) return;
  // What was read already goes before it grows again.
  if (start_ > 0 && start_ >= buffer_.size() / 2) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  buffer_.append(bytes);
}

std::optional<std::string> FrameReader::next() {
  if (broken_ || buffer_.size() - start_ < 4) return std::nullopt;
  std::size_t n = 0;
  for (std::size_t i = 0; i < 4; ++i)
    n |= static_cast<std::size_t>(static_cast<unsigned char>(buffer_[start_ + i])) << (8 * i);
  if (n > kMaxFetchFrameBytes) {
    broken_ = true;
    return std::nullopt;
  }
  if (buffer_.size() - start_ - 4 < n) return std::nullopt;
  std::string fields = buffer_.substr(start_ + 4, n);
  start_ += 4 + n;
  if (start_ == buffer_.size()) {
    buffer_.clear();
    start_ = 0;
  }
  return fields;
}

}  // namespace maps
