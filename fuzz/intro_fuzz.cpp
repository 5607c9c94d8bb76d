// The intro video: a file opened as the start-up opens Intro.mpg, played
// into a borderless window and updated for three dozen pictures' time.
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "platform/clock.h"
#include "platform/video.h"
#include "platform/window.h"

namespace {
uint32_t g_now = 0;
constexpr int kWindow = 5, kVideo = 22;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zv::fuzz::InitHeadless();
  if (!plat::StartPlatform()) std::abort();
  plat::SetClockSource([] { return g_now; });
  if (!plat::OpenAppWindow(kWindow, 0, 0, 64, 48, "Zorvane", plat::WindowBorderless)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = zv::fuzz::ScratchFolder() + "Intro.mpg";
  zv::fuzz::WriteBytes(path, data, size);
  if (plat::LoadVideoFile(kVideo, path)) {
    plat::ResizeVideoArea(kVideo, 0, 0, 64, 48);
    if (plat::PlayVideoInWindow(kVideo, kWindow)) {
      for (int i = 0; i < 36; ++i) {
        g_now += 40;
        plat::UpdateVideos();
      }
    }
    plat::StopVideoPlayback(kVideo);
  }
  plat::FreeVideo(kVideo);
  return 0;
}
