// The styled RTF layouts: every heading a paragraph opened by a style string of the document
// head (indented), or main headings with their subheadings run in (run-in).
#include "corvane/export/export.h"
#include "corvane/export/internal.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/settings/settings.h"
#include "support/rtf_strings/rtf_strings.h"

namespace corvane {

// Writes index records as RTF by walking the entry tree recursively: headings, locators and
// cross-references come ready-made from the do_..._rtf functions, and the code here decides
// paragraphs, groups and punctuation. A style string leaves an RTF group open that a later "}"
// must close, so each path has to keep the braces balanced. The indented layout closes the group
// after each record; the run-in layout may hold it open across the recursion into sub-entries.
// Which of the two applies there depends on the shared num_levels, set at each main entry before
// its sub-entries are written.
const std::string rtf_top = rtf_strings::rtf_top;
const std::string rtf_bottom = rtf_strings::rtf_bottom;
const std::string s21 = rtf_strings::s21;
const std::string s21k = rtf_strings::s21k;
const std::string s22 = rtf_strings::s22;
const std::string s22k = rtf_strings::s22k;
const std::string s23 = rtf_strings::s23;
const std::string s26 = rtf_strings::s26;
const std::string s21t = rtf_strings::s21t;
const std::string s21kt = rtf_strings::s21kt;
const std::string s22t = rtf_strings::s22t;
const std::string s22kt = rtf_strings::s22kt;
const std::string s23t = rtf_strings::s23t;

using xp::has;
using xp::has_seealso;
using xp::has_subentries;

namespace {

// Ends the running paragraph and resets paragraph and character properties, so the next style
// string starts from the defaults.
constexpr const char* para_break = "\\par\\pard\\plain\n";

}  // namespace

// Writes one paragraph per record, then calls itself for the sub-entries. Sub-level records begin
// with a paragraph break even at index 0, because that break ends the parent's paragraph; only the
// very first main heading goes without one.
void do_rtf_indented(const std::vector<Entry>& entries, TextSink& ifile) {
  const bool use_leaders = heading_sep == "leader";
  // first_letter is the state group_letter keeps, while prev_first is the last group announced. A
  // record that yields no letter leaves both alone and so stays in the current group.
  std::string first_letter, prev_first;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    const bool children = has_subentries(e), seealso = has_seealso(e);
    const bool main_level = xp::is_main(e), sub_level = xp::is_sub(e);

    bool put_sep = false;
    if (main_level) {
      if (secsep != "none") {
        auto letter = xp::group_letter(e, first_letter, true);
        if (letter && *letter != prev_first) {
          // "line" leaves an empty paragraph between groups, as the plain-text layouts leave
          // an empty line; the first record of the index needs none.
          if (secsep == "letter")
            ifile.write("\\par\\pard\\plain " + s26 + *letter + "}\\par ");
          else if (i > 0)
            ifile.write("\\par\\pard\\plain\\par ");
          prev_first = *letter;
          put_sep = true;
        }
      }
      // A group separator already ends in a paragraph mark; a second break here would add an empty
      // paragraph.
      if (i > 0 && !put_sep) ifile.write(para_break);
      ifile.write(children ? (use_leaders ? s21kt : s21k) : (use_leaders ? s21t : s21));
    } else if (sub_level) {
      ifile.write(para_break);
      ifile.write(children ? (use_leaders ? s22kt : s22k) : (use_leaders ? s22t : s22));
    } else {
      ifile.write(para_break);
      ifile.write(use_leaders ? s23t : s23);
    }

    ifile.write(do_heading_rtf(e));
    if (also_pos == "afterheading" && seealso) ifile.write(do_reference_rtf(e));
    // With leaders the leader tab is written only when something follows it on the line.
    if (!main_level && !sub_level)
      ifile.write(put_heading_sep(e, "rtf"));
    else if (!use_leaders || has(e.pages) || (also_pos == "afterpages" && seealso) || has(e.see) ||
             has(e.under))
      ifile.write(put_heading_sep(e, "rtf"));
    ifile.write(do_pages_rtf(e));
    if (also_pos == "afterpages" && seealso) ifile.write(do_reference_rtf(e));
    ifile.write("}\n");

    // A see-also set apart is a paragraph in the style of the level below its record.
    const auto set_apart_reference = [&] {
      if (main_level && children) {
        ifile.write(para_break);
        ifile.write(use_leaders ? s22t : s22);
      } else if (sub_level && children) {
        ifile.write(para_break);
        ifile.write(use_leaders ? s23t : s23);
      } else {
        // Without sub-entries the reference runs on in the record's own paragraph. The bare brace
        // only gives the closing one below its partner.
        ifile.write("{");
      }
      ifile.write(do_reference_rtf(e));
      ifile.write("}\n");
    };
    if (also_pos == "subhead" && seealso) set_apart_reference();
    if (children) do_rtf_indented(e.subentries, ifile);
    if (also_pos == "end" && seealso) set_apart_reference();
  }
}

// Runs sub-entries on inside the main entry's paragraph when there are two levels. With three,
// each sub-entry gets a paragraph of its own and only the sub-sub-entries run in.
void do_rtf_runin(const std::vector<Entry>& entries, TextSink& ifile) {
  std::string first_letter, prev_first;
  const std::size_t n = entries.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Entry& e = entries[i];
    const bool main_entry = !has(e.sub), sub_entry = has(e.sub) && !has(e.subsub);
    const bool children = has_subentries(e), seealso = has_seealso(e);

    bool letter_heading = false;
    if (!has(e.subsub) && !has(e.sub) && secsep != "none") {
      auto letter = xp::group_letter(e, first_letter, true);
      if (letter && *letter != prev_first) {
        if (secsep == "letter") {
          ifile.write("\\par\\pard\\plain " + s26 + *letter + "}");
          letter_heading = true;
        } else {
          ifile.write("\\par ");
        }
        prev_first = *letter;
      }
    }

    if (main_entry) {
      // Must be set before anything of this entry is written: the recursive calls read it, and so
      // does the choice of opening for a see-also placed at the end.
      num_levels = xp::run_in_levels(e);
      // The letter heading has no paragraph mark of its own: the first main entry ends it too,
      // or the letter would run into the entry's paragraph.
      if (i > 0 || letter_heading) ifile.write("\n\\par\\pard\\plain\n");
      ifile.write(s21);
    } else if (sub_entry && num_levels == 3) {
      ifile.write(para_break);
      ifile.write(s22);
    }
    ifile.write(do_heading_rtf(e));
    if (also_pos == "afterheading" && seealso) ifile.write(do_reference_rtf(e));
    ifile.write(put_heading_sep(e, "rtf", "runin"));
    ifile.write(do_pages_rtf(e));
    if (also_pos == "afterpages" && seealso) ifile.write(do_reference_rtf(e));

    // The first matching case wins, so the order counts. A two-level main entry without locators
    // or see-also takes ": ", its sub-entries take "; " between them, and the last one takes
    // nothing, as i + 1 equals n and it has no children.
    std::string terminator;
    if (main_entry && num_levels == 2 && !has(e.pages) && children &&
        (!seealso || also_pos == "end"))
      terminator = ": ";
    else if (sub_entry && !has(e.pages) && children && !seealso)
      terminator = ": ";
    else if (main_entry && num_levels == 3)
      terminator = "";
    else if (main_entry && !children)
      terminator = "";
    else if (sub_entry && num_levels == 3 && !children)
      terminator = "";
    else if (i + 1 < n || children)
      terminator = "; ";
    // True only for a childless record with another one after it. The flag also keeps the two
    // later see-also blocks from writing the phrase again.
    const bool before_terminator = xp::runin_also_before_terminator(e, also_pos, terminator);
    if (before_terminator) ifile.write(do_reference_rtf(e));
    ifile.write(terminator);

    const bool three_level_main = main_entry && num_levels == 3 && children;
    // The sub-entries open paragraphs and groups of their own, so the main heading's group has to
    // end first.
    if (three_level_main) ifile.write("}\n");
    if (also_pos == "subhead" && seealso && !before_terminator) {
      if (three_level_main) {
        ifile.write("\n\\par\\pard\\plain\n");
        ifile.write(s22);
      }
      ifile.write(do_reference_rtf(e));
      // Parts the phrase from the first sub-entry; without children nothing follows it here.
      if (children) ifile.write("; ");
      if (three_level_main) ifile.write("}\n");
    }
    if (children) do_rtf_runin(e.subentries, ifile);
    if (also_pos == "end" && seealso && !before_terminator) {
      if (three_level_main) {
        ifile.write("\n\\par\\pard\\plain\n");
        ifile.write(s22);
      }
      ifile.write(do_reference_rtf(e) + " ");
      if (three_level_main) ifile.write("}\n");
    }
    // Closes the groups still open: a main entry's unless it was closed before its three-level
    // sub-entries, and a sub-entry's when it has its own paragraph. Sub-sub-entries, and
    // sub-entries of a two-level main entry, opened none and must close none.
    if ((main_entry && (!children || num_levels == 2)) || (sub_entry && num_levels == 3))
      ifile.write("}\n");
  }
}

}  // namespace corvane
