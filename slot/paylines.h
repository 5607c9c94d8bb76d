#pragma once
// The symbol grid, the placed-wild flags, the ten paylines and their
// evaluation, and the price of a line win.
#include <cstdint>
#include <string>
#include <vector>

#include "slot/reels.h"

namespace zv {

inline constexpr int32_t kScatterLineIndex = 10;
// The scatter line's weight for two scatters: it pays one bet.
inline constexpr float kTwoScatterWeight = 0.1f;

struct PaylineRecord {
  int32_t BorderGraphic = 0;
  int32_t PaylineIndex = 0;
  int32_t RunWeight = 0;
  bool WinUnshown = false;
  int32_t WinSymbol = 0;
  float PayWeight = 0.0f;
  bool WinAdded = false;
  int32_t LineColour[3] = {};
  int32_t LineCells[5] = {};
  bool RunFlags[5] = {};

  bool operator==(const PaylineRecord&) const = default;
};

// An ordered list with a current element, as the presentation walks it.
class PaylineList {
 public:
  bool Empty() const { return items_.empty(); }
  size_t Size() const { return items_.size(); }
  void Clear();
  // Inserts after the current element (at the front when there is none) and
  // makes the new element current.
  PaylineRecord& InsertAfterCurrent(const PaylineRecord& line);
  PaylineRecord* Current();
  int CurrentIndex() const { return current_; }
  void SetCurrent(int index);
  // Moves to the next element, wrapping to the first.
  void Advance();
  template <class Pred>
  void RemoveIf(Pred pred);
  std::vector<PaylineRecord>& Items() { return items_; }
  const std::vector<PaylineRecord>& Items() const { return items_; }

  bool operator==(const PaylineList&) const = default;

 private:
  std::vector<PaylineRecord> items_;
  int current_ = -1;
};

template <class Pred>
void PaylineList::RemoveIf(Pred pred) {
  std::vector<PaylineRecord> kept;
  for (auto& line : items_)
    if (!pred(line)) kept.push_back(line);
  items_.swap(kept);
  current_ = items_.empty() ? -1 : 0;
}

// Cells of line n from left to right.
extern const int32_t kPaylineCells[10][5];

void InitPaylines();
void EvaluatePaylines();
// The run test of one line text; 0, 3, 4 or 5. Sets RunWeight of the current
// element of Paylines on success.
int32_t SubstituteWildsOnLine(const std::string& lineText, int32_t lineNumber);
// Decimal symbols of the first `length` cells joined by single blanks.
std::string LineText(const int32_t* symbols, int32_t length);
// Pay factor K of a symbol (0 for anything outside 0..11).
int32_t SymbolPayFactor(int32_t symbol);
// The weight of a run of 3, 4, or 5 and more equal symbols (or scatters): 1,
// 4 or 20. A line pays factor x weight half-bets.
int32_t RunWeight(int32_t length);
// Amount of a line in hundredths at the current bet and level, and the same
// before level 5 doubles it (what the free games' total counts).
int32_t GetSymbolWin(int32_t symbol, float weight);
int32_t SymbolWinBeforeLevel(int32_t symbol, float weight);
// A line whose win is not yet in the pending win (WinAdded 0).
bool LineUnpaid(const PaylineRecord& line);
// True while Paylines holds such a line.
bool UnpaidLinesListed();
// Prices an unpaid line into the pending win at the current bet, level and
// mode (nothing for a paid one). While the big win runs its figure grows by
// the same amount, so it ends equal to what is paid.
void PayUnpaidLine(PaylineRecord& line);
int32_t IsWildCell(int32_t reel, int32_t row);

}  // namespace zv
