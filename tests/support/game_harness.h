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
  // The normal end, then a fresh start on the same application-data folder,
  // as when the player starts the game again.
  void Restart();

  void KeyDown(int scanCode);
  void KeyUp(int scanCode);
  void Mouse(float x, float y, int buttons = 0);
  // The left button goes down or up at (x, y), with the window event the
  // controls react to; the next pass sees both.
  void LeftButton(float x, float y, bool down);
  // A left click at (x, y) of the inner area of an application window other
  // than the main one (the settings window), as the system delivers it.
  void ClickInWindow(int window, int x, int y);

  uint32_t now = 1000;                 // the fake clock, in milliseconds
  std::vector<uint32_t> sleeps;        // every sleep asked for
  std::vector<std::pair<std::string, std::string>> boxes;  // (title, text)
  std::string appData;                 // the private APPDATA folder
  // The Escape that skips the title stays down into the main loop.
  bool holdEscapeThroughStart = false;

 private:
  bool started_ = false;
  bool shutDown_ = false;
};

}  // namespace zv
