#include "platform/inputbox.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>

#include "platform/text.h"

#ifndef ZV_DEJAVU_FONT
#define ZV_DEJAVU_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace plat {
namespace {

TextInputHook g_hook;
std::function<void(uint32_t)> g_openedHook;

constexpr int kWidth = 440, kHeight = 150;
constexpr size_t kMaxChars = 255;
const SDL_Rect kField{16, 46, kWidth - 32, 30};
const SDL_Rect kOk{kWidth - 16 - 96 - 8 - 96, 100, 96, 32};
const SDL_Rect kCancel{kWidth - 16 - 96, 100, 96, 32};

bool Inside(const SDL_Rect& r, int x, int y) {
  return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

// Owns everything the box opens, so every way out releases it.
struct Box {
  bool videoStarted = false, ttfStarted = false;
  TTF_Font* font = nullptr;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;

  ~Box() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (font) TTF_CloseFont(font);
    if (ttfStarted) TTF_Quit();
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Open(const std::string& title) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    videoStarted = true;
    // These drivers have no screen and no keyboard: nobody could answer.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)
      return false;
    if (TTF_Init() != 0) return false;
    ttfStarted = true;
    font = TTF_OpenFont(ZV_DEJAVU_FONT, 15);
    if (!font) return false;
    window = SDL_CreateWindow(Cp1252ToUtf8(title).c_str(), SDL_WINDOWPOS_CENTERED,
                              SDL_WINDOWPOS_CENTERED, kWidth, kHeight, SDL_WINDOW_SHOWN);
    if (!window) return false;
    renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return false;
    SDL_RaiseWindow(window);
    return true;
  }

  int TextWidth(const std::string& cp1252) {
    int w = 0, h = 0;
    if (cp1252.empty()) return 0;
    TTF_SizeUTF8(font, Cp1252ToUtf8(cp1252).c_str(), &w, &h);
    return w;
  }

  void Text(const std::string& cp1252, int x, int y, SDL_Color c) {
    if (cp1252.empty()) return;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, Cp1252ToUtf8(cp1252).c_str(), c);
    if (!s) return;
    if (SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s)) {
      SDL_Rect r{x, y, s->w, s->h};
      SDL_RenderCopy(renderer, t, nullptr, &r);
      SDL_DestroyTexture(t);
    }
    SDL_FreeSurface(s);
  }

  void Button(const SDL_Rect& r, const std::string& label, bool focus) {
    SDL_SetRenderDrawColor(renderer, 225, 225, 225, 255);
    SDL_RenderFillRect(renderer, &r);
    SDL_SetRenderDrawColor(renderer, focus ? 0 : 120, focus ? 90 : 120, focus ? 200 : 120, 255);
    SDL_RenderDrawRect(renderer, &r);
    int w = TextWidth(label);
    Text(label, r.x + (r.w - w) / 2, r.y + (r.h - TTF_FontHeight(font)) / 2, {0, 0, 0, 255});
  }

  void Draw(const std::string& prompt, const std::string& text, size_t caret, bool caretOn,
            bool selected) {
    SDL_SetRenderDrawColor(renderer, 240, 240, 240, 255);
    SDL_RenderClear(renderer);
    Text(prompt, 16, 16, {0, 0, 0, 255});
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderFillRect(renderer, &kField);
    SDL_SetRenderDrawColor(renderer, 100, 100, 100, 255);
    SDL_RenderDrawRect(renderer, &kField);
    // Scroll so the caret stays inside the field.
    int caretX = TextWidth(text.substr(0, caret));
    int room = kField.w - 12;
    int shift = caretX > room ? caretX - room : 0;
    SDL_Rect clip{kField.x + 1, kField.y + 1, kField.w - 2, kField.h - 2};
    SDL_RenderSetClipRect(renderer, &clip);
    int ty = kField.y + (kField.h - TTF_FontHeight(font)) / 2;
    if (selected && !text.empty()) {
      SDL_Rect sel{kField.x + 5 - shift, ty, TextWidth(text) + 2, TTF_FontHeight(font)};
      SDL_SetRenderDrawColor(renderer, 0, 90, 200, 255);
      SDL_RenderFillRect(renderer, &sel);
      Text(text, kField.x + 6 - shift, ty, {255, 255, 255, 255});
    } else {
      Text(text, kField.x + 6 - shift, ty, {0, 0, 0, 255});
    }
    if (caretOn) {
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
      int x = kField.x + 6 - shift + caretX;
      SDL_RenderDrawLine(renderer, x, kField.y + 5, x, kField.y + kField.h - 6);
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    Button(kOk, "OK", true);
    Button(kCancel, "Cancel", false);
    SDL_RenderPresent(renderer);
  }
};

// Runs the box until OK (the text), Cancel or closing (""), or nullopt when
// it cannot be shown.
std::optional<std::string> RunBox(const std::string& title, const std::string& prompt,
                                  const std::string& defaultText) {
  Box box;
  if (!box.Open(title)) return std::nullopt;
  std::string text = defaultText.substr(0, kMaxChars);
  size_t caret = text.size();
  // The default starts selected: typing replaces it, a caret key keeps it.
  bool selected = !text.empty();
  Uint32 id = SDL_GetWindowID(box.window);
  SDL_StartTextInput();
  if (g_openedHook) g_openedHook(id);
  std::optional<std::string> answer;
  Uint32 caretSince = SDL_GetTicks();
  while (!answer) {
    bool caretOn = ((SDL_GetTicks() - caretSince) / 500) % 2 == 0;
    box.Draw(prompt, text, caret, caretOn, selected);
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, 100)) continue;
    do {
      switch (e.type) {
        case SDL_QUIT:
          answer = "";
          break;
        case SDL_WINDOWEVENT:
          if (e.window.windowID == id && e.window.event == SDL_WINDOWEVENT_CLOSE) answer = "";
          break;
        case SDL_TEXTINPUT:
          if (e.text.windowID == id) {
            std::string add = Utf8ToCp1252(e.text.text);
            if (selected) {
              text.clear();
              caret = 0;
              selected = false;
            }
            if (text.size() + add.size() <= kMaxChars) {
              text.insert(caret, add);
              caret += add.size();
            }
            caretSince = SDL_GetTicks();
          }
          break;
        case SDL_KEYDOWN:
          if (e.key.windowID != id) break;
          caretSince = SDL_GetTicks();
          if (selected && (e.key.keysym.sym == SDLK_BACKSPACE || e.key.keysym.sym == SDLK_DELETE)) {
            text.clear();
            caret = 0;
            selected = false;
            break;
          }
          if (e.key.keysym.sym != SDLK_RETURN && e.key.keysym.sym != SDLK_KP_ENTER &&
              e.key.keysym.sym != SDLK_ESCAPE)
            selected = false;
          switch (e.key.keysym.sym) {
            case SDLK_RETURN:
            case SDLK_KP_ENTER: answer = text; break;
            case SDLK_ESCAPE: answer = ""; break;
            case SDLK_BACKSPACE:
              if (caret > 0) text.erase(--caret, 1);
              break;
            case SDLK_DELETE:
              if (caret < text.size()) text.erase(caret, 1);
              break;
            case SDLK_LEFT:
              if (caret > 0) --caret;
              break;
            case SDLK_RIGHT:
              if (caret < text.size()) ++caret;
              break;
            case SDLK_HOME: caret = 0; break;
            case SDLK_END: caret = text.size(); break;
            default: break;
          }
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (e.button.windowID != id || e.button.button != SDL_BUTTON_LEFT) break;
          if (Inside(kOk, e.button.x, e.button.y)) answer = text;
          else if (Inside(kCancel, e.button.x, e.button.y)) answer = "";
          else if (Inside(kField, e.button.x, e.button.y)) {
            caret = text.size();
            selected = false;
          }
          break;
        default: break;
      }
    } while (!answer && SDL_PollEvent(&e));
  }
  SDL_StopTextInput();
  return answer;
}

}  // namespace

void SetTextInputHook(TextInputHook hook) { g_hook = std::move(hook); }
void SetTextInputOpenedHook(std::function<void(uint32_t)> hook) { g_openedHook = std::move(hook); }

std::optional<std::string> ShowTextInputBox(const std::string& title, const std::string& prompt,
                                            const std::string& defaultText) {
  if (g_hook) return g_hook(title, prompt, defaultText);
  return RunBox(title, prompt, defaultText);
}

std::string AskForText(const std::string& title, const std::string& prompt,
                       const std::string& defaultText) {
  return ShowTextInputBox(title, prompt, defaultText).value_or("");
}

}  // namespace plat
