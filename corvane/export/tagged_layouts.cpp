// The indented and run-in layouts of QuarkXPress tags and InDesign tagged text: one algorithm,
// told apart only by the paragraph tags and the three rendering functions of each format.
#include "corvane/export/export.h"
#include "corvane/export/internal.h"
#include "corvane/export/tagged.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/settings/settings.h"

namespace corvane {

using xp::has;
using xp::has_seealso;
using xp::has_subentries;

namespace {

struct TaggedFormat {
  const char* main_tag;
  const char* sub_tag;
  const char* subsub_tag;
  const char* section_tag;
  std::string (*decorate)(const std::optional<std::string>&);
  std::string (*pages)(const Entry&);
  std::string (*reference)(const Entry&);
};

const TaggedFormat xtg_format{"@Main:", "@Sub:", "@Subsub:", "@Section:",
                              xtg_decorate, do_pages_xtg, do_reference_xtg};
const TaggedFormat ind_format{"<ParaStyle:Main>", "<ParaStyle:Sub>", "<ParaStyle:Subsub>",
                              "<ParaStyle:Section>", ind_decorate, do_pages_ind,
                              do_reference_ind};

void tagged_indented(const TaggedFormat& f, const std::vector<Entry>& entries, TextSink& ifile) {
  std::string first_letter, prev_first;
  for (const Entry& e : entries) {
    const bool children = has_subentries(e), seealso = has_seealso(e);
    if (xp::is_main(e) && secsep != "none") {
      auto letter = xp::group_letter(e, first_letter, true);
      if (letter && *letter != prev_first) {
        ifile.write(secsep == "letter" ? f.section_tag + *letter + "\n" : std::string("\n"));
        prev_first = *letter;
      }
    }
    if (xp::is_main(e))
      ifile.write(f.main_tag + f.decorate(e.main));
    else if (xp::is_sub(e))
      ifile.write(f.sub_tag + f.decorate(e.sub));
    else
      ifile.write(f.subsub_tag + f.decorate(e.subsub));
    if (also_pos == "afterheading" && seealso) ifile.write(f.reference(e));
    ifile.write(put_heading_sep(e, "tagged"));
    ifile.write(f.pages(e));
    if (also_pos == "afterpages" && seealso) ifile.write(f.reference(e));
    if (!children && (also_pos == "afterheading" || also_pos == "afterpages" || !seealso))
      ifile.write("\n");
    if (also_pos == "subhead" && seealso) {
      if (children) ifile.write("\n");
      ifile.write(f.reference(e));
      if (!children) ifile.write("\n");
    }
    if (children) {
      ifile.write("\n");
      tagged_indented(f, e.subentries, ifile);
    }
    if (also_pos == "end" && seealso) ifile.write(f.reference(e) + "\n");
  }
}

void tagged_runin(const TaggedFormat& f, const std::vector<Entry>& entries, TextSink& ifile) {
  std::string first_letter, prev_first;
  const std::size_t n = entries.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Entry& e = entries[i];
    const bool main_level = !has(e.sub), sub_level = has(e.sub) && !has(e.subsub);
    const bool children = has_subentries(e), seealso = has_seealso(e);
    if (main_level && secsep != "none") {
      auto letter = xp::group_letter(e, first_letter, false);
      if (letter && *letter != prev_first) {
        ifile.write("\n");
        if (secsep == "letter") ifile.write(f.section_tag + *letter);
        prev_first = *letter;
      }
    }
    if (main_level) {
      num_levels = xp::run_in_levels(e);
    }
    const bool three = num_levels == 3;
    if (main_level || (sub_level && three)) ifile.write("\n");
    if (main_level)
      ifile.write(f.main_tag + f.decorate(e.main));
    else if (sub_level && three)
      ifile.write(f.sub_tag + f.decorate(e.sub));
    else if (sub_level)
      ifile.write(f.decorate(e.sub));
    else
      ifile.write(f.decorate(e.subsub));
    // Beside the heading or the pages the reference is part of the entry's paragraph: a line
    // break there would leave the rest of the entry a paragraph without a style.
    if (also_pos == "afterheading" && seealso) ifile.write(f.reference(e));
    ifile.write(put_heading_sep(e, "tagged", "runin"));
    ifile.write(f.pages(e));
    if (also_pos == "afterpages" && seealso) ifile.write(f.reference(e));

    const bool pages = has(e.pages);
    std::string terminator;
    if (main_level && !pages && children && !three &&
        (!has(e.also) || has(e.alsounder) || also_pos == "end"))
      terminator = ": ";
    else if (sub_level && !pages && children && !has(e.also) && !has(e.alsounder))
      terminator = ": ";
    else if (main_level && three)
      terminator = "";
    else if (main_level && !children)
      terminator = "";
    else if (sub_level && three && !children)
      terminator = "";
    else if (i + 1 < n || children)
      terminator = "; ";
    const bool before_terminator = xp::runin_also_before_terminator(e, also_pos, terminator);
    if (before_terminator) ifile.write(f.reference(e));
    ifile.write(terminator);

    // Ahead of the sub-headings the phrase runs on in the heading's paragraph; a line break after
    // it would leave the sub-headings a paragraph without a style. Before sub-headings in
    // paragraphs of their own it takes a Sub paragraph, as it does after them.
    if (also_pos == "subhead" && seealso && !before_terminator) {
      if (main_level && three && children) ifile.write("\n" + std::string(f.sub_tag));
      ifile.write(f.reference(e));
      if (children) ifile.write("; ");
    }
    if (children) tagged_runin(f, e.subentries, ifile);
    if (also_pos == "end" && seealso && !before_terminator) {
      // After subheadings in paragraphs of their own, the main heading's reference would read
      // as the last one's; it takes a paragraph of its own at their level.
      if (main_level && three && children) ifile.write("\n" + std::string(f.sub_tag));
      ifile.write(f.reference(e) + " ");
    }
  }
}

}  // namespace

void do_xtg_indented(const std::vector<Entry>& entries, TextSink& ifile) {
  tagged_indented(xtg_format, entries, ifile);
}
void do_xtg_runin(const std::vector<Entry>& entries, TextSink& ifile) {
  tagged_runin(xtg_format, entries, ifile);
}
void do_ind_indented(const std::vector<Entry>& entries, TextSink& ifile) {
  tagged_indented(ind_format, entries, ifile);
}
void do_ind_runin(const std::vector<Entry>& entries, TextSink& ifile) {
  tagged_runin(ind_format, entries, ifile);
}

}  // namespace corvane
