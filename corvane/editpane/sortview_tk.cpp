// View > "Sort Edit Pane" and View > "Revert Edit Pane": the sorted view in the edit pane.
#include <string>
#include <vector>

#include "corvane/editpane/editpane.h"
#include "corvane/editpane/internal.h"
#include "corvane/preview/preview.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/log/log.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

using namespace editpane_detail;

const char* const sort_failed = "An error occurred while sorting the input ... reverting.";

// The lines of the pane: its text up to "end" split at "\n", the piece after the toolkit's
// closing line break left out.
std::vector<std::string> view_lines() {
  std::vector<std::string> lines = text::split(tk::call({input_text, "get", "1.0", "end"}), "\n");
  if (!lines.empty()) lines.pop_back();
  return lines;
}

// Each sorted line's start carries a mark, so that the revert finds the line wherever lines put
// in above it have moved it. The toolkit's default right gravity keeps a mark with its line
// when a line is inserted at the very start of it.
std::string line_mark(int sorted_line) { return "corvane_sorted_" + std::to_string(sorted_line); }

void mark_sorted_lines() {
  for (int s = 1; s <= saved_len; ++s)
    tk::call({input_text, "mark", "set", line_mark(s), std::to_string(s) + ".0"});
}

void unmark_sorted_lines() {
  if (saved_len < 1) return;
  tk::Args words = {input_text, "mark", "unset"};
  for (int s = 1; s <= saved_len; ++s) words.push_back(line_mark(s));
  tk::call(words);
}

// The view line that holds each sorted line now, by sorted line number.
std::vector<int> sorted_lines_now() {
  std::vector<int> at;
  for (int s = 1; s <= saved_len; ++s) at.push_back(index2line(line_mark(s)));
  return at;
}

// The pane as the sort found it once saved. A revert that gives back this very text gives back
// its modified flag too: every save made in the view ends the view, so the file on disk is still
// the one that flag spoke of.
struct PaneBefore {
  std::string text;
  bool modified = false;
  bool ended_empty = false;
};
PaneBefore pane_before;

bool window_exists(const Handle& w) {
  return w && !w->empty() && tk::call({"winfo", "exists", *w}) == "1";
}

}  // namespace

void sort_edit_pane(const opt_str&) {
  // A second sort would overwrite the record of the first and lose the typed order.
  if (editing_sorted) return;
  // Both views keep the autosave interval in saved_autosave, and the group's lines would be
  // sorted into the index: the group must be merged back first.
  if (editing_group) {
    warn("Sort Edit Pane",
         "The edit pane cannot be sorted while a group is being edited. Merge the group back "
         "with Groups > Revert to Index first.");
    return;
  }
  // The walk counts the empty line after the last line break, as the pane's end position does.
  const std::vector<std::string> lines =
      text::split(tk::call({input_text, "get", "1.0", "end"}), "\n");
  SortedView view;
  try {
    view = sort_lines(lines);
  } catch (const std::exception& ex) {
    lg::debug(std::string("sort_edit_pane: ") + ex.what());
    warn("Sort Input", sort_failed);
    return;
  }
  // The marks of a view left by opening another index.
  unmark_sorted_lines();
  entries_map = view.entries_map;
  saved_len = view.saved_len;
  sorted_empty_lines = view.empty_lines;
  const std::string current = tk::call({input_text, "get", "1.0", "end - 1 chars"});

  if (editpane_services.save) editpane_services.save();
  pane_before = {current, tk::call({input_text, "edit", "modified"}) == "1", view.ended_empty};
  // The groups, highlights and today's marks vanish with the old text; keep them where the
  // revert finds them. A save takes the groups' and highlights' places too, but not every save
  // writes (an index never saved asks for a name, which the indexer may refuse).
  record_group_ranges();
  highlights = highlights_from_tags();
  record_todays_marks();

  try {
    clear_pane();
    tk::call({input_text, "insert", "insert", view.text});
  } catch (const std::exception& ex) {
    clear_pane();
    tk::call({input_text, "insert", "insert", current});
    do_color_syntax();
    lg::debug(std::string("sort_edit_pane: ") + ex.what());
    warn("Sort Input", sort_failed);
    return;
  }

  mark_sorted_lines();
  saved_autosave = autosave_int;
  autosave_int = "0";
  do_preview(std::nullopt, true, suppress_preview);
  do_color_syntax();
  editing_sorted = true;
  if (editpane_services.disable_sorted_commands) editpane_services.disable_sorted_commands();
  bind_view_edits(true);
  tk::call({input_text, "edit", "modified", "0"});
  tk::call({input_text, "edit", "reset"});
  // The document commands follow the view's lock and the cleared flag.
  make_dirty(std::nullopt, false, false, false, false);
  if (editpane_services.close_groups) editpane_services.close_groups();
  for (const Handle* popup : {&add_highlights_popup, &find_highlights_popup})
    if (window_exists(*popup)) tk::call({"destroy", **popup});
}

void revert_edit_pane(const opt_str&, bool env_only) {
  // The lines that edits in the view marked today, where they stand once the view has ended:
  // they join the automatic groups of their marks then.
  std::vector<DateTagRecord> marked_in_view;
  if (env_only) marked_in_view = todays_date_marks();
  if (!env_only) {
    const std::optional<RevertedView> back =
        revert_lines(view_lines(), entries_map, saved_len, sorted_lines_now(),
                     pane_before.ended_empty);
    if (!back) {
      // Lines were joined or deleted in the view: putting the rest back by number would move
      // cards onto their neighbours' places. The view stays, so nothing is lost.
      warn("Revert Edit Pane",
           "Lines of the sorted edit pane have been joined or deleted since it was sorted, so its "
           "lines can no longer be put back in their places. Undo the change that removed the "
           "lines, or save the index in sorted form.");
      return;
    }
    // The date marks that edits in the view gave its lines are on the view's text, which the
    // rebuild replaces: they go back with their lines, so a card corrected in the view still
    // counts as changed today, on screen and in the saved configuration.
    const std::vector<DateTagRecord> view_marks = todays_date_marks();
    clear_pane();
    tk::call({input_text, "insert", "insert", back->text});
    // As on entering the view, the history starts afresh: an undo of the rewrite would empty
    // the pane, and one more would bring back the sorted text outside its view.
    tk::call({input_text, "edit", "reset"});
    if (back->text == pane_before.text && !pane_before.modified)
      tk::call({input_text, "edit", "modified", "0"});
    for (int line : back->added) {
      tag_created_modified(line, line, true);
      const std::string start = std::to_string(line) + ".0";
      marked_in_view.push_back({"created" + today_stamp(), start, start});
    }
    // The revert leaves out the empty lines of the pane before sorting; the stored marks move
    // up with their lines.
    shift_stored_marks(sorted_empty_lines);
    for (const DateTagRecord& d : view_marks) {
      const std::optional<std::string> from = placed_index(d.index1, back->placed);
      const std::optional<std::string> to = placed_index(d.index2, back->placed);
      if (from && to) {
        date_tags.push_back({d.name, *from, *to});
        marked_in_view.push_back({d.name, *from, *to});
      }
    }
    apply_highlights();
    apply_groups();
    apply_date_tags();
  }
  // At 50,000 cards the text from before the sort is some megabytes the session has no more use for.
  pane_before = {};
  sorted_empty_lines.clear();
  unmark_sorted_lines();
  do_color_syntax();
  do_preview(std::nullopt, true, suppress_preview);
  editing_sorted = false;
  for (const DateTagRecord& d : marked_in_view) {
    const std::string line =
        tk::call({input_text, "get", d.index1 + " linestart", d.index1 + " lineend"});
    if (!line.empty() && !has_tag(d.index1 + " linestart", d.name + "_xyzzy"))
      join_automatic_group(d.name, d.index1);
  }
  if (saved_autosave) autosave_int = *saved_autosave;
  // Automatic backups were stopped for the view; they go on with the restored interval.
  if (editpane_services.start_autosave) editpane_services.start_autosave();
  if (editpane_services.enable_sorted_commands) editpane_services.enable_sorted_commands();
  bind_view_edits(false);
  // A rebuilt pane that differs from the one sorted is an unsaved change; after a save in sorted
  // form the flag is clear. The title and the document commands show which.
  make_dirty(std::nullopt, false, false, false, false);
}

}  // namespace corvane
