/*
 * Finds, reads, saves and renames files under paths that may use backslashes or the wrong case.
 * The functions that touch a file or folder first pass its path through ResolvePath, which puts
 * relative paths under g_root. WriteFile replaces a file in one step through a temporary beside
 * it, so a save that fails or is killed leaves the old content in place. Results are plain return
 * values; no error text is kept.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace plat {
namespace {
// While empty, relative paths are left to the working directory.
std::string g_root;

bool IsAbsolute(const std::string& p) { return !p.empty() && p[0] == '/'; }

bool Exists(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

// Finds `name` in `dir` without regard to case; empty when absent.
std::string FindNoCase(const std::string& dir, const std::string& name) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return {};
  std::string found;
  while (dirent* e = ::readdir(d)) {
    // If several names differ only in case, the first one the folder lists is taken.
    if (::strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}
}  // namespace

void SetDataRoot(const std::string& folder) { g_root = folder; }
const std::string& DataRoot() { return g_root; }

std::string JoinPath(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  if (a.back() == '/') return a + b;
  return a + "/" + b;
}

std::string ResolvePath(const std::string& path) {
  std::string p = path;
  for (char& c : p)
    if (c == '\\') c = '/';
  if (!IsAbsolute(p) && !g_root.empty()) p = JoinPath(g_root, p);
  // The exact spelling wins, and the folders are searched only when it does not exist.
  if (p.empty() || Exists(p)) return p;

  // Walk the components, matching each one without case where needed.
  std::string out = IsAbsolute(p) ? "/" : "";
  size_t i = IsAbsolute(p) ? 1 : 0;
  bool lost = false;
  // The last component sets i to one past the size, which ends the loop; a slash at the end only
  // adds an empty component, which is skipped.
  while (i <= p.size()) {
    size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    std::string comp = p.substr(i, j - i);
    i = j + 1;
    if (comp.empty()) continue;
    std::string cand = out.empty() ? comp : JoinPath(out, comp);
    // After the first component that cannot be found, the rest keeps its spelling, as nothing can
    // be matched below it. If only /d/data exists, /d/Data/New/x.txt becomes /d/data/New/x.txt, so
    // a new file still goes into the existing folder.
    if (!lost && !Exists(cand) && comp != "." && comp != "..") {
      std::string real = FindNoCase(out, comp);
      if (!real.empty()) {
        cand = out.empty() ? real : JoinPath(out, real);
      } else {
        lost = true;
      }
    }
    out = cand;
  }
  return out;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
  out.clear();
  std::string real = ResolvePath(path);
  struct stat st;
  // fopen can open a folder for reading on Linux, so folders are refused here.
  if (::stat(real.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  FILE* f = std::fopen(real.c_str(), "rb");
  if (!f) return false;
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  // fread returns 0 at the end and on an error alike; only ferror tells them apart. After a
  // failure out may hold part of the file.
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// Unlike ReadFile, this leaves out as it was on failure.
bool ReadTextFile(const std::string& path, std::string& out) {
  std::vector<uint8_t> bytes;
  if (!ReadFile(path, bytes)) return false;
  out.assign(bytes.begin(), bytes.end());
  return true;
}

namespace {
void SplitPath(const std::string& real, std::string& dir, std::string& name) {
  size_t slash = real.rfind('/');
  // "a" gives the folder "." and "/a" gives "/", so the folder is never empty and can be opened.
  dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : real.substr(0, slash));
  name = slash == std::string::npos ? real : real.substr(slash + 1);
}

// Temporaries of saves that were killed half-way. The instance lock makes this
// process the folder's only writer, so every one of them is stale.
void RemoveStaleTemporaries(const std::string& dir, const std::string& name) {
  // The process number after .tmp differs from run to run, so only the part before it is compared.
  const std::string prefix = name + ".tmp";
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  while (dirent* e = ::readdir(d)) {
    if (std::string(e->d_name).compare(0, prefix.size(), prefix) == 0)
      ::unlinkat(::dirfd(d), e->d_name, 0);
  }
  ::closedir(d);
}

// A rename is only durable once its folder is on disk.
void SyncFolder(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
}  // namespace

bool WriteFile(const std::string& path, const void* data, size_t size) {
  std::string real = ResolvePath(path);
  std::string dir, name;
  SplitPath(real, dir, name);
  RemoveStaleTemporaries(dir, name);
  // The temporary lies in the target's folder because rename cannot move a file between file
  // systems.
  std::string tmp = real + ".tmp" + std::to_string(::getpid());
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  // Each call stands before "&& ok" so that it runs even after a failure, and the file is closed
  // in every case. fflush must come before fsync, which only sees what has left the stdio buffer.
  ok = (std::fflush(f) == 0) && ok;
  ok = (::fsync(::fileno(f)) == 0) && ok;
  ok = (std::fclose(f) == 0) && ok;
  if (!ok || std::rename(tmp.c_str(), real.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  // The new file is already in place, so a failed folder sync does not turn the save into a
  // failure.
  SyncFolder(dir);
  return true;
}

bool RenameFile(const std::string& from, const std::string& to) {
  std::string real = ResolvePath(to);
  if (std::rename(ResolvePath(from).c_str(), real.c_str()) != 0) return false;
  std::string dir, name;
  SplitPath(real, dir, name);
  SyncFolder(dir);
  return true;
}

bool FileExists(const std::string& path) { return Exists(ResolvePath(path)); }

int64_t FileSize(const std::string& path) {
  struct stat st;
  if (::stat(ResolvePath(path).c_str(), &st) != 0) return -1;
  if (S_ISDIR(st.st_mode)) return -2;
  return static_cast<int64_t>(st.st_size);
}

bool IdentifyFile(const std::string& path, FileIdentity& out) {
  struct stat st;
  if (::stat(ResolvePath(path).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  // A save through WriteFile puts a new inode under the name, so a replaced file differs even at
  // equal size.
  out.device = static_cast<uint64_t>(st.st_dev);
  out.inode = static_cast<uint64_t>(st.st_ino);
  out.size = static_cast<int64_t>(st.st_size);
  out.changedNs = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return true;
}

bool CreateFolder(const std::string& path) {
  std::string real = ResolvePath(path);
  // Makes each parent in turn: /a/b calls mkdir for /a, then for /a/b. Starting at 1 skips the
  // leading slash.
  for (size_t i = 1; i <= real.size(); ++i) {
    if (i == real.size() || real[i] == '/') {
      std::string part = real.substr(0, i);
      if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
  }
  // mkdir also reports EEXIST when a plain file has the name, so the result is checked to be a
  // folder.
  return FileSize(real) == -2;
}

std::string AppDataFolder() {
  // A variable that is set but empty counts as unset.
  if (const char* a = std::getenv("APPDATA"); a && *a) return a;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return x;
  const char* home = std::getenv("HOME");
  return JoinPath(home && *home ? home : ".", ".local/share");
}

}  // namespace plat
