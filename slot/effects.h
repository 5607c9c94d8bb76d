#pragma once
// The win state that a spin builds and a start or a take clears: cell
// animations, floating result texts and count-ups, with ClearWinState.
#include <cstdint>
#include <string>
#include <vector>

namespace zv {

struct HighlightAnimation {
  int32_t StartTime = 0;
  int32_t FrameCount = 0;
  int32_t FramesPerRow = 0;
  int32_t StepX = 0;
  int32_t StepY = 0;
  int32_t MsPerFrame = 0;
  int32_t Graphic = 0;
  int32_t X = 0;
  int32_t Y = 0;

  bool operator==(const HighlightAnimation&) const = default;
};

// Append an entry; the frame step is the current cell size.
void AddSymbolAnimation(int32_t startTime, int32_t frameCount, int32_t framesPerRow,
                        int32_t msPerFrame, int32_t graphic, int32_t x, int32_t y);
void AddFeatureAnimation(int32_t startTime, int32_t frameCount, int32_t framesPerRow,
                         int32_t msPerFrame, int32_t graphic, int32_t x, int32_t y);
void AddRespinAnimation(int32_t startTime, int32_t frameCount, int32_t framesPerRow,
                        int32_t msPerFrame, int32_t graphic, int32_t x, int32_t y);
// Current frame of an entry at clock value `now`.
int32_t AnimationFrame(const HighlightAnimation& a, int32_t now);
// Draws the animation's frame of this pass, cut width x height from its sheet,
// at its place shifted by the screen offsets.
void DrawHighlightAnimation(const HighlightAnimation& a, int32_t width, int32_t height);

struct FloatingText {
  float X = 0, Y = 0;
  int32_t BackingSprite = 0;
  float SpriteX = 0, SpriteY = 0;
  int32_t SpriteWidth = 0, SpriteHeight = 0;
  int32_t Centred = 0;
  std::string Text;
  int32_t Font = 0;
  int32_t Cycles = 0;
  int32_t CycleCount = 0;
  float AlphaStep = 0;
  float FadeTime = 0;
  int32_t Keep = 0;
  float Alpha = 0;
  int32_t Colour = 0;
  float Size = 0;

  bool operator==(const FloatingText&) const = default;
};

void AddFloatingText(std::vector<FloatingText>& list, int32_t font, int32_t x, int32_t y,
                     const std::string& text, int32_t colour, int32_t cycles, float startAlpha,
                     int32_t keep, float fadeTime, int32_t startTime, float size,
                     int32_t backingSprite, int32_t centred);
// The centred white message of a spin result or a mode change: font 8 at the
// screen centre, 1.5 s fade, size 2; backing sprite 0 (none) or 60.
void AddResultText(const std::string& text, int32_t backingSprite);

struct CounterAnimation {
  int32_t Duration = 0;
  int32_t EndTime = 0;
  float Amount = 0;
  int32_t* Target = nullptr;
  int32_t Rest = 0;

  bool operator==(const CounterAnimation&) const = default;
};

// Queues a count of `amount` into `target` over `durationMs`, after the
// counts already queued.
void StartCounterAnimation(int32_t& target, int32_t amount, int32_t durationMs);
// Raises the first count queued into `target` by `amount`, so it ends that
// much higher; adds to `target` itself when no count into it is queued.
void AddToCount(int32_t& target, int32_t amount);
// What the queued counts into `target` have still to add to it.
int32_t RestCountingInto(const int32_t& target);
// Advances the counts; writes the amount still to count into restOut
// (untouched when none are queued); 1 while any count is unfinished.
int32_t AdvanceCounterAnimations(int32_t& restOut);

// Clears the win state at a spin start and when a win is taken.
void ClearWinState();

}  // namespace zv
