// The design file with its resources and the scripts of its control types:
// loaded as the start-up loads Gfx/Controls.xml, then one control of every
// type created, fed a mouse frame and drawn.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "controls/controls.h"
#include "controls/layer.h"
#include "fuzz_support.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "platform/sound.h"
#include "render/font.h"
#include "render/sprite.h"
#include "script/engine.h"
#include "script/registry.h"

using namespace zv;
namespace fs = std::filesystem;

namespace {

// <scratch>/Gfx mirrors the game data's Gfx folder (pictures replaced by a
// tiny one, fonts linked), <scratch>/Sound links the sounds. Pictures are
// fuzzed on their own; here they only need to load quickly.
void MirrorGameData() {
  const fs::path root = fuzz::ScratchFolder();
  const std::string data = fuzz::DataFolder();
  fs::create_directories(root / "Gfx");
  if (data.empty()) return;
  std::error_code ec;
  fs::create_directory_symlink(fs::path(data) / "Sound", root / "Sound", ec);
  const std::string tiny = fuzz::FlatBmp(2, 2);
  const fs::path gfx = fs::path(data) / "Gfx";
  for (auto it = fs::recursive_directory_iterator(gfx, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    const fs::path to = root / "Gfx" / fs::relative(it->path(), gfx);
    if (it->is_directory()) {
      fs::create_directories(to);
    } else if (it->path().extension() == ".tf") {
      fs::create_symlink(it->path(), to, ec);
    } else if (it->path().extension() != ".xml") {
      fuzz::WriteBytes(to.string(), reinterpret_cast<const uint8_t*>(tiny.data()), tiny.size());
    }
  }
}

void FreshState() {
  // The game loads its design once; the layer's reset leaves the sounds.
  for (const auto& [file, sound] : ControlLayer.SoundFileCache) plat::FreeSound(sound);
  ResetControls();
  ResetSpriteLayer();
  ResetFontRegistry();
  ResetScriptEngine();
  RegisterCoreBuiltins();
  RegisterHostBuiltins(ControlScriptHost());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InitHeadless();
  // Neither the load nor a control's frame shows a box.
  plat::SetMessageBoxHook([](const std::string&, const std::string&) { std::abort(); });
  MirrorGameData();
  plat::SetDataRoot(fuzz::ScratchFolder());
  plat::OpenSound();
  plat::SetTestInput(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FreshState();
  fuzz::WriteBytes(fuzz::ScratchFolder() + "Gfx/Controls.xml", data, size);
  // A refused file is the load's result; only a whole load goes on.
  if (!LoadDesignFile("Gfx/Controls.xml")) {
    std::vector<std::string> types;
    for (const auto& [name, type] : ControlLayer.ControlTypes) types.push_back(name);
    int32_t number = 0;
    for (const std::string& name : types) CreateControl(number++ % 12, name, "");
    plat::TestSetMouse(100, 100, 1);
    UpdateMouseButtons();
    HandleControlInput(0, 0);
    while (NextQueuedControlEvent()) {
    }
    DrawControl(-1, 0, 0);
  }
  FreshState();
  return 0;
}
