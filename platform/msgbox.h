#pragma once
// Modal message boxes with one OK button, drawn in a window of our own; on
// the terminal only when there is no display. Texts are Windows-1252.
#include <cstdint>
#include <functional>
#include <string>

namespace plat {

void MessageBox(const std::string& title, const std::string& text);

// Seam: tests record the boxes instead of showing them.
void SetMessageBoxHook(std::function<void(const std::string& title, const std::string& text)> hook);

// Seam for our own box: called once it is on screen with its SDL window id,
// so a test can feed it keys.
void SetMessageBoxOpenedHook(std::function<void(uint32_t windowId)> hook);

}  // namespace plat
