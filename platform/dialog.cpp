/*
 * Opens a window with a software renderer and draws wrapped text, headings and buttons in it.
 * Prepare must succeed before anything is measured, and Open before anything is drawn. Texts come
 * in as CP1252 and are converted to UTF-8 where they reach SDL. The drawing methods do not present
 * the picture; that is left to the holder of Renderer(). When a step fails, what was opened so far
 * stays in the members until the destructor releases it.
 */
#include "platform/dialog.h"

#include <strings.h>

#include "platform/text.h"

#ifndef ZV_DEJAVU_FONT
// A build can name another font by defining this macro itself.
#define ZV_DEJAVU_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace plat::internal {

bool VideoDriverIsHeadless() {
  const char* driver = SDL_GetCurrentVideoDriver();
  // SDL gives no driver name while video is not started, which counts as headless too.
  return !driver || ::strcasecmp(driver, "dummy") == 0 || ::strcasecmp(driver, "offscreen") == 0;
}

void PreferPlainWindowSurfaces() {
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
}

bool Inside(const SDL_Rect& r, int x, int y) {
  // The right and bottom edges are outside: with x = 10 and w = 20, 29 is in and 30 is not.
  return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

// The renderer goes before its window and the font before the library that opened it. SDL counts
// the starts of a subsystem, so the flags make sure that only this object's own starts are taken
// back.
DialogWindow::~DialogWindow() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (font_) TTF_CloseFont(font_);
  if (ttfStarted_) TTF_Quit();
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool DialogWindow::Prepare() {
  PreferPlainWindowSurfaces();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // Set as soon as the start succeeds, so the early returns below still get it undone.
  videoStarted_ = true;
  // These drivers have no screen and no keyboard: nobody could answer.
  if (VideoDriverIsHeadless()) return false;
  if (TTF_Init() != 0) return false;
  ttfStarted_ = true;
  font_ = TTF_OpenFont(ZV_DEJAVU_FONT, 15);
  return font_ != nullptr;
}

bool DialogWindow::Open(const std::string& cp1252Title, int width, int height) {
  window_ = SDL_CreateWindow(Cp1252ToUtf8(cp1252Title).c_str(), SDL_WINDOWPOS_CENTERED,
                             SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_SHOWN);
  if (!window_) return false;
  // A box is redrawn on events only; the software renderer opens at once and
  // costs less than a software OpenGL.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) return false;
  id_ = SDL_GetWindowID(window_);
  SDL_RaiseWindow(window_);
  return true;
}

int DialogWindow::LineHeight() const { return TTF_FontHeight(font_); }

int DialogWindow::TextWidth(const std::string& cp1252) const {
  int w = 0, h = 0;
  if (cp1252.empty()) return 0;
  TTF_SizeUTF8(font_, Cp1252ToUtf8(cp1252).c_str(), &w, &h);
  return w;
}

void DialogWindow::Text(const std::string& cp1252, int x, int y, SDL_Color c) {
  if (cp1252.empty()) return;
  SDL_Surface* s = TTF_RenderUTF8_Blended(font_, Cp1252ToUtf8(cp1252).c_str(), c);
  if (!s) return;
  if (SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s)) {
    SDL_Rect r{x, y, s->w, s->h};
    SDL_RenderCopy(renderer_, t, nullptr, &r);
    SDL_DestroyTexture(t);
  }
  SDL_FreeSurface(s);
}

void DialogWindow::Heading(const std::string& cp1252, int x, int y) {
  // The style belongs to the font that all texts share; left bold, it would change every later
  // text and width.
  TTF_SetFontStyle(font_, TTF_STYLE_BOLD);
  Text(cp1252, x, y, {0, 0, 0, 255});
  TTF_SetFontStyle(font_, TTF_STYLE_NORMAL);
}

// Bold letters are wider, so a heading measured with TextWidth alone would come out too narrow.
int DialogWindow::HeadingWidth(const std::string& cp1252) const {
  TTF_SetFontStyle(font_, TTF_STYLE_BOLD);
  int w = TextWidth(cp1252);
  TTF_SetFontStyle(font_, TTF_STYLE_NORMAL);
  return w;
}

void DialogWindow::Button(const SDL_Rect& r, const std::string& label, bool focus) {
  SDL_SetRenderDrawColor(renderer_, 225, 225, 225, 255);
  SDL_RenderFillRect(renderer_, &r);
  SDL_SetRenderDrawColor(renderer_, focus ? 0 : 120, focus ? 90 : 120, focus ? 200 : 120, 255);
  SDL_RenderDrawRect(renderer_, &r);
  int w = TextWidth(label);
  // Half the spare room goes to each side: a label 30 wide in a button of 80 starts 25 in.
  Text(label, r.x + (r.w - w) / 2, r.y + (r.h - TTF_FontHeight(font_)) / 2, {0, 0, 0, 255});
}

void DialogWindow::Clear() {
  SDL_SetRenderDrawColor(renderer_, 240, 240, 240, 255);
  SDL_RenderClear(renderer_);
}

std::vector<std::string> DialogWindow::Wrap(const std::string& text, int width) const {
  std::vector<std::string> lines;
  for (const std::string& para : SplitLines(text)) {
    std::string line;
    size_t i = 0;
    while (i < para.size()) {
      size_t j = para.find(' ', i);
      if (j == std::string::npos) j = para.size();
      std::string word = para.substr(i, j - i);
      // Two blanks in a row give an empty word, which still adds its blank, so spacing inside a
      // line survives. At the start of a line there is nothing to join to and the blank is lost.
      std::string joined = line.empty() ? word : line + " " + word;
      if (TextWidth(joined) <= width) {
        line = joined;
      } else {
        if (!line.empty()) lines.push_back(line);
        // A word too wide on its own is cut (the text is 8-bit: one byte, one
        // letter).
        while (TextWidth(word) > width && word.size() > 1) {
          // At least one letter is taken each time, even where the width is less than a letter, or
          // the loop would never end.
          size_t fit = 1;
          while (fit < word.size() && TextWidth(word.substr(0, fit + 1)) <= width) ++fit;
          lines.push_back(word.substr(0, fit));
          word.erase(0, fit);
        }
        line = word;
      }
      i = j + 1;
    }
    // Puts out the unfinished line, and for an empty paragraph an empty line, so blank lines in
    // the text are kept.
    lines.push_back(line);
  }
  return lines;
}

}  // namespace plat::internal
