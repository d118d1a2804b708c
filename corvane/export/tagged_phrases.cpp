// The locator text and cross-reference phrases of the tagged-text formats. The phrases are in
// the in-text mark-up and shared by QuarkXPress and InDesign; each format renders them itself.
#include "corvane/export/export.h"
#include "corvane/export/internal.h"
#include "corvane/export/tagged.h"
#include "corvane/settings/settings.h"
#include "support/text/text.h"

namespace corvane {

using xp::has;

namespace {

std::string see_ital() { return see_italic ? "_" : ""; }
std::string also_ital() { return also_italic ? "_" : ""; }

}  // namespace

std::string do_see_xtg(const Entry& entry) {
  if (!has(entry.see)) return "";
  const std::string end = see_punct == "parens" && !has(entry.under) ? ")" : "";
  const std::string tag = see_cap == "uc" ? "See" : "see";
  return xp::see_start() + see_ital() + tag + see_ital() + " " + xp::printed_targets(*entry.see) +
         end;
}

std::string do_under_xtg(const Entry& entry) {
  if (!has(entry.under)) return "";
  const std::string start = has(entry.see) ? " " : xp::see_start();
  const std::string end = see_punct == "parens" ? ")" : "";
  const std::string tag = see_cap == "uc" ? "See under" : "see under";
  return start + see_ital() + tag + see_ital() + " " + xp::printed_targets(*entry.under) + end;
}

std::string do_seealso_xtg(const Entry& entry) {
  if (!has(entry.also)) return "";
  const std::string end = also_punct == "parens" && !has(entry.alsounder) ? ")" : "";
  const std::string tag = also_cap == "uc" ? "See also" : "see also";
  return xp::also_start(entry) + also_ital() + tag + also_ital() + " " +
         xp::printed_targets(*entry.also) + end;
}

std::string do_alsounder_xtg(const Entry& entry) {
  if (!has(entry.alsounder)) return "";
  const std::string start = has(entry.also) ? xp::also_spacer(entry) : xp::also_start(entry);
  const std::string end = also_punct == "parens" ? ")" : "";
  const std::string tag = also_cap == "uc" ? "See also under" : "see also under";
  return start + also_ital() + tag + also_ital() + " " + xp::printed_targets(*entry.alsounder) +
         end;
}

// The range separator goes in after rendering; it is written in the format's own character
// code, so the file stays in ASCII as its other characters are.
std::string do_pages_xtg(const Entry& entry) {
  if (has(entry.pages)) {
    if (locators_are_links()) return xtg_literal(xp::spaced_commas(*entry.pages));
    return xp::with_range_separators(
        elide(xp::spaced_commas(*entry.pages)),
        [](const std::string& s) { return xtg_decorate(s); }, xtg_encode(range_sep_text));
  }
  std::string out = xtg_decorate(do_see_xtg(entry));
  if (has(entry.under)) {
    if (!out.empty()) out += ";";
    out += xtg_decorate(do_under_xtg(entry));
  }
  return out;
}

std::string do_reference_xtg(const Entry& entry) {
  std::string out = xtg_decorate(do_seealso_xtg(entry));
  if (has(entry.alsounder)) {
    if (!out.empty()) out += ";";
    out += xtg_decorate(do_alsounder_xtg(entry));
  }
  return out;
}

}  // namespace corvane
