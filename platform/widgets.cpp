/*
 * Draws simple dialog controls into application windows and turns mouse events into control
 * numbers. The controls of all windows sit in one list in creation order, while a map holds each
 * window's renderer and mouse state. Creating a control or changing its state repaints its whole
 * window from that list. Events come in through WidgetWindowEvent, which updates the state first
 * and then reports the control, so a caller that asks for the state afterwards gets the new value.
 * ForgetWidgets drops a window's controls along with its map entry.
 */
#include "platform/widgets.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/internal.h"
#include "platform/text.h"

#ifndef ZV_DEJAVU_FONT
// Used only when the build does not define a font path itself.
#define ZV_DEJAVU_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace plat {
namespace {

enum class Kind { Label, Slider, CheckBox, Button, Option };

struct Widget {
  int number = 0;
  int window = 0;
  Kind kind = Kind::Label;
  SDL_Rect box{0, 0, 0, 0};
  std::string text;
  int minimum = 0, maximum = 0;
  // A slider's value, or 0 and 1 for a check box or option; labels and buttons stay at 0.
  int state = 0;
  int set = 0;  // option set within the window; 0 for other kinds
};

struct WidgetWindow {
  SDL_Renderer* renderer = nullptr;
  // True only for a renderer made in Prepare; ForgetWidgets destroys that one and leaves a
  // borrowed one alone.
  bool ownRenderer = false;
  // Here and in pressed, 0 means none, which works because widget numbers start at 1.
  int dragging = 0;  // slider held by the mouse
  int pressed = 0;   // widget the left button went down on
  int optionSet = 0;
  // With optionSet this groups options by creation order: a run of options in a window is one set,
  // and a widget of another kind ends the run.
  bool lastWasOption = false;
  int nextSet = 1;
};

// Later widgets are drawn over earlier ones, so WidgetAt searches from the back. Adding a widget
// may move the others, so a Widget pointer must not be kept across Add.
std::vector<Widget> g_widgets;  // in creation order
std::map<int, WidgetWindow> g_windows;
// Not reset when widgets are forgotten, so an old number does not come to mean a new widget.
int g_nextNumber = 1;
TTF_Font* g_font = nullptr;

Widget* FindWidget(int number) {
  for (Widget& w : g_widgets)
    if (w.number == number) return &w;
  return nullptr;
}

// Opens the font at first use. A failure is not remembered, so the next text drawn tries again;
// until then widgets appear without their texts.
TTF_Font* Font() {
  if (g_font) return g_font;
  if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
  g_font = TTF_OpenFont(ZV_DEJAVU_FONT, 11);
  return g_font;
}

// Draws one line, centred vertically in the box. The text arrives as Windows-1252 and is recoded
// because SDL_ttf is given UTF-8; with centre set, x is ignored.
void Text(SDL_Renderer* r, const std::string& text, int x, const SDL_Rect& box, bool centre) {
  TTF_Font* f = Font();
  if (!f || text.empty()) return;
  SDL_Surface* s = TTF_RenderUTF8_Blended(f, Cp1252ToUtf8(text).c_str(), SDL_Color{0, 0, 0, 255});
  if (!s) return;
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
  if (t) {
    // Like the system's dialog texts, a text a little wider than its widget
    // runs on rather than being cut in the middle of a word.
    if (centre) x = box.x + (box.w - s->w) / 2;
    SDL_Rect dst{x, box.y + (box.h - s->h) / 2, s->w, s->h};
    SDL_RenderCopy(r, t, nullptr, &dst);
    SDL_DestroyTexture(t);
  }
  SDL_FreeSurface(s);
}

void Fill(SDL_Renderer* r, const SDL_Rect& box, Uint8 grey) {
  SDL_SetRenderDrawColor(r, grey, grey, grey, 255);
  SDL_RenderFillRect(r, &box);
}

void Frame(SDL_Renderer* r, const SDL_Rect& box, Uint8 grey) {
  SDL_SetRenderDrawColor(r, grey, grey, grey, 255);
  SDL_RenderDrawRect(r, &box);
}

// Where a slider's thumb stands, and the track it runs on.
SDL_Rect SliderTrack(const Widget& w) {
  // The margin of 5 at each end is half the thumb's width, so the thumb stays inside the box at
  // both extremes. A box 110 wide has a track of 100.
  return SDL_Rect{w.box.x + 5, w.box.y + w.box.h / 2 - 2, std::max(1, w.box.w - 10), 4};
}

SDL_Rect SliderThumb(const Widget& w) {
  SDL_Rect track = SliderTrack(w);
  // At least 1, so a slider whose minimum equals its maximum does not divide by zero.
  int range = std::max(1, w.maximum - w.minimum);
  // With the box at x 0 and 110 wide, range 0 to 10 and state 3, the centre is 5 + 3 * 100 / 10 =
  // 35.
  int cx = track.x + (w.state - w.minimum) * track.w / range;
  return SDL_Rect{cx - 5, w.box.y + 2, 10, std::max(4, w.box.h - 4)};
}

int SliderValueAt(const Widget& w, int x) {
  SDL_Rect track = SliderTrack(w);
  int range = w.maximum - w.minimum;
  // The inverse of SliderThumb; adding half the track's width rounds to the nearest value. On a
  // track of 100 starting at 5, with range 0 to 10, x 39 gives 390 / 100 = 3 and x 40 gives 400 /
  // 100 = 4.
  int v = w.minimum + ((x - track.x) * range + track.w / 2) / track.w;
  // A drag may run past either end of the track. The clamp needs minimum <= maximum, which
  // CreateSliderWidget sees to.
  return std::clamp(v, w.minimum, w.maximum);
}

void Draw(SDL_Renderer* r, const Widget& w) {
  const SDL_Rect& b = w.box;
  switch (w.kind) {
    case Kind::Label:
      // Limiting the height to 16 keeps the text at the top of a tall label instead of in its
      // middle.
      Text(r, w.text, b.x, SDL_Rect{b.x, b.y, b.w, std::min(b.h, 16)}, false);
      break;
    case Kind::Slider: {
      SDL_Rect track = SliderTrack(w);
      Fill(r, track, 200);
      Frame(r, track, 130);
      SDL_Rect thumb = SliderThumb(w);
      Fill(r, thumb, 225);
      Frame(r, thumb, 90);
      break;
    }
    case Kind::CheckBox: {
      SDL_Rect sq{b.x, b.y + (b.h - 13) / 2, 13, 13};
      Fill(r, sq, 255);
      Frame(r, sq, 80);
      if (w.state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        // The tick is drawn twice, one pixel apart, to make it two pixels thick.
        for (int d = 0; d < 2; ++d) {
          SDL_RenderDrawLine(r, sq.x + 3, sq.y + 6 + d, sq.x + 5, sq.y + 8 + d);
          SDL_RenderDrawLine(r, sq.x + 5, sq.y + 8 + d, sq.x + 10, sq.y + 3 + d);
        }
      }
      Text(r, w.text, b.x + 18, b, false);
      break;
    }
    case Kind::Option: {
      int cx = b.x + 6, cy = b.y + b.h / 2;
      SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
      for (int dy = -6; dy <= 6; ++dy)
        for (int dx = -6; dx <= 6; ++dx)
          if (dx * dx + dy * dy <= 36) SDL_RenderDrawPoint(r, cx + dx, cy + dy);
      SDL_SetRenderDrawColor(r, 80, 80, 80, 255);
      for (int dy = -6; dy <= 6; ++dy)
        for (int dx = -6; dx <= 6; ++dx) {
          // Squared distance from the centre: 26 to 36 forms the rim of the disc of radius 6
          // filled above.
          int d2 = dx * dx + dy * dy;
          if (d2 <= 36 && d2 > 25) SDL_RenderDrawPoint(r, cx + dx, cy + dy);
        }
      if (w.state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        for (int dy = -3; dy <= 3; ++dy)
          for (int dx = -3; dx <= 3; ++dx)
            if (dx * dx + dy * dy <= 9) SDL_RenderDrawPoint(r, cx + dx, cy + dy);
      }
      Text(r, w.text, b.x + 18, b, false);
      break;
    }
    case Kind::Button:
      Fill(r, b, 225);
      Frame(r, b, 110);
      Text(r, w.text, b.x, b, true);
      break;
  }
}

// Finds or makes the window's entry; null only for an unknown window. When no renderer can be had
// the entry still exists, its widgets are kept but not drawn, and the next Add tries again. The
// pointer stays good while other windows are added, since map entries do not move.
WidgetWindow* Prepare(int window) {
  SDL_Window* sdl = internal::WindowHandle(window);
  if (!sdl) return nullptr;
  WidgetWindow& ww = g_windows[window];
  if (!ww.renderer) {
    ww.renderer = SDL_GetRenderer(sdl);  // a video or screen there stays in charge
    if (!ww.renderer) {
      ww.renderer = SDL_CreateRenderer(sdl, -1, SDL_RENDERER_SOFTWARE);
      ww.ownRenderer = ww.renderer != nullptr;
    }
  }
  return &ww;
}

int Add(int window, Kind kind, int x, int y, int width, int height, const std::string& text) {
  WidgetWindow* ww = Prepare(window);
  if (!ww) return 0;
  Widget w;
  w.number = g_nextNumber++;
  w.window = window;
  w.kind = kind;
  w.box = SDL_Rect{x, y, width, height};
  w.text = text;
  if (kind == Kind::Option) {
    // Option, option, label, option in a fresh window get the sets 1, 1, none and 2.
    if (!ww->lastWasOption) ww->optionSet = ww->nextSet++;
    w.set = ww->optionSet;
  }
  ww->lastWasOption = kind == Kind::Option;
  g_widgets.push_back(w);
  RedrawWidgets(window);
  return w.number;
}

// Clears the whole set before setting the one, so at most one option of a set is on. It does not
// repaint; callers do that.
void Select(Widget& option) {
  for (Widget& o : g_widgets)
    if (o.window == option.window && o.kind == Kind::Option && o.set == option.set) o.state = 0;
  option.state = 1;
}

// The topmost widget of the window under (x, y); null for none.
Widget* WidgetAt(int window, int x, int y) {
  SDL_Point p{x, y};
  for (auto it = g_widgets.rbegin(); it != g_widgets.rend(); ++it) {
    // Labels take no clicks, so a widget underneath one can still be hit.
    if (it->window != window || it->kind == Kind::Label) continue;
    if (SDL_PointInRect(&p, &it->box)) return &*it;
  }
  return nullptr;
}

}  // namespace

int CreateLabelWidget(int window, int x, int y, int width, int height, const std::string& text) {
  return Add(window, Kind::Label, x, y, width, height, text);
}

int CreateSliderWidget(int window, int x, int y, int width, int height, int minimum, int maximum) {
  int n = Add(window, Kind::Slider, x, y, width, height, "");
  // Add has already painted the slider with an empty range, hence the second repaint once the
  // limits are known. If Add failed, n is 0 and finds no widget.
  if (Widget* w = FindWidget(n)) {
    w->minimum = std::min(minimum, maximum);
    w->maximum = std::max(minimum, maximum);
    w->state = w->minimum;
    RedrawWidgets(window);
  }
  return n;
}

int CreateCheckBoxWidget(int window, int x, int y, int width, int height, const std::string& text) {
  return Add(window, Kind::CheckBox, x, y, width, height, text);
}

int CreateButtonWidget(int window, int x, int y, int width, int height, const std::string& text) {
  return Add(window, Kind::Button, x, y, width, height, text);
}

int CreateOptionWidget(int window, int x, int y, int width, int height, const std::string& text) {
  return Add(window, Kind::Option, x, y, width, height, text);
}

void SetWidgetState(int widget, int state) {
  Widget* w = FindWidget(widget);
  if (!w) return;
  switch (w->kind) {
    case Kind::Slider: w->state = std::clamp(state, w->minimum, w->maximum); break;
    case Kind::CheckBox: w->state = state != 0 ? 1 : 0; break;
    case Kind::Option:
      // Switching an option off leaves the others as they are, so a set may end up with none
      // chosen.
      if (state != 0) Select(*w); else w->state = 0;
      break;
    default: return;
  }
  RedrawWidgets(w->window);
}

int GetWidgetState(int widget) {
  Widget* w = FindWidget(widget);
  return w ? w->state : 0;
}

bool WidgetExists(int widget) { return FindWidget(widget) != nullptr; }

std::string GetWidgetText(int widget) {
  Widget* w = FindWidget(widget);
  return w ? w->text : std::string();
}

// Leaves x and y untouched when the window is unknown. A 200 by 100 box over a 640 by 480 window
// at (100, 50) goes to (320, 240).
bool CentredOver(int over, int width, int height, int& x, int& y) {
  SDL_Window* o = internal::WindowHandle(over);
  if (!o) return false;
  int ox = 0, oy = 0, ow = 0, oh = 0;
  SDL_GetWindowPosition(o, &ox, &oy);
  SDL_GetWindowSize(o, &ow, &oh);
  x = ox + (ow - width) / 2;
  y = oy + (oh - height) / 2;
  return true;
}

void RedrawWidgets(int window) {
  auto it = g_windows.find(window);
  if (it == g_windows.end() || !it->second.renderer) return;
  SDL_Renderer* r = it->second.renderer;
  // The renderer may be shared with a screen or video, so the target and blend mode it was left
  // with are replaced before painting.
  SDL_SetRenderTarget(r, nullptr);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, 240, 240, 240, 255);
  SDL_RenderClear(r);
  for (const Widget& w : g_widgets)
    if (w.window == window) Draw(r, w);
  SDL_RenderPresent(r);
}

namespace internal {

void ForgetWidgets(int window) {
  g_widgets.erase(std::remove_if(g_widgets.begin(), g_widgets.end(),
                                 [window](const Widget& w) { return w.window == window; }),
                  g_widgets.end());
  auto it = g_windows.find(window);
  if (it == g_windows.end()) return;
  // Only a renderer of our own goes; the window's screen or video keeps its own.
  if (it->second.ownRenderer) SDL_DestroyRenderer(it->second.renderer);
  g_windows.erase(it);
}

// Each ForgetWidgets call erases its window's entry, which is what ends the loop. Clearing g_font
// lets Font open it again if widgets are made later.
void ForgetAllWidgets() {
  while (!g_windows.empty()) ForgetWidgets(g_windows.begin()->first);
  g_widgets.clear();
  if (g_font) TTF_CloseFont(g_font);
  g_font = nullptr;
}

// Returns -1 when the event is left to the ordinary handling, 0 when it is used up here with
// nothing to report, and 1 when object names the widget operated. The window number is set once
// the window is known to have widgets, even if -1 follows; object is set only with 1.
int WidgetWindowEvent(const SDL_Event& e, int& window, int& object) {
  uint32_t id = 0;
  switch (e.type) {
    case SDL_WINDOWEVENT:
      id = e.window.windowID;
      break;
    case SDL_MOUSEMOTION:
      id = e.motion.windowID;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      id = e.button.windowID;
      break;
    case SDL_MOUSEWHEEL:
      id = e.wheel.windowID;
      break;
    default:
      return -1;
  }
  int n = WindowNumberOf(id);
  auto it = g_windows.find(n);
  if (n < 0 || it == g_windows.end()) return -1;
  WidgetWindow& ww = it->second;
  window = n;
  switch (e.type) {
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN)
        RedrawWidgets(n);
      return -1;  // the close box and the rest go the ordinary way
    case SDL_MOUSEMOTION:
      if (Widget* w = FindWidget(ww.dragging)) {
        int v = SliderValueAt(*w, e.motion.x);
        // Repaints only when the value changes, as many mouse movements fall on the same value.
        if (v != w->state) {
          w->state = v;
          RedrawWidgets(n);
        }
      }
      return 0;
    case SDL_MOUSEBUTTONDOWN: {
      if (e.button.button != SDL_BUTTON_LEFT) return 0;
      Widget* w = WidgetAt(n, e.button.x, e.button.y);
      // Remembered so that the release counts as a click only on the same widget.
      ww.pressed = w ? w->number : 0;
      if (w && w->kind == Kind::Slider) {
        // A press anywhere in the slider's box moves the thumb there at once and starts the drag.
        ww.dragging = w->number;
        w->state = SliderValueAt(*w, e.button.x);
        RedrawWidgets(n);
      }
      return 0;
    }
    case SDL_MOUSEBUTTONUP: {
      if (e.button.button != SDL_BUTTON_LEFT) return 0;
      int pressed = ww.pressed;
      ww.pressed = 0;
      // A drag ends wherever the pointer is, so this comes before the check for a release on the
      // pressed widget. The slider is reported even if its value did not change.
      if (Widget* s = FindWidget(ww.dragging)) {
        ww.dragging = 0;
        object = s->number;
        return 1;
      }
      Widget* w = WidgetAt(n, e.button.x, e.button.y);
      if (!w || w->number != pressed) return 0;  // released elsewhere: no click
      if (w->kind == Kind::CheckBox) w->state = !w->state;
      if (w->kind == Kind::Option) Select(*w);
      RedrawWidgets(n);
      object = w->number;
      return 1;
    }
    // The mouse wheel ends up here and is used up without effect.
    default:
      return 0;
  }
}

}  // namespace internal

}  // namespace plat
