#pragma once
// The start-up, the frame loop and the normal end, split so that tests can
// run the real passes one at a time.
#include <cstdint>
#include <string>

namespace zv {

// Runs the start-up up to the first pass (fatal failures end the process).
void StartUp();
// One pass of the main loop; false once the loop has to end.
bool RunFrame();
// The normal end after the loop: saving, the screensaver back on, the
// platform services closed. The process goes on (RunGame exits).
void Shutdown();

// Frames per second between two calls; 0 when no time passed.
float FrameRate();
// The main window's caption as every pass builds it.
std::string BuildWindowCaption();
// Takes one window event and handles it with the frame's control events;
// true when the pass is to end without its 1 ms sleep.
bool HandleWindowEvents();
// Dispatches one control event by control number.
void DispatchControlEvent(int32_t control);

// The window event of the pass.
extern int32_t WindowEvent;

// Back to the process-start state of the loop (the previous clock readings).
void ResetLoopState();

}  // namespace zv
