#include "tiles/tile_http.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "net/fetch_process.hpp"

namespace maps {

namespace {

// What a wake function reaches: the pipe that ends a wait in `run` while the client lives,
// nothing afterwards.
struct WakeTarget {
  std::mutex mu;
  int write_fd = -1;
};

}  // namespace

struct TileHttpClient::Impl {
  std::chrono::milliseconds timeout{};
  std::size_t max_transfers = 1;
  HttpTrust trust;
  FetchProcess process;  // started by the first transfer
  std::shared_ptr<WakeTarget> wake = std::make_shared<WakeTarget>();
  int wake_read = -1;
  std::map<std::uint64_t, TileRequest> running;  // by the fetch process's request id
  std::vector<TileTransferDone> refused;

  explicit Impl(FetchProcessSettings settings) : process(std::move(settings)) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
      wake_read = fds[0];
      wake->write_fd = fds[1];
    }
  }
  ~Impl() {
    {
      std::lock_guard lock(wake->mu);
      if (wake->write_fd >= 0) ::close(wake->write_fd);
      wake->write_fd = -1;
    }
    if (wake_read >= 0) ::close(wake_read);
  }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  void drain_wakes() const {
    char buf[64];
    while (wake_read >= 0 && ::read(wake_read, buf, sizeof buf) > 0) {
    }
  }

  void collect(std::vector<TileTransferDone>& out) {
    for (FetchDone& done : process.receive()) {
      auto it = running.find(done.id);
      if (it == running.end()) continue;
      out.push_back({it->second, std::move(done.reply)});
      running.erase(it);
    }
  }
};

TileHttpClient::TileHttpClient(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
TileHttpClient::TileHttpClient(TileHttpClient&&) noexcept = default;
TileHttpClient& TileHttpClient::operator=(TileHttpClient&&) noexcept = default;
TileHttpClient::~TileHttpClient() = default;

base::Result<TileHttpClient> TileHttpClient::create(std::chrono::milliseconds timeout, std::size_t max_transfers,
                                                    HttpTrust trust, std::chrono::milliseconds idle_exit) {
  const std::size_t transfers = std::max<std::size_t>(1, max_transfers);
  auto impl = std::make_unique<Impl>(FetchProcessSettings{idle_exit, transfers, {}});
  impl->timeout = timeout;
  impl->trust = std::move(trust);
  impl->max_transfers = transfers;
  return TileHttpClient(std::move(impl));
}

std::function<void()> TileHttpClient::wake_function() const {
  if (!impl_) return {};
  return [target = impl_->wake] {
    std::lock_guard lock(target->mu);
    if (target->write_fd >= 0) {
      const char byte = 1;
      [[maybe_unused]] const ssize_t n = ::write(target->write_fd, &byte, 1);  // a full pipe wakes as well
    }
  };
}

std::size_t TileHttpClient::max_transfers() const { return impl_ ? impl_->max_transfers : 0; }

std::size_t TileHttpClient::running() const { return impl_ ? impl_->running.size() + impl_->refused.size() : 0; }

std::optional<std::chrono::steady_clock::time_point> TileHttpClient::idle_end() const {
  if (!impl_ || !impl_->refused.empty()) return std::nullopt;
  return impl_->process.idle_end();
}

void TileHttpClient::end_idle() {
  if (impl_) impl_->process.end_if_idle();
}

void TileHttpClient::start(const TileRequest& request, const std::string& url) {
  if (!impl_) return;
  FetchRequest q;
  q.url = url;
  q.timeout = impl_->timeout;
  q.max_body_bytes = kMaxTileReplyBytes;
  q.trust = impl_->trust;
  q.share_connection = true;
  auto sent = impl_->process.send(std::move(q));
  if (!sent) {
    impl_->refused.push_back({request, sent.failure()});
    return;
  }
  impl_->running.emplace(*sent, request);
}

std::vector<TileTransferDone> TileHttpClient::run(std::chrono::milliseconds wait) {
  std::vector<TileTransferDone> done;
  if (!impl_) return done;
  done = std::move(impl_->refused);
  impl_->refused.clear();
  if (impl_->running.empty()) return done;
  impl_->collect(done);
  if (!done.empty() || impl_->running.empty()) return done;
  // The fetch process keeps each transfer's time limits and answers when one is up.
  pollfd fds[2] = {{impl_->process.fd(), POLLIN, 0}, {impl_->wake_read, POLLIN, 0}};
  ::poll(fds, 2, static_cast<int>(std::clamp<long long>(wait.count(), 0, 60000)));
  impl_->drain_wakes();
  impl_->collect(done);
  return done;
}

}  // namespace maps
