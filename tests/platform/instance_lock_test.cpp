// The single-instance lock between two processes, and its release when the
// holder is killed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/window.h"

namespace plat {
namespace {

TEST(InstanceLock, HeldByOneProcessUntilItDies) {
  char tmpl[] = "/tmp/zv_lock_XXXXXX";
  // mkdtemp writes the final name into tmpl, which therefore is a writable array and not a literal
  // pointer.
  std::string dir = ::mkdtemp(tmpl);
  ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);

  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    char ok = AcquireInstanceLock("ZorvaneTest") ? 'y' : 'n';
    (void)!::write(ready[1], &ok, 1);
    // The child keeps its lock by staying alive, and never returns into the test runner it was
    // forked from.
    for (;;) ::pause();
  }
  char got = 0;
  // Blocks until the child has tried for the lock, so the refusal expected below cannot race with
  // it.
  ASSERT_EQ(::read(ready[0], &got, 1), 1);
  EXPECT_EQ(got, 'y');
  EXPECT_FALSE(AcquireInstanceLock("ZorvaneTest"));
  EXPECT_TRUE(AcquireInstanceLock("AnotherName")) << "a lock of another name is independent";

  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  // waitpid has returned, so the killed child is gone and nothing but its death can have freed the
  // lock.
  EXPECT_TRUE(AcquireInstanceLock("ZorvaneTest"));
  EXPECT_TRUE(AcquireInstanceLock("ZorvaneTest")) << "holding it already counts as having it";
  ::close(ready[0]);
  ::close(ready[1]);
  std::string cmd = "rm -rf '" + dir + "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}

}  // namespace
}  // namespace plat
