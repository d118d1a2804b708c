// The heap setting: the program starts once more with huge pages asked for, keeps its arguments,
// and leaves the environment as it found it for the programs it starts; room made ahead of a
// large command.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/heap/heap.h"

namespace {

namespace fs = std::filesystem;

// Runs the child with GLIBC_TUNABLES set to tunables (unset for none) and gives what it wrote.
std::string run_child(const std::optional<std::string>& tunables) {
  const fs::path out = fs::temp_directory_path() / ("heap_child_" + std::to_string(getpid()));
  fs::remove(out);
  const pid_t pid = fork();
  if (pid == 0) {
    if (tunables)
      setenv("GLIBC_TUNABLES", tunables->c_str(), 1);
    else
      unsetenv("GLIBC_TUNABLES");
    execl(HEAP_CHILD, HEAP_CHILD, out.c_str(), "an index.lmx", "-x", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::ifstream in(out);
  std::stringstream s;
  s << in.rdbuf();
  fs::remove(out);
  return s.str();
}

TEST(Heap, TheProgramStartsAgainWithHugePagesAndLeavesTheEnvironmentAsItWas) {
  struct Case {
    std::optional<std::string> tunables;
    std::string written;
  };
  const Case cases[] = {
      {std::nullopt, "start\nstart\ntunables=(none) saved=(none) args=an index.lmx -x\n"},
      {"glibc.malloc.check=0",
       "start\nstart\ntunables=glibc.malloc.check=0 saved=(none) args=an index.lmx -x\n"},
      // Asked for already: no second start.
      {"glibc.malloc.hugetlb=1",
       "start\ntunables=glibc.malloc.hugetlb=1 saved=(none) args=an index.lmx -x\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(run_child(c.tunables), c.written) << c.tunables.value_or("-");
}

}  // namespace

// Room made ahead of a large command: the heap's top holds it at once, another thread maps it
// while the caller writes into it, and what the caller writes meanwhile stays as written.
namespace room {

std::size_t top() { return mallinfo2().keepcost; }

// Whether every page of the heap's top, up to `bytes`, is mapped.
bool top_mapped(std::size_t bytes) {
  const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
  const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
  const std::uintptr_t start = (end - top() + page - 1) & ~(page - 1);
  const std::uintptr_t stop = std::min(end, start + bytes) & ~(page - 1);
  std::vector<unsigned char> in((stop - start) / page);
  if (mincore(reinterpret_cast<void*>(start), stop - start, in.data()) != 0) return false;
  return std::all_of(in.begin(), in.end(), [](unsigned char c) { return (c & 1) != 0; });
}

}  // namespace room

TEST(Heap, RoomIsMadeAtTheTopAndMappedWhileTheCallerWritesIntoIt) {
  constexpr std::size_t mb = std::size_t(1) << 20;
  heap::make_room(96 * mb);
  EXPECT_GE(room::top(), 96 * mb);
  // The caller goes on at once: blocks carved from the room, written while it is being mapped.
  std::vector<std::vector<std::uint32_t>> blocks;
  for (std::uint32_t i = 0; i < 40; ++i) blocks.emplace_back(256 * 1024, i * 2654435761u);
  bool mapped = false;
  for (int i = 0; i < 200 && !(mapped = room::top_mapped(32 * mb)); ++i) usleep(20000);
  EXPECT_TRUE(mapped) << "the room left at the top is not mapped";
  for (std::uint32_t i = 0; i < blocks.size(); ++i)
    EXPECT_TRUE(std::all_of(blocks[i].begin(), blocks[i].end(),
                            [&](std::uint32_t v) { return v == i * 2654435761u; }))
        << "block " << i << " lost what was written into it";
}

TEST(Heap, RoomIsKeptOnlyOnceTheHeapHasGrown) {
  constexpr std::size_t mb = std::size_t(1) << 20;
  heap::make_room(48 * mb);
  const void* end = sbrk(0);
  // Nothing used up: no growth.
  heap::keep_room(512 * mb);
  EXPECT_EQ(sbrk(0), end);
  // Blocks beyond the room make the heap grow: room is made again.
  std::vector<void*> taken;
  while (sbrk(0) == end) {
    // Kept in the list and freed below: a block the compiler could see unused might be dropped.
    taken.push_back(std::malloc(8 * mb));
  }
  heap::keep_room(64 * mb);
  EXPECT_GE(room::top(), 64 * mb);
  for (void* p : taken) std::free(p);
}
