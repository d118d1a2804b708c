// Appends "start" to the file named by its first argument at each start, then, after the heap
// setting, one line with GLIBC_TUNABLES, the saved value's variable and the other arguments.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/heap/heap.h"

namespace {

std::string var(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "(none)";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  if (FILE* f = std::fopen(argv[1], "a")) {
    std::fputs("start\n", f);
    std::fclose(f);
  }
  heap::use_huge_pages(argv);
  std::string line = "tunables=" + var("GLIBC_TUNABLES") +
                     " saved=" + var("LEXMORA_SAVED_GLIBC_TUNABLES") + " args=";
  for (int i = 2; i < argc; ++i) line += std::string(i > 2 ? " " : "") + argv[i];
  FILE* f = std::fopen(argv[1], "a");
  if (!f) return 3;
  std::fprintf(f, "%s\n", line.c_str());
  std::fclose(f);
  return 0;
}
