/*
 * Tests the highscore client from the list text to the finished request, with a fake HTTP server
 * on the local machine in place of the service. A test prepares the server's answer, routes HTTP
 * to its port, calls the client and then looks at the rows, the result and the requests the server
 * received. Highscore and Game are globals shared by all of this, so the first fixture sets them
 * anew before each test and collects message boxes in a list. The second fixture covers the
 * service's address and salt, which are read from a settings file in a temporary folder.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "highscore/highscore.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/net.h"
#include "shell/base/game_record.h"
#include "shell/base/settings_folder.h"
#include "support/fake_server.h"
#include "support/temp_tree.h"

namespace zv {
namespace {

using testing::FakeAnswer;
using testing::FakeHttpServer;

// The blank line ends the header, so tests append the body directly. No length is given: under
// HTTP/1.0 the body then ends when the connection closes.
const std::string kHttpOk = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n";

class HighscoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Resetting comes first, because the start values are laid over a clean record and the service
    // settings are filled in after that.
    ResetShellGlobals();
    ApplyGameRecordStartValues(Game);
    Highscore = HighscoreRecord{};
    Highscore.HighscoreServiceUrl = "http://127.0.0.1/highscore/highscore.php";
    Highscore.TokenSalt = "Abcdefgh";
    Game.NetworkAvailable = 1;
    plat::SetMessageBoxHook(
        [this](const std::string& t, const std::string& x) { boxes_.emplace_back(t, x); });
  }
  void TearDown() override {
    // The hook holds a pointer to this fixture, so it has to go before the fixture is destroyed.
    plat::SetMessageBoxHook(nullptr);
    testing::RouteHttpTo(0);
    Highscore = HighscoreRecord{};
  }
  void Serve(FakeHttpServer& server) { testing::RouteHttpTo(server.port()); }
  std::vector<std::pair<std::string, std::string>> boxes_;
};

// Plain pairs can be compared with an expected list in one go, and a failing test prints them
// readably.
std::vector<std::pair<std::string, int32_t>> Rows() {
  std::vector<std::pair<std::string, int32_t>> out;
  for (const HighscoreRow& r : Highscore.HighscoreRows) out.emplace_back(r.PlayerName, r.PlayerPoints);
  return out;
}

TEST_F(HighscoreTest, ListBodiesBecomeRowsInTheServicesOrder) {
  using R = std::vector<std::pair<std::string, int32_t>>;
  // Names and points alternate between bars, and the last bar may be missing. Text without a bar
  // gives no row, while an empty name does. Points that are no number become 0, and large ones
  // wrap to 32 bits: 4294967396 is 2^32 + 100 and gives 100. Bytes above 127 in a name are kept as
  // they are.
  const struct {
    std::string body;
    R rows;
  } cases[] = {
      {"PlayerOne|123456|PlayerTwo|99|", {{"PlayerOne", 123456}, {"PlayerTwo", 99}}},
      // A closing line end is no row.
      {"PlayerOne|123456|PlayerTwo|99|\r\n", {{"PlayerOne", 123456}, {"PlayerTwo", 99}}},
      {"PlayerOne|123456|\n", {{"PlayerOne", 123456}}},
      {"x", {}},
      {"no bars at all", {}},
      {"|5|", {{"", 5}}},
      {"Zed|12", {{"Zed", 12}}},
      {"Bad|abc|Neg|-300|", {{"Bad", 0}, {"Neg", -300}}},
      {"Wrap|4294967396|", {{"Wrap", 100}}},
      {"Ann Lee|7|B\xF6rge|8|", {{"Ann Lee", 7}, {"B\xF6rge", 8}}},
  };
  for (const auto& c : cases) {
    ParseHighscoreList(c.body);
    EXPECT_EQ(Rows(), c.rows) << c.body;
  }
}

TEST_F(HighscoreTest, ListStopsAtNineHundredAndOneRows) {
  std::string body;
  // The names run from P0 to P999. Keeping the first 901 makes P900 the last one, and the rest of
  // the body is ignored.
  for (int i = 0; i < 1000; ++i) body += "P" + std::to_string(i) + "|" + std::to_string(i) + "|";
  ParseHighscoreList(body);
  ASSERT_EQ(Highscore.HighscoreRows.size(), kMaxHighscoreRows);
  EXPECT_EQ(Highscore.HighscoreRows.back().PlayerName, "P900");
  ParseHighscoreList("A|1|");
  EXPECT_EQ(Highscore.HighscoreRows.size(), 1u) << "every parse starts from an empty list";
}

TEST_F(HighscoreTest, FetchRemovesSignaturesAndRefillsTheRows) {
  // The three bytes EF BB BF are the UTF-8 signature. One stands at the start and one in the
  // middle of a name, and both must vanish for "Bob" to come out. The literal is split because the
  // A of "Ann" would count as a hex digit.
  FakeHttpServer server(kHttpOk + "\xEF\xBB\xBF" "Ann|1|B\xEF\xBB\xBFob|2|");
  Serve(server);
  Highscore.HighscoreRows.push_back({"old", 1});
  EXPECT_EQ(FetchHighscoreList(), 1);
  EXPECT_EQ(Rows(), (std::vector<std::pair<std::string, int32_t>>{{"Ann", 1}, {"Bob", 2}}));
  ASSERT_EQ(server.requests().size(), 1u);
  // The request line carries the whole address, not just the path, and the blank line closes a
  // request without header fields.
  EXPECT_EQ(server.requests()[0], "GET " + Highscore.HighscoreServiceUrl + " HTTP/1.0\r\n\r\n");
}

TEST_F(HighscoreTest, FetchResultsForEmptyAndRowlessAnswers) {
  // What counts is whether the body still has a byte once signatures are removed. A lone line end
  // is therefore a success without rows, and a lone signature is a failure.
  const struct {
    std::string answer;
    int32_t result;
  } cases[] = {
      {kHttpOk, 0},
      {kHttpOk + "\xEF\xBB\xBF", 0},
      {kHttpOk + "\n", 1},
  };
  for (const auto& c : cases) {
    FakeHttpServer server(c.answer);
    Serve(server);
    // An old row is put back for each case, so the empty list afterwards shows that a fetch clears
    // it whether or not it succeeds.
    Highscore.HighscoreRows.push_back({"old", 1});
    EXPECT_EQ(FetchHighscoreList(), c.result) << c.answer;
    EXPECT_TRUE(Highscore.HighscoreRows.empty());
  }
  // Nothing listens on this port, so the connection itself fails.
  testing::RouteHttpTo(testing::ClosedLoopbackPort());
  EXPECT_EQ(FetchHighscoreList(), 0);
}

TEST_F(HighscoreTest, ATricklingServiceHoldsNeitherRequestPastItsTimeOut) {
  // Each request's answer goes on for 20 s, a row at a time.
  FakeAnswer trickle{{kHttpOk}, 200, 0};
  for (int i = 0; i < 100; ++i) trickle.pieces.push_back("A|1|");
  // Two answers are prepared, one for the fetch and one for the submission.
  FakeHttpServer server(std::vector<FakeAnswer>{trickle, trickle});
  Serve(server);
  Highscore.HighscoreRows.push_back({"old", 1});
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(FetchHighscoreList(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5500));
  EXPECT_TRUE(Highscore.HighscoreRows.empty()) << "a cut answer brings no rows";
  start = std::chrono::steady_clock::now();
  EXPECT_EQ(SubmitHighscore(100, "Lucky", 123456789), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5500));
}

TEST_F(HighscoreTest, SubmissionQueryCarriesTheEncodedNameAndItsToken) {
  // The key is made from points, encoded name and ID in a row, here "123456Lucky%20Star123456789".
  // DES crypt uses the first eight characters of its input and two of the salt, so "123456Lu" and
  // "Ab" give the same token. The result is the two salt characters and eleven more.
  const std::string token = plat::ComputeDesCrypt("123456Lu", "Ab");
  ASSERT_EQ(token.size(), 13u);
  EXPECT_EQ(SubmissionQuery(123456, "Lucky Star", 123456789),
            "?Points=123456&Name=Lucky%20Star&ID=123456789&Key=" + token);
  // A name can't add fields of its own to the query.
  const std::string q = SubmissionQuery(5, "x&Points=9&ID=1", -7);
  // The ampersands and equals signs of the name are encoded, so the query still has one Points and
  // one ID field, each with the value passed in.
  EXPECT_EQ(q.substr(0, q.find("&Key=")), "?Points=5&Name=x%26Points%3D9%26ID%3D1&ID=-7");
  // The token is computed over the encoded name, not the typed one. Swapping the two steps would
  // change the key for any name with a special character among the first eight.
  EXPECT_EQ(q.substr(q.find("&Key=") + 5),
            plat::ComputeDesCrypt("5x%26Points%3D9%26ID%3D1-7", Highscore.TokenSalt));
  Highscore.TokenSalt = "";
  EXPECT_EQ(SubmissionQuery(1, "Lucky", 2), "");
}

TEST_F(HighscoreTest, OnlyABlankAndOkIsAnAcceptedSubmission) {
  // After the signature is removed, the body has to match blank, O, K exactly. A missing blank or
  // an added line end already makes it a refusal.
  const struct {
    std::string body;
    int32_t result;
  } cases[] = {
      {" OK", 1}, {"\xEF\xBB\xBF OK", 1}, {"OK", 0}, {" OK\n", 0}, {"KEY", 0}, {"0", 0}, {"", 0},
  };
  for (const auto& c : cases) {
    FakeHttpServer server(kHttpOk + c.body);
    Serve(server);
    EXPECT_EQ(SubmitHighscore(123456, "Lucky Star", 123456789), c.result) << c.body;
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0], "GET " + Highscore.HighscoreServiceUrl +
                                        SubmissionQuery(123456, "Lucky Star", 123456789) +
                                        " HTTP/1.0\r\n\r\n");
  }
}

// Both cases must be refused before a connection is made, which the server's empty request list
// shows. The salt is put right in between, so that the second refusal is due to the missing
// address alone.
TEST_F(HighscoreTest, NoSubmissionWithoutServiceOrToken) {
  FakeHttpServer server(kHttpOk + " OK");
  Serve(server);
  Highscore.TokenSalt = "!";
  EXPECT_EQ(SubmitHighscore(1, "Lucky", 2), 0);
  Highscore.TokenSalt = "Abcdefgh";
  Highscore.HighscoreServiceUrl.clear();
  EXPECT_EQ(SubmitHighscore(1, "Lucky", 2), 0);
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(HighscoreTest, OwnRowIsTheLastExactMatchAndStaysWithoutOne) {
  // Rows 0 and 2 match and row 1 differs in case, so the last match, 2, is kept.
  Highscore.HighscoreRows = {{"Lucky", 9}, {"lucky", 8}, {"Lucky", 7}, {"Other", 1}};
  Game.NickName = "Lucky";
  FindOwnRow();
  EXPECT_EQ(Game.HighscoreOwnRow, 2);
  Highscore.HighscoreRows = {{"Other", 1}};
  FindOwnRow();
  // Without a match the index keeps its value from the earlier list, even though the new list has
  // a single row.
  EXPECT_EQ(Game.HighscoreOwnRow, 2);
}

// Without a network there is a message and the panel stays closed. With one, a failed fetch is
// silent and the panel opens on an empty list.
TEST_F(HighscoreTest, ShowingTheListNeedsTheNetwork) {
  Game.NetworkAvailable = 0;
  ShowHighscoreList();
  EXPECT_EQ(Game.HighscoreListShown, 0);
  EXPECT_EQ(boxes_, (decltype(boxes_){{"Info", "No Network Connection"}}));

  // With the network the panel opens even when the answer brings nothing.
  boxes_.clear();
  Game.NetworkAvailable = 1;
  testing::RouteHttpTo(testing::ClosedLoopbackPort());
  ShowHighscoreList();
  EXPECT_EQ(Game.HighscoreListShown, 1);
  EXPECT_TRUE(Highscore.HighscoreRows.empty());
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(HighscoreTest, ShowingTheListFindsThePlayersRow) {
  FakeHttpServer server(kHttpOk + "A|3|Lucky|2|B|1|");
  Serve(server);
  Game.NickName = "Lucky";
  ShowHighscoreList();
  EXPECT_EQ(Game.HighscoreListShown, 1);
  // Rows count from 0, so the second entry is row 1.
  EXPECT_EQ(Game.HighscoreOwnRow, 1);
}

TEST_F(HighscoreTest, ConfirmationJudgesTheNamesLength) {
  // Both limits are included: 5 and 20 letters pass, 4 and 21 do not.
  const struct {
    std::string name;
    bool accepted;
  } cases[] = {
      {"Abcd", false}, {"Abcde", true}, {std::string(20, 'x'), true},
      {std::string(21, 'x'), false}, {"", false},
  };
  for (const auto& c : cases) {
    // A new server for every case starts with an empty request list, so the check for one request,
    // or none, is not disturbed by the case before.
    FakeHttpServer server(kHttpOk + " OK");
    Serve(server);
    boxes_.clear();
    Game.NickName = c.name;
    Game.HighscoreNameEntry = 1;
    Game.HighscoreListShown = 1;
    // An ID other than 0 is kept as it is, which lets the test predict the query.
    Game.HighScoreID = 555555555;
    Game.Points = 4200;
    ConfirmHighscoreName();
    if (c.accepted) {
      EXPECT_EQ(Game.HighscoreNameEntry, 0) << c.name;
      EXPECT_EQ(Game.HighscoreListShown, 0) << c.name;
      EXPECT_TRUE(boxes_.empty()) << c.name;
      ASSERT_EQ(server.requests().size(), 1u) << c.name;
      EXPECT_NE(server.requests()[0].find(SubmissionQuery(4200, c.name, 555555555)),
                std::string::npos);
    } else {
      EXPECT_EQ(Game.HighscoreNameEntry, 1) << c.name;
      EXPECT_EQ(Game.HighscoreListShown, 1) << c.name;
      EXPECT_EQ(boxes_, (decltype(boxes_){{"Info",
                                           "Highscore name wrong lengh , should have between 5 "
                                           "And 20 letters."}}))
          << c.name;
      EXPECT_TRUE(server.requests().empty()) << c.name;
    }
  }
}

// An ID of 0 means that the player has none yet. The service refuses this submission with "KEY",
// and the new ID stays in the record all the same.
TEST_F(HighscoreTest, ConfirmationGivesAPlayerWithoutIdANewOne) {
  FakeHttpServer server(kHttpOk + "KEY");
  Serve(server);
  Game.NickName = "Lucky Star";
  Game.HighScoreID = 0;
  ConfirmHighscoreName();
  EXPECT_GE(Game.HighScoreID, 99999999);
  EXPECT_LE(Game.HighScoreID, 999999999);
  ASSERT_EQ(server.requests().size(), 1u);
  // The ID that was sent has to be the one that was stored, or the player's next submission would
  // go out under another.
  EXPECT_NE(server.requests()[0].find("&ID=" + std::to_string(Game.HighScoreID) + "&Key="),
            std::string::npos);
}

// Points the settings folder at a temporary directory through APPDATA, so these tests neither read
// nor change the user's real settings.
class ServiceSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array is needed because mkdtemp replaces the six X characters in place with the
    // name it picked.
    char tmpl[] = "/tmp/zv_highscore_XXXXXX";
    appData_ = ::mkdtemp(tmpl);
    const char* old = std::getenv("APPDATA");
    // The old value is copied at once, as the pointer from getenv may no longer be valid after
    // setenv. An unset variable is remembered as an empty string.
    oldAppData_ = old ? old : "";
    setenv("APPDATA", appData_.c_str(), 1);
    MakerFolderName = "Kel-Brask";
  }
  void TearDown() override {
    // An empty remembered value removes the variable again instead of setting it to nothing.
    if (oldAppData_.empty()) unsetenv("APPDATA"); else setenv("APPDATA", oldAppData_.c_str(), 1);
    RemoveTree(appData_);
    Highscore.HighscoreServiceUrl.clear();
    Highscore.TokenSalt.clear();
  }
  void WriteSettings(const std::string& text) {
    // The path is built from the same folder function and file name constant that the program
    // provides, so the file lands where the loader looks for it.
    ASSERT_TRUE(plat::WriteFile(SettingsFolder(kSettingsTitle) + kSettingsFileName, text.data(),
                                text.size()));
  }
  std::string appData_, oldAppData_;
};

TEST_F(ServiceSettingsTest, HostAndSaltComeFromTheOptions) {
  WriteSettings("[Options]\r\nNickName = Lucky\r\nHighscoreHost = scores.example.net\r\n"
                "HighscoreSalt = Qwertyui\r\n");
  LoadHighscoreServiceSettings();
  // The file gives just the host name; the scheme and the path of the script are added by the
  // loader.
  EXPECT_EQ(Highscore.HighscoreServiceUrl, "http://scores.example.net/highscore/highscore.php");
  EXPECT_EQ(Highscore.TokenSalt, "Qwertyui");
}

TEST_F(ServiceSettingsTest, MissingOptionsLeaveTheGameOffline) {
  WriteSettings("[Options]\r\nNickName = Lucky\r\n");
  // Both fields start with a text that must disappear, which shows that the loader writes empty
  // values and does not merely skip missing options.
  Highscore.HighscoreServiceUrl = "unchanged";
  Highscore.TokenSalt = "unchanged";
  LoadHighscoreServiceSettings();
  EXPECT_EQ(Highscore.HighscoreServiceUrl, "");
  EXPECT_EQ(Highscore.TokenSalt, "");
}

TEST_F(ServiceSettingsTest, HostThatIsNoPlainNameLeavesTheGameOffline) {
  // The host goes straight into the address, so a path, a query, a blank, a port or a byte outside
  // ASCII is refused, as is an empty name. Any of these leaves the address empty.
  for (const char* host : {"", "evil.example/x?", "a b", "host:8080", "h\xE4st"}) {
    WriteSettings(std::string("[Options]\r\nHighscoreHost = ") + host + "\r\n");
    Highscore.HighscoreServiceUrl = "unchanged";
    LoadHighscoreServiceSettings();
    EXPECT_EQ(Highscore.HighscoreServiceUrl, "") << host;
  }
}

}  // namespace
}  // namespace zv
