#include "tools/assetgen/assetgen.h"
namespace zv::assetgen {
void AddScreenJobs(std::vector<Job>&) {}
}
