// A stand-in for the control layer: it keeps the controls' states, variables
// and disabled flags in a table so the shell's logic runs and can be checked,
// and draws nothing.
#include <map>
#include <vector>

#include "controls/controls.h"
#include "platform/input.h"

namespace zv {
namespace {

// Keeps each control as a plain record in a map by number and answers the state, disabled and
// variable calls from it. Numbers raised by QueueControlEvent wait in g_pending until
// HandleControlInput moves them to g_queue, where the cursor steps through them. No typed events
// arise from the mouse; only the left button's flags are tracked. For an unknown number setters do
// nothing and getters give 0 or an empty text.
struct StandInControl {
  std::string type;
  std::string params;
  int32_t state = 0;
  int32_t disabled = 0;
  std::map<std::string, std::string> variables;
};

std::map<int32_t, StandInControl> g_controls;
std::vector<int32_t> g_pending;  // raised since the last HandleControlInput
std::vector<int32_t> g_queue;
int g_cursor = -1;
// Starts just above 0xFFFF, so handles stay clear of the numbers up to there.
int32_t g_nextUnnumbered = 0x10000;

}  // namespace

// Reports success without reading the file.
int32_t LoadDesignFile(const std::string&) { return 1; }

int32_t CreateControl(int32_t number, const std::string& typeName, const std::string& params) {
  // Every negative number takes the next handle, and none is used twice before a reset.
  if (number < 0) number = g_nextUnnumbered++;
  StandInControl c;
  c.type = typeName;
  c.params = params;
  // An existing control of this number is replaced, and its state, flag and variables with it.
  g_controls[number] = c;
  return number;
}

int32_t SetControlState(int32_t number, int32_t value) {
  auto it = g_controls.find(number);
  if (it != g_controls.end()) it->second.state = value;
  return 0;
}

int32_t GetControlState(int32_t number) {
  auto it = g_controls.find(number);
  return it == g_controls.end() ? 0 : it->second.state;
}

int32_t SetControlVariable(int32_t number, const std::string& name, const std::string& text) {
  auto it = g_controls.find(number);
  if (it != g_controls.end()) it->second.variables[name] = text;
  return 0;
}

int32_t SetControlDisabled(int32_t number, int32_t disabled, int32_t) {
  if (number == -1) {
    // There is no holder tree here, so -1 reaches every control in the table.
    for (auto& [n, c] : g_controls) c.disabled = disabled;
  } else {
    auto it = g_controls.find(number);
    if (it != g_controls.end()) it->second.disabled = disabled;
  }
  return 0;
}

void DrawControl(int32_t, float, float) {}

static int32_t g_leftFlags = 0;  // stand-in: down, pressed and released of the left button

int32_t UpdateMouseButtons() {
  plat::ReadMouseState();
  const bool down = (plat::MouseButtons() & 1) != 0;
  const bool wasDown = (g_leftFlags & 1) != 0;
  // The bits match kButtonDown, kButtonPressed and kButtonReleased: a press gives 9, holding 1,
  // the release 16, and then 0.
  g_leftFlags = (down ? 1 : 0) | (down && !wasDown ? 8 : 0) | (!down && wasDown ? 16 : 0);
  return 0;
}

int32_t GetMouseButtonFlags(int32_t button) { return button == 1 ? g_leftFlags : 0; }

int32_t HandleControlInput(int32_t, int32_t) {
  g_queue = std::move(g_pending);
  // A moved-from vector has no promised content; clearing it keeps old events from being delivered
  // again.
  g_pending.clear();
  g_cursor = -1;
  return static_cast<int32_t>(g_queue.size());
}

int32_t NextQueuedControlEvent() {
  // At the end the cursor stays on the last entry, so GetCurrentControlNumber keeps giving that
  // number.
  if (g_cursor + 1 >= static_cast<int>(g_queue.size())) return 0;
  ++g_cursor;
  return 1;
}

int32_t GetCurrentControlNumber() {
  if (g_cursor < 0 || g_cursor >= static_cast<int>(g_queue.size())) return 0;
  return g_queue[g_cursor];
}

std::string GetControlVariable(int32_t number, const std::string& name) {
  auto it = g_controls.find(number);
  if (it == g_controls.end()) return {};
  auto v = it->second.variables.find(name);
  return v == it->second.variables.end() ? std::string() : v->second;
}

int32_t GetControlDisabled(int32_t number) {
  auto it = g_controls.find(number);
  return it == g_controls.end() ? 0 : it->second.disabled;
}

bool ControlExists(int32_t number) { return g_controls.count(number) != 0; }

void QueueControlEvent(int32_t number) { g_pending.push_back(number); }

void ResetControls() {
  g_controls.clear();
  g_pending.clear();
  g_queue.clear();
  g_cursor = -1;
  // Handles start over, so one kept from before the reset may name a new control.
  g_nextUnnumbered = 0x10000;
  g_leftFlags = 0;
}

}  // namespace zv
