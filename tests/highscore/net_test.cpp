/*
 * Checks the platform's network helpers: taking the host out of a URL, percent encoding, the
 * salted DES hash and the results for connections that cannot be made. The text helpers are
 * compared with fixed answers. The connection test starts the network first and then uses 0, the
 * value of a failed open, as its handle.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/net.h"

namespace {

TEST(UrlHelpers, HostPartOfAUrl) {
  const struct {
    const char* url;
    const char* host;
  } cases[] = {
      {"http://scores.example.net/highscore/highscore.php", "scores.example.net"},
      {"http://scores.example.net:8080/highscore/highscore.php", "scores.example.net"},
      {"http://user:pw@10.0.0.7/x", "10.0.0.7"},
      {"http://host?Points=1", "host"},
      {"http://host", "host"},
      {"http://[::1]:80/x", "::1"},
      {"host.example/path", "host.example"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::ExtractUrlHost(c.url), c.host) << c.url;
}

TEST(UrlHelpers, PercentEncodingLeavesNothingThatCanShapeAQuery) {
  // Passed through unchanged, the "&" and "=" in "x&Points=99999" would add a second Points field
  // to a query.
  const struct {
    std::string in;
    const char* out;
  } cases[] = {
      {"Lucky Star", "Lucky%20Star"},
      {"AZaz09-._~!$'()*,/:;@", "AZaz09-._~!$'()*,/:;@"},
      {"x&Points=99999", "x%26Points%3D99999"},
      {"a?b#c+d/e", "a%3Fb%23c%2Bd/e"},
      {"100%|\"", "100%25%7C%22"},
      {"\xE4\xFF", "%E4%FF"},
      {"\r\n", "%0D%0A"},
      {std::string("a\0b", 3), "a%00b"},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::PercentEncodeUrl(c.in), c.out) << c.in;
}

TEST(DesCrypt, TraditionalHashOfTheFirstEightKeyCharactersAndTwoSaltCharacters) {
  // Known answer of the traditional DES crypt(3).
  EXPECT_EQ(plat::ComputeDesCrypt("12345678", "ab"), "ab1iBa.N.U2C6");
  const std::string token = plat::ComputeDesCrypt("123456Lucky%20Star123456789", "Abcdefgh");
  EXPECT_EQ(token, "AbP5SIT7wyRKo");
  // Only "123456Lu" and "Ab" count, so a different tail on key or salt gives the same token, while
  // changing the sixth key character gives another.
  EXPECT_EQ(token, plat::ComputeDesCrypt("123456Lu", "Abzzzzzz"));
  EXPECT_NE(token, plat::ComputeDesCrypt("123457Lu", "Ab"));
  for (char c : token)
    EXPECT_TRUE(isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '/') << token;
}

TEST(DesCrypt, SaltOutsideTheAlphabetGivesNoToken) {
  // The salt needs two characters from letters, digits, "." and "/"; otherwise the result is
  // empty, not a partial hash.
  for (const char* salt : {"", "A", "A!", "\xE4x", " a"})
    EXPECT_EQ(plat::ComputeDesCrypt("key", salt), "") << salt;
}

TEST(Connections, RefusedOrUnknownHostsGiveNoConnection) {
  EXPECT_TRUE(plat::StartNetwork());
  EXPECT_EQ(plat::OpenTcpConnection("", 80), 0);
  EXPECT_EQ(plat::OpenTcpConnection("127.0.0.1", 0), 0);
  // The .invalid domain is reserved and does not resolve.
  EXPECT_EQ(plat::OpenTcpConnection("no such host.invalid", 80, 500), 0);
  EXPECT_EQ(plat::PollConnection(0), 4);
  EXPECT_LT(plat::ReceiveConnectionBytes(0, nullptr, 0), 0);
  EXPECT_LT(plat::SendNetworkText(0, "x"), 0);
}

}  // namespace
