// Input built to hurt: a font repeating one kerning pair and a design
// document nested far too deep, both to stay linear in the file's size; and
// scripts that never end by themselves, each to be stopped by the work budget
// within a tenth of a second (the frame waits for it). The script cases print
// their time per evaluation; the slowest of them is the figure that sets the
// budget.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "controls/xml.h"
#include "render/font.h"
#include "script/engine.h"
#include "script/registry.h"
#include "tests/script/hostile_scripts.h"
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

void BM_HostileScript(benchmark::State& state, const std::string& source) {
  zv::RegisterCoreBuiltins();
  zv::RegisterHostBuiltins(nullptr);
  zv::ResetScriptEngine();
  zv::ScriptRecord* r = zv::CompileScript(-1, source, 0, -1);
  if (!r) {
    state.SkipWithError(zv::GetLastScriptError().c_str());
    return;
  }
  for (auto _ : state) zv::RunScript(r, nullptr, 0, 0);
  if (zv::GetLastScriptError().find("Arbeitsschritten") == std::string::npos)
    state.SkipWithError(("not stopped by the budget: " + zv::GetLastScriptError()).c_str());
  zv::FreeScript(r);
}

const bool kHostileScriptsRegistered = [] {
  for (const zv::test::HostileScript& h : zv::test::HostileScripts())
    benchmark::RegisterBenchmark((std::string("BM_HostileScript/") + h.name).c_str(), BM_HostileScript, h.source)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
