// The command reference (data/Help/commands.ms and the commands.pdf the build typesets from it)
// lists the menus as the program builds them: every entry, and its key on each system.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "corvane/ui/ui.h"

namespace {

namespace fs = std::filesystem;
using corvane::EntryKind;
using corvane::MenuEntry;

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out(1);
  for (char c : s) {
    if (c == sep) out.emplace_back();
    else out.back() += c;
  }
  return out;
}

std::string replace_all(std::string s, const std::string& from, const std::string& to) {
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

constexpr const char* absent = "\\(em";  // the dash of a command a system does not offer
constexpr const char* arrow = " \\(-> ";  // a submenu's entry

// One row of a menu's table: the entry's path ("Backups > Go To Backups") and its three cells.
struct Row {
  std::string path;
  std::string cells[3];  // Windows, Linux, macOS
};

// The source's tables by menu heading.
std::map<std::string, std::vector<Row>> source_tables() {
  std::map<std::string, std::vector<Row>> tables;
  std::istringstream in(read(fs::path(LEXMORA_SOURCE_DIR) / "data" / "Help" / "commands.ms"));
  std::string line, menu;
  bool in_table = false;
  while (std::getline(in, line)) {
    if (line.rfind(".MENU ", 0) == 0) menu = line.substr(6);
    if (line == ".TS") in_table = true;
    if (line == ".TE") in_table = false;
    if (!in_table || line.find('|') == std::string::npos) continue;
    const std::vector<std::string> cells = split(line, '|');
    if (cells.size() != 4 || cells[0] == "Command") continue;
    Row r{replace_all(cells[0], arrow, " > "), {}};
    for (int i = 0; i < 3; ++i) r.cells[i] = replace_all(cells[i + 1], "\\(aq", "'");
    tables[menu].push_back(r);
  }
  return tables;
}

// The label as the reference prints it: the check marks of the Show/Hide entries are state.
std::string plain_label(const std::string& label) {
  const std::string check = "\u2713 ";
  return label.rfind(check, 0) == 0 ? label.substr(check.size()) : label;
}

// The entries of a menu on one system, with their keys, as rows of paths; a submenu that is
// filled at run time is one row of its own, "Label > (...)".
void expected_rows(const std::string& menu, const std::string& platform, const std::string& prefix,
                   std::map<std::string, std::string>& out) {
  for (const MenuEntry& e : corvane::menu_entries(menu, platform)) {
    if (e.kind == EntryKind::separator) continue;
    const std::string path = prefix + plain_label(e.label);
    if (e.kind == EntryKind::cascade) {
      if (corvane::menu_entries(e.submenu, platform).empty()) out[path + " > (...)"] = "";
      else expected_rows(e.submenu, platform, path + " > ", out);
      continue;
    }
    out[path] = e.accelerator.value_or("");
  }
}

TEST(CommandReference, EveryMenuEntryAndKeyAsTheMenusHaveThem) {
  struct Menu {
    const char* heading;
    const char* table;
  };
  const Menu menus[] = {{"File", "file"},    {"Edit", "edit"},
                        {"Item", "item"},    {"View", "view"},
                        {"Tools", "tools"},  {"Configuration", "config"},
                        {"Groups", "groups"}, {"Clipboard", "macros"},
                        {"Help", "help"}};
  const char* platforms[] = {"win32", "linux", "darwin"};
  const auto tables = source_tables();
  for (const Menu& m : menus) {
    ASSERT_TRUE(tables.count(m.heading)) << m.heading;
    for (int p = 0; p < 3; ++p) {
      std::map<std::string, std::string> expected;
      expected_rows(m.table, platforms[p], "", expected);
      std::map<std::string, std::string> listed;
      for (const Row& r : tables.at(m.heading)) {
        if (r.cells[p] == absent) continue;
        // A dynamic submenu's row describes its entries in parentheses.
        const std::size_t open = r.path.find(" > (");
        listed[open == std::string::npos ? r.path : r.path.substr(0, open) + " > (...)"] =
            r.cells[p];
      }
      EXPECT_EQ(listed, expected) << m.heading << " on " << platforms[p];
    }
  }
}

// The text shown by a PDF's pages: the strings of its text operators, one line per operator,
// from every compressed stream.
std::string pdf_text(const std::string& pdf) {
  std::string text;
  for (std::size_t at = pdf.find("stream\n"); at != std::string::npos;
       at = pdf.find("stream\n", at)) {
    at += 7;
    const std::size_t end = pdf.find("endstream", at);
    if (end == std::string::npos) break;
    std::string out(1 << 20, '\0');
    uLongf size = out.size();
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                   reinterpret_cast<const Bytef*>(pdf.data() + at), end - at) == Z_OK) {
      out.resize(size);
      bool in_string = false;
      for (std::size_t i = 0; i < out.size(); ++i) {
        const char c = out[i];
        if (in_string && c == '\\' && i + 1 < out.size()) text += out[++i];
        else if (c == '(' && !in_string) in_string = true;
        else if (c == ')' && in_string) in_string = false;
        else if (in_string) text += c;
        else if (c == '\n') text += '\n';
      }
    }
    at = end + 9;  // past "endstream", which itself ends in "stream"
  }
  return text;
}

std::string without_blanks(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ' && c != '\n') out += c;
  return out;
}

TEST(CommandReference, TheBuiltPdfNamesTheCommands) {
  const fs::path pdf = fs::path(LEXMORA_BIN_DIR) / "Help" / "commands.pdf";
  if (!fs::exists(pdf)) GTEST_SKIP() << "groff's PDF driver was not there when the build ran";
  const std::string bytes = read(pdf);
  ASSERT_EQ(bytes.substr(0, 5), "%PDF-");
  // The typesetter places some words by position instead of with a space between them.
  const std::string text = without_blanks(pdf_text(bytes));
  for (const char* name : {"Print Edit Pane", "Close File", "Find...", "Check Spelling",
                           "Preview By Page Number", "Ctrl+Shift+S", "Command+Shift+X"})
    EXPECT_NE(text.find(without_blanks(name)), std::string::npos) << name;
}

}  // namespace
