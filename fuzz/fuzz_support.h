#pragma once
// Shared set-up of the fuzz targets: a private scratch folder, headless SDL,
// and fatal file errors turned into an exception the target catches, so a
// refused input ends its run instead of the process.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/msgbox.h"

namespace zv::fuzz {

struct FatalExit : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A folder of this process's own, made once; ends in "/".
inline const std::string& ScratchFolder() {
  static const std::string folder = [] {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/zv_fuzz_XXXXXX";
    if (!mkdtemp(tmpl.data())) std::abort();
    return tmpl + "/";
  }();
  return folder;
}

inline void WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

// A property the target checks does not hold: said, then ended as a crash,
// so libFuzzer keeps the input.
[[noreturn]] inline void Finding(const char* target, const char* what) {
  std::fprintf(stderr, "%s: %s\n", target, what);
  std::abort();
}

// Headless SDL, the settings folder inside the scratch folder, and message
// boxes that throw FatalExit (the game's fatal path shows one, then exits).
inline void InitHeadless() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("APPDATA", ScratchFolder().c_str(), 1);
  setenv("XDG_RUNTIME_DIR", ScratchFolder().c_str(), 1);
  plat::SetMessageBoxHook([](const std::string& title, const std::string& text) {
    throw FatalExit(title + ": " + text);
  });
}

// A w x h BMP of 32-bit pixels, every byte 0x7F: a picture each decoder path
// accepts and loads quickly.
inline std::string FlatBmp(uint32_t w, uint32_t h) {
  std::string bmp = "BM";
  auto put = [&bmp](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) bmp += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  const uint32_t pixels = w * h * 4;
  put(54 + pixels, 4), put(0, 4), put(54, 4), put(40, 4), put(w, 4), put(h, 4), put(1, 2);
  put(32, 2), put(0, 4), put(pixels, 4), put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
  bmp.append(pixels, '\x7F');
  return bmp;
}

// The generated game data the targets may read, from ZV_DATA_DIR.
inline std::string DataFolder() {
  const char* d = std::getenv("ZV_DATA_DIR");
  return d && *d ? std::string(d) + "/" : std::string();
}

}  // namespace zv::fuzz
