#pragma once
// The app's end of a fetch process (maps-fetch, net/fetch_serve.hpp): every HTTP request of the
// app goes out through one. The process is started with the first request, not with the app,
// and its owner ends it once it has been idle for a while; the next request starts another. So
// the HTTP and TLS libraries, some 9 MiB of memory once a TLS connection has been made, are held
// only while the app is fetching, and a fault in them ends that process, not the app.

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "net/fetch_wire.hpp"

namespace maps {

// The program: beside the running one where it is installed, else where the build made it.
const std::string& fetch_program();

struct FetchProcessSettings {
  // How long the process may sit with nothing to do before `end_if_idle` ends it.
  std::chrono::milliseconds idle_exit{0};
  std::size_t max_host_connections = 1;
  // Tests start another program in its place.
  std::string program;
};

class FetchProcess {
 public:
  explicit FetchProcess(FetchProcessSettings settings);
  ~FetchProcess();  // ends the process; nothing it still runs is answered
  FetchProcess(const FetchProcess&) = delete;
  FetchProcess& operator=(const FetchProcess&) = delete;

  // Starts the process now if none runs, before any request; the error says why it could not.
  std::optional<base::Error> start();
  // Waits at most `limit` for a process started with nothing pending to say it can take
  // requests; whether it did.
  bool wait_ready(std::chrono::milliseconds limit);
  // Sends a request (its id is set here), starting the process when none runs. An error says
  // why no process could be started; the request is then not sent.
  base::Result<std::uint64_t> send(FetchRequest request);
  // The socket to wait on for `receive`, or -1 when no process runs.
  int fd() const { return fd_; }
  // Requests sent and not answered yet.
  std::size_t pending() const { return pending_.size(); }

  // Takes the answers that have come (never waits). A process that ended with requests still
  // pending is replaced once and they are sent again; when the new one ends too, they end with
  // an error.
  std::vector<FetchDone> receive();
  // When a running process with nothing pending has been idle for `idle_exit`; nothing while
  // none runs, a request is pending, or `idle_exit` is zero.
  std::optional<std::chrono::steady_clock::time_point> idle_end() const;
  // Ends the process if `idle_end` has come.
  void end_if_idle();
  // Ends the process now; pending requests are dropped unanswered.
  void stop();

  // Processes started so far.
  std::size_t starts() const { return starts_; }

 private:
  struct Pending {
    FetchRequest request;
    bool resent = false;
  };
  void lost(std::vector<FetchDone>& out, const std::string& why);

  FetchProcessSettings settings_;
  pid_t pid_ = -1;
  int fd_ = -1;
  FrameReader reader_;
  bool ready_ = false;
  std::map<std::uint64_t, Pending> pending_;
  std::uint64_t next_id_ = 1;
  std::chrono::steady_clock::time_point last_busy_{};
  std::size_t starts_ = 0;
};

// One GET through a process of its own that ends with it: what each web service request does.
// `cancel`, when set, ends the wait within a quarter of a second ("request cancelled").
// `sent` is called once the request has gone to the process.
base::Result<HttpReply> fetch_once(const std::string& url, const HttpGetOptions& options,
                                   const std::function<void()>& sent = {});

// Starts the process the next `fetch_once` of this thread takes, and waits until it can take
// requests (two seconds at most): a paced request's turn then goes out at once, not a process
// start later. The process goes with the thread, or with `drop_prestarted_fetch` when no
// request follows.
void prestart_fetch_once();
void drop_prestarted_fetch();

}  // namespace maps
