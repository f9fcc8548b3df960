#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "fake_service.hpp"
#include "net/curl_library.hpp"
#include "net/http_client.hpp"

namespace maps {
namespace {

using ::testing::HasSubstr;

bool curl_is_loaded() {
  void* handle = ::dlopen(kCurlLibraryFile, RTLD_NOW | RTLD_NOLOAD);
  if (handle != nullptr) ::dlclose(handle);  // only the reference NOLOAD took
  return handle != nullptr;
}

TEST(OpenCurlLibrary, SaysWhatIsMissing) {
  struct Case {
    const char* file;
    const char* says;
  };
  const Case cases[] = {
      {"libcurl-not-installed.so.4", "libcurl-not-installed.so.4"},
      // A library that is there but is not curl.
      {"libm.so.6", "libm.so.6 has no curl_global_init"},
  };
  for (const Case& c : cases) {
    const auto lib = open_curl_library(c.file);
    ASSERT_TRUE(lib.is_err()) << c.file;
    EXPECT_THAT(lib.error(), HasSubstr(c.says));
  }
  const auto curl = open_curl_library(kCurlLibraryFile);
  ASSERT_TRUE(curl.is_ok()) << curl.error();
  EXPECT_NE(curl->multi_strerror, nullptr);
  // This system's curl does its TLS with OpenSSL, whose exit handler the program turns off.
  EXPECT_NE(curl->openssl_init_crypto, nullptr);
}

// In a process of its own (gtest runs the body in a fresh copy of this program), since an
// earlier test may have opened curl here: a request goes out through the fetch process, and
// the app's own process never loads curl or what comes with it.
TEST(CurlLibraryDeathTest, RequestsGoOutWithoutCurlInTheApp) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        testing::FakeService svc;
        svc.on("/x",
               [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
        const auto reply = get_json(svc.host() + "/x");
        std::exit(reply.is_ok() && !curl_is_loaded() ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace maps
