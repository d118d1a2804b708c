// The outside programs that the export tests and journeys run on written files: any command's
// status and output, and the reference EPUB checker's verdict on a book.
#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "support/text/text.h"

namespace checkers {

// Exit status and output of a command (arguments quoted by the caller).
inline std::pair<int, std::string> run(const std::string& cmd) {
  std::FILE* pipe = ::popen((cmd + " 2>&1").c_str(), "r");
  if (!pipe) return {-1, ""};
  std::string out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

inline std::string q(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// The checker's verdict on a book: its exit status and the heads of its error and fatal lines
// (the lines are long; the head of each names the fault and its place).
inline std::pair<int, std::string> epub_faults(const std::filesystem::path& book) {
  // Debian's checker is a jar (its /usr/bin link needs the jar launcher of binfmt_misc).
  const std::filesystem::path checker = "/usr/share/java/epubcheck.jar";
  if (!std::filesystem::exists(checker))
    return {-1, "epubcheck is not installed (scripts/setup installs it)"};
  auto [status, report] = run("java -jar " + q(checker) + " -q " + q(book));
  std::string faults;
  for (const std::string& line : text::split(report, "\n"))
    if (line.rfind("ERROR", 0) == 0 || line.rfind("FATAL", 0) == 0)
      faults += line.substr(0, 240) + "\n";
  return {status, faults};
}

}  // namespace checkers
