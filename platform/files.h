#pragma once
// Files and folders. "\" and "/" both separate; names are matched without
// regard to case, so data written for a case-blind system is found here.
#include <compare>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Folder that relative game-data paths are read from (the working folder by
// default). Tests point it at the build tree's data folder.
void SetDataRoot(const std::string& folder);
const std::string& DataRoot();

// Turns a game path into a real path: separators unified, relative paths put
// under the data root, each component looked up case-insensitively when the
// exact name does not exist. A component that does not exist stays as given.
std::string ResolvePath(const std::string& path);

bool ReadFile(const std::string& path, std::vector<uint8_t>& out);
bool ReadTextFile(const std::string& path, std::string& out);
// Writes a whole file (replaced atomically through a temporary and a rename).
bool WriteFile(const std::string& path, const void* data, size_t size);
// Renames a file, replacing a file of the new name; false when it cannot be
// renamed (it then stays as it was).
bool RenameFile(const std::string& from, const std::string& to);
bool FileExists(const std::string& path);
// Size in bytes, -1 when missing, -2 for a folder.
int64_t FileSize(const std::string& path);
// The file a path names, whatever its spelling ("a/./b", "../x/a/b", links):
// its device and inode, with its size and change time, so a file put in
// place of a deleted one under the same inode counts as another.
struct FileIdentity {
  uint64_t device = 0, inode = 0;
  int64_t size = 0, changedNs = 0;
  auto operator<=>(const FileIdentity&) const = default;
};
// False for a missing file or a folder.
bool IdentifyFile(const std::string& path, FileIdentity& out);
// Creates one folder (and missing parents); true when it exists afterwards.
bool CreateFolder(const std::string& path);
// "$APPDATA" when set, else the XDG data home ($XDG_DATA_HOME or ~/.local/share).
std::string AppDataFolder();
// Joins with "/" .
std::string JoinPath(const std::string& a, const std::string& b);

}  // namespace plat
