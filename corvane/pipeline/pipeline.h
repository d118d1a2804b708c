// The index building pipeline: card lines in, the sorted, merged, nested index tree out, with
// the cross-reference and structure checks, the statistics and the export driver.
//
// Every stage is pure (no Tk): it reads the settings and appends to `messages`. The few functions
// that show a box, a folder chooser or mark the edit pane are marked "toolkit" below; they live in
// pipeline_tk.cpp and call Tk through support/tk only.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/model/entry.h"

namespace corvane {

// The index tree: main entries in index order, each carrying its children in `subentries`.
using Tree = std::vector<Entry>;

// Folder that the export writers write into; set only by export_.
inline std::string export_path;
// Depth of the run-in structure of the main entry being written (2 or 3); go sets it to 2 before
// nesting, the run-in writers set it per main entry.
inline int num_levels = 2;

// ---------------------------------------------------------------------------------------------
// Services of folders that link above the pipeline (preview, edit pane, card writer, validation).
// Each owner fills its member at start-up (pipeline_services.interpolate = interpolate; ...); an
// empty one is skipped, so the pure stages run headless. mark_error marks nothing without
// serialize and add_error_tag, and without interpolate takes every line as complete.
// The toolkit functions below also read the shell's `root` and `input_text` (shell.h).

// One error mark on a whole edit-pane line (1 for the first line) with its tooltip text.
struct LineMark {
  int line = 0;
  std::string text;
  bool operator==(const LineMark&) const = default;
};

struct PipelineServices {
  // Copies `messages` into the Error Report window when it is open.
  std::function<void()> update_error_report;
  // The card writer: one card line per record.
  std::function<std::vector<std::string>(const std::vector<Entry>&)> serialize;
  // One edit-pane line completed from the cards above it (the line, its position "l.c").
  std::function<std::optional<std::string>(const std::string& line, const std::string& pos)>
      interpolate;
  // Marks the range [start, end) of the edit pane as an error with the tooltip text.
  std::function<void(const std::string& text, const std::string& start, const std::string& end)>
      add_error_tag;
  // Every card line of the pane completed at once (lines[0] is line 1); preferred to interpolate.
  std::function<std::vector<std::optional<std::string>>(const std::vector<std::string>& lines)>
      interpolate_all;
  // Marks whole lines as errors in one go, in the order given; preferred to add_error_tag.
  std::function<void(const std::vector<LineMark>& marks)> add_error_marks;
};
inline PipelineServices pipeline_services;

// ---------------------------------------------------------------------------------------------
// Driver.

// Runs the pipeline over the card lines (the edit pane split at "\n"). Returns the tree, or no
// value when no card gives a record and always when stats_only is on (then the counts are shown
// by do_stats). Empties final_messages always and messages when reset_messages is on.
std::optional<Tree> go(const std::vector<std::string>& cards, bool stats_only = false,
                       bool check = true, bool reset_messages = true);
// The same with what the builds of another thread keep from run to run (as below): a build for
// that thread, which builds nothing itself until it has the result (a render worked out ahead).
struct BuildState;
BuildState& this_threads_builds();
std::optional<Tree> go_with(BuildState& state, const std::vector<std::string>& cards,
                            bool stats_only = false, bool check = true, bool reset_messages = true);
// go keeps, from one run to the next, the parse of each card line and the sort key of each
// heading it met, so that a run after a small edit works out only what changed. With reuse off
// every run works everything out afresh and leaves what was kept alone; the result is the same.
void set_go_reuse(bool on);
struct CardSpans;
// read_cards with what go keeps of the card lines: after a build of the same cards on this thread
// (the preview of the pane a check is to read), no card is parsed again. With spans, each card's
// share of the reading too.
std::vector<Entry> read_cards_as_built(const std::vector<std::string>& cards,
                                       CardSpans* spans = nullptr);
// A build that reads every card makes the heading keys and sorts on several threads when the
// index is large (0, the default) or always on this many (at most 8; 1 keeps it on the calling
// thread). The result is the same however many there are.
void set_go_workers(unsigned workers);
// The memory that the build, page and view of `cards` cards take is made ready on another core
// (fresh memory costs a share of a large command to map). Before a command fills the pane with
// new cards (an open, an import), all of it, and a large index's build threads are started;
// after a render, the part the next command's changes take.
void make_room_for_cards(std::size_t cards);
void keep_room_for_cards(std::size_t cards);

// ---------------------------------------------------------------------------------------------
// Entry sort order. The key is made once per record; texts compare by code point.
struct EntrySortKey {
  std::string main, sub, subsub, also, alsounder;  // do_alpha / do_alpha_sub keys
  long long rom = 0;                                // 0 when the record has no roman locator
  std::string pages, see, under;                    // raw texts
  auto operator<=>(const EntrySortKey&) const = default;
  bool operator==(const EntrySortKey&) const = default;
};
EntrySortKey entry_sort_key(const Entry& e);
// A stable sort of the records by their keys.
std::vector<Entry> sort_entries(std::vector<Entry> entries);

// ---------------------------------------------------------------------------------------------
// Stages between sorting and nesting.

// Inserts heading-only records for parent headings that have no record just before them.
std::vector<Entry> add_heads(std::vector<Entry> entries);
// Merges each run of adjacent records with the same headings (every record a run of its own when
// by_locator is on).
std::vector<Entry> combine_entries(std::vector<Entry> sorted_entries, bool by_locator = false);
// The targets a reference text names, as its phrase shows them: cut at every ";" and trimmed. A
// merged record names those of all its cards of one kind, each once.
std::vector<std::string> targets_of(std::string_view text);
// "url" and "heading" styles: drops repeated link targets from each record's pages.
void normalize_links(std::vector<Entry>& entries);

// One parsed locator. In the "single" style start/end are page values (roman ones converted) and
// start_text/end_text their decimal text; in the "multi" style start_text/end_text are the
// section-page texts and start/end their normalize() numbers.
struct PRange {
  int type = 1;  // 0 roman, 1 any other
  long long start = 0, end = 0;
  std::string start_text, end_text;
  std::optional<std::string> annot;
  // The marker typed around an annotated page, whose note annot holds: the bold-italic pair of
  // "*_12n_*", any marker of a roman page whose note opens with an en dash ("*iv–vi*"); empty
  // for every other locator.
  std::string wrap;
  // What a marked page carries after its closing marker ("–vi" of "*iv*–vi", " more" of
  // "_12_ more").
  std::string tail;
  bool operator==(const PRange&) const = default;
};
// The kept locators of one pages text, in page order (the two halves of the locator step).
std::vector<PRange> parse_pranges(const std::string& pages);
// Rebuilds one pages text from ordered locators: "single" (and every style but "multi") and
// "multi".
std::string rebuild_pages(const std::vector<PRange>& pranges_sorted);
std::string rebuild_pages_multi(const std::vector<PRange>& pranges_sorted);
// Rewrites every record's pages in place into the canonical, merged, page-ordered form; in the
// "url" and "heading" styles it drops repeated targets only, as normalize_links does.
void normalize_entries(std::vector<Entry>& combined_entries);

// ---------------------------------------------------------------------------------------------
// Statistics.

// The text of the statistics box, or no value for an empty list.
std::optional<std::string> stats_text(const std::vector<Entry>& entries);
// toolkit: shows the counts (or the warning for an empty list) in a box titled "Statistics".
void do_stats(const std::vector<Entry>& entries);

// ---------------------------------------------------------------------------------------------
// The edit pane as the caller has just read it: its lines (tk::text_lines, then the widget's
// closing empty line) and each completed by interpolate_all. The marking takes it rather than
// reading and completing the whole pane a second time; the pane must not have changed since.
struct PaneReading {
  const std::vector<std::string>& lines;
  const std::vector<std::optional<std::string>>& completed;
};

// Cross-reference and structure checks over the records as read_cards made them. Appends its
// warnings to messages; with highlight on, marks the faulty cards through mark_errors, on the
// pane as read when one is given. Indexed by heading, so the run is close to linear in the number
// of records.
void check_entries(const std::vector<Entry>& entries, bool highlight = false,
                   const PaneReading* pane = nullptr);

// The card of a record (first line of serialize) and the abbreviated forms of it that mark_error
// looks for: main heading left empty, then the second and third heading too.
std::vector<std::string> error_mark_forms(const std::string& card);
// A record's card (the first line of serialize) and the short texts of its problems.
struct CardProblem {
  std::string card;
  std::string text;
};
// The lines to mark for each faulty card, in the order the marks are made: the first line that
// holds the card anywhere, then for each abbreviated form every line that holds it and completes
// to the card (completed[i] is lines[i] with its omitted levels filled in, no value when it
// cannot be). The pane is read once and indexed, so the cost grows with its size, not with the
// number of problems times its size. Pure.
std::vector<LineMark> find_error_marks(const std::vector<CardProblem>& problems,
                                       const std::vector<std::string>& lines,
                                       const std::vector<std::optional<std::string>>& completed);
// toolkit: marks the edit-pane line(s) holding each record's card with its tooltip text, reading
// the pane once for all of them, or not at all when the caller gives it as read.
void mark_errors(const std::vector<std::pair<Entry, std::string>>& faulty,
                 const PaneReading* pane = nullptr);
// toolkit: the same for one record.
void mark_error(const Entry& entry, const std::string& text);

// ---------------------------------------------------------------------------------------------
// Nesting.
Tree populate(std::vector<Entry> entries);
Tree populate_by_page(std::vector<Entry> entries);
// First-page key of one record: a whole number in decimal digits.
std::string firstpage(const Entry& entry);
// Whether first-page key a comes before b. The keys compare as the numbers they write: as texts,
// section 10 ("1000001") would come before section 2 ("200005").
bool firstpage_before(std::string_view a, std::string_view b);

// ---------------------------------------------------------------------------------------------
// Export.

// A writer takes the tree, writes export_path/<get_basename()><suffix> and appends its line to
// final_messages.
using ExportWriter = std::function<void(const Tree&)>;

// The twelve formats in writer order. `writer` is the name of the writer function ("do_text",
// "do_html", "do_rtf", "do_rtf_plain", "do_ixml", "do_sky8", "do_epub", "do_mbk", "do_tabbed",
// "do_ind", "do_idxmgr", "do_xtg"); `setting` the export_* switch that turns it on.
struct ExportFormat {
  const char* writer;
  const char* setting;
  const char* format;  // what the user calls it
  bool* enabled;
};
const std::vector<ExportFormat>& export_formats();
// Plugs a writer in under its function name (throws std::invalid_argument for an unknown name).
// Registering again replaces the earlier writer; an empty function removes it.
void register_export_writer(std::string_view writer_name, ExportWriter writer);
bool has_export_writer(std::string_view writer_name);

// Whether any export switch is on.
bool export_formats_chosen();
// Runs every switched-on writer that is registered, in writer order. A writer that throws does
// not stop the others: its failure is logged and gets its own line in final_messages.
void run_export_writers(const Tree& tree);
// The closing lines of messages after the writers ran (timestamp "%Y-%m-%d %H:%M:%S").
void close_export_messages(const std::string& timestamp);
std::string export_timestamp();  // the local time now, in that form
// Text of the information box at the end of an export.
std::string export_box_text();
// The same in at most `rows` rows of the box, a line of final_messages taking rows_of(line):
// the result lines that fit, then how many more there are, then the closing lines.
std::string export_box_text(const std::function<int(std::string_view)>& rows_of, int rows);
// The rows a line takes in a box that wraps its text at `wrap` pixels, a text being
// width_of(text) pixels wide.
int wrapped_rows(std::string_view line, const std::function<int(std::string_view)>& width_of,
                 int wrap);
// toolkit: the export driver (boxes included).
void do_export(const Tree& ret);
// toolkit: File > Export... and Tools > Statistics.
void export_(bool stats_only = false);
// Registers ::corvane::export [stats_only] for menus, tools and keys (a true word counts only).
void register_export_command();

// Base name of the export files: the last path component of cur_path without its extension;
// no value while the index is untitled.
std::optional<std::string> get_basename();
std::optional<std::string> get_basename_of(const std::optional<std::string>& path);
// Whether the export folder is refused on Windows and macOS (under a program folder).
bool export_folder_refused(const std::string& folder);

}  // namespace corvane
