#pragma once
// Numbered application windows, the menu bar, events, monitors, screensaver,
// the single-instance guard and the device start-up.
#include <cstdint>
#include <functional>
#include <string>

namespace plat {

// Starts SDL's video and event services; false when they do not start.
bool StartPlatform();
void StopPlatform();
// True once the process was asked to end (SIGTERM: a logout, kill; SIGINT)
// while the platform runs; forgotten when it stops. An open box closes on it
// as OK would, and the main window (0) gets one close event; what else ends
// is the caller's call.
bool EndRequested();
// False when SDL fell back to a driver without a display (offscreen, dummy)
// that SDL_VIDEODRIVER did not ask for: a game there would run unseen.
bool ScreenSystemUsable();

enum WindowFlags : uint32_t {
  WindowCentered = 1,
  WindowSizable = 2,
  WindowHidden = 4,
  WindowBorderless = 8,
  WindowCloseBox = 16,
};
bool OpenAppWindow(int number, int x, int y, int innerWidth, int innerHeight,
                   const std::string& title, uint32_t flags);
void CloseAppWindow(int number);
bool AppWindowExists(int number);
void ShowAppWindow(int number, bool show);
void SetAppWindowTitle(int number, const std::string& title);
std::string GetAppWindowTitle(int number);
void CenterAppWindow(int number);
void MoveAppWindow(int number, int x, int y, int innerWidth, int innerHeight);
int GetWindowInnerWidth(int number);   // menu bar not counted
int GetWindowInnerHeight(int number);
// Height of the menu bar drawn at the window's top; 0 without one.
int MenuBarHeight(int number);
void SetWindowSizeLimits(int number, int minW, int minH, int maxW, int maxH);
// A menu bar with one menu holding items; drawn by us at the window's top.
bool CreateMenuBar(int number, const std::string& menuTitle, int itemNumber,
                   const std::string& itemTitle);
// True while the window's menu is dropped down.
bool MenuOpen(int number);
// A key (virtual key code) that raises a menu event with the given number.
void AddWindowShortcut(int number, int virtualKey, int eventNumber);

// Event codes, as the game's event handling knows them.
enum EventCode : int32_t {
  EventNone = 0,
  EventClose = 16,
  EventKeyDown = 0x100,
  EventChar = 0x102,
  EventMouseMove = 0x200,
  EventLeftDown = 0x201,
  EventLeftDouble = 0x203,
  EventWheel = 0x20A,
  EventWidget = 13100,
  EventMenu = 13110,
  EventLeftClick = 13112,
};
// One event without waiting; 0 when none is pending.
int32_t PollWindowEvent();
int EventWindow();        // window of the last event
int EventObject();        // menu item or widget of the last event
int64_t EventParam();     // the message's first parameter (key, char, wheel)
int64_t EventParam2();    // the second: mouse position, y in the upper 16 bits
// Win32 virtual key code of an SDL key code; 0 for keys without one here.
int VirtualKeyOf(int sdlKeycode);

// Seam: events a test feeds in front of the real ones.
void PushTestEvent(int32_t code, int window, int object, int64_t param);

// Reads the monitors' sizes and refresh rates (the primary is monitor 0).
void ListMonitors();
int MonitorWidth();
int MonitorHeight();
int MonitorRefreshRate();  // 0 when unknown

// Keeps the screensaver off for as long as this process runs.
void SetScreensaverEnabled(bool enabled);

// System-wide lock named `name`, held until the process ends (freed by the
// system when the process dies). False when another process holds it.
bool AcquireInstanceLock(const std::string& name);

// Clipboard text (Windows-1252).
std::string ClipboardText();

}  // namespace plat
