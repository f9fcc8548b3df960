#pragma once
// The fetch process's side of the socket: every GET the app sends runs on curl's multi
// interface, several at once over one connection pool, and each is answered as it ends. This is
// where curl and its TLS libraries live: the app itself never loads them, so the memory they
// take goes away with the process once the app has nothing left to fetch.

#include <cstddef>

namespace maps {

struct FetchServeSettings {
  // Connections kept to one host at once.
  std::size_t max_host_connections = 1;
};

// Serves the socket `fd` until the app closes its end or the socket breaks. Transfers still
// running then are dropped: nobody waits for them any more.
void serve_fetches(int fd, const FetchServeSettings& settings);

}  // namespace maps
