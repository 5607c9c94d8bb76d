#pragma once
// Amounts written with the points unit.
#include <string>

namespace zv {

std::string AppendPointsSuffix(const std::string& text);
std::string MakePointsText(const std::string& text);

}  // namespace zv
