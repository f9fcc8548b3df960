#include "net/fetch_process.hpp"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include <fmt/format.h>

extern char** environ;

#ifndef MAPS_FETCH_PROGRAM
#define MAPS_FETCH_PROGRAM "maps-fetch"
#endif

namespace maps {

namespace {

constexpr const char* kFetchProgramName = "maps-fetch";
// A process takes some 10 ms to load its libraries; this only bounds a process that hangs.
constexpr std::chrono::milliseconds kPrestartReadyWait{2000};

std::string exit_text(int status) {
  if (WIFSIGNALED(status)) return fmt::format("the fetch process stopped (signal {})", WTERMSIG(status));
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
    return fmt::format("the fetch process stopped (exit code {})", WEXITSTATUS(status));
  return "the fetch process ended";
}

}  // namespace

const std::string& fetch_program() {
  // Never destroyed: a detached tile worker may still start a process while the program's
  // statics go at exit.
  static const std::string* program = new std::string([] {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
      const auto beside = self.parent_path() / kFetchProgramName;
      if (::access(beside.c_str(), X_OK) == 0) return beside.string();
    }
    return std::string(MAPS_FETCH_PROGRAM);
  }());
  return *program;
}

FetchProcess::FetchProcess(FetchProcessSettings settings) : settings_(std::move(settings)) {
  if (settings_.program.empty()) settings_.program = fetch_program();
}

FetchProcess::~FetchProcess() { stop(); }

std::optional<base::Error> FetchProcess::start() {
  if (fd_ >= 0) return std::nullopt;
  int sv[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0)
    return base::err(fmt::format("cannot start the fetch process: {}", std::strerror(errno)));
  std::vector<std::string> args = {settings_.program,
                                   std::to_string(std::max<std::size_t>(1, settings_.max_host_connections))};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  // The socket becomes the process's standard input; nothing else of the app's is passed on.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, sv[1], 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  // It starts with no signal blocked and every signal as the system has it.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, settings_.program.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  ::close(sv[1]);
  if (rc != 0) {
    ::close(sv[0]);
    return base::err(fmt::format("cannot start the fetch process {}: {}", settings_.program, std::strerror(rc)));
  }
  pid_ = pid;
  fd_ = sv[0];
  reader_ = FrameReader{};
  ready_ = false;
  ++starts_;
  return std::nullopt;
}

bool FetchProcess::wait_ready(std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (fd_ >= 0 && !ready_ && pending_.empty()) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd_, POLLIN, 0};
    ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 60000)));
    (void)receive();
  }
  return ready_;
}

base::Result<std::uint64_t> FetchProcess::send(FetchRequest request) {
  request.id = next_id_++;
  if (auto failed = start()) return std::move(*failed);
  // A process that is already gone takes nothing; `receive` finds its end and sends it again.
  send_frame(fd_, encode_frame(request));
  const std::uint64_t id = request.id;
  pending_.emplace(id, Pending{std::move(request), false});
  last_busy_ = std::chrono::steady_clock::now();
  return id;
}

std::vector<FetchDone> FetchProcess::receive() {
  std::vector<FetchDone> out;
  if (fd_ < 0) return out;
  bool ended = !reader_.read_from(fd_);
  bool garbled = reader_.broken();
  while (auto fields = reader_.next()) {
    if (is_ready_frame(*fields)) {
      ready_ = true;
      continue;
    }
    auto done = decode_done(*fields);
    if (!done) {
      garbled = true;
      break;
    }
    if (pending_.erase(done->id) == 0) continue;
    out.push_back(std::move(*done));
  }
  if (!out.empty()) last_busy_ = std::chrono::steady_clock::now();
  if (garbled) {
    ::kill(pid_, SIGKILL);
    ended = true;
  }
  if (ended) {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    ::close(fd_);
    fd_ = -1;
    pid_ = -1;
    lost(out, garbled ? std::string("the fetch process sent what is not a reply") : exit_text(status));
  }
  return out;
}

void FetchProcess::lost(std::vector<FetchDone>& out, const std::string& why) {
  if (pending_.empty()) return;
  std::optional<base::Error> failed;
  for (auto it = pending_.begin(); it != pending_.end();) {
    Pending& p = it->second;
    if (p.resent) {
      out.push_back(FetchDone{it->first, base::err(base::ErrorKind::Other, why)});
      it = pending_.erase(it);
      continue;
    }
    if (!failed) failed = start();
    if (failed) {
      out.push_back(FetchDone{it->first, *failed});
      it = pending_.erase(it);
      continue;
    }
    p.resent = true;
    send_frame(fd_, encode_frame(p.request));
    ++it;
  }
}

std::optional<std::chrono::steady_clock::time_point> FetchProcess::idle_end() const {
  if (fd_ < 0 || !pending_.empty() || settings_.idle_exit.count() <= 0) return std::nullopt;
  return last_busy_ + settings_.idle_exit;
}

void FetchProcess::end_if_idle() {
  const auto end = idle_end();
  if (end && *end <= std::chrono::steady_clock::now()) stop();
}

void FetchProcess::stop() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  if (fd_ >= 0) ::close(fd_);
  pid_ = -1;
  fd_ = -1;
  pending_.clear();
}

namespace {

thread_local std::unique_ptr<FetchProcess> prestarted;

}  // namespace

void prestart_fetch_once() {
  if (prestarted) return;
  prestarted = std::make_unique<FetchProcess>(FetchProcessSettings{});
  // One that cannot start is started again by the request, which then says why.
  if (prestarted->start()) {
    prestarted.reset();
    return;
  }
  // Ready before the turn is taken: the request then leaves when its turn says, even the first.
  prestarted->wait_ready(kPrestartReadyWait);
}

void drop_prestarted_fetch() { prestarted.reset(); }

base::Result<HttpReply> fetch_once(const std::string& url, const HttpGetOptions& options,
                                   const std::function<void()>& sent) {
  using Clock = std::chrono::steady_clock;
  std::unique_ptr<FetchProcess> owned = std::move(prestarted);
  if (!owned) owned = std::make_unique<FetchProcess>(FetchProcessSettings{});
  FetchProcess& process = *owned;
  FetchRequest request;
  request.url = url;
  request.timeout = options.timeout;
  request.max_body_bytes = options.max_body_bytes;
  request.trust = options.trust;
  auto id = process.send(std::move(request));
  if (!id) return id.failure();
  if (sent) sent();
  // The process keeps each transfer's time limits; this only guards against one that hangs.
  const auto backstop = Clock::now() + 2 * options.timeout + std::chrono::seconds(10);
  for (;;) {
    for (FetchDone& done : process.receive()) return std::move(done.reply);
    if (options.cancel != nullptr && options.cancel->load(std::memory_order_relaxed))
      return base::err(base::ErrorKind::Cancelled, "request cancelled");
    const auto now = Clock::now();
    if (now >= backstop || process.fd() < 0)
      return base::err(base::ErrorKind::TimedOut,
                       fmt::format("timed out waiting for a reply (limit {} ms)", options.timeout.count()));
    auto wait = std::chrono::ceil<std::chrono::milliseconds>(backstop - now).count();
    if (options.cancel != nullptr) wait = std::min<long long>(wait, 250);
    pollfd p{process.fd(), POLLIN, 0};
    ::poll(&p, 1, static_cast<int>(std::min<long long>(wait, 60000)));
  }
}

}  // namespace maps
