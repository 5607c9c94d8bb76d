/*
 * Runs HttpGetText against a scripted local server and checks the text it returns, the request it
 * sends and the time it takes. A test scripts the answer, calls RouteHttpTo with the server's port
 * so that the request lands there whatever port the URL names, and then fetches. The route
 * outlives the call, so the fixture sets it back to 0 after each test. A time-out, a closed port
 * and a refused URL all come back as an empty string, so some tests also look at the clock or at
 * the recorded requests.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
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
  void TearDown() override { testing::RouteHttpTo(0); }
  std::string Get(FakeHttpServer& server, const std::string& url, int32_t timeout = 2000) {
    testing::RouteHttpTo(server.port());
    return HttpGetText(url, timeout);
  }
};

TEST_F(HttpGetTest, BodyIsEverythingAfterTheFirstBlankLine) {
  // Only the first blank line splits header from body, so a later one stays in the text. The
  // status code is not looked at, and a zero byte ends the text: the last case loses "B|2|".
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
  // The blank line is itself split over the first two pieces, so the pieces must be joined before
  // it is searched for.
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

// A service that trickles or stalls, and a name lookup that hangs, each hold
// a request no longer than its time-out; what they cut off counts as no
// answer. The bound is the game's own 5 s time-out with room for a loaded
// machine.
struct HostileCase {
  const char* what;
  std::string url;
  FakeAnswer answer;
  int lookupMs;
};

FakeAnswer Trickle() {
  FakeAnswer a{{"HTTP/1.0 200 OK\r\n\r\n"}, 100, 0};
  // The 100 bytes at 100 ms apart take about 10 s, twice the time-out. Each gap is short, so a
  // time-out that started again with each byte would not end the request.
  for (int i = 0; i < 100; ++i) a.pieces.push_back("x");
  return a;
}

void ExpectCutWithinTimeOut(const std::vector<HostileCase>& cases) {
  for (const auto& c : cases) {
    FakeHttpServer server(std::vector<FakeAnswer>{c.answer});
    testing::RouteHttpTo(server.port());
    // Slows the lookup for this case only: the object goes at the end of the loop pass.
    std::optional<testing::SlowNameLookup> lookup;
    if (c.lookupMs > 0) lookup.emplace(c.lookupMs);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(HttpGetText(c.url, kHighscoreTimeoutMs), "") << c.what;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5500)) << c.what;
  }
}

TEST_F(HttpGetTest, TricklingOrStallingServiceIsCutAtTheTimeOut) {
  ExpectCutWithinTimeOut({
      {"trickles a byte every 100 ms", kUrl, Trickle(), 0},
      {"stalls after part of the answer", kUrl, {{"HTTP/1.0 200 OK\r\n\r\npart"}, 0, 8000}, 0},
      {"stalls before the blank line", kUrl, {{"HTTP/1.0 200 OK\r\n"}, 0, 8000}, 0},
      {"accepts and says nothing", kUrl, {{}, 0, 8000}, 0},
  });
}

TEST_F(HttpGetTest, SlowNameLookupCountsAgainstTheSameTimeOut) {
  // A name instead of a numeric address, so that there is something to look up.
  const std::string url = "http://localhost/highscore/highscore.php";
  // After a 3 s lookup about 2 s are left for the trickle. Timed separately, the two would take
  // about 8 s and miss the 5.5 s bound.
  ExpectCutWithinTimeOut({
      {"name lookup takes 10 s", url, {{"HTTP/1.0 200 OK\r\n\r\nlate"}}, 10000},
      {"name lookup 3 s, then a trickle", url, Trickle(), 3000},
  });
}

TEST_F(HttpGetTest, LookupThatAnswersInTimeReachesTheService) {
  FakeHttpServer server("HTTP/1.0 200 OK\r\n\r\n OK");
  testing::RouteHttpTo(server.port());
  testing::SlowNameLookup lookup(300);
  EXPECT_EQ(HttpGetText("http://localhost/highscore/highscore.php", 2000), " OK");
}

TEST_F(HttpGetTest, OversizedAnswerIsCut) {
  FakeHttpServer server("HTTP/1.0 200 OK\r\n\r\n" + std::string(3 * kMaxAnswerBytes, 'x'));
  const std::string body = Get(server, kUrl);
  // The exact cut is left open; what counts is that a long answer is shortened and not thrown
  // away.
  EXPECT_LE(body.size(), kMaxAnswerBytes);
  EXPECT_GT(body.size(), 0u);
}

TEST_F(HttpGetTest, NoServiceGivesNothing) {
  testing::RouteHttpTo(ClosedLoopbackPort());
  EXPECT_EQ(HttpGetText(kUrl, 2000), "");
  EXPECT_EQ(HttpGetText("", 2000), "");
}

TEST_F(HttpGetTest, UrlThatWouldSplitTheRequestLineIsNotSent) {
  FakeHttpServer server("HTTP/1.0 200 OK\r\n\r\nx");
  testing::RouteHttpTo(server.port());
  for (const char* url : {"http://127.0.0.1/a b", "http://127.0.0.1/a\r\nHost: evil"})
    EXPECT_EQ(HttpGetText(url, 300), "") << url;
  // An empty result could also come from a time-out; the empty request list shows that nothing was
  // sent.
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace zv
