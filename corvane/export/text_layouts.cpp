// The plain-text layouts: indented (one line per heading) and run-in (subheadings run on after
// their main heading, or, with three levels, after their subheading).
#include "corvane/export/export.h"
#include "corvane/export/internal.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/settings/settings.h"
#include "support/text/text.h"

namespace corvane {

using xp::has;
using xp::has_seealso;
using xp::has_subentries;

namespace {

// "Use spaces for tab" promises a plain-text file without tab characters: four blanks stand for
// each, the width the dot leader already counts for a level. Only this writer's own tabs change;
// the tagged-text writers share the "text" tab unit and keep theirs.
std::string plain_tabs(const std::string& text) {
  return spaces_for_tab ? text::replace_all(text, "\t", "    ") : text;
}

}  // namespace

// Writes one list of sibling entries and calls itself for their subentries. The indent follows
// from the entry's own fields, not from the call depth. Only main headings read prev_first, so a
// nested call with its own empty copy does not disturb the letter groups.
void do_text_indented(const std::vector<Entry>& entries, TextSink& ifile) {
  const std::string newline = double_space ? "\n\n" : "\n";
  const std::string tab = plain_tabs(get_tab_or_space("text").value_or("\t"));
  std::string first_letter, prev_first;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    const bool main_level = xp::is_main(e), sub_level = xp::is_sub(e);
    const bool children = has_subentries(e), seealso = has_seealso(e);

    if (main_level && secsep != "none") {
      auto letter = xp::group_letter(e, first_letter, true);
      if (letter && *letter != prev_first) {
        // prev_first holds the letter of the last separator, so neighbouring headings of one
        // letter share it. A setting other than "letter" or "none" gives a bare line break.
        ifile.write(secsep == "letter" ? plain_tabs("\n\t\t\t" + *letter + "\n\n") : "\n");
        prev_first = *letter;
      }
    }

    if (main_level) {
      ifile.write(text_decorate(e.main));
    } else if (sub_level) {
      ifile.write(tab);
      ifile.write(text_decorate(e.sub));
    } else {
      ifile.write(tab + tab);
      ifile.write(text_decorate(e.subsub));
    }
    if (also_pos == "afterheading" && seealso) ifile.write(do_reference_text(e));
    ifile.write(plain_tabs(put_heading_sep(e, "text")));
    ifile.write(do_pages_text(e));
    if (also_pos == "afterpages" && seealso) ifile.write(do_reference_text(e));
    // A see-also set apart may still belong on this line, so the line break waits for the step
    // that writes it. Without children, "end" gives heading, pages, see-also and break on one
    // line. With children, the break before them closes the heading's line, and the see-also
    // follows the last child on a line of its own.
    const bool pending = seealso && (also_pos == "subhead" || also_pos == "end");
    if (!children && !pending) ifile.write(newline);

    // A see-also set apart stands one level deeper than its record, like the record's children.
    const std::string deeper = main_level ? tab : tab + tab;
    if (also_pos == "subhead" && seealso) {
      if (children) ifile.write(newline + deeper);
      ifile.write(do_reference_text(e));
      if (!children) ifile.write(newline);
    }
    if (children) {
      ifile.write(newline);
      do_text_indented(e.subentries, ifile);
    }
    if (also_pos == "end" && seealso) {
      if (children) ifile.write(deeper);
      ifile.write(do_reference_text(e));
      ifile.write(newline);
    }
  }
}

// Writes each main heading as a paragraph and its subentries by recursion. The line break comes
// before a main heading, not after it. num_levels outlives the call: the main entry sets it and
// the nested calls read it, so a main entry must be handled before its subentries.
void do_text_runin(const std::vector<Entry>& entries, TextSink& ifile) {
  const std::string newline = double_space ? "\n\n" : "\n";
  const std::string tab = plain_tabs(get_tab_or_space("text").value_or("\t"));
  std::string first_letter, prev_first;
  const std::size_t n = entries.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Entry& e = entries[i];
    // This layout asks whether a field exists at all, not whether it holds text.
    const bool main_entry = !e.sub, sub_entry = e.sub && !e.subsub;
    const bool children = has_subentries(e);
    const bool seealso = e.also || e.alsounder;

    if (!has(e.sub) && !has(e.subsub) && secsep != "none") {
      auto letter = xp::group_letter(e, first_letter, false);
      if (letter && *letter != prev_first) {
        ifile.write(secsep == "letter" ? plain_tabs("\n\n\t\t\t" + *letter + "\n") : "\n");
        prev_first = *letter;
      }
    }

    if (main_entry) {
      num_levels = xp::run_in_levels(e);
      ifile.write(newline);
      ifile.write(text_decorate(e.main));
    } else if (sub_entry) {
      // With three levels each subheading opens an indented line; otherwise it runs on.
      if (num_levels == 3) ifile.write(newline + tab);
      ifile.write(text_decorate(e.sub));
    } else {
      ifile.write(text_decorate(e.subsub));
    }
    if (also_pos == "afterheading" && seealso) ifile.write(do_reference_text(e));
    ifile.write(plain_tabs(put_heading_sep(e, "text", "runin")));
    ifile.write(do_pages_text(e));
    if (also_pos == "afterpages" && seealso) ifile.write(do_reference_text(e));

    std::string terminator;
    // The first matching case wins, so the order matters. A two-level main entry with no pages or
    // see-also and with subentries a and b gets a colon, a gets a semicolon because b follows, and
    // b gets nothing. The childless main case precedes the "i + 1 < n" case, or a semicolon would
    // end each such paragraph but the last.
    if (main_entry && !e.pages && children && num_levels != 3 &&
        (!seealso || also_pos == "end"))
      terminator = ": ";
    else if (sub_entry && has(e.sub) && !e.pages && children && !seealso)
      terminator = ": ";
    else if (main_entry && num_levels == 3)
      terminator = "";
    else if (main_entry && !children)
      terminator = "";
    else if (sub_entry && num_levels == 3 && !children)
      terminator = "";
    else if (i + 1 < n)
      terminator = "; ";
    else if (children)
      terminator = "; ";
    // A see-also written ahead of the terminator is skipped by the "subhead" and "end" steps
    // below, so they do not repeat it.
    const bool before_terminator = xp::runin_also_before_terminator(e, also_pos, terminator);
    if (before_terminator) ifile.write(do_reference_text(e));
    ifile.write(terminator);

    const bool three_level_main = num_levels == 3 && main_entry && children;
    if (also_pos == "subhead" && seealso && !before_terminator) {
      if (three_level_main) ifile.write(newline);
      ifile.write(do_reference_text(e));
      if (children) ifile.write("; ");
    }
    if (children) do_text_runin(e.subentries, ifile);
    if (also_pos == "end" && seealso && !before_terminator) {
      if (three_level_main) ifile.write(newline);
      // seealso is also true for a field that exists but is empty, so the text itself is tested
      // before a tab is written.
      if (num_levels == 3 && children && (has(e.also) || has(e.alsounder))) ifile.write(tab);
      ifile.write(do_reference_text(e) + " ");
    }
  }
}

}  // namespace corvane
