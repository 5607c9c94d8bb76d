#pragma once
// The frame the message box and the input box are drawn in: an SDL window
// of our own with DejaVu text, the same on every desktop. Not for the game.
#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <vector>

namespace plat::internal {

// True when the current video driver can show nothing to anybody (the dummy
// and offscreen drivers).
bool VideoDriverIsHeadless();

// Windows drawn by the software renderer reach the screen through the window
// system directly, not through an OpenGL texture (which may be rasterised on
// the processor too). Call before video starts; SDL's variable still rules.
void PreferPlainWindowSurfaces();

// Owns everything a box opens, so every way out releases it.
class DialogWindow {
 public:
  DialogWindow() = default;
  DialogWindow(const DialogWindow&) = delete;
  DialogWindow& operator=(const DialogWindow&) = delete;
  ~DialogWindow();

  // Starts video and the font; false when there is no display to show on or
  // no font to draw with.
  bool Prepare();
  // Opens the window centred on the primary screen and raises it.
  bool Open(const std::string& cp1252Title, int width, int height);

  SDL_Renderer* Renderer() const { return renderer_; }
  Uint32 Id() const { return id_; }
  int LineHeight() const;
  int TextWidth(const std::string& cp1252) const;
  void Text(const std::string& cp1252, int x, int y, SDL_Color colour);
  // Bold text and its width.
  void Heading(const std::string& cp1252, int x, int y);
  int HeadingWidth(const std::string& cp1252) const;
  void Button(const SDL_Rect& r, const std::string& label, bool focus);
  void Clear();
  // Breaks the text at blanks (and at line ends in it) into lines no wider
  // than `width`; a word wider than that is cut where it must be.
  std::vector<std::string> Wrap(const std::string& cp1252, int width) const;

 private:
  bool videoStarted_ = false, ttfStarted_ = false;
  TTF_Font* font_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  Uint32 id_ = 0;
};

bool Inside(const SDL_Rect& r, int x, int y);

}  // namespace plat::internal
