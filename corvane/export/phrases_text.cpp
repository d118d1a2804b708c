// The plain-text locator text and cross-reference phrases of one entry.
#include "corvane/export/export.h"
#include "corvane/export/internal.h"
#include "corvane/model/model.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/settings/settings.h"
#include "support/re/re.h"
#include "support/text/text.h"

namespace corvane {

namespace xp {

std::string spaced_commas(const std::string& pages) { return text::replace_all(pages, ",", ", "); }

bool hyphens_are_ranges() { return locator_style != "multi" && !corvane::locators_are_links(); }

std::string with_range_separators(const std::string& locators,
                                  const std::function<std::string(const std::string&)>& render,
                                  const std::string& sep) {
  if (!hyphens_are_ranges()) return render(locators);
  // The range's hyphen is held by a private-use character while the text is rendered, so that
  // no renderer takes the separator's own characters for mark-up or code.
  static const std::string held = "\uE000";
  static const re::Regex& range =
      re::compiled("(^|,\\s*)([_\\*%]*(?:[0-9][0-9.]*|[ivxlcdm]+)[_\\*%]*)-");
  const std::string marked =
      re::sub(range, [](const re::Match& m) { return m.group(1) + m.group(2) + held; }, locators);
  return text::replace_all(render(marked), render(held), sep);
}

bool starts_letter_group(const std::string& key, bool allow_quote) {
  return bool(re::match(re::compiled(allow_quote ? "[\"']?[A-Za-z]" : "[A-Za-z]"), key));
}

std::string letters_only(const std::string& key) {
  return re::sub(re::compiled("[^A-Za-z ]"), "", key);
}

std::optional<std::string> group_letter(const Entry& e, std::string& first_letter,
                                        bool allow_quote) {
  // A main heading without text has no key; it stays in the current group.
  const std::string key = do_alpha(e.main.value_or(""));
  if (first_letter.empty() && !starts_letter_group(key, allow_quote)) return std::nullopt;
  const std::string letters = letters_only(key);
  if (letters.empty()) return std::nullopt;
  char c = letters[0];
  if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  first_letter = std::string(1, c);
  return first_letter;
}

bool runin_leader_introduces_phrase(const Entry& e) {
  return has(e.see) || has(e.under) || (has_seealso(e) && also_pos == "afterpages");
}

}  // namespace xp

using xp::has;

namespace {

bool see_parens() { return see_punct == "parens"; }
bool also_parens() { return also_punct == "parens"; }

bool also_on_own_line_elsewhere(const Entry& e) {
  return also_pos == "afterpages" || also_pos == "afterheading" || !xp::has_subentries(e);
}

// Whether the leader is what stands right before the see-also phrase: only on a line that holds
// neither locators nor see phrases, with the phrase placed after the separator. Placed after the
// heading, after locators or after a see phrase, it has words before it instead. A run-in line
// writes the leader's comma only before a phrase placed after the locators.
bool also_follows_leader(const Entry& e) {
  if (heading_sep != "leader" || has(e.pages) || has(e.see) || has(e.under)) return false;
  return style == "runin" ? also_pos == "afterpages" : also_pos != "afterheading";
}

// A run-in see-also placed at the end of a record with subheadings runs on after the last of
// them, unless the record is a main heading whose subheadings stand on lines of their own.
bool also_runs_on_after_subentries(const Entry& e) {
  return style == "runin" && also_pos == "end" && xp::has_subentries(e) &&
         !(num_levels == 3 && xp::is_main(e));
}

}  // namespace

namespace xp {

// A see phrase always follows the heading separator, which under "leader" takes the place of the
// mark.
std::string see_start() {
  if (see_punct == "parens") return " (";
  if (see_punct == "space") return " ";
  return heading_sep != "leader" ? see_other + " " : std::string();
}

std::string also_spacer(const Entry& e) {
  // The leader's dots stand right before a phrase of a line without locators; placed after the
  // heading, the phrase comes before any leader and needs its blank, or it read
  // "Apples(see also Fruit)".
  if (heading_sep == "leader" && style == "indented" && !has(e.pages) && also_pos != "afterheading")
    return "";
  if (style == "runin" || also_on_own_line_elsewhere(e)) return " ";
  return "";
}

std::string printed_targets(const std::string& targets) {
  if (targets.find_first_of("!$") == std::string::npos) return targets;
  // A target starts after any ";", with or without blanks after it, as the HTML links and the
  // merging of the headings' targets read a list.
  const std::string s = re::sub(re::compiled("(^|;\\s*)![0-9]+:"), "\\1", targets);
  return re::sub(re::compiled("(^|;\\s*)\\$:"), "\\1", s);
}

std::string also_start(const Entry& e) {
  const std::string spacer = also_spacer(e);
  if (also_punct == "parens") return spacer + "(";
  if (also_punct == "space") return spacer;
  // Without a leader before it, the mark opens the phrase as under the other separators.
  if (!also_follows_leader(e) && (also_on_own_line_elsewhere(e) || also_runs_on_after_subentries(e)))
    return also_other + " ";
  return "";
}

}  // namespace xp

std::string do_see_text(const Entry& entry) {
  if (!has(entry.see)) return "";
  const std::string tag = see_cap == "uc" ? "See" : "see";
  const std::string end = see_parens() && !has(entry.under) ? ")" : "";
  return xp::see_start() + tag + " " + xp::printed_targets(*entry.see) + end;
}

std::string do_under_text(const Entry& entry) {
  if (!has(entry.under)) return "";
  const std::string tag = see_cap == "uc" ? "See under" : "see under";
  const std::string start = has(entry.see) ? " " : xp::see_start();
  return start + tag + " " + xp::printed_targets(*entry.under) + (see_parens() ? ")" : "");
}

std::string do_seealso_text(const Entry& entry) {
  if (!has(entry.also)) return "";
  const std::string tag = also_cap == "uc" ? "See also" : "see also";
  const std::string end = also_parens() && !has(entry.alsounder) ? ")" : "";
  return xp::also_start(entry) + tag + " " + xp::printed_targets(*entry.also) + end;
}

std::string do_alsounder_text(const Entry& entry) {
  if (!has(entry.alsounder)) return "";
  const std::string tag = also_cap == "uc" ? "See also under" : "see also under";
  const std::string start = has(entry.also) ? " " : xp::also_start(entry);
  return start + tag + " " + xp::printed_targets(*entry.alsounder) + (also_parens() ? ")" : "");
}

std::string do_pages_text(const Entry& entry) {
  if (has(entry.pages)) {
    if (locators_are_links()) return xp::spaced_commas(*entry.pages);
    return xp::with_range_separators(
        elide(xp::spaced_commas(*entry.pages)),
        [](const std::string& s) { return text_decorate(std::string_view(s)); }, range_sep_text);
  }
  std::string out = text_decorate(do_see_text(entry));
  if (has(entry.under)) {
    if (!out.empty()) out += ";";
    out += text_decorate(do_under_text(entry));
  }
  return out;
}

std::string do_reference_text(const Entry& entry) {
  std::string out = text_decorate(do_seealso_text(entry));
  if (has(entry.alsounder)) {
    if (!out.empty()) out += ";";
    out += text_decorate(do_alsounder_text(entry));
  }
  return out;
}

}  // namespace corvane
