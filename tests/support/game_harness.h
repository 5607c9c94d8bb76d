#pragma once
// Runs the real start-up and frame loop inside a test: a private
// application-data folder, the dummy video and audio drivers, a fake clock,
// scripted keys and mouse, and message boxes recorded instead of shown.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_tree.h"

namespace zv {

class GameHarness {
 public:
  GameHarness();
  ~GameHarness();
  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;

  // The start-up up to the first pass.
  void Start();
  // Moves the fake clock on by `ms`, then runs one pass; false once the loop
  // would end.
  bool Frame(uint32_t ms = 16);
  // Runs passes until the loop ends or `limit` passes have run; returns the
  // number run.
  int FramesUntilEnd(int limit, uint32_t ms = 16);
  // The normal end (saving included); also run by the destructor when the
  // game was started and not yet shut down.
  void Shutdown();

  void KeyDown(int scanCode);
  void KeyUp(int scanCode);
  void Mouse(float x, float y, int buttons = 0);
  // The left button goes down or up at (x, y), with the window event the
  // controls react to; the next pass sees both.
  void LeftButton(float x, float y, bool down);

  uint32_t now = 1000;                 // the fake clock, in milliseconds
  std::vector<uint32_t> sleeps;        // every sleep asked for
  std::vector<std::pair<std::string, std::string>> boxes;  // (title, text)
  std::string appData;                 // the private APPDATA folder

 private:
  bool started_ = false;
  bool shutDown_ = false;
};

}  // namespace zv
