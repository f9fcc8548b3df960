// maps-fetch: the process the app sends its HTTP requests through (net/fetch_serve.hpp). Its
// standard input is the socket to the app; the argument is how many connections it keeps to one
// host. It ends when the app closes the socket.
#include <signal.h>
#include <unistd.h>

#include <charconv>
#include <string_view>

#include "net/fetch_serve.hpp"

namespace {

long long number(const char* text) {
  long long v = 0;
  const std::string_view s(text);
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size() && v >= 0 ? v : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || number(argv[1]) < 1) return 2;
  ::signal(SIGPIPE, SIG_IGN);
  maps::serve_fetches(0, maps::FetchServeSettings{static_cast<std::size_t>(number(argv[1]))});
  // Name lookups may still run on curl's threads; nothing of them needs to finish.
  ::_exit(0);
}
