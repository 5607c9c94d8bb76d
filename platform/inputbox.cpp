/*
 * Asks for a line of text in a modal window with its own event loop. ShowTextInputBox passes the
 * question to a test's hook if there is one, else to RunBox, which redraws the box, feeds keys and
 * typed text to a Field and ends when an answer is set. The answer is empty on cancel and nullopt
 * when the window could not be opened; AskForText merges the two. Text is held as Windows-1252,
 * one byte per character, so byte offsets serve as caret positions.
 */
#include "platform/inputbox.h"

#include <SDL.h>

#include <algorithm>

#include "platform/dialog.h"
#include "platform/text.h"
#include "platform/window.h"

namespace plat {
namespace {

using internal::DialogWindow;
using internal::Inside;

TextInputHook g_hook;
std::function<void(uint32_t)> g_openedHook;

constexpr int kWidth = 440, kHeight = 150;
constexpr size_t kMaxChars = 255;
const SDL_Rect kField{16, 46, kWidth - 32, 30};
// Drawing and hit testing share these rectangles. OK starts at 440 - 16 - 96 - 8 - 96 = 224 and
// Cancel at 328, which leaves 8 pixels between them.
const SDL_Rect kOk{kWidth - 16 - 96 - 8 - 96, 100, 96, 32};
const SDL_Rect kCancel{kWidth - 16 - 96, 100, 96, 32};

// The field's text with its caret; the selection is all of the text or none.
struct Field {
  std::string text;
  // Index of the character the caret stands before, from 0 to text.size(); the insert and erase
  // calls below rely on that range.
  size_t caret = 0;
  bool selected = false;

  void ReplaceSelection() {
    if (!selected) return;
    text.clear();
    caret = 0;
    selected = false;
  }
  void Type(const std::string& add) {
    ReplaceSelection();
    // The selection is gone by now, so a full field that was selected still takes new text. An
    // addition that does not fit is dropped whole: two characters on top of 254 change nothing.
    if (text.size() + add.size() > kMaxChars) return;
    text.insert(caret, add);
    caret += add.size();
  }
  // A caret move ends the selection at the side it moves to.
  void MoveTo(size_t at) {
    // Callers may pass one past the end, as the Right key does there; the clamp keeps the caret in
    // range.
    caret = std::min(at, text.size());
    selected = false;
  }
  // Editing and caret keys; printable keys come as text input.
  void Key(SDL_Keycode key, Uint16 mods) {
    switch (key) {
      case SDLK_BACKSPACE:
        if (selected) ReplaceSelection();
        else if (caret > 0) text.erase(--caret, 1);
        break;
      case SDLK_DELETE:
        if (selected) ReplaceSelection();
        else if (caret < text.size()) text.erase(caret, 1);
        break;
      // With a selection, Left and Right go to the start or end of the text instead of one step
      // from the caret.
      case SDLK_LEFT: MoveTo(selected ? 0 : (caret > 0 ? caret - 1 : 0)); break;
      case SDLK_RIGHT: MoveTo(selected ? text.size() : caret + 1); break;
      case SDLK_HOME: MoveTo(0); break;
      case SDLK_END: MoveTo(text.size()); break;
      // A plain "a" also arrives here as a key press, but it is inserted by the text input event,
      // so only the Ctrl form acts.
      case SDLK_a:
        if (mods & KMOD_CTRL) {
          // Empty text is not marked as selected, as there is nothing to replace.
          selected = !text.empty();
          caret = text.size();
        }
        break;
      default: break;
    }
  }
};

void Draw(DialogWindow& box, const std::string& prompt, const Field& field, bool caretOn) {
  const std::string& text = field.text;
  SDL_Renderer* r = box.Renderer();
  box.Clear();
  box.Text(prompt, 16, 16, {0, 0, 0, 255});
  SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
  SDL_RenderFillRect(r, &kField);
  SDL_SetRenderDrawColor(r, 100, 100, 100, 255);
  SDL_RenderDrawRect(r, &kField);
  // Scroll so the caret stays inside the field.
  int caretX = box.TextWidth(text.substr(0, field.caret));
  int room = kField.w - 12;
  // The room is 408 - 12 = 396 pixels. A caret at 450 shifts the text left by 54 and is drawn at
  // 16 + 6 - 54 + 450 = 418, just inside the field's right edge at 424.
  int shift = caretX > room ? caretX - room : 0;
  // One pixel smaller on each side, so shifted text does not paint over the border.
  SDL_Rect clip{kField.x + 1, kField.y + 1, kField.w - 2, kField.h - 2};
  SDL_RenderSetClipRect(r, &clip);
  int ty = kField.y + (kField.h - box.LineHeight()) / 2;
  if (field.selected && !text.empty()) {
    SDL_Rect sel{kField.x + 5 - shift, ty, box.TextWidth(text) + 2, box.LineHeight()};
    SDL_SetRenderDrawColor(r, 0, 90, 200, 255);
    SDL_RenderFillRect(r, &sel);
    box.Text(text, kField.x + 6 - shift, ty, {255, 255, 255, 255});
  } else {
    box.Text(text, kField.x + 6 - shift, ty, {0, 0, 0, 255});
  }
  if (caretOn) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    int x = kField.x + 6 - shift + caretX;
    SDL_RenderDrawLine(r, x, kField.y + 5, x, kField.y + kField.h - 6);
  }
  // The buttons lie outside the field and would be cut away if the clip were still set.
  SDL_RenderSetClipRect(r, nullptr);
  box.Button(kOk, "OK", true);
  box.Button(kCancel, "Cancel", false);
  SDL_RenderPresent(r);
}

// Runs the box until OK (the text), Cancel or closing (""), or nullopt when
// it cannot be shown.
std::optional<std::string> RunBox(const std::string& title, const std::string& prompt,
                                  const std::string& defaultText) {
  DialogWindow box;
  // Nothing has been started yet at this point, so returning needs no clean-up of text input.
  if (!box.Prepare() || !box.Open(title, kWidth, kHeight)) return std::nullopt;
  Field field;
  field.text = defaultText.substr(0, kMaxChars);
  field.caret = field.text.size();
  // The default starts selected: typing replaces it, a caret key keeps it.
  field.selected = !field.text.empty();
  // Key, text, mouse and close events count only if they carry this id; those for other windows
  // are taken off the queue and ignored while the box is up.
  const Uint32 id = box.Id();
  SDL_StartTextInput();
  // Called after text input is on, so characters a test sends from here find the box ready.
  if (g_openedHook) g_openedHook(id);
  std::optional<std::string> answer;
  Uint32 caretSince = SDL_GetTicks();
  while (!answer) {
    // On for 500 ms, off for 500 ms: 700 ms gives 1, hidden, and 1200 ms gives 2, shown. Typing
    // resets caretSince, which makes the caret visible at once.
    bool caretOn = ((SDL_GetTicks() - caretSince) / 500) % 2 == 0;
    Draw(box, prompt, field, caretOn);
    SDL_Event e;
    // The short wait lets the caret blink and EndRequested be noticed even when no event comes.
    bool have = SDL_WaitEventTimeout(&e, 100) != 0;
    while (have && !answer) {
      switch (e.type) {
        case SDL_QUIT:
          answer = "";
          break;
        case SDL_WINDOWEVENT:
          if (e.window.windowID == id && e.window.event == SDL_WINDOWEVENT_CLOSE) answer = "";
          break;
        case SDL_TEXTINPUT:
          if (e.text.windowID == id) {
            // SDL delivers typed text as UTF-8, while the field counts one byte per character.
            field.Type(Utf8ToCp1252(e.text.text));
            caretSince = SDL_GetTicks();
          }
          break;
        case SDL_KEYDOWN:
          if (e.key.windowID != id) break;
          caretSince = SDL_GetTicks();
          if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
            answer = field.text;
          else if (e.key.keysym.sym == SDLK_ESCAPE)
            answer = "";
          else
            field.Key(e.key.keysym.sym, e.key.keysym.mod);
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (e.button.windowID != id || e.button.button != SDL_BUTTON_LEFT) break;
          if (Inside(kOk, e.button.x, e.button.y)) answer = field.text;
          else if (Inside(kCancel, e.button.x, e.button.y)) answer = "";
          else if (Inside(kField, e.button.x, e.button.y)) field.MoveTo(field.text.size());
          break;
        default: break;
      }
      have = SDL_PollEvent(&e) != 0;
    }
    // Asked to end: the box closes as OK would, with what was typed so far.
    if (!answer && EndRequested()) answer = field.text;
  }
  SDL_StopTextInput();
  return answer;
}

}  // namespace

void SetTextInputHook(TextInputHook hook) { g_hook = std::move(hook); }
void SetTextInputOpenedHook(std::function<void(uint32_t)> hook) { g_openedHook = std::move(hook); }

std::optional<std::string> ShowTextInputBox(const std::string& title, const std::string& prompt,
                                            const std::string& defaultText) {
  // The hook's result is passed on as it is, so a test can also return nullopt to play a box that
  // cannot be shown.
  if (g_hook) return g_hook(title, prompt, defaultText);
  return RunBox(title, prompt, defaultText);
}

std::string AskForText(const std::string& title, const std::string& prompt,
                       const std::string& defaultText) {
  return ShowTextInputBox(title, prompt, defaultText).value_or("");
}

}  // namespace plat
