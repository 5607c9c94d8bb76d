#pragma once
// The start-up walk through the ten paylines, the drifting background sparks
// and the big-win presentation.
#include <cstdint>

namespace zv {

extern int32_t ShowcaseStepActive;  // 1 while the current showcase line is timed
extern int32_t BigWinFade;          // alpha of the big win, climbs past 255

// Every frame between moving and drawing the particles.
void DrawWinPresentation(float frameStep);

void ResetShowcase();

}  // namespace zv
