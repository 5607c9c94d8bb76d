#pragma once
// The slot tests' controls: a design file with one drawless "Button" type
// that carries a Text variable, and the numbered controls made from it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <unistd.h>

#include "controls/controls.h"
#include "script/engine.h"
#include "script/registry.h"

namespace zv::testing {

inline void CreateTestButtons(std::initializer_list<int32_t> numbers) {
  char path[] = "/tmp/zv_buttons_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  const std::string xml =
      "<Design><ControlType Name=\"Button\" Parameters=\"Text.s\" Variables=\"Off.i\">"
      "<Design Name=\"Face\"/></ControlType></Design>";
  ASSERT_EQ(write(fd, xml.data(), xml.size()), static_cast<ssize_t>(xml.size()));
  close(fd);
  ResetControls();
  ResetScriptEngine();
  RegisterCoreBuiltins();
  const std::optional<std::string> refusal = LoadDesignFile(path);
  ASSERT_FALSE(refusal) << *refusal;
  std::remove(path);
  for (int32_t n : numbers) ASSERT_EQ(CreateControl(n, "Button", "\"\""), n) << "control " << n;
}

}  // namespace zv::testing
