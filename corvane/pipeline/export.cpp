// The pure half of the export driver (writer table, closing lines, base name) and the
// statistics text.
#include <algorithm>
#include <ctime>
#include <functional>
#include <stdexcept>

#include "corvane/pipeline/pipeline.h"
#include "corvane/settings/settings.h"
#include "support/log/log.h"

namespace corvane {
namespace {

// Pairs a format's description with the function that writes it. The writer starts empty and stays
// so until register_export_writer fills it, so code that calls it has to test it first.
struct Slot {
  ExportFormat format;
  ExportWriter writer;
};

// Writer order is fixed; the writers themselves come from folders that link above the pipeline.
std::vector<Slot>& slots() {
  // Built on the first call, so a registration made while other files' static objects are still
  // being set up finds the table ready. Each row holds the address of its settings flag, so a
  // later change of the setting is seen without touching the table.
  static std::vector<Slot> table = {
      {{"do_text", "export_text", "plain text", &export_text}, {}},
      {{"do_html", "export_html", "HTML", &export_html}, {}},
      {{"do_rtf", "export_rtf", "RTF", &export_rtf}, {}},
      {{"do_rtf_plain", "export_rtfp", "plain RTF", &export_rtfp}, {}},
      {{"do_ixml", "export_cin", "Cindex XML", &export_cin}, {}},
      {{"do_sky8", "export_sky8", "SKY Index 8 text", &export_sky8}, {}},
      {{"do_epub", "export_epub", "EPUB", &export_epub}, {}},
      {{"do_mbk", "export_mbk", "TOLBRIN MBK", &export_mbk}, {}},
      {{"do_tabbed", "export_tabbed", "tab-separated text", &export_tabbed}, {}},
      {{"do_ind", "export_ind", "InDesign tagged text", &export_ind}, {}},
      {{"do_idxmgr", "export_idxmgr", "Index-Manager text", &export_idxmgr}, {}},
      {{"do_xtg", "export_quark", "QuarkXPress tags", &export_quark}, {}},
  };
  return table;
}

// Matches the writer name, such as "do_text", not the settings name beside it. The pointer leads
// into the table itself, which is how a registration reaches the row; null means the name is
// unknown.
Slot* find_slot(std::string_view name) {
  for (Slot& s : slots())
    if (name == s.format.writer) return &s;
  return nullptr;
}

// An absent field is left out, while a present but empty one still shows as sub="", so the log
// tells the two apart.
std::string describe(const Entry& e) {
  std::string out;
  auto field = [&](const char* name, const std::optional<std::string>& v) {
    if (!v) return;
    if (!out.empty()) out += ", ";
    out += name;
    out += "=\"" + *v + "\"";
  };
  field("main", e.main);
  field("sub", e.sub);
  field("subsub", e.subsub);
  field("pages", e.pages);
  field("rom", e.rom);
  field("see", e.see);
  field("also", e.also);
  field("under", e.under);
  field("alsounder", e.alsounder);
  return "{" + out + "}";
}

}  // namespace

const std::vector<ExportFormat>& export_formats() {
  // Copied once, which is enough: the copies point to the same settings flags, and writers
  // registered later are not part of them.
  static const std::vector<ExportFormat> formats = [] {
    std::vector<ExportFormat> f;
    for (const Slot& s : slots()) f.push_back(s.format);
    return f;
  }();
  return formats;
}

// A second registration under the same name replaces the first.
void register_export_writer(std::string_view writer_name, ExportWriter writer) {
  Slot* s = find_slot(writer_name);
  if (!s)
    throw std::invalid_argument("register_export_writer: unknown writer " +
                                std::string(writer_name));
  s->writer = std::move(writer);
}

bool has_export_writer(std::string_view writer_name) {
  const Slot* s = find_slot(writer_name);
  return s && s->writer;
}

// Counts a chosen format even when no writer is registered for it.
bool export_formats_chosen() {
  for (const Slot& s : slots())
    if (*s.format.enabled) return true;
  return false;
}

void run_export_writers(const Tree& tree) {
  for (const Slot& s : slots()) {
    if (!*s.format.enabled) continue;
    if (!s.writer) {
      lg::info(std::string("do_export: no writer for ") + s.format.format + " yet");
      continue;
    }
    // One failing format must not cost the user the others, nor pass for success.
    try {
      s.writer(tree);
    } catch (const std::exception& e) {
      lg::error(std::string("do_export: ") + s.format.writer + " failed: " + e.what());
      final_messages += std::string("Could not write the ") + s.format.format +
                        " index: " + e.what() + "\n";
    }
  }
}

std::string export_timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
  return buf;
}

// Call after run_export_writers, whose failures arrive here through final_messages. The test for
// empty messages has to precede the completion line, which would otherwise hide that nothing was
// reported. final_messages is left filled for export_box_text.
void close_export_messages(const std::string& timestamp) {
  if (messages.empty()) messages += "No problems were found.\n";
  messages += "\nExport completed at " + timestamp + "\n";
  messages += final_messages;
}

std::string export_box_text() { return export_box_text(nullptr, 0); }

// Fits the messages into a number of rows, with rows_of telling how many rows a line takes. With
// 10 rows, nine messages and one row a line, the closing text takes 3 and leaves 7; one goes to
// the "more" line, so six messages show, then "... and 3 more lines".
std::string export_box_text(const std::function<int(std::string_view)>& rows_of, int rows) {
  const std::string closing =
      "\nFor more information please click Tools > Error Report.\n"
      "To choose export formats, click Configuration > Settings > Export.";
  if (!rows_of) return final_messages + closing;
  auto lines_of = [](std::string_view text) {
    std::vector<std::string_view> lines;
    // A newline at the end starts no further line: "a\nb\n" gives two. The views point into the
    // text, which must outlive them.
    for (std::string_view rest = text; !rest.empty();) {
      const std::size_t end = std::min(rest.find('\n'), rest.size());
      lines.push_back(rest.substr(0, end));
      rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return lines;
  };
  auto rows_in = [&](const std::vector<std::string_view>& lines) {
    int n = 0;
    for (std::string_view l : lines) n += rows_of(l);
    return n;
  };
  const std::vector<std::string_view> lines = lines_of(final_messages);
  int left = rows - rows_in(lines_of(closing));
  if (rows_in(lines) <= left) return final_messages + closing;
  auto more_line = [](std::size_t more) {
    return "... and " + std::to_string(more) + (more == 1 ? " more line" : " more lines") +
           " (Tools > Error Report).";
  };
  // Reserved with the full count, which has at least as many digits as the count printed in the
  // end.
  left -= rows_of(more_line(lines.size()));
  std::string text;
  std::size_t shown = 0;
  // Stops at the first line that does not fit, even if a later one would, so the lines left out
  // are exactly those after the shown ones.
  for (; shown < lines.size() && rows_of(lines[shown]) <= left; ++shown) {
    left -= rows_of(lines[shown]);
    text.append(lines[shown]).append("\n");
  }
  return text + more_line(lines.size() - shown) + "\n" + closing;
}

int wrapped_rows(std::string_view line, const std::function<int(std::string_view)>& width_of,
                 int wrap) {
  // As a label wraps: at spaces, and a word wider than a row across rows of its own.
  const int space = width_of(" ");
  // An empty line still takes one row.
  int rows = 1, used = 0;
  for (std::string_view rest = line; !rest.empty();) {
    const std::size_t end = std::min(rest.find(' '), rest.size());
    const std::string_view word = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    const int w = width_of(word);
    if (used > 0 && used + space + w <= wrap) {
      used += space + w;
      continue;
    }
    if (used > 0) ++rows;
    used = w;
    // With a wrap of 10, a word 25 wide adds two rows and leaves 5 used on the last. A wrap of
    // zero would never reduce used, hence the guard.
    while (wrap > 0 && used > wrap) {
      ++rows;
      used -= wrap;
    }
  }
  return rows;
}

std::optional<std::string> get_basename_of(const std::optional<std::string>& path) {
  if (!path) return std::nullopt;
  const bool windows = platform == "win32";
  std::size_t cut = path->find_last_of(windows ? "/\\" : "/");
  // A path that ends in a separator gives an empty name.
  std::string name = cut == std::string::npos ? *path : path->substr(cut + 1);
  // Leading dots never begin an extension: ".hidden" stays whole.
  std::size_t first = name.find_first_not_of('.');
  std::size_t dot = name.rfind('.');
  // Only the last extension goes: "b.tar.gz" becomes "b.tar". For ".hidden" the last dot (0) lies
  // before the first other character (1), so nothing is cut; a name of dots alone is kept too.
  if (first != std::string::npos && dot != std::string::npos && dot > first) name.resize(dot);
  return name;
}

std::optional<std::string> get_basename() {
  return get_basename_of(cur_path);
}

bool export_folder_refused(const std::string& folder) {
  std::string lower;
  // Folds ASCII letters only, whatever the locale; bytes of other characters pass unchanged.
  for (char c : folder) lower += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  return lower.find("program files") != std::string::npos;
}

std::optional<std::string> stats_text(const std::vector<Entry>& entries) {
  if (entries.empty()) return std::nullopt;
  long long num_main = 0, num_sub = 0, num_subsub = 0;
  for (const Entry& e : entries) {
    // Each entry counts once, at its deepest level: one with main and sub is a subheading and adds
    // nothing to the main headings. An entry with none of the three is logged and left out of the
    // total.
    if (e.subsub)
      ++num_subsub;
    else if (e.sub)
      ++num_sub;
    else if (e.main)
      ++num_main;
    else
      lg::info("do_stats: bad entry: " + describe(e));
  }
  return "There are " + std::to_string(num_main + num_sub + num_subsub) +
         " headings in total.\n" + "There are " + std::to_string(num_main) +
         " main headings.\n" + "There are " + std::to_string(num_sub) + " subheadings.\n" +
         "There are " + std::to_string(num_subsub) + " sub-subheadings.";
}

}  // namespace corvane
