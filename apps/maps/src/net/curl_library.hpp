#pragma once
// libcurl is opened by the fetch process (net/fetch_serve.hpp) when its first request comes,
// and never by the app: with it come some twenty-five TLS, HTTP and authentication libraries.
// Every curl function is reached through this table; only the headers are built against.

#include <curl/curl.h>

#include <cstddef>
#include <cstdint>

#include "base/result.hpp"

namespace maps {

inline constexpr const char* kCurlLibraryFile = "libcurl.so.4";

struct CurlLibrary {
  decltype(&::curl_global_init) global_init = nullptr;
  decltype(&::curl_version_info) version_info = nullptr;
  decltype(&::curl_easy_init) easy_init = nullptr;
  decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&::curl_easy_reset) easy_reset = nullptr;
  decltype(&::curl_easy_setopt) easy_setopt = nullptr;
  decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&::curl_easy_strerror) easy_strerror = nullptr;
  decltype(&::curl_slist_append) slist_append = nullptr;
  decltype(&::curl_slist_free_all) slist_free_all = nullptr;
  decltype(&::curl_multi_init) multi_init = nullptr;
  decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&::curl_multi_setopt) multi_setopt = nullptr;
  decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&::curl_multi_perform) multi_perform = nullptr;
  decltype(&::curl_multi_poll) multi_poll = nullptr;
  decltype(&::curl_multi_info_read) multi_info_read = nullptr;
  decltype(&::curl_multi_strerror) multi_strerror = nullptr;
  // OpenSSL's set-up, from the libraries curl brings; null where curl's TLS is another.
  int (*openssl_init_crypto)(std::uint64_t options, const void* settings) = nullptr;
};

// Opens `file` (never closed again) and finds every function of the table in it. The error
// names the library or the function that is missing, or says that the library is older than
// the curl this program was built for (options it sets, such as the protocols a redirect may
// use, would then be ignored without a word).
base::Result<CurlLibrary> open_curl_library(const char* file);

// Opens and initialises the process's curl once; later and concurrent calls wait for the first.
// The fetch process calls it before its first request.
void ensure_crypto_provider();
// The one-time step itself; a failure is not fatal (requests then report it).
void install_crypto_provider();
// How many times the initialisation has run to its end in this process.
std::size_t crypto_provider_installs();

// The process's curl after `ensure_crypto_provider`; null when it could not be opened.
const CurlLibrary* curl_library();
// Why `curl_library` is null, as a request's error text.
base::Error curl_library_error();

}  // namespace maps
