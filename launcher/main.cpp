// The start program: hands its whole command line to the core, which runs the application.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "corvane/shell/shell.h"
#include "support/heap/heap.h"

int main(int argc, char** argv) {
  heap::use_huge_pages(argv);
  std::vector<std::string> args(argv, argv + argc);
  try {
    corvane::main(args);
  } catch (const std::exception& e) {
    // Start-up could not finish (no display, no log folder): there is no window to say so in.
    std::fprintf(stderr, "lexmora: %s\n", e.what());
    return 1;
  }
  return 0;
}
