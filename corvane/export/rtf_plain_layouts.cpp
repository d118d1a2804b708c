// The plain RTF layouts: no paragraph styles; levels are tab units at the start of a line and
// paragraph marks end (indented) or open (run-in) the lines.
#include "corvane/export/export.h"
#include "corvane/export/internal.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/settings/settings.h"

namespace corvane {

using xp::has;
using xp::has_seealso;
using xp::has_subentries;

namespace {

// The plain-text see-also phrases, in RTF form so that the file stays ASCII and their text
// cannot end a group.
std::string reference_plain_rtf(const Entry& e) { return rtf_encode(do_reference_text(e)); }

}  // namespace

// Writes each entry as heading, separator, locators and sub-entries, calling itself for the next
// level down. The rule that holds it together is that an entry closes its own last line with
// newpara, so a caller can start the next heading without a paragraph mark.
void do_rtf_plain_indented(const std::vector<Entry>& entries, TextSink& ifile) {
  // The blank after \par ends the control word; without it a main heading written next would be
  // read as part of the word.
  const std::string newpara = double_space ? "\\par\\par " : "\\par ";
  // With spaces_for_tab on, the unit is four \~ blanks, so a third-level heading starts after
  // eight, the indent get_leader counts for it.
  const std::string tab = get_tab_or_space("rtfplain").value_or("\\tab ");
  for (const Entry& e : entries) {
    const bool main_level = xp::is_main(e), sub_level = xp::is_sub(e);
    const bool children = has_subentries(e), seealso = has_seealso(e);
    if (main_level) {
      ifile.write(rtf_plain_decorate(e.main));
    } else if (sub_level) {
      ifile.write(tab);
      ifile.write(rtf_plain_decorate(e.sub));
    } else {
      ifile.write(tab + tab);
      ifile.write(rtf_plain_decorate(e.subsub));
    }
    if (also_pos == "afterheading" && seealso) ifile.write(reference_plain_rtf(e));
    ifile.write(put_heading_sep(e, "rtfplain"));
    ifile.write(do_pages_rtf_plain(e));
    if (also_pos == "afterpages" && seealso) ifile.write(reference_plain_rtf(e));
    // A phrase still to come keeps the line open. For an entry without sub-entries it then runs on
    // after the locators, and its own branch below writes the mark.
    const bool pending = seealso && also_pos != "afterheading" && also_pos != "afterpages";
    if (!children && !pending) ifile.write(newpara);

    const std::string deeper = main_level ? tab : tab + tab;
    if (also_pos == "subhead" && seealso) {
      // With sub-entries the phrase gets a line of its own, indented like the sub-headings; the
      // newpara before the recursion closes it.
      if (children) ifile.write(newpara + deeper);
      ifile.write(reference_plain_rtf(e));
      if (!children) ifile.write(newpara);
    }
    if (children) {
      ifile.write(newpara);
      do_rtf_plain_indented(e.subentries, ifile);
    }
    if (also_pos == "end" && seealso) {
      // The last sub-entry has already closed its line, so only the indent is needed here.
      if (children) ifile.write(deeper);
      ifile.write(reference_plain_rtf(e));
      ifile.write(newpara);
    }
  }
}

void do_rtf_plain_runin(const std::vector<Entry>& entries, TextSink& ifile) {
  // No blank is needed after \par here, because a tab unit, which starts with a backslash, follows
  // each use.
  const std::string newpara = double_space ? "\\par\\par" : "\\par";
  const std::string tab = get_tab_or_space("rtfplain").value_or("\\tab ");
  const std::size_t n = entries.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Entry& e = entries[i];
    const bool main_entry = !e.sub, sub_entry = e.sub && !e.subsub;
    const bool children = has_subentries(e), seealso = has_seealso(e);

    if (main_entry) {
      // Set before anything else of the entry is written: the nested calls for its sub-entries
      // read this shared value and do not set it themselves.
      num_levels = xp::run_in_levels(e);
      ifile.write(newpara + tab);
      ifile.write(rtf_plain_decorate(e.main));
    } else if (sub_entry) {
      if (num_levels == 3) ifile.write(newpara + tab + tab);
      ifile.write(rtf_plain_decorate(e.sub));
    } else {
      ifile.write(rtf_plain_decorate(e.subsub));
    }
    if (also_pos == "afterheading" && seealso) ifile.write(reference_plain_rtf(e));
    ifile.write(put_heading_sep(e, "rtfplain", "runin"));
    ifile.write(do_pages_rtf_plain(e));
    if (also_pos == "afterpages" && seealso) ifile.write(reference_plain_rtf(e));

    std::string terminator;
    // The first matching case wins. A two-level "fruit" with page 12 gets "; " before its
    // sub-entries, "apples" gets "; " as another follows, and the last one, "pears", gets nothing:
    // "fruit, 12; apples, 3; pears, 4". Without the 12 it opens "fruit: apples".
    if (main_entry && !has(e.pages) && children &&
        (!seealso || (also_pos == "end" && num_levels != 3)))
      terminator = ": ";
    else if (sub_entry && has(e.sub) && !has(e.pages) && children && !seealso)
      terminator = ": ";
    else if (main_entry && num_levels == 3)
      terminator = "";
    else if (main_entry && !children)
      terminator = "";
    else if (sub_entry && num_levels == 3 && !children)
      terminator = "";
    else if (i + 1 < n || children)
      terminator = "; ";
    const bool before_terminator = xp::runin_also_before_terminator(e, also_pos, terminator);
    // The same flag blocks the subhead and end branches below, so the phrase is not written twice.
    if (before_terminator) ifile.write(reference_plain_rtf(e));
    ifile.write(terminator);

    // Sub-headings of such an entry open paragraphs of their own, so its phrase takes one too.
    const bool three_level_main = num_levels == 3 && main_entry && children;
    if (also_pos == "subhead" && seealso && !before_terminator) {
      if (three_level_main) ifile.write(newpara + tab);
      ifile.write(reference_plain_rtf(e));
      if (children) ifile.write("; ");
    }
    if (children) do_rtf_plain_runin(e.subentries, ifile);
    if (also_pos == "end" && seealso && !before_terminator) {
      if (three_level_main) ifile.write(newpara + tab);
      ifile.write(reference_plain_rtf(e) + " ");
    }
  }
}

}  // namespace corvane
