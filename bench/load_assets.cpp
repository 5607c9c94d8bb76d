// Start-up decoding of the game's data: every picture (PNG, JPEG) decoded
// into the textures' byte order and every sound decoded into the mixer's
// format, one benchmark per kind, CPU ms for the whole set. The data folder
// is ZV_DATA_DIR, else the working folder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/gfx.h"
#include "platform/sound.h"

namespace {

namespace fs = std::filesystem;

std::string Root() {
  const char* data = std::getenv("ZV_DATA_DIR");
  return data ? data : ".";
}

// Loads the matching files whole into memory, so that callers time the decoding without the disk.
// A file's extension is lower-cased before the comparison, so "A.PNG" matches ".png"; the list
// passed in has to hold lower-case extensions with their dot.
std::vector<std::vector<uint8_t>> ReadAll(const std::vector<std::string>& extensions) {
  std::vector<std::string> paths;
  for (const auto& e : fs::recursive_directory_iterator(Root())) {
    if (!e.is_regular_file()) continue;
    std::string ext = e.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (std::find(extensions.begin(), extensions.end(), ext) != extensions.end())
      paths.push_back(e.path().string());
  }
  // The directory walk has no specified order; sorting keeps the decoding order the same from run
  // to run.
  std::sort(paths.begin(), paths.end());
  std::vector<std::vector<uint8_t>> files;
  for (const auto& p : paths) {
    files.emplace_back();
    plat::ReadFile(p, files.back());
  }
  return files;
}

void DecodePictures(benchmark::State& state, const char* ext) {
  const auto files = ReadAll({ext});
  if (files.empty()) {
    state.SkipWithError("no pictures in the data folder");
    return;
  }
  // One iteration covers the whole set, so the time grows with the number of files, which the
  // label reports.
  for (auto _ : state) {
    for (const auto& f : files) {
      plat::Image img;
      if (!plat::DecodeImage(f.data(), f.size(), img, plat::PixelOrder::Bgra)) {
        state.SkipWithError("a picture did not decode");
        return;
      }
      // Keeps the compiler from dropping work whose pixels nobody reads.
      benchmark::DoNotOptimize(img.rgba.data());
    }
  }
  state.SetLabel(std::to_string(files.size()) + " files");
}
void BM_DecodePng(benchmark::State& state) { DecodePictures(state, ".png"); }
void BM_DecodeJpeg(benchmark::State& state) { DecodePictures(state, ".jpg"); }
BENCHMARK(BM_DecodePng)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_DecodeJpeg)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_DecodeSounds(benchmark::State& state) {
  // The 0 leaves a driver chosen by the caller in place. It has to be set before OpenSound, which
  // would otherwise look for a real audio device.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!plat::OpenSound()) {
    state.SkipWithError("no sound");
    return;
  }
  std::vector<std::string> paths;
  for (const auto& e : fs::recursive_directory_iterator(Root()))
    if (e.is_regular_file() && e.path().extension() == ".ogg") paths.push_back(e.path().string());
  std::sort(paths.begin(), paths.end());
  for (auto _ : state) {
    for (const auto& p : paths) {
      // Takes a path, so reading the file is part of the timed work here, unlike for the pictures.
      // Each sound is freed before the next one loads, so none pile up over the iterations.
      const int32_t n = plat::LoadSoundFile(-1, p);
      if (n == 0) {
        state.SkipWithError("a sound did not decode");
        return;
      }
      plat::FreeSound(n);
    }
  }
  state.SetLabel(std::to_string(paths.size()) + " files");
}
BENCHMARK(BM_DecodeSounds)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
