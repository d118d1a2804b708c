#include "support/heap/heap.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace heap {

#if defined(__linux__) && defined(__GLIBC__)

namespace {

constexpr const char* tunable = "glibc.malloc.hugetlb=1";
// Holds the GLIBC_TUNABLES of the first start ("-" when it had none) while the program starts
// again.
constexpr const char* saved_var = "LEXMORA_SAVED_GLIBC_TUNABLES";

void put_back(const char* saved) {
  if (std::strcmp(saved, "-") == 0)
    unsetenv("GLIBC_TUNABLES");
  else
    setenv("GLIBC_TUNABLES", saved, 1);
  unsetenv(saved_var);
}

}  // namespace

void use_huge_pages(char** argv) {
  if (const char* saved = std::getenv(saved_var)) {
    // The second start: the setting has been read; the environment becomes what it was.
    const std::string was = saved;
    put_back(was.c_str());
    return;
  }
  const char* current = std::getenv("GLIBC_TUNABLES");
  if (current && std::strstr(current, "glibc.malloc.hugetlb")) return;
  const std::string was = current ? current : "-";
  const std::string wanted = current && *current ? std::string(current) + ":" + tunable : tunable;
  setenv(saved_var, was.c_str(), 1);
  setenv("GLIBC_TUNABLES", wanted.c_str(), 1);
  execv("/proc/self/exe", argv);
  // No new start: go on as before.
  put_back(was.c_str());
}

#else

void use_huge_pages(char**) {}

#endif

}  // namespace heap
