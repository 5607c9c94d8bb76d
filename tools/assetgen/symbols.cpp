#include "tools/assetgen/assetgen.h"
namespace zv::assetgen {
void AddSymbolJobs(std::vector<Job>&) {}
Image SymbolFrame(int, int) { return Image(200, 160); }
}
