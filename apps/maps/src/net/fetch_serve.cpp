#include "net/fetch_serve.hpp"

#include <poll.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "net/curl_library.hpp"
#include "net/fetch_wire.hpp"
#include "net/http_get.hpp"

namespace maps {

namespace {

// The longest wait while transfers run; curl ends it sooner for its own timers (a transfer's
// time limit), and a new request ends it at once. A transfer that never moves costs no wake-ups
// until its time limit.
constexpr int kLongestWaitMs = 60000;

// The handle is declared last so that it is cleaned up before the buffers it points at.
struct Running {
  std::uint64_t id = 0;
  HttpGetTransfer get;
  CurlEasy handle;
};

struct CurlMultiDeleter {
  void operator()(CURLM* multi) const {
    if (const CurlLibrary* lib = curl_library()) lib->multi_cleanup(multi);
  }
};
using CurlMulti = std::unique_ptr<CURLM, CurlMultiDeleter>;

class Server {
 public:
  Server(int fd, const FetchServeSettings& settings) : fd_(fd), settings_(settings) {
    ensure_crypto_provider();
    lib_ = curl_library();
    if (lib_ == nullptr) return;
    multi_.reset(lib_->multi_init());
    if (!multi_) return;
    lib_->multi_setopt(multi_.get(), CURLMOPT_PIPELINING, static_cast<long>(CURLPIPE_MULTIPLEX));
    lib_->multi_setopt(multi_.get(), CURLMOPT_MAX_HOST_CONNECTIONS,
                       static_cast<long>(std::max<std::size_t>(1, settings.max_host_connections)));
    // What the first transfer would set up otherwise, done before the app hears the process is
    // ready: a paced request then leaves as soon as it is sent.
    (void)system_ca_directory();
    if (CurlEasy first = new_curl_handle()) idle_.push_back(std::move(first));
  }

  ~Server() {
    // A handle must leave the multi handle before either is cleaned up.
    for (auto& r : running_) lib_->multi_remove_handle(multi_.get(), r->handle.get());
  }
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  void serve() {
    if (!send_frame(fd_, ready_frame())) return;
    for (;;) {
      if (!read_requests()) return;
      if (!running_.empty()) {
        int still = 0;
        lib_->multi_perform(multi_.get(), &still);
        if (!answer_ended()) return;
      }
      if (multi_ && !running_.empty()) {
        curl_waitfd extra{fd_, CURL_WAIT_POLLIN, 0};
        lib_->multi_poll(multi_.get(), &extra, 1, kLongestWaitMs, nullptr);
      } else {
        pollfd p{fd_, POLLIN, 0};
        ::poll(&p, 1, -1);
      }
    }
  }

 private:
  // Takes every request that has come; false once the app closed its end or sent what is not
  // a request.
  bool read_requests() {
    const bool open = reader_.read_from(fd_);
    while (auto fields = reader_.next()) {
      auto request = decode_request(*fields);
      if (!request) return false;
      if (!start(*request)) return false;
    }
    return open && !reader_.broken();
  }

  bool start(const FetchRequest& q) {
    if (!multi_) {
      if (lib_ == nullptr) return send_frame(fd_, encode_frame(FetchDone{q.id, curl_library_error()}));
      return send_frame(fd_, encode_frame(FetchDone{q.id, base::err("curl_multi_init failed")}));
    }
    CurlEasy handle;
    if (idle_.empty()) {
      handle = new_curl_handle();
    } else {
      handle = std::move(idle_.back());
      idle_.pop_back();
    }
    HttpGetTransfer get(handle.get(), q.url,
                        HttpGetOptions{q.timeout, static_cast<std::size_t>(q.max_body_bytes), nullptr, q.trust});
    if (!get.ready()) return send_frame(fd_, encode_frame(FetchDone{q.id, get.finish(CURLE_FAILED_INIT)}));
    if (q.share_connection) {
      if (q.url.starts_with("https://")) lib_->easy_setopt(handle.get(), CURLOPT_PIPEWAIT, 1L);
      lib_->easy_setopt(handle.get(), CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
    }
    const CURLMcode rc = lib_->multi_add_handle(multi_.get(), handle.get());
    if (rc != CURLM_OK) {
      lib_->easy_reset(handle.get());
      idle_.push_back(std::move(handle));
      return send_frame(fd_, encode_frame(FetchDone{q.id, base::err(lib_->multi_strerror(rc))}));
    }
    running_.push_back(std::make_unique<Running>(Running{q.id, std::move(get), std::move(handle)}));
    return true;
  }

  bool answer_ended() {
    int left = 0;
    while (CURLMsg* msg = lib_->multi_info_read(multi_.get(), &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = std::find_if(running_.begin(), running_.end(),
                             [&](const auto& r) { return r->handle.get() == msg->easy_handle; });
      if (it == running_.end()) continue;
      const CURLcode rc = msg->data.result;
      std::unique_ptr<Running> r = std::move(*it);
      running_.erase(it);
      lib_->multi_remove_handle(multi_.get(), r->handle.get());
      FetchDone done{r->id, r->get.finish(rc)};
      idle_.push_back(std::move(r->handle));
      if (!send_frame(fd_, encode_frame(done))) return false;
    }
    return true;
  }

  int fd_;
  FetchServeSettings settings_;
  const CurlLibrary* lib_ = nullptr;
  CurlMulti multi_;
  FrameReader reader_;
  std::vector<std::unique_ptr<Running>> running_;
  std::vector<CurlEasy> idle_;  // handles of ended transfers, reused for the next ones
};

}  // namespace

void serve_fetches(int fd, const FetchServeSettings& settings) {
  Server server(fd, settings);
  server.serve();
}

}  // namespace maps
