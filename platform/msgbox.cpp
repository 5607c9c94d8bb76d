#include "platform/msgbox.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/dialog.h"
#include "platform/text.h"
#include "platform/window.h"

namespace plat {
namespace {

using internal::DialogWindow;

std::function<void(const std::string&, const std::string&)> g_hook;
std::function<void(uint32_t)> g_openedHook;

constexpr int kMargin = 20, kTextWidth = 440, kMinWidth = 260;
constexpr int kButtonW = 96, kButtonH = 32;

// Our own box: the text wrapped, an OK button; Return, Space, Escape, OK,
// the close box and a request to end the process end it. False when it
// cannot be shown at all.
bool RunOwnBox(const std::string& title, const std::string& text) {
  DialogWindow box;
  if (!box.Prepare()) return false;
  std::vector<std::string> lines = box.Wrap(text, kTextWidth);
  // The title stands in the box too: without a window manager the window has
  // no title bar to show it.
  std::string heading = title.substr(0, 80);
  int widest = heading.empty() ? 0 : std::min(kTextWidth, box.HeadingWidth(heading));
  for (const std::string& l : lines) widest = std::max(widest, box.TextWidth(l));
  const int lineH = box.LineHeight() + 2;
  const int width = std::max(kMinWidth, widest + 2 * kMargin);
  const int top = kMargin + (heading.empty() ? 0 : lineH + 6);
  const int textH = top - kMargin + static_cast<int>(lines.size()) * lineH;
  const int height = kMargin + textH + kMargin + kButtonH + 16;
  if (!box.Open(title, width, height)) return false;
  const SDL_Rect ok{(width - kButtonW) / 2, height - 16 - kButtonH, kButtonW, kButtonH};
  const Uint32 id = box.Id();
  if (g_openedHook) g_openedHook(id);
  bool done = false;
  while (!done) {
    box.Clear();
    if (!heading.empty()) box.Heading(heading, kMargin, kMargin);
    for (size_t i = 0; i < lines.size(); ++i)
      box.Text(lines[i], kMargin, top + static_cast<int>(i) * lineH, {0, 0, 0, 255});
    box.Button(ok, "OK", true);
    SDL_RenderPresent(box.Renderer());
    SDL_Event e;
    bool have = SDL_WaitEventTimeout(&e, 250) != 0;
    while (have && !done) {
      switch (e.type) {
        case SDL_QUIT: done = true; break;
        case SDL_WINDOWEVENT:
          done = e.window.windowID == id && e.window.event == SDL_WINDOWEVENT_CLOSE;
          break;
        case SDL_KEYDOWN:
          if (e.key.windowID != id) break;
          switch (e.key.keysym.sym) {
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
            case SDLK_SPACE:
            case SDLK_ESCAPE: done = true; break;
            default: break;
          }
          break;
        case SDL_MOUSEBUTTONUP:
          done = e.button.windowID == id && e.button.button == SDL_BUTTON_LEFT &&
                 internal::Inside(ok, e.button.x, e.button.y);
          break;
        default: break;
      }
      have = SDL_PollEvent(&e) != 0;
    }
    done = done || EndRequested();
  }
  // The keys that closed the box belong to it, not to the window below.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
  return true;
}

}  // namespace

void MessageBox(const std::string& title, const std::string& text) {
  if (g_hook) {
    g_hook(title, text);
    return;
  }
  // A test that starts the real program gets its boxes written to a file
  // (one "title|text" line each) instead of shown.
  if (const char* log = std::getenv("ZV_MESSAGEBOX_LOG"); log && *log) {
    if (FILE* f = std::fopen(log, "a")) {
      std::fprintf(f, "%s|%s\n", title.c_str(), text.c_str());
      std::fclose(f);
    }
    return;
  }
  // Always our own box, never the system's: one look on every desktop, and
  // nothing that needs the X core fonts, a box helper or a child process.
  if (RunOwnBox(title, text)) return;
  // No display to show it on: the terminal is the only place left.
  std::fprintf(stderr, "%s: %s\n", Cp1252ToUtf8(title).c_str(), Cp1252ToUtf8(text).c_str());
}

void SetMessageBoxHook(std::function<void(const std::string&, const std::string&)> hook) {
  g_hook = std::move(hook);
}

void SetMessageBoxOpenedHook(std::function<void(uint32_t windowId)> hook) {
  g_openedHook = std::move(hook);
}

}  // namespace plat
