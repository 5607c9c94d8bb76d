/*
 * Keeps the program's numbered windows and turns SDL input, end signals and test-fed events into
 * numbered window events. PollWindowEvent takes one event from the first source that has any,
 * passes SDL's own through Translate, and leaves the details in the g_event variables, where
 * EventWindow and its siblings read them until the next event or an empty poll. The menu bar is
 * drawn inside the SDL window, so sizes and mouse positions are shifted by its height on the way
 * in and out. OpenAppWindow and ListMonitors start the platform when needed; StopPlatform destroys
 * the windows and restores the signal handlers.
 */
#include "platform/window.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <map>
#include <vector>

#include "platform/dialog.h"
#include "platform/internal.h"
#include "platform/text.h"

#ifndef ZV_DEJAVU_FONT
// A build may define its own path. When the font can't be opened the menu bar is still drawn, but
// without text.
#define ZV_DEJAVU_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace plat {
namespace {

// In window pixels. The strip counts in SDL's window height but not in the inner height the game
// sees.
constexpr int kMenuBarHeight = 20;

// One menu with a single item. Translate flips `open` and sends itemNumber when the item is
// chosen; DrawMenuBar only reads them.
struct Menu {
  std::string title;
  std::string itemTitle;
  int itemNumber = 0;
  bool open = false;
};

struct AppWindow {
  SDL_Window* window = nullptr;
  bool hasMenu = false;
  Menu menu;
  std::map<int, int> shortcuts;  // virtual key -> menu event number
};

// Keyed by the game's window number, not by SDL's id. A map doesn't move its elements, so a
// pointer from Find holds until that window is closed.
std::map<int, AppWindow> g_windows;
bool g_started = false;

// Set by the signal handler; the close it brings is given to the game once.
volatile sig_atomic_t g_endRequested = 0;
// Kept apart from the request itself, so that EndRequested goes on answering true after the close
// event was handed out.
bool g_endDelivered = false;
// `before` keeps what was set for the signal at the start, and `taken` tells whether our handler
// replaced it; only then is there something to put back.
struct EndSignal {
  int number;
  struct sigaction before;
  bool taken;
};
EndSignal g_endSignals[] = {{SIGTERM, {}, false}, {SIGINT, {}, false}};

// A signal handler may interrupt any code, so it does nothing but set the flag; PollWindowEvent
// acts on it later.
void NoteEndRequest(int) { g_endRequested = 1; }

// Our own handler instead of SDL's: SDL turns the signal into a quit event
// that any event loop (a box's, the title's) may swallow unseen. A signal
// the parent set to be ignored stays ignored.
void CatchEndSignals() {
  for (EndSignal& s : g_endSignals) {
    s.taken = false;
    // The null new action only asks for the current setting. A handler that something else
    // installed is left in place as well, since only SIG_DFL passes.
    if (::sigaction(s.number, nullptr, &s.before) != 0 || s.before.sa_handler != SIG_DFL) continue;
    struct sigaction on {};
    on.sa_handler = NoteEndRequest;
    sigemptyset(&on.sa_mask);
    // System calls that the signal interrupts are resumed instead of failing with EINTR.
    on.sa_flags = SA_RESTART;
    s.taken = ::sigaction(s.number, &on, nullptr) == 0;
  }
}

// A request belongs to the platform's run it came in.
void ReleaseEndSignals() {
  for (EndSignal& s : g_endSignals)
    if (s.taken) ::sigaction(s.number, &s.before, nullptr);
  // Cleared after the handlers are restored: a signal arriving in between could otherwise leave a
  // request behind for the next start.
  g_endRequested = 0;
  g_endDelivered = false;
}

// The fields are filled by position in brace lists, so their order matters. `object` is a menu
// item or widget number, `param2` a mouse position made by Pack.
struct PendingEvent {
  int32_t code;
  int window;
  int object;
  int64_t param;
  int64_t param2;
};
std::deque<PendingEvent> g_testEvents;
std::deque<PendingEvent> g_pending;  // second and later characters of a text event
// The details of the last event. After an empty poll the window is -1 and the rest 0.
int g_eventWindow = -1;
int g_eventObject = 0;
int64_t g_eventParam = 0;
int64_t g_eventParam2 = 0;

struct MonitorInfo {
  int width = 0, height = 0, refresh = 0;
};
std::vector<MonitorInfo> g_monitors;

TTF_Font* g_menuFont = nullptr;
struct MenuTexture {
  SDL_Texture* texture = nullptr;
  int w = 0, h = 0;
};
std::map<std::string, MenuTexture> g_menuTextures;

// Null for a number without a window; most public functions then do nothing or return zero, empty
// or false.
AppWindow* Find(int number) {
  auto it = g_windows.find(number);
  return it == g_windows.end() ? nullptr : &it->second;
}

int MenuHeightOf(const AppWindow& w) { return w.hasMenu ? kMenuBarHeight : 0; }

// Where the menu's parts lie, in window pixels.
SDL_Rect MenuTitleRect() { return SDL_Rect{0, 0, 70, kMenuBarHeight}; }
// The item hangs directly below the bar, over the window's content, in rows 20 to 43.
SDL_Rect MenuItemRect() { return SDL_Rect{0, kMenuBarHeight, 140, 24}; }

// The right and bottom edges are outside: an item 140 wide from x 0 takes x 0 to 139.
bool Inside(const SDL_Rect& r, int x, int y) {
  return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

// x goes in the lower 16 bits, y in the upper. Negative values keep their two's complement form:
// Pack(5, -1) is 0xFFFF0005. The shift is done unsigned because shifting a negative int is not
// portable.
int32_t Pack(int lo, int hi) {
  return static_cast<int32_t>((static_cast<uint32_t>(hi & 0xFFFF) << 16) |
                              static_cast<uint32_t>(lo & 0xFFFF));
}

}  // namespace

// Win32 virtual key code of an SDL key, 0 for keys the game never asks for.
int VirtualKeyOf(int sdlKeycode) {
  SDL_Keycode k = sdlKeycode;
  // SDL's letter codes are lower-case ASCII while virtual key codes use the capitals, so SDLK_c
  // gives 'C'.
  if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
  if (k >= SDLK_F1 && k <= SDLK_F12) return 0x70 + (k - SDLK_F1);
  // SDL numbers keypad 1 to 9 in a row with 0 after the 9, so 0 has its own case below. Keypad 5
  // gives 0x61 + 4 = 0x65.
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return 0x61 + (k - SDLK_KP_1);
  switch (k) {
    case SDLK_BACKSPACE: return 0x08;
    case SDLK_TAB: return 0x09;
    case SDLK_RETURN: case SDLK_KP_ENTER: return 0x0D;
    // Left and right modifier keys share one code, so the game can't tell them apart.
    case SDLK_LSHIFT: case SDLK_RSHIFT: return 0x10;
    case SDLK_LCTRL: case SDLK_RCTRL: return 0x11;
    case SDLK_LALT: case SDLK_RALT: return 0x12;
    case SDLK_PAUSE: return 0x13;
    case SDLK_CAPSLOCK: return 0x14;
    case SDLK_ESCAPE: return 0x1B;
    case SDLK_SPACE: return 0x20;
    case SDLK_PAGEUP: return 0x21;
    case SDLK_PAGEDOWN: return 0x22;
    case SDLK_END: return 0x23;
    case SDLK_HOME: return 0x24;
    case SDLK_LEFT: return 0x25;
    case SDLK_UP: return 0x26;
    case SDLK_RIGHT: return 0x27;
    case SDLK_DOWN: return 0x28;
    case SDLK_INSERT: return 0x2D;
    case SDLK_DELETE: return 0x2E;
    case SDLK_KP_0: return 0x60;
    case SDLK_KP_MULTIPLY: return 0x6A;
    case SDLK_KP_PLUS: return 0x6B;
    case SDLK_KP_MINUS: return 0x6D;
    case SDLK_KP_PERIOD: return 0x6E;
    case SDLK_KP_DIVIDE: return 0x6F;
    default: return 0;
  }
}

bool StartPlatform() {
  if (g_started) return true;
  internal::PreferPlainWindowSurfaces();
  // Must come before SDL_Init, which would otherwise install SDL's own handlers; CatchEndSignals
  // would then find no default setting to replace.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  internal::StartRendererProbe();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return false;
  // SDL sends SDL_TEXTINPUT only while text input is on, and EventChar is made from those events.
  SDL_StartTextInput();
  // Done only once SDL is up, so a failed start leaves the process's signal settings untouched.
  CatchEndSignals();
  g_started = true;
  return true;
}

bool EndRequested() { return g_endRequested != 0; }

bool ScreenSystemUsable() {
  if (!g_started) return false;
  if (!internal::VideoDriverIsHeadless()) return true;
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (!driver || !asked) return false;
  // The variable may name several drivers, separated by commas.
  std::string list = asked;
  size_t start = 0;
  // The last name has no comma after it, so the end of the list stands in for one. For "x11,dummy"
  // the pieces start at 0 and 4; then start becomes 10, past the length of 9, and the loop ends.
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    if (::strcasecmp(list.substr(start, comma - start).c_str(), driver) == 0) return true;
    start = comma + 1;
  }
  return false;
}

// Widgets go before the windows they belong to, and the font is closed before SDL_ttf shuts down.
// It may be called without a successful start: SDL and the signals are touched only when g_started
// is set.
void StopPlatform() {
  internal::ForgetAllWidgets();
  for (auto& [n, w] : g_windows) {
    if (w.window) SDL_DestroyWindow(w.window);
  }
  g_windows.clear();
  internal::ForgetMenuTextures();
  if (g_menuFont) TTF_CloseFont(g_menuFont);
  g_menuFont = nullptr;
  if (TTF_WasInit()) TTF_Quit();
  g_testEvents.clear();
  g_pending.clear();
  if (g_started) {
    SDL_Quit();
    ReleaseEndSignals();
  }
  g_started = false;
}

bool OpenAppWindow(int number, int x, int y, int innerWidth, int innerHeight,
                   const std::string& title, uint32_t flags) {
  if (!g_started && !StartPlatform()) return false;
  // A window already under this number is replaced together with its menu, shortcuts and widgets.
  // It is gone even if creating the new one then fails.
  CloseAppWindow(number);
  Uint32 sdlFlags = 0;
  if (flags & WindowHidden) sdlFlags |= SDL_WINDOW_HIDDEN;
  if (flags & WindowSizable) sdlFlags |= SDL_WINDOW_RESIZABLE;
  if (flags & WindowBorderless) sdlFlags |= SDL_WINDOW_BORDERLESS;
  int px = (flags & WindowCentered) ? SDL_WINDOWPOS_CENTERED : x;
  int py = (flags & WindowCentered) ? SDL_WINDOWPOS_CENTERED : y;
  SDL_Window* w = SDL_CreateWindow(Cp1252ToUtf8(title).c_str(), px, py, innerWidth, innerHeight,
                                   sdlFlags);
  if (!w) return false;
  AppWindow aw;
  aw.window = w;
  g_windows[number] = aw;
  return true;
}

// Erasing comes last because `w` points into the map. An unknown number is ignored, which lets
// OpenAppWindow call this unconditionally.
void CloseAppWindow(int number) {
  AppWindow* w = Find(number);
  if (!w) return;
  internal::ForgetWidgets(number);
  if (w->window) SDL_DestroyWindow(w->window);
  g_windows.erase(number);
}

bool AppWindowExists(int number) { return Find(number) != nullptr; }

void ShowAppWindow(int number, bool show) {
  if (AppWindow* w = Find(number)) {
    if (show) {
      SDL_ShowWindow(w->window);
      SDL_RaiseWindow(w->window);
    } else {
      SDL_HideWindow(w->window);
    }
  }
}

void SetAppWindowTitle(int number, const std::string& title) {
  if (AppWindow* w = Find(number)) SDL_SetWindowTitle(w->window, Cp1252ToUtf8(title).c_str());
}

std::string GetAppWindowTitle(int number) {
  AppWindow* w = Find(number);
  return w ? Utf8ToCp1252(SDL_GetWindowTitle(w->window)) : std::string();
}

void MoveAppWindow(int number, int x, int y, int innerWidth, int innerHeight) {
  AppWindow* w = Find(number);
  if (!w) return;
  // The caller gives the inner height without the bar: 600 with a menu makes an SDL window 620
  // high, and GetWindowInnerHeight answers 600 again.
  SDL_SetWindowSize(w->window, innerWidth, innerHeight + MenuHeightOf(*w));
  SDL_SetWindowPosition(w->window, x, y);
}

void CenterAppWindow(int number) {
  if (AppWindow* w = Find(number))
    SDL_SetWindowPosition(w->window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

int GetWindowInnerWidth(int number) {
  AppWindow* w = Find(number);
  if (!w) return 0;
  int cw = 0, ch = 0;
  SDL_GetWindowSize(w->window, &cw, &ch);
  return cw;
}

int GetWindowInnerHeight(int number) {
  AppWindow* w = Find(number);
  if (!w) return 0;
  int cw = 0, ch = 0;
  SDL_GetWindowSize(w->window, &cw, &ch);
  return ch - MenuHeightOf(*w);
}

int MenuBarHeight(int number) {
  AppWindow* w = Find(number);
  return w ? MenuHeightOf(*w) : 0;
}

void SetWindowSizeLimits(int number, int minW, int minH, int maxW, int maxH) {
  AppWindow* w = Find(number);
  if (!w) return;
  // Uses the bar's height at the time of the call, so the menu bar has to be created first for the
  // limits to include it.
  int menu = MenuHeightOf(*w);
  SDL_SetWindowMinimumSize(w->window, minW, minH + menu);
  SDL_SetWindowMaximumSize(w->window, maxW, maxH + menu);
}

// The SDL window keeps its size, so the inner height shrinks by 20. A second call replaces the
// title and item and closes the menu.
bool CreateMenuBar(int number, const std::string& menuTitle, int itemNumber,
                   const std::string& itemTitle) {
  AppWindow* w = Find(number);
  if (!w) return false;
  // The bar takes its strip from the inner area, as a system menu bar does.
  w->hasMenu = true;
  w->menu.title = menuTitle;
  w->menu.itemTitle = itemTitle;
  w->menu.itemNumber = itemNumber;
  w->menu.open = false;
  return true;
}

bool MenuOpen(int number) {
  AppWindow* w = Find(number);
  return w && w->hasMenu && w->menu.open;
}

// A key has one event per window: adding it again replaces the number. The first press then
// arrives as EventMenu instead of EventKeyDown.
void AddWindowShortcut(int number, int virtualKey, int eventNumber) {
  if (AppWindow* w = Find(number)) w->shortcuts[virtualKey] = eventNumber;
}

// The second parameter is 0, so mouse events fed this way carry position 0,0.
void PushTestEvent(int32_t code, int window, int object, int64_t param) {
  g_testEvents.push_back(PendingEvent{code, window, object, param, 0});
}

namespace {

// Turns one SDL event into a window event; false when it means nothing to
// the game (the menu consumed it, or it is of a kind the game ignores).
bool Translate(const SDL_Event& e, PendingEvent& out) {
  {
    // Widgets see each SDL event first. The answer 0 means they used it up, above 0 that it
    // becomes a widget event, and below 0 that it is none of theirs and goes on to the switch.
    int window = -1, object = 0;
    int taken = internal::WidgetWindowEvent(e, window, object);
    if (taken == 0) return false;
    if (taken > 0) {
      out = {EventWidget, window, object, 0, 0};
      return true;
    }
  }
  switch (e.type) {
    case SDL_QUIT:
      // A quit event names no window, so it becomes the close of window 0 and is dropped when that
      // window isn't open.
      if (!AppWindowExists(0)) return false;
      out = {EventClose, 0, 0, 0, 0};
      return true;
    case SDL_WINDOWEVENT: {
      if (e.window.event != SDL_WINDOWEVENT_CLOSE) return false;
      int n = internal::WindowNumberOf(e.window.windowID);
      // The id may belong to a window outside g_windows, or to one closed while the event was
      // still queued.
      if (n < 0) return false;
      out = {EventClose, n, 0, 0, 0};
      return true;
    }
    case SDL_MOUSEMOTION: {
      int n = internal::WindowNumberOf(e.motion.windowID);
      if (n < 0) return false;
      int menu = MenuBarHeight(n);
      // Measured from the inner area's top, so y is negative over the bar: with a menu, y 5
      // becomes -15, or 0xFFF1 in the upper 16 bits.
      out = {EventMouseMove, n, 0, 0, Pack(e.motion.x, e.motion.y - menu)};
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int n = internal::WindowNumberOf(e.button.windowID);
      if (n < 0) return false;
      AppWindow* w = Find(n);
      if (w->hasMenu && e.button.button == SDL_BUTTON_LEFT) {
        bool onTitle = Inside(MenuTitleRect(), e.button.x, e.button.y);
        bool onItem = w->menu.open && Inside(MenuItemRect(), e.button.x, e.button.y);
        if (e.type == SDL_MOUSEBUTTONDOWN) {
          if (onTitle) {
            w->menu.open = !w->menu.open;
            return false;
          }
          if (onItem) return false;  // the item acts on release
          // A press elsewhere only closes the open menu and isn't passed on as a press in the
          // window.
          if (w->menu.open) {
            w->menu.open = false;
            return false;
          }
          if (e.button.y < kMenuBarHeight) return false;
        } else {
          // Only the release matters, so the menu can also be used by pressing on the title,
          // dragging down and letting go on the item.
          if (onItem) {
            w->menu.open = false;
            out = {EventMenu, n, w->menu.itemNumber, w->menu.itemNumber, 0};
            return true;
          }
          if (e.button.y < kMenuBarHeight) return false;
        }
      }
      if (e.button.button != SDL_BUTTON_LEFT) return false;
      int menu = MenuHeightOf(*w);
      int64_t pos = Pack(e.button.x, e.button.y - menu);
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        // SDL counts quick presses in a row. Only the second one is a double click; a third is a
        // plain press again.
        out = {e.button.clicks == 2 ? EventLeftDouble : EventLeftDown, n, 0, 1, pos};
      } else {
        out = {EventLeftClick, n, 0, 0, pos};
      }
      return true;
    }
    case SDL_MOUSEWHEEL: {
      int n = internal::WindowNumberOf(e.wheel.windowID);
      int notches = e.wheel.y;
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      // Noted before the checks below, so the movement counts even when no window of ours gets the
      // event.
      internal::NoteWheel(notches);
      if (n < 0 || notches == 0) return false;
      // The upper 16 bits carry the movement, 120 per notch.
      int64_t param = static_cast<int64_t>(static_cast<int16_t>(notches * 120)) * 65536;
      // One notch up gives 120 * 65536 = 7864320 and one down the same value negative. It is
      // multiplied, not shifted, because the value may be negative.
      out = {EventWheel, n, 0, param, 0};
      return true;
    }
    case SDL_KEYDOWN: {
      int n = internal::WindowNumberOf(e.key.windowID);
      if (n < 0) return false;
      int vk = VirtualKeyOf(e.key.keysym.sym);
      AppWindow* w = Find(n);
      auto sc = w->shortcuts.find(vk);
      // A held shortcut key raises its menu event once; its repeats pass on as ordinary
      // EventKeyDown.
      if (sc != w->shortcuts.end() && !e.key.repeat) {
        out = {EventMenu, n, sc->second, sc->second, 0};
        return true;
      }
      if (vk == 0) return false;
      out = {EventKeyDown, n, 0, vk, 0};
      return true;
    }
    case SDL_TEXTINPUT: {
      int n = internal::WindowNumberOf(e.text.windowID);
      std::string chars = Utf8ToCp1252(e.text.text);
      bool first = true;
      // One SDL event may bring several characters. Of "abc", 'a' is returned now while 'b' and
      // 'c' wait in g_pending for the next two polls.
      for (unsigned char c : chars) {
        internal::NoteTypedCharacter(c);
        PendingEvent pe{EventChar, n < 0 ? 0 : n, 0, c, 0};
        if (first) {
          out = pe;
          first = false;
        } else {
          g_pending.push_back(pe);
        }
      }
      return !first && n >= 0;
    }
    default:
      return false;
  }
}

}  // namespace

int32_t PollWindowEvent() {
  PendingEvent ev{};
  bool have = false;
  // Sources are tried in order: end request, test events, waiting characters, SDL. Waiting
  // characters go before SDL's queue so that typed text keeps its order. An end request without a
  // main window stays pending until there is one.
  if (g_endRequested && !g_endDelivered && Find(0)) {
    // A request to end reaches the game as the close of its main window.
    g_endDelivered = true;
    ev = {EventClose, 0, 0, 0, 0};
    have = true;
  } else if (!g_testEvents.empty()) {
    ev = g_testEvents.front();
    g_testEvents.pop_front();
    have = true;
  } else if (!g_pending.empty()) {
    ev = g_pending.front();
    g_pending.pop_front();
    have = true;
  } else if (g_started) {
    SDL_Event e;
    // Events that mean nothing to the game are skipped here, so EventNone tells that the queue ran
    // empty, not that one event was dropped.
    while (!have && SDL_PollEvent(&e)) {
      have = Translate(e, ev);
      // Like the system's mouse-move message, only the latest position counts.
      if (have && ev.code == EventMouseMove) SDL_FlushEvent(SDL_MOUSEMOTION);
    }
  }
  if (!have) {
    g_eventWindow = -1;
    g_eventObject = 0;
    g_eventParam = g_eventParam2 = 0;
    return EventNone;
  }
  g_eventWindow = ev.window;
  g_eventObject = ev.object;
  g_eventParam = ev.param;
  g_eventParam2 = ev.param2;
  return ev.code;
}

// Sends one event through the same translation without touching SDL's queue. When it yields
// nothing, the details of the previous event stay as they were, unlike after an empty poll.
int32_t TranslateEventForTest(const SDL_Event& e) {
  PendingEvent ev{};
  if (!Translate(e, ev)) return EventNone;
  g_eventWindow = ev.window;
  g_eventObject = ev.object;
  g_eventParam = ev.param;
  g_eventParam2 = ev.param2;
  return ev.code;
}

int EventWindow() { return g_eventWindow; }
int EventObject() { return g_eventObject; }
int64_t EventParam() { return g_eventParam; }
int64_t EventParam2() { return g_eventParam2; }

void ListMonitors() {
  g_monitors.clear();
  if (!g_started && !StartPlatform()) return;
  int n = SDL_GetNumVideoDisplays();
  for (int i = 0; i < n; ++i) {
    SDL_DisplayMode mode;
    MonitorInfo m;
    if (SDL_GetDesktopDisplayMode(i, &mode) == 0) {
      m.width = mode.w;
      m.height = mode.h;
      m.refresh = mode.refresh_rate;
    }
    // A display whose mode can't be read is still added, with zeros, so that positions in the list
    // match SDL's display numbers.
    g_monitors.push_back(m);
  }
}

int MonitorWidth() {
  // The list is read at first use and then kept; later changes show only after another
  // ListMonitors.
  if (g_monitors.empty()) ListMonitors();
  return g_monitors.empty() ? 0 : g_monitors[0].width;
}

int MonitorHeight() {
  if (g_monitors.empty()) ListMonitors();
  return g_monitors.empty() ? 0 : g_monitors[0].height;
}

int MonitorRefreshRate() {
  if (g_monitors.empty()) ListMonitors();
  return g_monitors.empty() ? 0 : g_monitors[0].refresh;
}

void SetScreensaverEnabled(bool enabled) {
  // Only for this process: a crash can't leave the system without it.
  if (!g_started) return;
  if (enabled) {
    SDL_EnableScreenSaver();
  } else {
    SDL_DisableScreenSaver();
  }
}

bool AcquireInstanceLock(const std::string& name) {
  // A lock belongs to one opening of the file, so a second open and flock here would clash with
  // our own first one. The map answers repeated calls instead.
  static std::map<std::string, int> held;
  if (held.count(name)) return true;
  std::string dir;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) dir = run;
  // The runtime directory belongs to one user, but /tmp is shared, so there the user id in the
  // name keeps users from blocking each other.
  std::string path = dir.empty()
                         ? "/tmp/" + name + "-" + std::to_string(::getuid()) + ".lock"
                         : dir + "/" + name + ".lock";
  // O_CLOEXEC keeps the descriptor out of programs started from here, which would otherwise hold
  // the lock after this process ends. O_NOFOLLOW refuses a symbolic link at that name.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return true;  // no place for a lock: nothing tells of another instance
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  held[name] = fd;  // kept open for the life of the process; the kernel frees it
  return true;
}

std::string ClipboardText() {
  if (!g_started) return {};
  char* t = SDL_GetClipboardText();
  if (!t) return {};
  std::string s = Utf8ToCp1252(t);
  SDL_free(t);
  return s;
}

namespace internal {

SDL_Window* WindowHandle(int number) {
  AppWindow* w = Find(number);
  return w ? w->window : nullptr;
}

int WindowNumberOf(uint32_t sdlWindowId) {
  for (auto& [n, w] : g_windows) {
    if (w.window && SDL_GetWindowID(w.window) == sdlWindowId) return n;
  }
  return -1;
}

void ForgetMenuTextures() {
  for (auto& [k, t] : g_menuTextures) {
    if (t.texture) SDL_DestroyTexture(t.texture);
  }
  g_menuTextures.clear();
}

namespace {
// Each text is rendered once and then reused. A failure before the texture is made isn't stored,
// so the next draw tries again.
MenuTexture* MenuText(SDL_Renderer* r, const std::string& text) {
  auto it = g_menuTextures.find(text);
  if (it != g_menuTextures.end()) return &it->second;
  if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
  if (!g_menuFont) g_menuFont = TTF_OpenFont(ZV_DEJAVU_FONT, 12);
  if (!g_menuFont) return nullptr;
  SDL_Surface* s =
      TTF_RenderUTF8_Blended(g_menuFont, Cp1252ToUtf8(text).c_str(), SDL_Color{0, 0, 0, 255});
  if (!s) return nullptr;
  MenuTexture mt;
  mt.texture = SDL_CreateTextureFromSurface(r, s);
  mt.w = s->w;
  mt.h = s->h;
  SDL_FreeSurface(s);
  // The reference is to the element in the map, so the address returned stays valid until
  // ForgetMenuTextures.
  return &(g_menuTextures[text] = mt);
}

void DrawTextAt(SDL_Renderer* r, const std::string& text, int x, const SDL_Rect& box) {
  MenuTexture* t = MenuText(r, text);
  if (!t || !t->texture) return;
  // Centred vertically in the box: text 15 high in the 20 high bar starts at y 2.
  SDL_Rect dst{x, box.y + (box.h - t->h) / 2, t->w, t->h};
  SDL_RenderCopy(r, t->texture, nullptr, &dst);
}
}  // namespace

// The width is read at each draw, so the bar follows a resized window. An open item covers content
// below the bar, so this must be drawn after that content. The renderer's draw colour is left
// changed.
void DrawMenuBar(SDL_Renderer* r, int number) {
  AppWindow* w = Find(number);
  if (!w || !w->hasMenu) return;
  int cw = 0, ch = 0;
  SDL_GetWindowSize(w->window, &cw, &ch);
  SDL_Rect bar{0, 0, cw, kMenuBarHeight};
  SDL_SetRenderDrawColor(r, 240, 240, 240, 255);
  SDL_RenderFillRect(r, &bar);
  SDL_Rect title = MenuTitleRect();
  if (w->menu.open) {
    SDL_SetRenderDrawColor(r, 204, 228, 247, 255);
    SDL_RenderFillRect(r, &title);
  }
  DrawTextAt(r, w->menu.title, 10, title);
  if (w->menu.open) {
    SDL_Rect item = MenuItemRect();
    SDL_SetRenderDrawColor(r, 242, 242, 242, 255);
    SDL_RenderFillRect(r, &item);
    SDL_SetRenderDrawColor(r, 160, 160, 160, 255);
    SDL_RenderDrawRect(r, &item);
    DrawTextAt(r, w->menu.itemTitle, 24, item);
  }
}

}  // namespace internal

}  // namespace plat
