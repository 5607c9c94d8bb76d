#pragma once
// The online high score as the shell and the slot game call it: the GET
// client, the submission with its token, the fetched list and the panel.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zv {

struct HighscoreRow {
  std::string PlayerName;
  int32_t PlayerPoints = 0;
};

// The high-score client's and the panel's state.
struct HighscoreRecord {
  // The service's script URL and the integrity token's salt; set at start-up
  // from the installation's settings. An empty URL means no service.
  std::string HighscoreServiceUrl;
  std::string TokenSalt;
  // The last fetched ranking in the service's order.
  std::vector<HighscoreRow> HighscoreRows;
  // True until the name entry has taken its first reading since it opened.
  bool NameEntryStarting = true;
  // The running frame's shared deadline (see HighscoreFrame); unset until
  // the frame's first request.
  bool InFrame = false;
  std::optional<std::chrono::steady_clock::time_point> FrameDeadline;
};
extern HighscoreRecord Highscore;

inline constexpr size_t kMaxHighscoreRows = 901;
// Answers beyond this are cut off; the list's 901 rows fit many times over.
inline constexpr size_t kMaxAnswerBytes = 1 << 20;
inline constexpr int32_t kHighscoreTimeoutMs = 5000;

// Creates the (empty) row list.
void CreateHighscoreRows();

// Reads the service's host and the token's salt from the Options section of
// the settings file ("HighscoreHost", "HighscoreSalt"). A missing host, or
// one that is no plain host name, leaves the game offline.
void LoadHighscoreServiceSettings();
// The start-up network probe: NetworkAvailable and, without a network, its
// notice.
void ProbeNetworkService();

// GET of a whole URL over HTTP/1.0 on port 80; the answer's body, or "" when
// none came. The whole request (name lookup, connect, every read) ends within
// `timeoutMs`; an answer cut off by it gives "".
std::string HttpGetText(const std::string& url, int32_t timeoutMs);
// What follows the first CR LF CR LF (the status line and headers), or the
// whole answer without one.
std::string HttpAnswerBody(std::string answer);

// Every UTF-8 signature (EF BB BF) removed.
std::string RemoveUtf8Signatures(std::string text);
// The submission's query: "?Points=...&Name=...&ID=...&Key=..."; "" when no
// token can be made.
std::string SubmissionQuery(int32_t points, const std::string& name, int32_t id);
// Replaces the rows by those of a list answer's body.
void ParseHighscoreList(const std::string& body);

// The high-score requests of one frame share one time-out: while a
// HighscoreFrame lives, the first request starts the 5 s and every later one
// gets what is left of them; once they are spent, a request gives "" at once,
// as a cut one does. So one click that queues several requests holds the
// frame no longer than one request may. Without a HighscoreFrame every
// request has its own 5 s.
class HighscoreFrame {
 public:
  HighscoreFrame();
  ~HighscoreFrame();
  HighscoreFrame(const HighscoreFrame&) = delete;
  HighscoreFrame& operator=(const HighscoreFrame&) = delete;
};

// 1 when the service answered " OK", else 0.
int32_t SubmitHighscore(int32_t points, const std::string& name, int32_t id);
// 1 when an answer came (rows refilled, maybe none), 0 when it was empty.
int32_t FetchHighscoreList();
// HighscoreOwnRow = index of the last row named exactly NickName; unchanged
// without one.
void FindOwnRow();
// The Highscore control: fetch and show the list.
void ShowHighscoreList();
// The list fetched and shown with the player's row; offline, a box with the
// caller's title and text instead (the control and the H key word it apart).
void OpenHighscoreList(const std::string& offlineTitle, const std::string& offlineText);
// The typed name confirmed (Return control or key).
void ConfirmHighscoreName();

// The panel's keys, each frame after the keyboard is read: the name entry
// (Backspace, typed characters, Return) and H opening the list.
void HighscoreNameEntryKeys();
void HighscoreListKey();
// The panel's texts in font 8 and where they go: the name entry, the rows
// around the player's own, or the top ten.
struct HighscorePanelLine {
  std::string text;
  float x, y;
};
std::vector<HighscorePanelLine> HighscorePanelLines();
// Draws the panel while it is shown (inside the HUD).
void DrawHighscorePanel();

}  // namespace zv
