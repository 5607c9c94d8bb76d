#include "shell/startup.h"

int main() { return zv::RunGame(); }
