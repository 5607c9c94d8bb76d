#pragma once
// Modal message boxes with one OK button. Texts are Windows-1252.
#include <functional>
#include <string>

namespace plat {

void MessageBox(const std::string& title, const std::string& text);

// Seam: tests record the boxes instead of showing them.
void SetMessageBoxHook(std::function<void(const std::string& title, const std::string& text)> hook);

}  // namespace plat
