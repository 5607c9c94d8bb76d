#pragma once
// Starts the real game binary from the build tree's data folder with a
// private application-data folder, and drives windows on the X display the
// tests run under.
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zv {

class RealProgram {
 public:
  // False (with the reason) when the build tree is not known.
  static bool Available(std::string& why);

  RealProgram();  // makes the private folder
  // Ends every program it started with all their children (each runs in a
  // process group of its own), also after a failed check; removes the folder.
  ~RealProgram();
  RealProgram(const RealProgram&) = delete;
  RealProgram& operator=(const RealProgram&) = delete;

  // A settings file, so the start asks for nothing.
  void WriteSettings();
  std::string SettingsText() const;
  const std::string& Folder() const { return dir_; }

  // Starts the game in the data folder (the build tree's unless given); an
  // empty value unsets that variable. APPDATA, XDG_RUNTIME_DIR and the dummy
  // audio driver are always set. Its stderr goes to a file of its own.
  pid_t Launch(const std::map<std::string, std::string>& env, const std::string& dataDir = "");
  // True once some process holds the instance lock; false when `holder`
  // ended first or `ms` passed.
  bool WaitForLock(pid_t holder, int ms);
  bool LockHeld() const;
  // Exit code, or nullopt when it did not end by itself within `ms`. What it
  // left running in its group is ended with it (and noted).
  std::optional<int> WaitForExit(pid_t pid, int ms);
  // True when the program had ended but processes of its group ran on.
  bool LeftProcessesBehind(pid_t pid) const;
  std::string Stderr(pid_t pid) const;

 private:
  std::string program_, dataDir_, dir_;
  std::vector<pid_t> running_;
  std::vector<pid_t> leftBehind_;
  std::map<pid_t, std::string> stderrOf_;
  int launches_ = 0;
};

// The X display of the environment, for tests that look at real windows.
// Programs there take the keyboard focus as they open windows, so the tests
// that use it take turns: one holds the display for its life.
class XDisplay {
 public:
  XDisplay();  // waits for its turn, connects to $DISPLAY
  ~XDisplay();
  bool Open() const { return display_ != nullptr; }

  struct Window {
    unsigned long id = 0;
    std::string title;
    int x = 0, y = 0, width = 0, height = 0;
  };
  // A window's pixels as 0xRRGGBB, row by row.
  struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  };
  // The mapped top-level windows of a process.
  std::vector<Window> WindowsOf(pid_t pid);
  // Waits until the process shows a window with this title.
  std::optional<Window> WaitForWindow(pid_t pid, const std::string& title, int ms);
  int ScreenWidth() const;
  int ScreenHeight() const;
  std::optional<Picture> Grab(const Window& w);
  // Puts the window above the others, so that all of it can be seen.
  void Raise(const Window& w);
  // Core fonts of the usual text size (12 point, medium, upright, normal
  // width) the server offers, what a system box draws with; 0 on a server
  // with only its built-in ones.
  int UsualCoreFonts();

  // Gives the window the keyboard and types through the X test extension, as
  // a keyboard would: text ("\n" is Return), or one named key.
  bool Type(const Window& w, const std::string& text);
  bool PressKey(const Window& w, const char* keysymName, bool withControl = false);
  // Waits until the window is gone.
  bool WaitUntilGone(pid_t pid, const Window& w, int ms);

 private:
  void* display_ = nullptr;
  int turn_ = -1;
};

}  // namespace zv
