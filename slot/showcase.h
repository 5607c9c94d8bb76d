#pragma once
// The start-up walk through the ten paylines, the drifting background sparks
// and the big-win presentation.
#include <array>
#include <cstdint>

namespace zv {

// What the presentation shows in a frame, as its step leaves it: the
// showcase line's borders, and the big win (its picture at the fade from
// before the step, the rest at the fade after it).
struct WinPresentationPicture {
  bool ShowcaseLine = false;
  int32_t ShowcaseBorder = 0;
  std::array<int32_t, 5> ShowcaseCells{};
  bool BigWin = false;
  int32_t BigWinPictureFade = 0;
  int32_t BigWinFade = 0;
  int32_t BigWinAmount = 0;
};

// Every frame between moving and drawing the particles: the step (the
// showcase walk, the sparks, the big win's fade and count), then its picture.
WinPresentationPicture StepWinPresentation();
void DrawWinPresentation(const WinPresentationPicture& picture);

}  // namespace zv
