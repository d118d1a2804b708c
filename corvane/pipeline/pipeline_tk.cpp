// The toolkit side of the pipeline: the boxes and folder chooser of the export command, the
// statistics box, and the error marks that the checks put on the edit pane. Everything that
// decides what to show is in the pure files; this file only shows it.
#include <algorithm>
#include <cstdlib>

#include "corvane/pipeline/pipeline.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/re/re.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

void message_box(const std::string& icon, const std::string& title, const std::string& text) {
  std::vector<std::string> words = {"tk_messageBox", "-icon", icon, "-type", "ok",
                                    "-title",        title,   "-message", text};
  if (!root.empty()) {
    words.push_back("-parent");
    words.push_back(root);
  }
  tk::call(words);
}

void warning(const std::string& title, const std::string& text) {
  message_box("warning", title, text);
}

// Empty, or white space only.
bool blank(const std::optional<std::string>& s) { return !s || text::trim(*s).empty(); }

std::string documents_folder() {
  const char* home = std::getenv(platform == "win32" ? "USERPROFILE" : "HOME");
  return std::string(home ? home : "") + "/Documents";
}

// Asks for the export folder into export_path; false when the user cancelled.
bool choose_export_folder() {
  const bool guarded = platform == "win32" || platform == "darwin";
  std::optional<std::string> initial;
  for (;;) {
    std::vector<std::string> words = {"tk_chooseDirectory", "-title",
                                      "Select a folder in which to save the exported file(s)"};
    if (!root.empty()) {
      words.push_back("-parent");
      words.push_back(root);
    }
    if (initial) {
      words.push_back("-initialdir");
      words.push_back(*initial);
    }
    export_path = tk::call(words);
    if (export_path.empty()) return false;
    if (!guarded || !export_folder_refused(export_path)) return true;
    warning("Export",
            "Exporting to this folder is not permitted. Please choose\na folder underneath "
            "your \"Documents\" folder instead.");
    initial = documents_folder();
  }
}

// The export summary as its box can show it whole: every result line of a dozen formats, each
// with a long path and advice, would run the box and its OK button off the screen. The box wraps
// its message at three inches in the caption font.
std::string export_box_summary() {
  if (root.empty()) return export_box_text();
  const std::string font = "TkCaptionFont";
  const int wrap = std::atoi(tk::call({"winfo", "pixels", root, "3i"}).c_str());
  const int row = std::atoi(tk::call({"font", "metrics", font, "-displayof", root, "-linespace"}).c_str());
  const int screen = std::atoi(tk::call({"winfo", "screenheight", root}).c_str());
  if (wrap <= 0 || row <= 0 || screen <= 0) return export_box_text();
  auto width_of = [&](std::string_view text) {
    return std::atoi(tk::call({"font", "measure", font, "-displayof", root, text}).c_str());
  };
  // The title bar, the paddings and the button row take about 160 pixels.
  const int rows = std::max(8, (screen - 160) / row);
  return export_box_text([&](std::string_view line) { return wrapped_rows(line, width_of, wrap); },
                         rows);
}

// Counts the statistics boxes shown, so that the command can tell when the pipeline found
// nothing to count.
int stats_boxes = 0;

// The pane's lines and their completions, read for a marking whose caller did not read them.
struct OwnReading {
  std::vector<std::string> lines;
  std::vector<std::optional<std::string>> completed;
};

OwnReading read_pane() {
  const PipelineServices& svc = pipeline_services;
  OwnReading r;
  // "end" lies after the final line break: the last item is the widget's closing empty line.
  r.lines = tk::text_lines(input_text);
  r.lines.emplace_back();
  if (svc.interpolate_all) {
    r.completed = svc.interpolate_all(r.lines);
    return r;
  }
  r.completed.reserve(r.lines.size());
  for (std::size_t i = 0; i < r.lines.size(); ++i)
    r.completed.push_back(svc.interpolate
                              ? svc.interpolate(r.lines[i], std::to_string(i + 1) + ".0")
                              : std::optional<std::string>(r.lines[i]));
  return r;
}

}  // namespace

void do_stats(const std::vector<Entry>& entries) {
  ++stats_boxes;
  std::optional<std::string> stats = stats_text(entries);
  if (!stats) {
    warning("Statistics",
            "No valid index items were found. Please enter some valid content and try again.");
    return;
  }
  message_box("info", "Statistics", *stats);
}

void mark_errors(const std::vector<std::pair<Entry, std::string>>& faulty,
                 const PaneReading* pane) {
  const PipelineServices& svc = pipeline_services;
  if (faulty.empty() || !svc.serialize || input_text.empty()) return;
  if (!svc.add_error_marks && !svc.add_error_tag) return;
  std::vector<CardProblem> problems;
  problems.reserve(faulty.size());
  for (const auto& [entry, text] : faulty) {
    std::vector<std::string> lines = svc.serialize({entry});
    problems.push_back({lines.empty() ? std::string() : lines[0], text});
  }
  OwnReading own;
  if (!pane) own = read_pane();
  const PaneReading read = pane ? *pane : PaneReading{own.lines, own.completed};
  const std::vector<LineMark> marks = find_error_marks(problems, read.lines, read.completed);
  if (svc.add_error_marks) {
    svc.add_error_marks(marks);
    return;
  }
  for (const LineMark& m : marks) {
    const std::string at = std::to_string(m.line);
    svc.add_error_tag(m.text, at + ".0", at + ".end");
  }
}

void mark_error(const Entry& entry, const std::string& text) { mark_errors({{entry, text}}); }

void do_export(const Tree& ret) {
  if (!export_formats_chosen()) {
    warning("Export",
            "You haven't chosen any export formats. Please click\nConfiguration > Settings > "
            "Export to choose formats.");
    return;
  }
  run_export_writers(ret);
  close_export_messages(export_timestamp());
  if (pipeline_services.update_error_report) pipeline_services.update_error_report();
  message_box("info", "Export", export_box_summary());
}

void export_(bool stats_only) {
  if (!stats_only && blank(cur_path)) {
    warning("Export", "Please save the input and try again.");
    return;
  }
  std::string pane = input_text.empty() ? "" : tk::call({input_text, "get", "1.0", "end"});
  if (blank(pane)) {
    warning(stats_only ? "Statistics" : "Export",
            "The input is blank. Please open an index input file or\nenter one or more lines in "
            "the edit pane and try again.");
    return;
  }
  if (!stats_only && !choose_export_folder()) return;
  std::vector<std::string> cards = text::split(pane, "\n");
  if (stats_only) {
    // With no valid card the pipeline stops before counting; say so rather than show nothing.
    const int before = stats_boxes;
    go(cards, true);
    if (stats_boxes == before)
      warning("Statistics",
              "No valid index items were found. Please enter some valid content and try again.");
    return;
  }
  std::optional<Tree> tree = go(cards);
  if (!tree || tree->empty()) {
    warning("Export",
            "No valid index items were found. Please enter some valid content and try again.");
    return;
  }
  do_export(*tree);
}

void register_export_command() {
  tk::command("::corvane::export", [](const tk::Args& a) {
    const bool stats_only = a.size() > 1 && (a[1] == "1" || a[1] == "true" || a[1] == "yes");
    export_(stats_only);
    return std::string();
  });
}

}  // namespace corvane
