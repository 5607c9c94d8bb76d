#include "platform/msgbox.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "platform/text.h"

namespace plat {
namespace {
std::function<void(const std::string&, const std::string&)> g_hook;
}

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
  std::string t = Cp1252ToUtf8(title), m = Cp1252ToUtf8(text);
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, t.c_str(), m.c_str(), nullptr) != 0) {
    // No display to show it on: the terminal is the only place left.
    std::fprintf(stderr, "%s: %s\n", t.c_str(), m.c_str());
  }
}

void SetMessageBoxHook(std::function<void(const std::string&, const std::string&)> hook) {
  g_hook = std::move(hook);
}

}  // namespace plat
