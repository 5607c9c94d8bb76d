// Loading files built to hurt: a font repeating one kerning pair and a design
// document nested far too deep. Both must stay linear in the file's size.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "controls/xml.h"
#include "render/font.h"
#include "tools/assetgen/font_writer.h"

namespace {

namespace assetgen = zv::assetgen;

void BM_FontRepeatingOneKerningPair(benchmark::State& state) {
  const std::vector<assetgen::FontKerning> pairs(static_cast<size_t>(state.range(0)),
                                                 assetgen::FontKerning{65, 86, -3});
  std::vector<uint8_t> file = assetgen::FontFileStart();
  assetgen::AppendFontChunk(file, assetgen::kFontChunkKerning, assetgen::FontKerningTableBody(pairs));
  assetgen::AppendFontChunk(file, assetgen::kFontChunkEnd, {});
  for (auto _ : state) {
    zv::FontObject* f = zv::LoadFontFromMemory(-1, file.data(), file.size(), "");
    benchmark::DoNotOptimize(f);
    zv::FreeFont(f->number);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FontRepeatingOneKerningPair)->Range(1000, 100000)->Complexity();

void BM_DesignDocumentNestedTooDeep(benchmark::State& state) {
  std::string xml;
  for (int64_t i = 0; i < state.range(0); ++i) xml += "<e>";
  for (int64_t i = 0; i < state.range(0); ++i) xml += "</e>";
  for (auto _ : state) benchmark::DoNotOptimize(zv::ParseXml(xml));
}
BENCHMARK(BM_DesignDocumentNestedTooDeep)->Arg(10000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
