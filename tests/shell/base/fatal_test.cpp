// The fatal exits: the box, then exit code 0 at once, nothing saved.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/msgbox.h"
#include "shell/base/fatal.h"

namespace zv {
namespace {

// Routes message boxes into stderr, the only stream EXPECT_EXIT matches its pattern against. It is
// called inside each death statement, so the hook is set in the child process that goes on to
// exit.
void BoxesToStderr() {
  plat::SetMessageBoxHook([](const std::string& title, const std::string& text) {
    std::fprintf(stderr, "box[%s|%s]\n", title.c_str(), text.c_str());
  });
}

TEST(FatalExitDeathTest, AFailedResultShowsItsBoxUnderFehlerAndEndsWithCodeZero) {
  // Code 3 marks a call that came back: if FatalErrorExit(0, ...) returned, the child would end
  // with 3 instead of 0 and the test would fail.
  EXPECT_EXIT(
      {
        BoxesToStderr();
        FatalErrorExit(0, "Gfx/Pointer.png");
        std::fprintf(stderr, "went on\n");
        std::exit(3);
      },
      ::testing::ExitedWithCode(0), "box\\[Fehler\\|Gfx/Pointer.png\\]");
}

TEST(FatalExitDeathTest, ANonzeroResultReturnsAtOnce) {
  // The pattern is anchored at both ends, so a box printed by either call would break the match as
  // surely as an early exit.
  EXPECT_EXIT(
      {
        BoxesToStderr();
        FatalErrorExit(1, "never shown");
        FatalErrorExit(-1, "never shown");
        std::fprintf(stderr, "went on\n");
        std::exit(3);
      },
      ::testing::ExitedWithCode(3), "^went on\n$");
}

TEST(FatalExitDeathTest, TitledExitShowsItsBoxUnderZorvane) {
  EXPECT_EXIT(
      {
        BoxesToStderr();
        FatalErrorExitTitled("Can't open Main Screen");
      },
      ::testing::ExitedWithCode(0), "box\\[Zorvane\\|Can't open Main Screen\\]");
}

}  // namespace
}  // namespace zv
