#include <malloc.h>

#include "shell/startup.h"

int main() {
  // Pictures and sounds are decoded through buffers of megabytes that are
  // freed again soon. glibc's sliding threshold would serve such sizes from
  // the heap after the first is freed, where they stay as holes; a fixed one
  // maps each on its own and gives it back to the system when it is freed.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  return zv::RunGame();
}
