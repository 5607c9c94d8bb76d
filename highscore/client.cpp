// The high-score service: its settings, the GET client, the submission and
// the list.
#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "highscore/highscore.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/net.h"
#include "platform/prefs.h"
#include "platform/text.h"
#include "shell/base/game_record.h"
#include "shell/base/settings_folder.h"

namespace zv {

HighscoreRecord Highscore;

namespace {

constexpr const char* kServicePath = "/highscore/highscore.php";
constexpr int kHttpPort = 80;

bool IsPlainHost(const std::string& host) {
  if (host.empty() || host.size() > 253) return false;
  for (char c : host) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// A request to the service within the time this frame has left.
std::string RequestText(const std::string& url) {
  if (!Highscore.InFrame) return HttpGetText(url, kHighscoreTimeoutMs);
  auto& deadline = Highscore.FrameDeadline;
  const auto now = std::chrono::steady_clock::now();
  if (!deadline) deadline = now + std::chrono::milliseconds(kHighscoreTimeoutMs);
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - now);
  if (left.count() <= 0) return "";
  return HttpGetText(url, static_cast<int32_t>(left.count()));
}

// Bytes that would end or split the request line.
bool FitsRequestLine(const std::string& url) {
  for (char ch : url) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c <= 32 || c == 127) return false;
  }
  return !url.empty();
}

}  // namespace

void CreateHighscoreRows() { Highscore.HighscoreRows.clear(); }

HighscoreFrame::HighscoreFrame() {
  Highscore.InFrame = true;
  Highscore.FrameDeadline.reset();
}
HighscoreFrame::~HighscoreFrame() {
  Highscore.InFrame = false;
  Highscore.FrameDeadline.reset();
}

void LoadHighscoreServiceSettings() {
  std::string host, salt;
  const std::string folder = SettingsFolder(kSettingsTitle);
  plat::PreferencesFile f;
  if (f.Open(folder + kSettingsFileName)) {
    f.StartSectionScan();
    while (f.AdvanceSection()) {
      if (f.SectionName() == "Options") {
        host = f.ReadText("HighscoreHost", host);
        salt = f.ReadText("HighscoreSalt", salt);
      }
    }
    f.Close();
  }
  Highscore.HighscoreServiceUrl = IsPlainHost(host) ? "http://" + host + kServicePath : std::string();
  Highscore.TokenSalt = salt;
}

void ProbeNetworkService() {
  Game.NetworkAvailable = 1;
  if (!plat::StartNetwork()) {
    plat::MessageBox("No Network Connection", "Info.");
    Game.NetworkAvailable = 0;
  }
}

std::string HttpAnswerBody(std::string answer) {
  const size_t split = answer.find("\r\n\r\n");
  if (split != std::string::npos) answer.erase(0, split + 4);
  return answer;
}

std::string HttpGetText(const std::string& url, int32_t timeoutMs) {
  if (!FitsRequestLine(url)) return "";
  // One deadline covers the whole request: the name lookup, the connect and
  // every read. It is measured on the steady system clock, which no scripted
  // or jumping game clock can stretch.
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(std::max<int32_t>(timeoutMs, 0));
  const auto msLeft = [&deadline] {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<uint32_t>(std::max<int64_t>(left, 0));
  };
  const int connection = plat::OpenTcpConnection(plat::ExtractUrlHost(url), kHttpPort, msLeft());
  if (connection == 0) return "";
  plat::SendNetworkText(connection, "GET " + url + " HTTP/1.0\r\n\r\n");

  std::vector<char> buffer(plat::kNetworkBufferSize);
  std::string text;
  bool cut = false;
  for (;;) {
    plat::SleepMs(10);
    if (plat::PollConnection(connection) == 2) {
      // The batch is the whole answer: it ends at the service's close, a
      // failed read, the size bound, or the deadline. An answer the deadline
      // cuts counts as none: its rest might have changed its meaning.
      for (;;) {
        const int n = plat::ReceiveConnectionBytes(connection, buffer.data(),
                                                   static_cast<int>(buffer.size()), msLeft());
        if (n == plat::kReceiveTimedOut) cut = true;
        if (n <= 0) break;
        // The answer is 8-bit text: a zero byte ends what this read gave.
        size_t len = 0;
        while (len < static_cast<size_t>(n) && buffer[len] != 0) ++len;
        text.append(buffer.data(), len);
        if (text.size() >= kMaxAnswerBytes) {
          text.resize(kMaxAnswerBytes);
          break;
        }
      }
      text = HttpAnswerBody(std::move(text));
      // The connection is done after a batch; waiting on would only hold the
      // game still.
      break;
    }
    if (Clock::now() > deadline) break;
  }
  plat::CloseConnection(connection);
  return cut ? std::string() : text;
}

std::string RemoveUtf8Signatures(std::string text) {
  static const std::string kBom = "\xEF\xBB\xBF";
  size_t at;
  while ((at = text.find(kBom)) != std::string::npos) text.erase(at, kBom.size());
  return text;
}

std::string SubmissionQuery(int32_t points, const std::string& name, int32_t id) {
  const std::string pointsText = plat::FormatInt(points);
  const std::string encodedName = plat::PercentEncodeUrl(name);
  const std::string idText = plat::FormatInt(id);
  const std::string token = plat::ComputeDesCrypt(pointsText + encodedName + idText, Highscore.TokenSalt);
  if (token.empty()) return "";
  return "?Points=" + pointsText + "&Name=" + encodedName + "&ID=" + idText + "&Key=" + token;
}

int32_t SubmitHighscore(int32_t points, const std::string& name, int32_t id) {
  if (Highscore.HighscoreServiceUrl.empty()) return 0;
  const std::string query = SubmissionQuery(points, name, id);
  if (query.empty()) return 0;
  const std::string answer =
      RemoveUtf8Signatures(RequestText(Highscore.HighscoreServiceUrl + query));
  return answer == " OK" ? 1 : 0;
}

void ParseHighscoreList(const std::string& body) {
  Highscore.HighscoreRows.clear();
  size_t pos = 0;
  // Rows are "name|points|" one after another; a last character (a line
  // end) is not a row.
  while (body.size() - pos > 1) {
    if (Highscore.HighscoreRows.size() >= kMaxHighscoreRows) break;
    const size_t bar = body.find('|', pos);
    // A rest without any "|" is trailing noise, not a row.
    if (bar == std::string::npos) break;
    HighscoreRow row;
    row.PlayerName = body.substr(pos, bar - pos);
    pos = bar + 1;
    const size_t bar2 = body.find('|', pos);
    const std::string pointsText =
        body.substr(pos, bar2 == std::string::npos ? std::string::npos : bar2 - pos);
    if (bar2 != std::string::npos) pos = bar2 + 1;
    row.PlayerPoints =
        static_cast<int32_t>(static_cast<uint32_t>(plat::ParseInteger64(pointsText)));
    Highscore.HighscoreRows.push_back(std::move(row));
    if (bar2 == std::string::npos) break;
  }
}

int32_t FetchHighscoreList() {
  Highscore.HighscoreRows.clear();
  if (Highscore.HighscoreServiceUrl.empty()) return 0;
  const std::string text =
      RemoveUtf8Signatures(RequestText(Highscore.HighscoreServiceUrl));
  if (text.empty()) return 0;
  ParseHighscoreList(text);
  return 1;
}

void FindOwnRow() {
  for (size_t i = 0; i < Highscore.HighscoreRows.size(); ++i)
    if (Highscore.HighscoreRows[i].PlayerName == Game.NickName) Game.HighscoreOwnRow = static_cast<int32_t>(i);
}

void OpenHighscoreList(const std::string& offlineTitle, const std::string& offlineText) {
  if (Game.NetworkAvailable == 1) {
    FetchHighscoreList();
    FindOwnRow();
    Game.HighscoreListShown = 1;
  } else {
    plat::MessageBox(offlineTitle, offlineText);
  }
}

void ShowHighscoreList() { OpenHighscoreList("Info", "No Network Connection"); }

void ConfirmHighscoreName() {
  const size_t length = Game.NickName.size();
  if (length < 5 || length > 20) {
    plat::MessageBox("Info", "Highscore name wrong lengh , should have between 5 And 20 letters.");
    return;
  }
  Game.HighscoreNameEntry = 0;
  Game.HighscoreListShown = 0;
  Highscore.NameEntryStarting = true;
  if (Game.HighScoreID == 0) Game.HighScoreID = RandomInRange(999999999, 99999999);
  SubmitHighscore(Game.Points, Game.NickName, Game.HighScoreID);
}

}  // namespace zv
