/*
 * Turns a formatted amount into display text: "12.50" becomes "12.50 P".
 */
#include "slot/points_text.h"

namespace zv {

std::string AppendPointsSuffix(const std::string& text) { return text + " P"; }
std::string MakePointsText(const std::string& text) { return AppendPointsSuffix(text); }

}  // namespace zv
