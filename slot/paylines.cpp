/*
 * Finds the winning lines on the symbol grid and prices them. EvaluatePaylines first writes placed
 * wilds into SymbolGrid, builds the ten line records afresh, and turns the leftmost 3, 4 and 5
 * symbols of each played line into text. SubstituteWildsOnLine puts every symbol in turn in the
 * wilds' place and looks for a text of equal numbers; records without a run are dropped at the
 * end. A winning record stays unpaid until PayUnpaidLine adds its price to Game.PendingWin. The
 * list's current element is shared state: it must be the line under test, because the run test
 * writes the weight there.
 */
#include "slot/paylines.h"

#include <array>
#include <cmath>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "platform/clock.h"
#include "shell/base/game_record.h"
#include "slot/effects.h"
#include "slot/state.h"

namespace zv {

const int32_t kPaylineCells[10][5] = {
    {0, 3, 6, 9, 12}, {1, 4, 7, 10, 13}, {2, 5, 8, 11, 14}, {0, 4, 8, 10, 12},
    {2, 4, 6, 10, 14}, {1, 5, 8, 11, 13}, {1, 3, 6, 9, 13},  {2, 5, 7, 9, 12},
    {0, 3, 7, 11, 14}, {2, 4, 7, 10, 12},
};

namespace {

constexpr int32_t kLineColours[10][3] = {
    {198, 0, 12},  {0, 195, 202}, {200, 120, 0}, {33, 203, 0},   {100, 21, 210},
    {0, 88, 199},  {184, 0, 200}, {193, 198, 0}, {0, 204, 89},   {0, 198, 129},
};

constexpr int32_t kStuckWildGraphic = 13;

// The wild patterns are compiled once (with the JIT where the library has
// one) and kept with their match data; a pattern that did not compile stays
// empty, and every line then loses.
struct WildPattern {
  pcre2_code* code = nullptr;
  pcre2_match_data* match = nullptr;
};

WildPattern CompileWildPattern(const char* pattern) {
  int error = 0;
  PCRE2_SIZE offset = 0;
  WildPattern p;
  p.code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED, 0, &error,
                         &offset, nullptr);
  if (!p.code) return p;
  pcre2_jit_compile(p.code, PCRE2_JIT_COMPLETE);  // interpreted when there is no JIT
  p.match = pcre2_match_data_create_from_pattern(p.code, nullptr);
  // Code without match data is dropped as well, so callers need to test only the code pointer.
  if (!p.match) {
    pcre2_code_free(p.code);
    p.code = nullptr;
  }
  return p;
}

// Both patterns are compiled on first use and kept for the whole run. Blanks separate the numbers
// in a line text, so two neighbouring 1s ("1 1") cannot pass for an 11.
const WildPattern& WildPatternFor(bool extraWild) {
  static const WildPattern plain = CompileWildPattern("11");
  static const WildPattern withScatter = CompileWildPattern("(11|10)");
  return extraWild ? withScatter : plain;
}

bool ReplaceRegexMatches(const WildPattern& re, const std::string& subject,
                         const std::string& replacement, std::string& out) {
  char buffer[128];
  // Goes in as the buffer's capacity and comes back as the length of the result. Five two-digit
  // symbols and four blanks take 14 characters, well within the buffer.
  PCRE2_SIZE length = sizeof buffer;
  const int rc = pcre2_substitute(
      re.code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0,
      PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_LITERAL, re.match, nullptr,
      reinterpret_cast<PCRE2_SPTR>(replacement.data()), replacement.size(),
      reinterpret_cast<PCRE2_UCHAR*>(buffer), &length);
  // Only a negative result is an error. With no wild in the text the count is 0 and the output is
  // the unchanged subject, so a line of natural symbols is still compared.
  if (rc < 0) return false;
  out.assign(buffer, length);
  return true;
}

std::string Repeated(int32_t symbol, int32_t times) {
  std::string s;
  for (int32_t i = 0; i < times; ++i) {
    if (i) s += ' ';
    s += std::to_string(symbol);
  }
  return s;
}

// What a line is compared with, made once: each symbol's number, and that
// number repeated 3, 4 and 5 times.
struct SymbolTexts {
  std::string number;
  std::string runs[3];
};

// The table is built on the first call. The index is not checked, so symbol must be 0 to 11.
const SymbolTexts& TextsOfSymbol(int32_t symbol) {
  static const auto table = [] {
    std::array<SymbolTexts, 12> t;
    for (int32_t s = 0; s < 12; ++s) {
      t[s].number = std::to_string(s);
      for (int32_t length = 3; length <= 5; ++length) t[s].runs[length - 3] = Repeated(s, length);
    }
    return t;
  }();
  return table[symbol];
}

// Has to agree with the pattern WildPatternFor chooses; otherwise a substituted cell could be
// taken for the symbol that pays.
bool IsLineWild(int32_t symbol) {
  return symbol == kWild || (Game.ExtraWild == 1 && symbol == kScatter);
}

// Also moves the shared HighlightStartTime, which after several calls holds the stamp of the
// latest one.
int32_t StampNow() {
  HighlightStartTime = static_cast<int32_t>(plat::Ticks());
  return HighlightStartTime;
}

}  // namespace

void PaylineList::Clear() {
  items_.clear();
  current_ = -1;
}

PaylineRecord& PaylineList::InsertAfterCurrent(const PaylineRecord& line) {
  const int at = current_ < 0 ? 0 : current_ + 1;
  // Inserting may move the stored records, so references and pointers from earlier calls must not
  // be used afterwards.
  items_.insert(items_.begin() + at, line);
  current_ = at;
  return items_[at];
}

PaylineRecord* PaylineList::Current() {
  return current_ >= 0 && current_ < static_cast<int>(items_.size()) ? &items_[current_]
                                                                      : nullptr;
}

void PaylineList::SetCurrent(int index) {
  current_ = index >= 0 && index < static_cast<int>(items_.size()) ? index : -1;
}

void PaylineList::Advance() {
  if (items_.empty()) return;
  // With no current element (-1) this goes to the first one.
  current_ = current_ + 1 >= static_cast<int>(items_.size()) ? 0 : current_ + 1;
}

void InitPaylines() {
  for (int n = 0; n < 10; ++n) {
    PaylineRecord line;
    line.BorderGraphic = 78 + n;
    line.PaylineIndex = n;
    for (int c = 0; c < 3; ++c) line.LineColour[c] = kLineColours[n][c];
    for (int p = 0; p < 5; ++p) line.LineCells[p] = kPaylineCells[n][p];
    line.RunFlags[0] = false;
    // Nothing is owed until the evaluation finds a run on the line.
    line.WinAdded = true;
    // Each insertion makes the new record current, so an empty list fills in the order 0 to 9.
    // With records already listed the ten would land after the current one.
    SlotLines.Paylines.InsertAfterCurrent(line);
  }
}

std::string LineText(const int32_t* symbols, int32_t length) {
  std::string s;
  for (int32_t i = 0; i < length; ++i) {
    if (i) s += ' ';
    s += std::to_string(symbols[i]);
  }
  return s;
}

// The text "11 4 4" becomes "4 4 4" when 4 is tried, which equals the run of three, so the result
// is 3. "4 4 2" equals no run for any symbol and gives 0. The whole text must match, so the caller
// tests each length separately.
int32_t SubstituteWildsOnLine(const std::string& lineText, int32_t /*lineNumber*/) {
  const WildPattern& re = WildPatternFor(Game.ExtraWild == 1);
  if (!re.code) return 0;
  int32_t result = 0;
  PaylineRecord* line = SlotLines.Paylines.Current();
  for (int32_t s = 0; s <= 11; ++s) {
    std::string replaced;
    const SymbolTexts& texts = TextsOfSymbol(s);
    if (!ReplaceRegexMatches(re, lineText, texts.number, replaced)) continue;
    for (int32_t length = 3; length <= 5; ++length) {
      if (replaced != texts.runs[length - 3]) continue;
      result = length;
      if (line) line->RunWeight = RunWeight(length);
    }
  }
  return result;
}

int32_t SymbolPayFactor(int32_t symbol) {
  switch (symbol) {
    case 0: case 1: case 2: case 3: return 1;
    case 6: case 7: case 8: case 9: return 2;
    case 4: case 5: return 3;
    case 10: case 11: return 20;
    default: return 0;
  }
}

// Anything other than 3 or 4 gets 20, so shorter runs must be sorted out by the caller.
int32_t RunWeight(int32_t length) { return length == 3 ? 1 : length == 4 ? 4 : 20; }

// At a bet of 100, four of symbol 4 (factor 3, weight 4) give 4 * 3 * 50 = 600. The half bet is a
// whole number: an odd bet loses its remainder here.
int32_t SymbolWinBeforeLevel(int32_t symbol, float weight) {
  const int32_t half = Game.Bet / 2;
  const int32_t factor = SymbolPayFactor(symbol);
  // Whole weights come through unchanged (1, 4, 20), while the two-scatter weight of 0.1 gives 0
  // and leaves the payment to the test below.
  const int32_t n = weight < 0.5f ? 0 : 1 + static_cast<int32_t>(std::nearbyint(weight - 1.0f));
  int32_t amount = n * factor * half;
  // An exact comparison: the weight has to be the constant itself, not a calculated 0.1.
  if (weight == kTwoScatterWeight) amount += Game.Bet;
  return amount;
}

int32_t GetSymbolWin(int32_t symbol, float weight) {
  const int32_t amount = SymbolWinBeforeLevel(symbol, weight);
  return Game.Level == 5 ? amount * 2 : amount;
}

bool LineUnpaid(const PaylineRecord& line) { return !line.WinAdded; }

bool UnpaidLinesListed() {
  for (const auto& line : SlotLines.Paylines.Items())
    if (LineUnpaid(line)) return true;
  return false;
}

void PayUnpaidLine(PaylineRecord& line) {
  if (!LineUnpaid(line)) return;
  // Set before anything is added, so a second call for the same line adds nothing.
  line.WinAdded = true;
  // The free games' total counts the pay before the level doubles it.
  if (Game.GameMode == kFreeGamesMode) Game.FreeGamesWin += SymbolWinBeforeLevel(line.WinSymbol, line.PayWeight);
  const int32_t amount = GetSymbolWin(line.WinSymbol, line.PayWeight);
  Game.PendingWin += amount;
  if (Game.BigWinActive == 1) AddToCount(Game.BigWinAmount, amount);
}

int32_t IsWildCell(int32_t reel, int32_t row) {
  // Reel drawing also asks about the partly shown row below the third; it gets 0 here instead of
  // the first flag of the next reel.
  if (reel < 0 || reel >= kReelCount || row < 0 || row >= kRowsVisible) return 0;
  return SlotLines.WildCellFlags[reel * 3 + row] ? 1 : 0;
}

void EvaluatePaylines() {
  if (Game.FunMode == 1 || Game.GameMode == kFreeGamesMode)
    for (int c = 0; c < kCellCount; ++c)
      if (SlotLines.WildCellFlags[c]) SlotLines.SymbolGrid[c] = kWild;

  if (Game.GameMode == kFreeGamesMode) {
    for (int c = 0; c < kCellCount; ++c) {
      // A wild that lands in free games is flagged, so later evaluations write it back into the
      // grid while the flag stands. Cells already flagged are passed over and get no second
      // animation.
      if (SlotLines.SymbolGrid[c] != kWild || SlotLines.WildCellFlags[c]) continue;
      SlotLines.WildCellFlags[c] = true;
      AddFeatureAnimation(StampNow(), 25, 5, 40, kStuckWildGraphic, ReelCellX(c), ReelCellY(c));
    }
  }

  // A start that skipped clearing the win state (fun mode switched on with
  // the last spin's lines still listed) would leave old lines in front of
  // the new ten and have them evaluated in their place: price what they
  // still owe and start from an empty list.
  if (!SlotLines.Paylines.Empty()) {
    for (auto& line : SlotLines.Paylines.Items()) PayUnpaidLine(line);
    SlotLines.Paylines.Clear();
  }
  InitPaylines();

  int32_t counted = 0;
  // Only the first Game.Lines records are tested. The others keep RunFlags[0] false and are
  // removed below with the losing ones.
  for (int i = 0; i < static_cast<int>(SlotLines.Paylines.Size()) && counted != Game.Lines; ++i) {
    ++counted;
    // SubstituteWildsOnLine stores RunWeight in the current element, so this must come before the
    // test.
    SlotLines.Paylines.SetCurrent(i);
    PaylineRecord& line = SlotLines.Paylines.Items()[i];
    int32_t symbols[5];
    for (int p = 0; p < 5; ++p) symbols[p] = SlotLines.SymbolGrid[line.LineCells[p]];
    int32_t run = 0;
    // Lengths go upwards, so the last success leaves the weight of the longest run. For 7 7 11 7 2
    // the tests give 3, 4 and 0: run is 4 and RunWeight 4.
    for (int32_t length = 3; length <= 5; ++length)
      run = std::max(run, SubstituteWildsOnLine(LineText(symbols, length), line.PaylineIndex));
    if (run < 3) continue;

    // The first symbol that is not wild names the win: 11 11 4 pays as 4. This value stands only
    // when the whole run is wild.
    line.WinSymbol = symbols[run - 1];
    for (int p = 0; p < run; ++p) {
      if (!IsLineWild(symbols[p])) {
        line.WinSymbol = symbols[p];
        break;
      }
    }
    line.PayWeight = static_cast<float>(line.RunWeight);
    line.WinAdded = false;
    for (int p = 0; p < run; ++p) {
      const int32_t cell = line.LineCells[p];
      // The animation takes the symbol in the grid, so a wild shows as itself and not as the
      // symbol it stands for.
      AddSymbolAnimation(StampNow(), 25, 5, 40, SlotLines.SymbolGrid[cell], ReelCellX(cell), ReelCellY(cell));
      line.RunFlags[p] = true;
      line.WinUnshown = true;
    }
  }

  // Runs start at the leftmost cell, so the first flag tells whether the line won. The removal
  // also makes the first remaining record current, or none when no line won.
  SlotLines.Paylines.RemoveIf([](const PaylineRecord& line) { return !line.RunFlags[0]; });
}

}  // namespace zv
