// Index-Manager text: one line per heading, sub-levels marked by en dashes, every locator and
// cross-reference in an <idx> element of its own.
#include "corvane/export/export.h"
#include "corvane/export/html_export.h"
#include "corvane/export/internal.h"
#include "corvane/export/tagged.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/settings/settings.h"
#include "support/re/re.h"
#include "support/text/text.h"

namespace corvane {

using xp::has;

namespace {

using xp::Step;

// The sort-only prefixes are anchored to the start, so the numbered one has to go first:
// "!12:$:Smith" loses both and leaves "Smith". The tags written by the last two steps hold no
// quote marks, so the later quote steps cannot alter them.
constexpr Step idxmgr_before_scp[] = {
    {"^![0-9]+:", ""},
    {"^\\$:", ""},
    {"\\^[^\\^]+\\^", ""},
    {"\\{([^\\}]+)\\}", "\\1"},
    {"_([^_]+)_", "<i>\\1</i>"},
    {"\\*([^\\*]+)\\*", "<b>\\1</b>"},
};

// Pairs come first, because the last two steps replace every straight quote still standing and
// would leave no pair to match.
constexpr Step idxmgr_after_scp[] = {
    {"'([^']*)'", "\u2018\\1\u2019"},
    {"\"([^\"]*)\"", "\u201c\\1\u201d"},
    {"'", "\u2018"},
    {"\"", "\u201c"},
};

std::string element(const std::string& phrase) { return "<idx>" + phrase + "</idx> "; }

}  // namespace

// Lower-casing the whole group is harmless to italic or bold tags already inside it, as those are
// lower case: "%_NATO_%" ends as "<s><i>nato</i></s>".
std::string idxmgr_scp(const re::Match& match) {
  return "<s>" + text::lower(match.group(1)) + "</s>";
}

std::string idxmgr_decorate(const std::optional<std::string>& str) {
  if (!str) return "";
  // The tool reads the text as it stands: "&", "<" and ">" of a heading are written unchanged.
  std::string s = xp::apply_steps(*str, idxmgr_before_scp);
  s = re::sub(re::compiled("%([^%]+)%"), idxmgr_scp, s);
  return xp::apply_steps(std::move(s), idxmgr_after_scp);
}

// Takes one locator at a time. Bold-italic must be tested first, since "_*12*_" also fits the
// italic pattern and "*_12_*" the bold one; either would then lose half its format.
std::string do_page_idxmgr(std::string_view page) {
  std::string attr;
  if (re::match(re::compiled("(?:_\\*[^_\\*]+\\*_|\\*_[^_\\*]+_\\*)$"), page))
    attr = " format='bi'";
  else if (re::match(re::compiled("_[^_]+_$"), page))
    attr = " format='i'";
  else if (re::match(re::compiled("\\*[^\\*]+\\*$"), page))
    attr = " format='b'";
  // The format now lives in the attribute, so "_*12*_" is written as "<idx format='bi'>12</idx> ".
  const std::string bare = re::sub(re::compiled("[_\\*]"), "", page);
  return "<idx" + attr + ">" + bare + "</idx> ";
}

// Locators win over cross-references: the see and under phrases are reached only when the entry
// has no pages.
std::string do_pages_idxmgr(const Entry& entry) {
  std::string out;
  if (has(entry.pages)) {
    const std::string pages = xp::with_range_separators(
        *entry.pages, [](const std::string& s) { return s; }, range_sep_text);
    // Section-page locators are joined with ", ": the blank would stand inside the element and
    // hide the locator's own mark-up from the format test.
    for (const std::string& piece : text::split(pages, ",")) {
      const std::string locator = text::trim(piece);
      // Links bypass do_page_idxmgr, which would strip underscores and asterisks out of an
      // address, turning "a_b" into "ab".
      out += locators_are_links() ? element(locator) : do_page_idxmgr(locator);
    }
    return out;
  }
  if (has(entry.see)) out += element(do_see_idxmgr(entry));
  if (has(entry.under)) out += element(do_under_idxmgr(entry));
  return out;
}

std::string do_reference_idxmgr(const Entry& entry) {
  std::string out;
  if (has(entry.also)) out += element(do_seealso_idxmgr(entry));
  if (has(entry.alsounder)) out += element(do_alsounder_idxmgr(entry));
  return out;
}

std::string do_see_idxmgr(const Entry& entry) {
  if (!has(entry.see)) return "";
  // The phrase is returned bare and the caller adds the element. All targets stay together in one
  // string, so they share a single element.
  return std::string(see_cap == "uc" ? "See" : "see") + " " +
         idxmgr_decorate(xp::printed_targets(*entry.see));
}

std::string do_under_idxmgr(const Entry& entry) {
  if (!has(entry.under)) return "";
  return std::string(see_cap == "uc" ? "See" : "see") + " " +
         idxmgr_decorate(xp::printed_targets(*entry.under));
}

std::string do_seealso_idxmgr(const Entry& entry) {
  if (!has(entry.also)) return "";
  // This pair takes its capital from also_cap, independently of see_cap; any value but "uc" gives
  // lower case.
  return std::string(also_cap == "uc" ? "See also" : "see also") + " " +
         idxmgr_decorate(xp::printed_targets(*entry.also));
}

std::string do_alsounder_idxmgr(const Entry& entry) {
  if (!has(entry.alsounder)) return "";
  return std::string(also_cap == "uc" ? "See also" : "see also") + " " +
         idxmgr_decorate(xp::printed_targets(*entry.alsounder));
}

// The number of dashes follows from the deepest level filled in the entry, not from the recursion
// depth.
void do_idxmgr_indented(const std::vector<Entry>& entries, TextSink& ifile) {
  for (const Entry& e : entries) {
    if (!has(e.sub) && !has(e.subsub))
      ifile.write(idxmgr_decorate(e.main));
    else if (!has(e.subsub))
      ifile.write("\u2013 " + idxmgr_decorate(e.sub));
    else
      ifile.write("\u2013 \u2013 " + idxmgr_decorate(e.subsub));
    ifile.write(put_heading_sep(e, "idxmgr"));
    ifile.write(do_pages_idxmgr(e));
    ifile.write(do_reference_idxmgr(e));
    // The line is closed before the recursion, so that each subentry starts on a line of its own.
    ifile.write("\n");
    if (!e.subentries.empty()) do_idxmgr_indented(e.subentries, ifile);
  }
}

// The format has one layout only; the run-in style writes it too.
std::string idxmgr_document(const std::vector<Entry>& entries) {
  TextSink sink;
  do_idxmgr_indented(entries, sink);
  // The text is a member of the local sink, which a plain return would copy; the explicit move
  // avoids that for a large index.
  return std::move(sink.text);
}

void do_idxmgr(const std::vector<Entry>& entries) {
  const std::string path = xp::export_file_path("do_idxmgr", "_idxmgr.txt");
  // The closing message is added only when the write reports success.
  if (xp::write_export_file("do_idxmgr", path, idxmgr_document(entries)))
    final_messages += "Index-Manager index written to " + path + "\n";
}

}  // namespace corvane
