#include "tools/assetgen/assetgen.h"
namespace zv::assetgen {
void AddVideoJobs(std::vector<Job>&) {}
}
