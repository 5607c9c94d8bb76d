#pragma once
// Polled keyboard (by DirectInput-style scan codes) and mouse.
#include <cstdint>

namespace plat {

enum ScanCode : int {
  KeyEscape = 1, Key1 = 2, Key0 = 11, KeyBackspace = 14, KeyTab = 15,
  KeyQ = 16, KeyW = 17, KeyE = 18, KeyR = 19, KeyT = 20, KeyY = 21, KeyU = 22,
  KeyI = 23, KeyO = 24, KeyP = 25, KeyReturn = 28, KeyLeftControl = 29,
  KeyA = 30, KeyS = 31, KeyD = 32, KeyF = 33, KeyG = 34, KeyH = 35, KeyJ = 36,
  KeyK = 37, KeyL = 38, KeyLeftShift = 42, KeyZ = 44, KeyX = 45, KeyC = 46,
  KeyV = 47, KeyB = 48, KeyN = 49, KeyM = 50, KeyRightShift = 54, KeySpace = 57,
  KeyF1 = 59, KeyNumEnter = 156, KeyRightControl = 157,
  KeyUp = 200, KeyLeft = 203, KeyRight = 205, KeyDown = 208, KeyDelete = 211,
};

// Takes a snapshot of the keyboard for this frame.
void ReadKeyboardState();
bool IsKeyDown(int scanCode);
// Down in the previous snapshot and up in this one.
bool IsKeyReleased(int scanCode);
// Keys down (or pressed) at the next read give no release until a read has
// seen them up: a key held over from before cannot act on its release.
void HoldBackHeldKeys();
// Character last typed (Windows-1252), 0 when none since the last read.
int KeyboardCharacter();

// The screen's tracked mouse (inside the game screen).
void ReadMouseState();
float ScreenMouseX();
float ScreenMouseY();
int MouseButtons();      // bit 0 left, bit 1 right, bit 2 middle
int MouseWheelDelta();   // notches since the last read
bool MouseMovedSinceLastRead();
void SetScreenMousePosition(float x, float y);
// The screen takes the mouse (system cursor hidden) or hands it back.
void CaptureMouse(bool capture);
bool MouseIsCaptured();
// The system cursor's position in a window's inner area (below its menu
// bar); -1, -1 outside it. Under test input: the scripted position (window 0).
void WindowMousePosition(int window, int& x, int& y);

// Seams for scripted input: while a test owns the input, the real devices
// are not read.
void SetTestInput(bool enabled);
void TestSetKey(int scanCode, bool down);
void TestSetMouse(float x, float y, int buttons, int wheel = 0);
void TestTypeCharacter(int c);

}  // namespace plat
