/*
 * Deletes a folder tree, contents before folders, without following symbolic links; an empty path
 * does nothing.
 */
#include "temp_tree.h"

#include <ftw.h>

#include <cstdio>

namespace zv {

namespace {
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
  return std::remove(path);
}
}  // namespace

void RemoveTree(const std::string& path) {
  if (!path.empty()) ::nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

}  // namespace zv
