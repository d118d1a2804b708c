// One whole build as a separate process, for the comparison with makeindex: reads a cards file
// (one card a line), builds the index with the checks off and writes it as plain text.
// Usage: index_to_text CARDS OUT
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "corvane/export/export.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/settings/settings.h"
#include "support/heap/heap.h"

int main(int argc, char** argv) {
  // The heap as the application has it.
  heap::use_huge_pages(argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: index_to_text CARDS OUT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  lines.emplace_back();
  corvane::set_range_seps();
  // One run: what go keeps for the next run would never be used.
  corvane::set_go_reuse(false);
  const std::optional<corvane::Tree> tree = corvane::go(lines, false, false);
  std::ofstream out(argv[2], std::ios::binary);
  out << (tree ? corvane::text_document(*tree) : std::string());
  return out ? 0 : 1;
}
