#include <gtest/gtest.h>

#include <string>

#include "net/fetch_wire.hpp"

namespace maps {
namespace {

// The fields of the one frame in `frame`.
std::string fields_of(const std::string& frame) {
  FrameReader reader;
  reader.feed(frame);
  auto fields = reader.next();
  EXPECT_TRUE(fields.has_value());
  return fields.value_or("");
}

TEST(FetchWire, RequestsAndRepliesComeBackAsSent) {
  FetchRequest q{7,         "https://tile.example/1/2/3.png",     std::chrono::milliseconds(15000),
                 16u << 20, HttpTrust{"/a/bundle.pem", "/a/dir"}, true};
  EXPECT_EQ(decode_request(fields_of(encode_frame(q))), q);

  HttpReply reply{429, std::string("body\0with a zero", 16), std::chrono::seconds(30)};
  const auto ok = decode_done(fields_of(encode_frame(FetchDone{9, reply})));
  ASSERT_TRUE(ok && ok->reply.is_ok());
  EXPECT_EQ(ok->id, 9u);
  EXPECT_EQ(ok->reply->status, 429);
  EXPECT_EQ(ok->reply->body, reply.body);
  EXPECT_EQ(ok->reply->retry_after, std::chrono::seconds(30));

  const base::Error e = base::err(base::ErrorKind::TimedOut, "timed out waiting for a reply (limit 5 ms)", 0);
  const auto failed = decode_done(fields_of(encode_frame(FetchDone{10, e})));
  ASSERT_TRUE(failed && failed->reply.is_err());
  EXPECT_EQ(failed->reply.failure(), e);
}

// What comes over the socket is read as untrusted: a frame cut short anywhere, one with bytes
// left over, or one of the other kind does not decode, and a length past the limit stops the
// reader.
TEST(FetchWire, FramesThatAreNotWholeOrNotTheirKindAreRefused) {
  const std::string request =
      fields_of(encode_frame(FetchRequest{1, "http://x/", std::chrono::milliseconds(1), 5, {}, false}));
  const std::string done = fields_of(encode_frame(FetchDone{2, HttpReply{200, "png", std::nullopt}}));
  for (std::size_t n = 0; n < request.size(); ++n) EXPECT_FALSE(decode_request(request.substr(0, n))) << n;
  for (std::size_t n = 0; n < done.size(); ++n) EXPECT_FALSE(decode_done(done.substr(0, n))) << n;
  EXPECT_FALSE(decode_request(request + "x"));
  EXPECT_FALSE(decode_request(done));
  EXPECT_FALSE(decode_done(request));
  std::string bad_kind = fields_of(encode_frame(FetchDone{3, base::err("x")}));
  bad_kind[10] = 100;  // past the last error kind
  EXPECT_FALSE(decode_done(bad_kind));

  FrameReader reader;
  const std::string frame = encode_frame(FetchDone{2, HttpReply{200, "png", std::nullopt}});
  for (const char c : frame + frame) reader.feed(std::string(1, c));  // one byte at a time
  EXPECT_TRUE(reader.next().has_value());
  EXPECT_TRUE(reader.next().has_value());
  EXPECT_FALSE(reader.next().has_value());
  reader.feed(std::string("\xff\xff\xff\xff", 4));
  EXPECT_FALSE(reader.next().has_value());
  EXPECT_TRUE(reader.broken());
}

}  // namespace
}  // namespace maps
