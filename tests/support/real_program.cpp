/*
 * Runs the game as a child process with a throwaway folder under /tmp, and watches and drives its
 * windows over X11. A launch forks the program into its own process group and records its pid and
 * output file; WaitForExit later polls, reaps it and clears its group, and the destructor kills
 * what is still recorded before removing the folder. The window half finds windows by the process
 * id they advertise and moves the input focus to a window before sending keys. Its methods need an
 * open connection, so Open() comes first. The timed waits poll with short sleeps, so their limits
 * are approximate.
 */
#include "support/real_program.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/temp_tree.h"

namespace zv {
namespace {

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

::Display* Dpy(void* d) { return static_cast<::Display*>(d); }

}  // namespace

bool RealProgram::Available(std::string& why) {
  if (!std::getenv("ZV_BINARY_DIR") || !std::getenv("ZV_DATA_DIR")) {
    why = "needs ZV_BINARY_DIR and ZV_DATA_DIR";
    return false;
  }
  return true;
}

RealProgram::RealProgram() {
  if (const char* bin = std::getenv("ZV_BINARY_DIR")) program_ = std::string(bin) + "/zorvane";
  if (const char* data = std::getenv("ZV_DATA_DIR")) dataDir_ = data;
  // mkdtemp fills in the X's in place, so this has to be a writable array.
  char tmpl[] = "/tmp/zv_real_XXXXXX";
  dir_ = ::mkdtemp(tmpl);
}

RealProgram::~RealProgram() {
  // WaitForExit erases the pids it reaps, so the numbers left here still belong to our children.
  // The negative pid signals the whole group.
  for (pid_t p : running_) {
    ::kill(-p, SIGKILL);
    ::waitpid(p, nullptr, 0);
  }
  RemoveTree(dir_);
}

void RealProgram::WriteSettings() {
  // The same path as in SettingsText(), below the folder that Launch() passes as APPDATA. It
  // contains a space, hence the quotes in the shell command.
  std::string settings = dir_ + "/Kel-Brask/Zorvane v2.5";
  std::string mk = "mkdir -p '" + settings + "'";
  if (std::system(mk.c_str()) != 0) return;
  // The temporary stream closes at the end of this statement, so the text is flushed before a
  // launch can read it.
  std::ofstream(settings + "/Settings.dat")
      << "[Options]\r\nSoundMusik = 0\r\nSoundSFX = 0\r\nIntro = 0\r\nFunmodus = 0\r\n"
         "Grafik = 1\r\nLang = 0\r\nNickName = Tester\r\nHighScoreID = 1234\r\n";
}

std::string RealProgram::SettingsText() const {
  return ReadAll(dir_ + "/Kel-Brask/Zorvane v2.5/Settings.dat");
}

pid_t RealProgram::Launch(const std::map<std::string, std::string>& env,
                          const std::string& dataDir) {
  // Numbered per launch, so a second program writes to stderr1 and leaves stderr0 readable.
  std::string err = dir_ + "/stderr" + std::to_string(launches_++);
  const std::string cwd = dataDir.empty() ? dataDir_ : dataDir;
  const pid_t test = ::getpid();
  pid_t pid = ::fork();
  if (pid == 0) {
    // A group of its own, so that it goes with everything it starts; and
    // killed should the test itself die before its clean-up.
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The death signal does not fire for a parent that died before prctl; a changed parent id
    // reveals that case. Exit codes 92, 90 and 91 tell a lost parent, a failed chdir and a failed
    // exec apart.
    if (::getppid() != test) ::_exit(92);
    if (::chdir(cwd.c_str()) != 0) ::_exit(90);
    ::setenv("APPDATA", dir_.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Applied after the three defaults, so an entry of the same name replaces or removes the
    // default.
    for (const auto& [k, v] : env) {
      if (v.empty()) ::unsetenv(k.c_str());
      else ::setenv(k.c_str(), v.c_str(), 1);
    }
    int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Both, so nothing it leaves behind holds the test's output open.
    if (fd >= 0) {
      ::dup2(fd, 1);
      ::dup2(fd, 2);
    }
    // Reading stdin gives end of file at once and cannot take the test's own input.
    int null = ::open("/dev/null", O_RDONLY);
    if (null >= 0) ::dup2(null, 0);
    ::execl(program_.c_str(), program_.c_str(), static_cast<char*>(nullptr));
    ::_exit(91);
  }
  if (pid < 0) return pid;  // never a group kill of -1: that is everything
  // Also here: the test may signal the group before the child has run.
  ::setpgid(pid, pid);
  // running_ is for the clean-up and loses the pid on exit; stderrOf_ keeps it, so Stderr() also
  // works afterwards.
  running_.push_back(pid);
  stderrOf_[pid] = err;
  return pid;
}

// Probes by trying to take the lock without waiting: a refusal means that someone has it. The file
// is not created here, so before the program makes it the answer is false.
bool RealProgram::LockHeld() const {
  int fd = ::open((dir_ + "/Zorvane.lock").c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  if (!held) ::flock(fd, LOCK_UN);
  ::close(fd);
  return held;
}

bool RealProgram::WaitForLock(pid_t holder, int ms) {
  for (int waited = 0; waited <= ms; waited += 20) {
    if (LockHeld()) return true;
    // A zero wait looks once. If the holder has ended it is reaped here and its exit code dropped,
    // so a later WaitForExit for that pid gives nullopt.
    if (WaitForExit(holder, 0)) return false;
    Pause(20);
  }
  return false;
}

std::optional<int> RealProgram::WaitForExit(pid_t pid, int ms) {
  for (int waited = 0;; waited += 20) {
    // Looked at without reaping: while the program is a zombie its number
    // still names its group, so the group's kill cannot hit a stranger.
    siginfo_t info{};
    // With WNOHANG the call also succeeds when nothing has ended yet, leaving si_pid at 0; hence
    // the comparison with pid.
    if (::waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid) {
      // Anything of the group but the zombie itself ran on.
      bool others = false;
      for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        // Process folders have purely numeric names; entries such as "self" are passed over.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t p = std::stoi(name);
        // For a process that vanished since the listing getpgid gives -1, which matches no group.
        if (p != pid && ::getpgid(p) == pid) others = true;
      }
      if (others) {
        leftBehind_.push_back(pid);
        ::kill(-pid, SIGKILL);
      }
      ::waitpid(pid, nullptr, 0);
      // Once reaped, the number may go to an unrelated process, so the destructor must not find it
      // here.
      std::erase(running_, pid);
      // A normal exit gives its own code, a death by signal 128 plus the signal number: SIGKILL,
      // 9, becomes 137.
      if (info.si_code == CLD_EXITED) return info.si_status;
      return 128 + info.si_status;
    }
    if (waited >= ms) return std::nullopt;
    Pause(20);
  }
}

bool RealProgram::LeftProcessesBehind(pid_t pid) const {
  return std::find(leftBehind_.begin(), leftBehind_.end(), pid) != leftBehind_.end();
}

std::string RealProgram::Stderr(pid_t pid) const {
  auto it = stderrOf_.find(pid);
  return it == stderrOf_.end() ? std::string() : ReadAll(it->second);
}

// The turn is a file lock tied to this descriptor, so it ends with the test even after a crash.
// O_CLOEXEC keeps a launched game from inheriting the descriptor and holding the turn on.
XDisplay::XDisplay()
    : turn_(::open("/tmp/zv_x_display_turn.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
  if (!std::getenv("DISPLAY")) return;
  if (turn_ >= 0) ::flock(turn_, LOCK_EX);
  // Windows come and go while we look; a vanished one is no reason to end
  // the test (Xlib's own handler would exit).
  XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
  // A server busy with the whole suite may turn a connection away for a moment.
  for (int tries = 0; tries < 50 && !display_; ++tries) {
    display_ = XOpenDisplay(nullptr);
    if (!display_) Pause(100);
  }
}

XDisplay::~XDisplay() {
  if (display_) XCloseDisplay(Dpy(display_));
  if (turn_ >= 0) ::close(turn_);
}

std::optional<XDisplay::Picture> XDisplay::Grab(const Window& w) {
  ::Display* d = Dpy(display_);
  // A window that has gone or lies partly off the screen makes this request fail; the error
  // handler ignores the error and the image is null.
  XImage* image = XGetImage(d, w.id, 0, 0, w.width, w.height, AllPlanes, ZPixmap);
  if (!image) return std::nullopt;
  // Each channel's mask gives its place in the server's pixel.
  auto channel = [](unsigned long pixel, unsigned long mask) {
    // Without a set bit the shift loop below would find no end.
    if (mask == 0) return 0u;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    // Scales the channel to 0..255: mask 0xF800 gives shift 11 and max 31, so a value of 16
    // becomes 16 * 255 / 31 = 131.
    unsigned long v = (pixel & mask) >> shift, max = mask >> shift;
    return static_cast<unsigned>(v * 255 / max);
  };
  Picture p;
  p.width = w.width;
  p.height = w.height;
  p.pixels.reserve(static_cast<size_t>(w.width) * w.height);
  for (int y = 0; y < w.height; ++y)
    for (int x = 0; x < w.width; ++x) {
      unsigned long px = XGetPixel(image, x, y);
      p.pixels.push_back(channel(px, image->red_mask) << 16 | channel(px, image->green_mask) << 8 |
                         channel(px, image->blue_mask));
    }
  XDestroyImage(image);
  return p;
}

void XDisplay::Raise(const Window& w) {
  XRaiseWindow(Dpy(display_), w.id);
  XSync(Dpy(display_), False);
}

int XDisplay::UsualCoreFonts() {
  int count = 0;
  char** names = XListFonts(Dpy(display_), "-*-*-medium-r-normal--*-120-*-*-*-*-*-*", 1000, &count);
  if (names) XFreeFontNames(names);
  return count;
}

int XDisplay::ScreenWidth() const { return DisplayWidth(Dpy(display_), DefaultScreen(Dpy(display_))); }
int XDisplay::ScreenHeight() const {
  return DisplayHeight(Dpy(display_), DefaultScreen(Dpy(display_)));
}

// Looks at direct children of the root only, so a window that a window manager has put inside a
// frame is not found.
std::vector<XDisplay::Window> XDisplay::WindowsOf(pid_t pid) {
  std::vector<Window> out;
  ::Display* d = Dpy(display_);
  Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
  Atom nameAtom = XInternAtom(d, "_NET_WM_NAME", False);
  Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  ::Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(d, root, &root, &parent, &children, &count)) return out;
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes a;
    // A window may close between the tree query and this call, which then fails and skips it.
    if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    bool ours = false;
    if (XGetWindowProperty(d, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &items, &after, &data) == Success && data && items == 1)
      ours = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid;
    if (data) XFree(data);
    if (!ours) continue;
    Window w;
    w.id = children[i];
    w.x = a.x, w.y = a.y, w.width = a.width, w.height = a.height;
    // The previous buffer is freed already; a stale pointer would be freed twice if the next call
    // failed.
    data = nullptr;
    if (XGetWindowProperty(d, children[i], nameAtom, 0, 1024, False, utf8, &type, &format, &items,
                           &after, &data) == Success && data)
      w.title.assign(reinterpret_cast<char*>(data), items);
    if (data) XFree(data);
    out.push_back(w);
  }
  if (children) XFree(children);
  return out;
}

std::optional<XDisplay::Window> XDisplay::WaitForWindow(pid_t pid, const std::string& title,
                                                        int ms) {
  for (int waited = 0; waited <= ms; waited += 50) {
    for (const Window& w : WindowsOf(pid))
      if (w.title == title) return w;
    Pause(50);
  }
  return std::nullopt;
}

namespace {

bool Focus(::Display* d, unsigned long window) {
  for (int tries = 0; tries < 20; ++tries) {
    // While the window is not viewable this request is an error, which the installed handler
    // ignores. Reading the focus back shows whether it took hold; 20 tries make about two seconds.
    XSetInputFocus(d, window, RevertToPointerRoot, CurrentTime);
    XSync(d, False);
    Pause(100);  // the program takes the focus event
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    if (focus == window) return true;
  }
  return false;
}

// The modifier goes down before the key and up after it. One that the keyboard lacks has code 0
// and is left out.
void Tap(::Display* d, KeyCode code, KeySym modifier = NoSymbol) {
  KeyCode mod = modifier == NoSymbol ? 0 : XKeysymToKeycode(d, modifier);
  if (mod) XTestFakeKeyEvent(d, mod, True, 0);
  XTestFakeKeyEvent(d, code, True, 0);
  XTestFakeKeyEvent(d, code, False, 0);
  if (mod) XTestFakeKeyEvent(d, mod, False, 0);
  XSync(d, False);
  Pause(30);
}

}  // namespace

bool XDisplay::Type(const Window& w, const std::string& text) {
  ::Display* d = Dpy(display_);
  if (!Focus(d, w.id)) return false;
  for (char c : text) {
    // Latin-1 keysyms equal their character codes; the unsigned cast keeps codes above 127 from
    // turning negative.
    KeySym sym = c == '\n' ? XK_Return : static_cast<KeySym>(static_cast<unsigned char>(c));
    KeyCode code = XKeysymToKeycode(d, sym);
    if (code == 0) return false;
    // Level 0 is the key without Shift. For 'A' it holds 'a', which differs, so Shift is added.
    Tap(d, code, XkbKeycodeToKeysym(d, code, 0, 0) != sym ? XK_Shift_L : NoSymbol);
  }
  return true;
}

bool XDisplay::PressKey(const Window& w, const char* keysymName, bool withControl) {
  ::Display* d = Dpy(display_);
  if (!Focus(d, w.id)) return false;
  KeyCode code = XKeysymToKeycode(d, XStringToKeysym(keysymName));
  // An unknown key name becomes NoSymbol, which has no key code, and ends here too.
  if (code == 0) return false;
  Tap(d, code, withControl ? XK_Control_L : NoSymbol);
  return true;
}

bool XDisplay::WaitUntilGone(pid_t pid, const Window& w, int ms) {
  for (int waited = 0; waited <= ms; waited += 50) {
    bool there = false;
    // WindowsOf lists viewable windows only, so a hidden window counts as gone as well.
    for (const Window& o : WindowsOf(pid)) there = there || o.id == w.id;
    if (!there) return true;
    Pause(50);
  }
  return false;
}

}  // namespace zv
