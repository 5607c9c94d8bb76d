/*
 * Turns live device state into one snapshot per read, which the query functions then look at
 * without touching the devices. ReadKeyboardState moves the current key table to the previous one,
 * refills it from SDL or from the test script, then drops releases that are to be held back;
 * ReadMouseState does the same for pointer, buttons and wheel. An SDL event watch notes presses
 * between reads, while the event poll hands in wheel turns and typed characters. All of it shares
 * the tables and flags below, so a second read in one frame would already use up that frame's
 * releases.
 */
#include "platform/input.h"

#include <SDL.h>

#include <algorithm>
#include <array>

#include "platform/internal.h"
#include "platform/window.h"

namespace plat {
namespace {

constexpr int kKeys = 256;
// Indexed by scan code. Index 0 stays false, because 0 stands for a key without a code.
std::array<bool, kKeys> g_now{};
std::array<bool, kKeys> g_before{};
// Scripted keys stay down from read to read until TestSetKey lifts them, unlike the scripted
// wheel, which one read uses up.
std::array<bool, kKeys> g_testKeys{};
bool g_testInput = false;
// Room for one character: a second one typed before KeyboardCharacter is called replaces the
// first.
int g_typed = 0;
// Keys and mouse buttons seen going down since the last read: a tap or click
// shorter than one frame still counts as down, then as released.
std::array<bool, kKeys> g_downSeen{};
int g_buttonsSeen = 0;
bool g_holdBackNextRead = false;
std::array<bool, kKeys> g_heldBack{};

// Pointer position in game screen pixels. With real input it follows the cursor only while the
// mouse is captured, and otherwise keeps its last value.
float g_mouseX = 0, g_mouseY = 0;
int g_buttons = 0;
int g_wheel = 0;           // notches since the last read
int g_wheelPending = 0;    // notches noted by the event poll
bool g_moved = false;
float g_testX = 0, g_testY = 0;
int g_testButtons = 0, g_testWheel = 0;
bool g_captured = false;

constexpr int kScreenW = 1280, kScreenH = 768;

}  // namespace

// The digits 1 to 9 and F1 to F10 run without gaps in both numberings, so an offset is enough: F5
// gives 59 + 4 = 63. The digit 0 comes after 9 and has its own case, as do F11 and F12, whose
// codes do not follow F10's 68. Keys not listed give 0, which callers treat as no key.
int ScanCodeOf(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return 2 + (sc - SDL_SCANCODE_1);
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) return 59 + (sc - SDL_SCANCODE_F1);
  switch (sc) {
    case SDL_SCANCODE_ESCAPE: return 1;
    case SDL_SCANCODE_0: return 11;
    case SDL_SCANCODE_MINUS: return 12;
    case SDL_SCANCODE_EQUALS: return 13;
    case SDL_SCANCODE_BACKSPACE: return 14;
    case SDL_SCANCODE_TAB: return 15;
    case SDL_SCANCODE_Q: return 16;
    case SDL_SCANCODE_W: return 17;
    case SDL_SCANCODE_E: return 18;
    case SDL_SCANCODE_R: return 19;
    case SDL_SCANCODE_T: return 20;
    case SDL_SCANCODE_Y: return 21;
    case SDL_SCANCODE_U: return 22;
    case SDL_SCANCODE_I: return 23;
    case SDL_SCANCODE_O: return 24;
    case SDL_SCANCODE_P: return 25;
    case SDL_SCANCODE_LEFTBRACKET: return 26;
    case SDL_SCANCODE_RIGHTBRACKET: return 27;
    case SDL_SCANCODE_RETURN: return 28;
    case SDL_SCANCODE_LCTRL: return 29;
    case SDL_SCANCODE_A: return 30;
    case SDL_SCANCODE_S: return 31;
    case SDL_SCANCODE_D: return 32;
    case SDL_SCANCODE_F: return 33;
    case SDL_SCANCODE_G: return 34;
    case SDL_SCANCODE_H: return 35;
    case SDL_SCANCODE_J: return 36;
    case SDL_SCANCODE_K: return 37;
    case SDL_SCANCODE_L: return 38;
    case SDL_SCANCODE_SEMICOLON: return 39;
    case SDL_SCANCODE_APOSTROPHE: return 40;
    case SDL_SCANCODE_GRAVE: return 41;
    case SDL_SCANCODE_LSHIFT: return 42;
    case SDL_SCANCODE_BACKSLASH: return 43;
    case SDL_SCANCODE_Z: return 44;
    case SDL_SCANCODE_X: return 45;
    case SDL_SCANCODE_C: return 46;
    case SDL_SCANCODE_V: return 47;
    case SDL_SCANCODE_B: return 48;
    case SDL_SCANCODE_N: return 49;
    case SDL_SCANCODE_M: return 50;
    case SDL_SCANCODE_COMMA: return 51;
    case SDL_SCANCODE_PERIOD: return 52;
    case SDL_SCANCODE_SLASH: return 53;
    case SDL_SCANCODE_RSHIFT: return 54;
    case SDL_SCANCODE_KP_MULTIPLY: return 55;
    case SDL_SCANCODE_LALT: return 56;
    case SDL_SCANCODE_SPACE: return 57;
    case SDL_SCANCODE_CAPSLOCK: return 58;
    case SDL_SCANCODE_F11: return 87;
    case SDL_SCANCODE_F12: return 88;
    case SDL_SCANCODE_KP_7: return 71;
    case SDL_SCANCODE_KP_8: return 72;
    case SDL_SCANCODE_KP_9: return 73;
    case SDL_SCANCODE_KP_MINUS: return 74;
    case SDL_SCANCODE_KP_4: return 75;
    case SDL_SCANCODE_KP_5: return 76;
    case SDL_SCANCODE_KP_6: return 77;
    case SDL_SCANCODE_KP_PLUS: return 78;
    case SDL_SCANCODE_KP_1: return 79;
    case SDL_SCANCODE_KP_2: return 80;
    case SDL_SCANCODE_KP_3: return 81;
    case SDL_SCANCODE_KP_0: return 82;
    case SDL_SCANCODE_KP_PERIOD: return 83;
    // Second keys of a pair and the separate cursor block use the code of their older twin plus
    // 128: Enter is 28 and keypad Enter 156, keypad 8 is 72 and Up 200.
    case SDL_SCANCODE_KP_ENTER: return 156;
    case SDL_SCANCODE_RCTRL: return 157;
    case SDL_SCANCODE_KP_DIVIDE: return 181;
    case SDL_SCANCODE_RALT: return 184;
    case SDL_SCANCODE_HOME: return 199;
    case SDL_SCANCODE_UP: return 200;
    case SDL_SCANCODE_PAGEUP: return 201;
    case SDL_SCANCODE_LEFT: return 203;
    case SDL_SCANCODE_RIGHT: return 205;
    case SDL_SCANCODE_END: return 207;
    case SDL_SCANCODE_DOWN: return 208;
    case SDL_SCANCODE_PAGEDOWN: return 209;
    case SDL_SCANCODE_INSERT: return 210;
    case SDL_SCANCODE_DELETE: return 211;
    default: return 0;
  }
}

namespace {
// SDL calls this as an event enters its queue, so a press is noted even if the key is up again by
// the time the state is read. It leaves the event in place for the normal poll.
int SDLCALL WatchPresses(void*, SDL_Event* e) {
  // An auto-repeat is no new press: after the key's release it would read as
  // a second tap.
  if (e->type == SDL_KEYDOWN && !e->key.repeat) {
    int code = ScanCodeOf(e->key.keysym.scancode);
    if (code > 0 && code < kKeys) g_downSeen[code] = true;
  } else if (e->type == SDL_MOUSEBUTTONDOWN) {
    if (e->button.button == SDL_BUTTON_LEFT) g_buttonsSeen |= 1;
    if (e->button.button == SDL_BUTTON_RIGHT) g_buttonsSeen |= 2;
    if (e->button.button == SDL_BUTTON_MIDDLE) g_buttonsSeen |= 4;
  }
  // SDL ignores the result of an event watch, unlike that of an event filter.
  return 0;
}

// SDL forgets its watchers when it quits; putting ours back every read
// keeps exactly one in place across restarts.
void WatchForPresses() {
  SDL_DelEventWatch(WatchPresses, nullptr);
  SDL_AddEventWatch(WatchPresses, nullptr);
}
}  // namespace

namespace {
// Expects g_before to hold the previous snapshot already, since it adds short taps to it.
void ReadRealKeyboard() {
  g_now.fill(false);
  // Without video the table stays empty, so keys that were down before now read as released.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  WatchForPresses();
  // Pumping brings SDL's key state up to date and runs the watch, so both must be read after it.
  SDL_PumpEvents();
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  for (int sc = 0; sc < count; ++sc) {
    if (!state[sc]) continue;
    int code = ScanCodeOf(static_cast<SDL_Scancode>(sc));
    if (code > 0 && code < kKeys) g_now[code] = true;
  }
  for (int code = 0; code < kKeys; ++code) {
    // A key pressed and let go between two reads is missing from the state array. Marking it in
    // the previous snapshot makes IsKeyReleased true for this read, though IsKeyDown does not
    // report it. Space tapped this way leaves g_before[57] true and g_now[57] false; the next read
    // copies false over it, so the release shows once.
    if (g_downSeen[code] && !g_now[code]) g_before[code] = true;
  }
  g_downSeen.fill(false);
}
}  // namespace

// Just arms the flag. Which keys are affected is decided in the next ReadKeyboardState, from what
// it finds down.
void HoldBackHeldKeys() { g_holdBackNextRead = true; }

void ReadKeyboardState() {
  g_before = g_now;
  if (g_testInput) {
    g_now = g_testKeys;
  } else {
    ReadRealKeyboard();
  }
  if (g_holdBackNextRead) {
    // g_before is included so that a key let go, or tapped, just before this read is caught as
    // well as one still down.
    for (int code = 0; code < kKeys; ++code) g_heldBack[code] = g_now[code] || g_before[code];
    g_holdBackNextRead = false;
  }
  for (int code = 0; code < kKeys; ++code) {
    // The first read that finds a held-back key up wipes its past, so no release is seen; from
    // then on the key works normally. IsKeyDown still reports it while it is held.
    if (g_heldBack[code] && !g_now[code]) {
      g_heldBack[code] = false;
      g_before[code] = false;
    }
  }
}

bool IsKeyDown(int scanCode) {
  return scanCode > 0 && scanCode < kKeys && g_now[scanCode];
}

bool IsKeyReleased(int scanCode) {
  return scanCode > 0 && scanCode < kKeys && g_before[scanCode] && !g_now[scanCode];
}

int KeyboardCharacter() {
  int c = g_typed;
  g_typed = 0;
  return c;
}

// Buttons and wheel are refreshed on each call, but the real cursor moves the pointer only under
// capture.
void ReadMouseState() {
  float px = g_mouseX, py = g_mouseY;
  if (g_testInput) {
    g_mouseX = g_testX;
    g_mouseY = g_testY;
    g_buttons = g_testButtons;
    g_wheel = g_testWheel;
    g_testWheel = 0;
  } else {
    // Takes the notches gathered since the last read and starts a new count, so no turn is
    // reported twice.
    g_wheel = g_wheelPending;
    g_wheelPending = 0;
    int wx = -1, wy = -1;
    WindowMousePosition(0, wx, wy);
    Uint32 b = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
      WatchForPresses();
      b = SDL_GetMouseState(nullptr, nullptr);
    }
    // Adding the noted presses lets a click that began and ended between reads show as down for
    // one read.
    g_buttons = ((b & SDL_BUTTON_LMASK) ? 1 : 0) | ((b & SDL_BUTTON_RMASK) ? 2 : 0) |
                ((b & SDL_BUTTON_MMASK) ? 4 : 0) | g_buttonsSeen;
    g_buttonsSeen = 0;
    if (g_captured) {
      if (wx < 0 || wy < 0) {
        // The cursor left the window: the pointer stops at the nearest edge,
        // which hands the mouse back.
        int gx = 0, gy = 0, x0 = 0, y0 = 0, w = 0, h = 0;
        SDL_GetGlobalMouseState(&gx, &gy);
        if (SDL_Window* win = internal::WindowHandle(0)) {
          SDL_GetWindowPosition(win, &x0, &y0);
          SDL_GetWindowSize(win, &w, &h);
        }
        int menu = MenuBarHeight(0);
        // Desktop coordinates are made relative to the area below the menu bar, so they can be
        // negative or beyond the window.
        int lx = gx - x0, ly = gy - y0 - menu;
        int ex = std::clamp(lx, 0, kScreenW - 1), ey = std::clamp(ly, 0, kScreenH - 1);
        // A window smaller than the screen would leave the clamped value short of the edge, so
        // leaving on the right or at the bottom is set to the last pixel.
        if (lx >= w) ex = kScreenW - 1;
        if (ly >= h - menu) ey = kScreenH - 1;
        // The cursor can be within the window's bounds while another window has the mouse focus.
        // No edge would be touched then, so the left one is chosen: 600, 300 becomes 0, 300.
        if (ex > 0 && ey > 0 && ex < kScreenW - 1 && ey < kScreenH - 1) ex = 0;
        g_mouseX = static_cast<float>(ex);
        g_mouseY = static_cast<float>(ey);
      } else {
        g_mouseX = static_cast<float>(std::clamp(wx, 0, kScreenW - 1));
        g_mouseY = static_cast<float>(std::clamp(wy, 0, kScreenH - 1));
      }
    }
  }
  // Compares with the position before this read, so a jump made through SetScreenMousePosition
  // does not itself count as movement.
  g_moved = g_mouseX != px || g_mouseY != py;
}

float ScreenMouseX() { return g_mouseX; }
float ScreenMouseY() { return g_mouseY; }
int MouseButtons() { return g_buttons; }
int MouseWheelDelta() { return g_wheel; }
bool MouseMovedSinceLastRead() { return g_moved; }

void SetScreenMousePosition(float x, float y) {
  g_mouseX = std::clamp(x, 0.0f, static_cast<float>(kScreenW - 1));
  g_mouseY = std::clamp(y, 0.0f, static_cast<float>(kScreenH - 1));
  // The script's position must follow, or the next read would jump back to the old one and report
  // a move.
  if (g_testInput) {
    g_testX = g_mouseX;
    g_testY = g_mouseY;
  }
}

void CaptureMouse(bool capture) {
  g_captured = capture;
  if (!g_testInput && SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(capture ? SDL_DISABLE : SDL_ENABLE);
}

bool MouseIsCaptured() { return g_captured; }

// Both results start at -1, so every early return means "outside".
void WindowMousePosition(int window, int& x, int& y) {
  x = y = -1;
  if (g_testInput) {
    if (window == 0) {
      x = static_cast<int>(g_testX);
      y = static_cast<int>(g_testY);
    }
    return;
  }
  SDL_Window* w = internal::WindowHandle(window);
  // SDL gives mouse coordinates relative to the window with mouse focus; without this test they
  // could belong to another window.
  if (!w || SDL_GetMouseFocus() != w) return;
  int mx = 0, my = 0;
  SDL_GetMouseState(&mx, &my);
  int cw = 0, ch = 0;
  SDL_GetWindowSize(w, &cw, &ch);
  int menu = MenuBarHeight(window);
  my -= menu;
  // The menu bar was taken off my, so it comes off the height too: with a bar of 20 in a window
  // 788 high, rows 0 to 767 are inside.
  if (mx < 0 || my < 0 || mx >= cw || my >= ch - menu) return;
  x = mx;
  y = my;
}

// Clears both snapshots when switching either way, so no key from one source is seen as released
// under the other.
void SetTestInput(bool enabled) {
  g_testInput = enabled;
  g_heldBack.fill(false);
  g_holdBackNextRead = false;
  g_testKeys.fill(false);
  g_now.fill(false);
  g_before.fill(false);
  g_testButtons = g_testWheel = 0;
  g_typed = 0;
}

void TestSetKey(int scanCode, bool down) {
  if (scanCode > 0 && scanCode < kKeys) g_testKeys[scanCode] = down;
}

// Position and buttons replace the old values, but wheel turns add up until a read takes them: two
// calls with 1 give 2.
void TestSetMouse(float x, float y, int buttons, int wheel) {
  g_testX = x;
  g_testY = y;
  g_testButtons = buttons;
  g_testWheel += wheel;
}

void TestTypeCharacter(int c) { g_typed = c; }

namespace internal {
void NoteTypedCharacter(int c) { g_typed = c; }
void NoteWheel(int notches) { g_wheelPending += notches; }
}  // namespace internal

}  // namespace plat
