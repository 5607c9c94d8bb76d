#pragma once
// Fixture of the control-layer tests: a temporary data folder with the game
// data's pictures, fonts and sounds linked in, design files written into it,
// a scripted clock and mouse, and the quads drawn.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "controls/controls.h"
#include "controls/layer.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "render/font.h"
#include "render/sprite.h"
#include "script/engine.h"
#include "script/registry.h"

namespace zv::test {

class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/zv_controls_XXXXXX";
    root_ = ::mkdtemp(tmpl);
    const char* data = std::getenv("ZV_DATA_DIR");
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(::mkdir((root_ + "/ui").c_str(), 0700), 0);
    ASSERT_EQ(::symlink((std::string(data) + "/Gfx").c_str(), (root_ + "/ui/pics").c_str()), 0);
    ASSERT_EQ(::symlink((std::string(data) + "/Sound").c_str(), (root_ + "/ui/snd").c_str()), 0);
    plat::SetDataRoot(root_);
    ASSERT_TRUE(plat::OpenSound());
    plat::SetClockSource([this] { return now; });
    plat::SetTestInput(true);
    plat::TestSetMouse(-100, -100, 0);
    ResetControls();
    ResetSpriteLayer();
    ResetFontRegistry();
    ResetScriptEngine();
    RegisterCoreBuiltins();
    RegisterHostBuiltins(ControlScriptHost());
    plat::SetDrawHook([this](const plat::DrawnQuad& q) { drawn.push_back(q); });
  }
  void TearDown() override {
    plat::SetDrawHook(nullptr);
    ResetControls();
    ResetSpriteLayer();
    ResetFontRegistry();
    plat::CloseSound();
    plat::SetTestInput(false);
    plat::SetClockSource(nullptr);
    plat::SetDataRoot("");
    std::string rm = "rm -rf '" + root_ + "'";
    if (std::system(rm.c_str()) != 0) ADD_FAILURE() << "could not remove " << root_;
  }

  // Writes ui/<name> and returns its path relative to the data folder.
  std::string Write(const std::string& xml, const std::string& name = "Design.xml") {
    std::ofstream(root_ + "/ui/" + name, std::ios::binary) << xml;
    return "ui/" + name;
  }
  void Load(const std::string& xml) {
    const std::optional<std::string> refusal = LoadDesignFile(Write(xml));
    ASSERT_FALSE(refusal) << *refusal;
  }

  // A design of one type around the given body.
  static std::string OneType(const std::string& params, const std::string& variables, const std::string& body,
                             const std::string& resources = "") {
    return "<D><Resources Directory=\"pics\">" + resources + "</Resources><ControlType Name=\"T\" Parameters=\"" +
           params + "\" Variables=\"" + variables + "\">" + body + "</ControlType></D>";
  }

  // A window-less frame: the mouse device's state decides the event.
  int32_t Frame(float x, float y, int buttons, int wheel = 0) {
    plat::TestSetMouse(x, y, buttons, wheel);
    UpdateMouseButtons();
    return HandleControlInput(-1, 0);
  }
  std::vector<int32_t> Drain() {
    std::vector<int32_t> out;
    while (NextQueuedControlEvent()) out.push_back(GetCurrentControlNumber());
    return out;
  }
  int32_t Int(int32_t control, const std::string& name) {
    return static_cast<int32_t>(std::stol(GetControlVariable(control, name)));
  }

  uint32_t now = 10000;
  std::vector<plat::DrawnQuad> drawn;
  std::string root_;
};

// Runs `body` in a death test: the box's title and text go to stderr.
inline void BoxesToStderr() {
  plat::SetMessageBoxHook([](const std::string& title, const std::string& text) {
    std::fprintf(stderr, "box[%s|%s]\n", title.c_str(), text.c_str());
  });
}

}  // namespace zv::test
