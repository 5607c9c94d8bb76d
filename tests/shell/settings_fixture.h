/*
 * Gives each test a throw-away APPDATA root and hooks for message boxes, text input, random
 * numbers and local time, and takes them all back afterwards. A typical test puts a settings file
 * in the folder, calls Restart to load it, changes the record, saves and reads the file back.
 * Boxes and prompts are recorded in the order they appear, and replies are taken from the front of
 * the answers.
 */
#pragma once
// A private application-data folder per test, with the boxes scripted and the
// generator and the date fixed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/inputbox.h"
#include "platform/msgbox.h"
#include "platform/random.h"
#include "shell/base/game_record.h"
#include "shell/settings.h"
#include "shell/statistics.h"

namespace zv {

class SettingsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name into this buffer, so it has to be a writable array.
    char tmpl[] = "/tmp/zv_settings_XXXXXX";
    root_ = mkdtemp(tmpl);
    const char* old = std::getenv("APPDATA");
    // Kept apart from the value, so that TearDown can tell an unset variable from an empty one.
    hadAppData_ = old != nullptr;
    if (old) oldAppData_ = old;
    setenv("APPDATA", root_.c_str(), 1);
    ResetShellGlobals();
    MakerFolderName = "Kel-Brask";
    StatisticsFileName = "Zorvane.Dat";
    folder_ = root_ + "/Kel-Brask/Zorvane v2.5/";
    plat::SetMessageBoxHook([this](const std::string& t, const std::string& m) {
      boxes.emplace_back(t, m);
    });
    plat::SetTextInputHook([this](const std::string& t, const std::string& p,
                                  const std::string& d) -> std::optional<std::string> {
      asked.push_back(t + "|" + p + "|" + d);
      // With no reply left the prompt returns nothing, which the game treats differently from an
      // empty text.
      if (answers.empty()) return std::nullopt;
      std::optional<std::string> a = answers.front();
      answers.pop_front();
      return a;
    });
    int32_t seq = 0;
    // The counter is captured by value, so each test draws the same sequence from its start: 0,
    // 7919, 15838 and so on.
    plat::SetRandomSource([seq]() mutable { return (seq++ * 7919) & 0x7FFF; });
    plat::SetLocalTimeSource([] { return plat::LocalTime{2026, 12, 18, 20, 0, 0}; });
  }

  void TearDown() override {
    plat::SetMessageBoxHook(nullptr);
    plat::SetTextInputHook(nullptr);
    plat::SetRandomSource(nullptr);
    plat::SetLocalTimeSource(nullptr);
    if (hadAppData_) setenv("APPDATA", oldAppData_.c_str(), 1);
    else unsetenv("APPDATA");
    std::system(("rm -rf '" + root_ + "'").c_str());
    ResetShellGlobals();
  }

  void PutFile(const std::string& name, const std::string& text) {
    plat::CreateFolder(folder_);
    ASSERT_TRUE(plat::WriteFile(folder_ + name, text.data(), text.size()));
  }
  std::string GetFile(const std::string& name) {
    std::string s;
    plat::ReadTextFile(folder_ + name, s);
    return s;
  }
  // A fresh process: the record zeroed, then the load.
  void Restart() {
    // The reset clears both names, and the load needs them to find the folder and the statistics
    // file.
    std::string maker = MakerFolderName, stats = StatisticsFileName;
    ResetShellGlobals();
    MakerFolderName = maker;
    StatisticsFileName = stats;
    LoadSettingsAndInitGame();
  }

  std::string root_, folder_;
  std::vector<std::pair<std::string, std::string>> boxes;
  std::vector<std::string> asked;
  std::deque<std::optional<std::string>> answers;

 private:
  bool hadAppData_ = false;
  std::string oldAppData_;
};

}  // namespace zv
