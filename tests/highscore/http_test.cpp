#include <gtest/gtest.h>

#include <string>

#include "highscore/highscore.h"
#include "support/fake_server.h"

namespace zv {
namespace {

using testing::ClosedLoopbackPort;
using testing::FakeAnswer;
using testing::FakeHttpServer;

const std::string kUrl = "http://127.0.0.1/highscore/highscore.php";

class HttpGetTest : public ::testing::Test {
 protected:
  void TearDown() override { SetHttpPortForTests(0); }
  std::string Get(FakeHttpServer& server, const std::string& url, int32_t timeout = 2000) {
    SetHttpPortForTests(server.port());
    return HttpGetText(url, timeout);
  }
};

TEST_F(HttpGetTest, BodyIsEverythingAfterTheFirstBlankLine) {
  const struct {
    std::string answer;
    std::string body;
  } cases[] = {
      {"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n OK", " OK"},
      {"HTTP/1.0 200 OK\r\n\r\nA|1|\r\n\r\nB|2|\r\n", "A|1|\r\n\r\nB|2|\r\n"},
      {"HTTP/1.0 404 Not Found\r\n\r\nmissing", "missing"},
      {"no header at all", "no header at all"},
      {std::string("HTTP/1.0 200 OK\r\n\r\nA|1|") + '\0' + "B|2|", "A|1|"},
  };
  for (const auto& c : cases) {
    FakeHttpServer server(c.answer);
    EXPECT_EQ(Get(server, kUrl), c.body) << c.answer;
  }
}

TEST_F(HttpGetTest, SendsOnlyTheRequestLineWithTheWholeUrl) {
  FakeHttpServer server("HTTP/1.0 200 OK\r\n\r\nx");
  // The URL's own port is not used; the request still names it.
  const std::string url = "http://127.0.0.1:9/highscore/highscore.php?Points=5";
  EXPECT_EQ(Get(server, url), "x");
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0], "GET " + url + " HTTP/1.0\r\n\r\n");
}

TEST_F(HttpGetTest, AnswerInSeveralPiecesIsReadToTheClose) {
  FakeHttpServer server(std::vector<FakeAnswer>{
      {{"HTTP/1.0 200 OK\r\n", "\r\nA|1|", "B|2|"}, 50, 0}});
  EXPECT_EQ(Get(server, kUrl), "A|1|B|2|");
}

TEST_F(HttpGetTest, SilentServiceTimesOut) {
  FakeHttpServer server(std::vector<FakeAnswer>{{{}, 0, 1500}});
  EXPECT_EQ(Get(server, kUrl, 100), "");
}

TEST_F(HttpGetTest, EmptyBodyGivesNothing) {
  FakeHttpServer server("HTTP/1.0 200 OK\r\n\r\n");
  EXPECT_EQ(Get(server, kUrl, 300), "");
}

TEST_F(HttpGetTest, ServiceThatStallsMidAnswerDoesNotHoldTheGameForever) {
  // Part of an answer, then nothing while the connection stays open: the
  // read gives up and the part that came is kept.
  FakeHttpServer server(std::vector<FakeAnswer>{{{"HTTP/1.0 200 OK\r\n\r\npart"}, 0, 7000}});
  EXPECT_EQ(Get(server, kUrl), "part");
}

TEST_F(HttpGetTest, OversizedAnswerIsCut) {
  FakeHttpServer server("HTTP/1.0 200 OK\r\n\r\n" + std::string(3 * kMaxAnswerBytes, 'x'));
  const std::string body = Get(server, kUrl);
  EXPECT_LE(body.size(), kMaxAnswerBytes);
  EXPECT_GT(body.size(), 0u);
}

TEST_F(HttpGetTest, NoServiceGivesNothing) {
  SetHttpPortForTests(ClosedLoopbackPort());
  EXPECT_EQ(HttpGetText(kUrl, 2000), "");
  EXPECT_EQ(HttpGetText("", 2000), "");
}

TEST_F(HttpGetTest, UrlThatWouldSplitTheRequestLineIsNotSent) {
  FakeHttpServer server("HTTP/1.0 200 OK\r\n\r\nx");
  SetHttpPortForTests(server.port());
  for (const char* url : {"http://127.0.0.1/a b", "http://127.0.0.1/a\r\nHost: evil"})
    EXPECT_EQ(HttpGetText(url, 300), "") << url;
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace zv
