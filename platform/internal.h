#pragma once
// Glue between the platform's own files; not for the game.
#include <SDL.h>

namespace plat::internal {

SDL_Window* WindowHandle(int number);
// Number of the application window, -1 for none of ours.
int WindowNumberOf(uint32_t sdlWindowId);
// Draws the window's menu bar (and an open menu) over the presented frame.
void DrawMenuBar(SDL_Renderer* renderer, int number);
// Widgets of a window that is closing go with it (widgets.cpp).
void ForgetWidgets(int number);
void ForgetAllWidgets();
// An SDL event on a window with widgets: -1 when it is not the widgets'
// (handled the ordinary way), 0 when they took it, 1 when it raises a widget
// event for `object` in `window`.
int WidgetWindowEvent(const SDL_Event& e, int& window, int& object);
// Asks a child process which renderer the screen would get, before SDL
// starts in this one (gfx.cpp).
void StartRendererProbe();
// The renderer for a window: accelerated unless that is OpenGL drawn on the
// processor (as the probe answered; `wait` for its answer) or SDL_RENDER_DRIVER
// names another; else SDL's software renderer (gfx.cpp).
SDL_Renderer* CreateRendererFor(SDL_Window* w, Uint32 flags, bool wait);
// The menu's text textures belong to a renderer that is going away.
void ForgetMenuTextures();
// A character typed (Windows-1252), for the keyboard's character read.
void NoteTypedCharacter(int c);
// The wheel turned by `notches` (positive away from the user).
void NoteWheel(int notches);

}  // namespace plat::internal

namespace plat {
// Translates one SDL event as the event poll would and keeps it as the last
// event; 0 when it means nothing to the game.
int32_t TranslateEventForTest(const SDL_Event& e);
// DirectInput scan code of an SDL scancode, 0 for none.
int ScanCodeOf(SDL_Scancode sc);
}  // namespace plat
