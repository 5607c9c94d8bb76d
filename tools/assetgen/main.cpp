// zv_assetgen <data folder> [--contact-sheet <file.png>] [--threads N]
// Writes the whole game-data folder; the same bytes on every run.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <thread>

#include "tools/assetgen/assetgen.h"

// Returns 0 on success, 1 when generating or writing fails and 2 for a wrong command line. Options
// may stand before or after the data folder.
int main(int argc, char** argv) {
  std::string outDir, sheet, mock;
  // The library may report 0 when it can't tell, which becomes 4; a 16-core machine is held to 8.
  // A --threads value replaces this result and isn't held to those limits.
  int threads = static_cast<int>(std::thread::hardware_concurrency());
  if (threads <= 0) threads = 4;
  if (threads > 8) threads = 8;
  for (int i = 1; i < argc; ++i) {
    // An option that lacks its value falls through to the usage message, as does a second folder.
    if (!std::strcmp(argv[i], "--contact-sheet") && i + 1 < argc) sheet = argv[++i];
    else if (!std::strcmp(argv[i], "--review-symbols") && i + 1 < argc) {
      // Runs as soon as it is met and ends the program, so it needs no data folder and ignores the
      // arguments after it.
      std::vector<uint8_t> png = zv::assetgen::EncodePng(zv::assetgen::SymbolReview());
      FILE* f = std::fopen(argv[++i], "wb");
      if (!f) return 1;
      std::fwrite(png.data(), 1, png.size(), f);
      std::fclose(f);
      return 0;
    }
    else if (!std::strcmp(argv[i], "--mock-screens") && i + 1 < argc) mock = argv[++i];
    else if (!std::strcmp(argv[i], "--threads") && i + 1 < argc) threads = std::atoi(argv[++i]);
    else if (argv[i][0] != '-' && outDir.empty()) outDir = argv[i];
    else {
      std::fprintf(stderr, "usage: %s <data folder> [--contact-sheet out.png] [--threads N]\n", argv[0]);
      return 2;
    }
  }
  if (outDir.empty()) {
    std::fprintf(stderr, "usage: %s <data folder> [--contact-sheet out.png] [--threads N]\n", argv[0]);
    return 2;
  }
  try {
    auto start = std::chrono::steady_clock::now();
    // The flag is set when a contact sheet or mock screens are wanted, the two outputs that read
    // sink.Pictures() after Generate has run.
    zv::assetgen::Sink sink(outDir, !sheet.empty() || !mock.empty());
    auto files = zv::assetgen::Generate(sink, threads);
    if (!sheet.empty()) {
      zv::assetgen::Image img = zv::assetgen::ContactSheet(sink.Pictures());
      std::vector<uint8_t> png = zv::assetgen::EncodePng(img);
      FILE* f = std::fopen(sheet.c_str(), "wb");
      // A short write counts as a failure too.
      if (!f || std::fwrite(png.data(), 1, png.size(), f) != png.size()) {
        std::fprintf(stderr, "cannot write %s\n", sheet.c_str());
        return 1;
      }
      std::fclose(f);
    }
    // Without --mock-screens the loop ends at once. The value is a name prefix: "shot" gives
    // shot0.png, shot1.png and shot2.png.
    for (int v = 0; v < 3 && !mock.empty(); ++v) {
      std::vector<uint8_t> png = zv::assetgen::EncodePng(zv::assetgen::MockScreen(sink.Pictures(), v));
      std::string name = mock + std::to_string(v) + ".png";
      FILE* f = std::fopen(name.c_str(), "wb");
      if (!f) return 1;
      std::fwrite(png.data(), 1, png.size(), f);
      std::fclose(f);
    }
    // The time includes the contact sheet and mock screens.
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("zv_assetgen: %zu files in %s (%.1f s)\n", files.size(), outDir.c_str(), secs);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zv_assetgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
