#pragma once
// The on-screen controls as the shell and the slot game address them: by
// number, with a state word (0 shown, 1 hidden), named variables, a disabled
// flag, and the queue of control events raised in a frame.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zv {

// Loads the design file (resources, control types). Returns the text of the
// first failure (a missing or malformed file, a resource that does not load,
// a script that does not compile), nothing when the whole file loaded. What
// loaded before a failure stays.
[[nodiscard]] std::optional<std::string> LoadDesignFile(const std::string& path);

// A control of the named type, compiled from the parameter text; number -1
// gives a control without a number (a handle above 0xFFFF). Returns the
// control's number or handle, 0 when the type is unknown or the number is out
// of range.
int32_t CreateControl(int32_t number, const std::string& typeName, const std::string& params);
// The state word.
inline constexpr int32_t kControlShown = 0;
inline constexpr int32_t kControlHidden = 1;
int32_t SetControlState(int32_t number, int32_t value);
int32_t GetControlState(int32_t number);
int32_t SetControlVariable(int32_t number, const std::string& name, const std::string& text);
// number kEveryRootControl: every root control. `own` marks the flag as the
// control's own.
inline constexpr int32_t kEveryRootControl = -1;
int32_t SetControlDisabled(int32_t number, int32_t disabled, int32_t own);
// One draw call of a control's design item, with what its expressions gave:
// a graphic (Target its sprite), a text (its font) or a quad.
struct ControlDrawCommand {
  int32_t Kind = 0;  // a DesignItemKind
  int32_t Target = 0;
  float X = 0, Y = 0;
  int32_t Alpha = 0, Color = 0;
  float Width = 0, Height = 0;
  bool Clipped = false;
  float ClipX = 0, ClipY = 0, ClipWidth = 0, ClipHeight = 0;
  std::array<float, 4> OwnClip{};  // the graphic's clip put back after it
  std::string Text;
  float Size = 0, Italic = 0, LetterSpace = 0;

  bool operator==(const ControlDrawCommand&) const = default;
};
struct ControlPicture {
  std::vector<ControlDrawCommand> Commands;
};
// The controls of a holder (-1 the root) with (x, y) as its origin: the step
// runs each shown control's scripts in drawing order (its Evaluate, its
// condition, its items' expressions), the draw only draws what they gave.
ControlPicture StepControlDrawing(int32_t holder, float x, float y);
void DrawControlPicture(const ControlPicture& picture);
// Both, one after the other.
void DrawControl(int32_t holder, float x, float y);

// Reads the mouse into the input record; once per frame.
int32_t UpdateMouseButtons();
// Flags of mouse button 1..3 as of the last UpdateMouseButtons: 1 down,
// 2 held, 4 repeat pulse, 8 pressed this frame, 16 released this frame,
// 32 double click, 64 triple click.
int32_t GetMouseButtonFlags(int32_t button);
// Lets the controls react to this frame's mouse and window event; returns how
// many control events were queued.
int32_t HandleControlInput(int32_t window, int32_t eventCode);
// Steps through the queue: nonzero while an entry remains.
int32_t NextQueuedControlEvent();
int32_t GetCurrentControlNumber();

// The host that answers the script language's control built-ins.
class ScriptHost;
ScriptHost* ControlScriptHost();

// Inspection for tests and the game's own checks.
std::string GetControlVariable(int32_t number, const std::string& name);
int32_t GetControlDisabled(int32_t number);
bool ControlExists(int32_t number);
// Queues a control event as a click on the control would; the next
// HandleControlInput delivers it first (tests).
void QueueControlEvent(int32_t number);
// Forgets every control, type and resource entry (process-start state).
void ResetControls();

}  // namespace zv
