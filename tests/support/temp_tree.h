#pragma once
// Temporary folders of the tests.
#include <string>

namespace zv {

// Removes a folder and everything in it.
void RemoveTree(const std::string& path);

}  // namespace zv
