#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "../tiles/temp_dir.hpp"
#include "fake_service.hpp"
#include "net/fetch_process.hpp"

namespace maps {
namespace {

using ::testing::HasSubstr;
using namespace std::chrono_literals;
using testing::FakeService;

FetchRequest get(const std::string& url) {
  FetchRequest q;
  q.url = url;
  q.timeout = 5000ms;
  q.max_body_bytes = 1 << 20;
  return q;
}

// Waits up to `limit` for the first answer.
std::optional<FetchDone> first_answer(FetchProcess& p, std::chrono::milliseconds limit = 10s) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    auto done = p.receive();
    if (!done.empty()) return std::move(done.front());
    pollfd pfd{p.fd(), POLLIN, 0};
    ::poll(&pfd, 1, 50);
  }
  return std::nullopt;
}

// A map at rest lets its fetch process go once it has idled long enough, never while a request
// is pending; the next request starts another, and is answered.
TEST(FetchProcess, EndsWhenIdleAndTheNextRequestStartsAnother) {
  FakeService svc;
  svc.reply("/t", "tile");
  FetchProcess p(FetchProcessSettings{150ms, 2, {}});
  EXPECT_FALSE(p.idle_end()) << "no process runs yet";
  ASSERT_TRUE(p.send(get(svc.host() + "/t")));
  EXPECT_FALSE(p.idle_end()) << "a request is pending";
  auto done = first_answer(p);
  ASSERT_TRUE(done && done->reply.is_ok()) << (done ? done->reply.error() : "no answer");
  EXPECT_EQ(done->reply->body, "tile");

  const auto end = p.idle_end();
  ASSERT_TRUE(end);
  EXPECT_GT(*end, std::chrono::steady_clock::now() + 50ms);
  p.end_if_idle();
  EXPECT_GE(p.fd(), 0) << "ended before its time";
  std::this_thread::sleep_until(*end);
  p.end_if_idle();
  EXPECT_LT(p.fd(), 0);
  EXPECT_FALSE(p.idle_end());

  ASSERT_TRUE(p.send(get(svc.host() + "/t")));
  done = first_answer(p);
  ASSERT_TRUE(done && done->reply.is_ok()) << (done ? done->reply.error() : "no answer");
  EXPECT_EQ(p.starts(), 2u);
}

// In place of the fetch process, programs that fail it: the request is sent once more to a new
// process, and when that one fails too it ends with what happened. The app itself is unharmed
// (no SIGPIPE, no reading past what came).
TEST(FetchProcess, AProcessThatFailsIsReplacedOnceThenTheRequestFails) {
  testing::TempDir dir;
  const auto script = [&](const std::string& name, const std::string& body) {
    const auto path = dir.path() / name;
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    ::chmod(path.c_str(), 0755);
    return path.string();
  };
  struct Case {
    std::string program;
    std::string says;
  };
  const Case cases[] = {
      {"/bin/true", "the fetch process ended"},
      {script("killed", "kill -9 $$"), "the fetch process stopped (signal 9)"},
      {script("failed", "exit 3"), "the fetch process stopped (exit code 3)"},
      {script("garbage", "printf 'not a frame at all' >&0; sleep 5"), "the fetch process sent what is not a reply"},
      {script("short", "printf '\\012\\000\\000\\000R' >&0"), "the fetch process ended"},
  };
  for (const Case& c : cases) {
    FetchProcess p(FetchProcessSettings{0ms, 1, c.program});
    ASSERT_TRUE(p.send(get("http://127.0.0.1:9/x"))) << c.program;
    const auto done = first_answer(p);
    ASSERT_TRUE(done && done->reply.is_err()) << c.program;
    EXPECT_EQ(done->reply.error(), c.says) << c.program;
    EXPECT_EQ(p.starts(), 2u) << c.program;
    EXPECT_EQ(p.pending(), 0u) << c.program;
  }
  FetchProcess missing(FetchProcessSettings{0ms, 1, (dir.path() / "not-there").string()});
  const auto sent = missing.send(get("http://127.0.0.1:9/x"));
  ASSERT_TRUE(sent.is_err());
  EXPECT_THAT(sent.error(), HasSubstr("cannot start the fetch process"));
}

// A web service request in its own process: answered as before, and given up at once when its
// flag is set, without waiting for the stalled service.
TEST(FetchOnce, AnswersAndIsCancelledWithinAQuarterSecond) {
  FakeService svc;
  svc.reply("/x", "[1]");
  svc.on("/slow", [&](const httplib::Request&, httplib::Response& res) {
    svc.wait_for_release();
    res.set_content("[]", "application/json");
  });
  const auto answered = fetch_once(svc.host() + "/x", HttpGetOptions{5000ms, 1 << 20, nullptr, {}});
  ASSERT_TRUE(answered.is_ok()) << answered.error();
  EXPECT_EQ(answered->body, "[1]");

  std::atomic<bool> cancel = false;
  std::thread later([&] {
    std::this_thread::sleep_for(200ms);
    cancel = true;
  });
  const auto start = std::chrono::steady_clock::now();
  const auto cancelled = fetch_once(svc.host() + "/slow", HttpGetOptions{5000ms, 1 << 20, &cancel, {}});
  const auto took = std::chrono::steady_clock::now() - start;
  later.join();
  svc.release();
  ASSERT_TRUE(cancelled.is_err());
  EXPECT_EQ(cancelled.error_kind(), base::ErrorKind::Cancelled);
  EXPECT_LT(took, 1500ms);
}

}  // namespace
}  // namespace maps
