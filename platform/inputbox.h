#pragma once
// A modal box asking for one line of text: title, prompt, an edit field with
// the default text, OK and Cancel (Return and Escape). Texts are Windows-1252.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace plat {

// The answer; "" when cancelled or closed, and "" when no box can be shown.
std::string AskForText(const std::string& title, const std::string& prompt,
                       const std::string& defaultText);

// Like AskForText, but tells the two empty cases apart: nullopt when the box
// could not be shown at all (no display, no font), so a caller that asks
// again until it gets an answer knows to stop.
std::optional<std::string> ShowTextInputBox(const std::string& title, const std::string& prompt,
                                            const std::string& defaultText);

// Seam: tests script the answers. A null function restores the real box.
using TextInputHook = std::function<std::optional<std::string>(
    const std::string& title, const std::string& prompt, const std::string& defaultText)>;
void SetTextInputHook(TextInputHook hook);

// Seam for the real box: called once it is on screen with its SDL window id,
// so a test can feed it keys.
void SetTextInputOpenedHook(std::function<void(uint32_t windowId)> hook);

}  // namespace plat
