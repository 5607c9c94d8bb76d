#include "tools/assetgen/assetgen.h"
namespace zv::assetgen {
void AddSoundJobs(std::vector<Job>&) {}
}
