// The RTF locator text and cross-reference phrases of one entry.
#include "corvane/export/export.h"
#include "corvane/export/internal.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/settings/settings.h"
#include "support/text/text.h"

namespace corvane {

using xp::has;

namespace {

// The RTF text of range_sep_rtf: it is a replacement template, in which "\\" writes one.
std::string rtf_range_sep() { return text::replace_all(range_sep_rtf, "\\\\", "\\"); }

// The punctuation comes from the settings and may be any character, so it is encoded too.
std::string phrase(const std::string& start, bool italic, const std::string& tag,
                   const std::string& target, const std::string& end) {
  return rtf_encode(start) + (italic ? "{\\cs24 \\i " : "{") + tag + "}" + " " +
         rtf_decorate(xp::printed_targets(target)) + end;
}

std::string see_start() {
  if (see_punct == "parens") return " (";
  if (see_punct == "space") return " ";
  return heading_sep != "leader" ? see_other + " " : std::string();
}

std::string also_start(const Entry& e) {
  const bool children = xp::has_subentries(e);
  const bool set_apart = style != "runin" && children && (also_pos == "subhead" || also_pos == "end");
  if (also_punct == "parens") return set_apart ? "(" : " (";
  if (also_punct == "space") return set_apart ? "" : " ";
  if (set_apart) return "";
  // Only a main heading's phrase opens a paragraph of its own there; a subheading's runs on
  // after its last sub-subheading and keeps its mark.
  if (style == "runin" && num_levels == 3 && children && also_pos == "end" && !has(e.sub))
    return "";
  // Run in ahead of the sub-entries, the phrase follows the "; " that closes the entry's own
  // locators; a mark of its own would double it. A three-level main entry opens a paragraph for
  // it instead, which keeps the mark.
  const bool three_level_main = num_levels == 3 && !has(e.sub);
  if (style == "runin" && children && also_pos == "subhead" && !three_level_main) return "";
  return also_other + " ";
}

}  // namespace

std::string do_see_rtf(const Entry& entry) {
  if (!has(entry.see)) return "";
  return phrase(see_start(), see_italic, see_cap == "uc" ? "See" : "see", *entry.see,
                see_punct == "parens" && !has(entry.under) ? ")" : "");
}

std::string do_under_rtf(const Entry& entry) {
  if (!has(entry.under)) return "";
  return phrase(has(entry.see) ? " " : see_start(), see_italic,
                see_cap == "uc" ? "See under" : "see under", *entry.under,
                see_punct == "parens" ? ")" : "");
}

std::string do_seealso_rtf(const Entry& entry) {
  if (!has(entry.also)) return "";
  return phrase(also_start(entry), also_italic, also_cap == "uc" ? "See also" : "see also",
                *entry.also, also_punct == "parens" && !has(entry.alsounder) ? ")" : "");
}

std::string do_alsounder_rtf(const Entry& entry) {
  if (!has(entry.alsounder)) return "";
  return phrase(has(entry.also) ? " " : also_start(entry), also_italic,
                also_cap == "uc" ? "See also under" : "see also under", *entry.alsounder,
                also_punct == "parens" ? ")" : "");
}

std::string do_pages_rtf(const Entry& entry) {
  if (has(entry.pages)) {
    if (locator_style == "url") return do_rtf_link(entry);
    if (locator_style == "heading") return style == "indented" ? "" : do_rtf_link(entry);
    // Section-page locators hold the range separator already, and may hold hyphens of their
    // own ("3-12"), as the plain text does.
    return xp::with_range_separators(
        elide(xp::spaced_commas(*entry.pages)),
        [](const std::string& s) { return rtf_decorate(s); }, rtf_range_sep());
  }
  std::string out = do_see_rtf(entry);
  if (has(entry.under)) {
    if (!out.empty()) out += ";";
    out += do_under_rtf(entry);
  }
  return out;
}

std::string do_pages_rtf_plain(const Entry& entry) {
  if (has(entry.pages)) {
    const std::string pages = xp::spaced_commas(*entry.pages);
    return locators_are_links() ? rtf_encode(pages) : rtf_decorate(elide(pages));
  }
  // The plain-text phrases are encoded too, so that the file stays ASCII and a brace in a
  // target cannot end a group.
  return rtf_encode(do_pages_text(entry));
}

std::string do_reference_rtf(const Entry& entry) {
  std::string out = do_seealso_rtf(entry);
  if (has(entry.alsounder)) {
    if (!out.empty()) out += ";";
    out += do_alsounder_rtf(entry);
  }
  return out;
}

}  // namespace corvane
