// The cores of the rewrites that saving a card makes in the edit pane, on the pane's lines as a
// list: replacing every copy of a card, carrying a changed heading over to the cards under it,
// and the page-order save. Each keeps `lines` in step with the pane as it will be, because the
// completion of abbreviated cards reads the lines above in their rewritten state.
#include <algorithm>
#include <string>
#include <vector>

#include "corvane/cards/cards.h"
#include "corvane/editpane/editpane.h"
#include "corvane/model/model.h"
#include "corvane/pipeline/pipeline.h"
#include "support/re/re.h"

namespace corvane {
namespace {

bool present(const opt_str& v) { return v && !v->empty(); }
std::string text(const opt_str& v) { return v.value_or(""); }

bool blank(const std::string& s) { return static_cast<bool>(re::match("\\s*$", s)); }

// The pane never loses its last line: deleting the last line with its line break leaves it
// empty, as the text widget does.
void remove_line(std::vector<std::string>& lines, int line) {
  if (line < static_cast<int>(lines.size())) lines.erase(lines.begin() + (line - 1));
  else lines[line - 1].clear();
}

std::string replace_en_dashes(const std::string& s) { return re::sub("\u2013", "-", s); }

// The card as the pane holds it after its omitted levels are filled in; empty when they cannot be.
std::string filled_in(const std::vector<std::string>& lines, int line_num) {
  return interpolate_in(lines, line_num, lines[line_num - 1]).value_or("");
}

// "\s*main\s*" and, for each further old level, ">\s*level\s*": the old headings with blanks
// allowed around every level. An old sub-sub-heading counts only under an old sub-heading.
std::string headings_pattern(const CardItem& current) {
  std::string pat = "\\s*" + re::escape(text(current.main)) + "\\s*";
  if (present(current.sub)) {
    pat += ">\\s*" + re::escape(*current.sub) + "\\s*";
    if (present(current.subsub)) pat += ">\\s*" + re::escape(*current.subsub) + "\\s*";
  }
  return pat;
}

// A line that takes heading levels from the line above it.
bool carries_over(const std::string& line) {
  return static_cast<bool>(re::search("^>|>>|>[#=<\\+]", line));
}

// Card line i written out in full, when it reads heading levels from a line that goes:
// filled_in_without(i) completes it as if that line were blank, which is how a removed line reads
// to the cards below. The completion looks past blank and ignored lines, so the card would get
// other levels there, or none.
template <class FilledInWithout>
opt_str reads_from_gone_line(const std::vector<std::string>& now, int i,
                             FilledInWithout filled_in_without) {
  const std::string full = filled_in(now, i);
  if (full.empty() || full == now[i - 1] || filled_in_without(i) == full) return std::nullopt;
  return full;
}

// Whether a card below line `line` takes heading levels from it. A completion that meets a card
// of another main heading goes no further up (it stops there, or takes that heading), so no card
// past such a card reads from the line: the search ends there rather than at the pane's end.
// The line is blanked in place for each reading without it: a copy of the pane for every copy
// of a card would cost more than the search.
bool has_readers(std::vector<std::string>& lines, int line) {
  const opt_text own_main = parse_card(lines[line - 1]).main;
  auto filled_in_without = [&](int i) {
    std::string own;
    std::swap(own, lines[line - 1]);
    const std::string full = filled_in(lines, i);
    std::swap(own, lines[line - 1]);
    return full;
  };
  for (int i = line + 1; i <= static_cast<int>(lines.size()); ++i) {
    if (reads_from_gone_line(lines, i, filled_in_without)) return true;
    const std::string& text = lines[i - 1];
    if (re::match("\\s*#|\\s*$", text)) continue;
    const opt_text main = parse_card(text).main;
    if (main && !main->empty() && main != own_main) return false;
  }
  return false;
}

// Before line `line` goes, every card below it that reads heading levels from it is written out
// in full as it reads now: with its line gone it would take them from the cards above instead
// and stand under another heading.
void write_out_readers(std::vector<std::string>& lines, int line, LineEdits& out) {
  const std::vector<std::string> now = lines;
  std::vector<std::string> without = lines;
  without[line - 1].clear();
  for (int i = line + 1; i <= static_cast<int>(lines.size()); ++i) {
    const opt_str full = reads_from_gone_line(now, i, [&](int k) { return filled_in(without, k); });
    if (!full) continue;
    lines[i - 1] = *full;
    without[i - 1] = *full;
    out.edits.push_back({LineEdit::replace, i, *full, true, false});
  }
}

// A card that leaves its main heading out stands under the one it takes from the cards above its
// line, and stays there when the main heading is still left out: the old card, read at its line
// (which is never read itself), names the main heading whose cards the change is carried to.
CardItem with_main_from_above(const std::vector<std::string>& lines, CardItem diffs,
                              int card_line) {
  if (present(diffs.main) || card_line < 1 || card_line > static_cast<int>(lines.size()))
    return diffs;
  const std::string old_card = compose_card("", text(diffs.sub), text(diffs.subsub),
                                            text(diffs.type), text(diffs.locator));
  const opt_str full = interpolate_in(lines, card_line, old_card);
  if (!full) return diffs;
  const opt_text main = parse_card(*full).main;
  if (!present(main)) return diffs;
  if (!present(diffs.new_main)) diffs.new_main = *main;
  diffs.main = *main;
  return diffs;
}

}  // namespace

bool needs_propagation(const CardItem& d) {
  if (text(d.main) != text(d.new_main)) return true;
  if (present(d.sub) && *d.sub != text(d.new_sub) &&
      !(!present(d.new_sub) && present(d.new_subsub)))
    return true;
  return present(d.subsub) && *d.subsub != text(d.new_subsub);
}

LineEdits propagate_lines(std::vector<std::string>& lines, const CardItem& edited,
                          int card_line) {
  LineEdits out;
  const CardItem diffs = with_main_from_above(lines, edited, card_line);
  // Without an old main heading the pattern would take ignored cards and comments ("#...") for
  // cards under it; nothing stands under no heading.
  if (!present(diffs.main) || !needs_propagation(diffs)) return out;
  const re::Regex main_pat("^\\s*" + re::escape(text(diffs.main)) + "\\s*[#<>=\\+]|^>");
  for (int i = 1; i <= static_cast<int>(lines.size()); ++i) {
    if (i == card_line || !re::search(main_pat, lines[i - 1])) continue;
    std::string card = lines[i - 1];
    bool match = true;
    if (carries_over(card)) {
      card = filled_in(lines, i);
      match = !card.empty() && re::search(main_pat, card);
    }
    const Card parsed = parse_card(card);
    if (!match || !present(parsed.main)) continue;
    const std::string type = type_word(text(parsed.sep)).value_or("pages");
    opt_str sub = parsed.sub, subsub = parsed.subsub;
    // The sub-sub-heading test looks at the card's sub-heading before it is changed.
    if (present(subsub) && *subsub == text(diffs.subsub) && text(sub) == text(diffs.sub))
      subsub = diffs.new_subsub;
    if (present(sub) && *sub == text(diffs.sub)) sub = diffs.new_sub;
    if (!present(diffs.new_main) && !present(sub) && !present(subsub)) continue;
    const std::optional<Entry> entry =
        make_entry(diffs.new_main, sub, subsub, parsed.target, type);
    if (!entry) continue;
    lines[i - 1] = serialize_one(*entry);
    out.edits.push_back({LineEdit::replace, i, lines[i - 1], true, true});
    if (!out.found) out.first_line = i;
    out.found = true;
  }
  return out;
}

LineEdits replace_all_lines(std::vector<std::string>& lines, const std::string& card,
                            const CardItem& current) {
  LineEdits out;
  if (lines.empty()) lines.push_back("");
  // A cross-reference picked in the preview has its own cards, with the old targets after the
  // old separator; an entry of pages has its "#" cards. Left in place, the old reference would
  // stand beside the edited one. The preview names the targets of all the reference cards of a
  // heading in one phrase ("apricot; plum"), which the dialog edits as one: a card is a copy
  // when every target it names is among them.
  const opt_str sep = type_separator(text(current.type));
  const bool reference = sep && *sep != "#" && present(current.locator);
  const re::Regex copy_pat("^" + headings_pattern(current) +
                           (reference ? re::escape(*sep) + "(.*)$" : "#"));
  const std::vector<std::string> shown =
      reference ? targets_of(*current.locator) : std::vector<std::string>{};
  const auto is_copy = [&](const std::string& card_line) {
    if (card_line.empty()) return false;
    const re::Match m = re::match(copy_pat, card_line);
    if (!m) return false;
    if (!reference) return true;
    const std::vector<std::string> named = targets_of(m.group(1));
    return !named.empty() && std::all_of(named.begin(), named.end(), [&](const std::string& t) {
      return std::find(shown.begin(), shown.end(), t) != shown.end();
    });
  };
  bool first = true;
  // Without an old main heading the pattern would take ignored cards ("#...") for copies; such
  // a card has no copies and is appended.
  int line = present(current.main) ? 1 : static_cast<int>(lines.size()) + 1;
  while (line <= static_cast<int>(lines.size())) {
    const std::string& here = lines[line - 1];
    const std::string iline = filled_in(lines, line);
    const bool copy = is_copy(here) || is_copy(iline);
    if (!copy) {
      ++line;
      continue;
    }
    // A card that takes levels from the copy keeps a parent, which now carries the new
    // headings, also where a blank or an ignored line stands between them.
    const std::string next = line < static_cast<int>(lines.size()) ? lines[line] : "";
    const bool parent = first || carries_over(next) || has_readers(lines, line);
    out.found = true;
    if (!parent) {
      remove_line(lines, line);
      out.edits.push_back({LineEdit::remove, line, "", false, false});
      continue;
    }
    // The copy rewritten keeps its line, and with it what the line is a member of: its groups,
    // its highlights and today's marks, as a card edited on its own line keeps them.
    lines[line - 1] = card;
    out.edits.push_back({LineEdit::replace, line, card, true, true});
    if (first) out.first_line = line;
    first = false;
    ++line;
  }
  if (out.found) return out;
  // No copy: the card goes on a line of its own after the last one.
  if (blank(lines.back())) {
    const std::string rest = lines.back();
    lines.back() = card;
    lines.push_back(rest);
  } else {
    lines.push_back(card);
    lines.push_back("");
  }
  out.first_line = static_cast<int>(lines.size()) - 1;
  out.edits.push_back({LineEdit::append, out.first_line, card, true, true, true});
  return out;
}

LineEdits page_preview_lines(std::vector<std::string>& lines, const std::string& main,
                             const std::string& sub, const std::string& subsub,
                             const std::string& locator, const CardItem& current) {
  LineEdits out;
  if (lines.empty()) lines.push_back("");
  const std::string head = "^(" + headings_pattern(current) + "#)";
  const std::string old_loc = re::escape(replace_en_dashes(text(current.locator)));
  const std::string new_loc = replace_en_dashes(locator);
  // The walk covers the lines the pane held before the save, never the cards it appends; a
  // line taken out moves the next one up into its place, and that line is visited too.
  int originals = static_cast<int>(lines.size());
  const bool unchanged = text(current.main) == main && text(current.sub) == sub &&
                         text(current.subsub) == subsub;
  const re::Regex full(
      unchanged ? head + "(((?<=#)(" + old_loc + ")(\\s*,.*|\\s*$))|((.*)(,\\s*)(" + old_loc +
                      ")(\\s*,.*|\\s*$)))"
                : head + "(((?<=#)(" + old_loc + ")(\\s*,(.*)|\\s*$))|((.*)(,\\s*)(" + old_loc +
                      ")(\\s*,.*|\\s*$)))");
  std::string card = main;
  if (!sub.empty()) {
    card += ">" + sub;
    if (!subsub.empty()) card += ">" + subsub;
  }
  card += "#" + new_loc;

  for (int i = 1; i <= originals; ++i) {
    const std::string line = filled_in(lines, i);
    if (line.empty()) continue;
    const re::Match m = re::search(full, line);
    if (!m) continue;
    const std::string rest = line.substr(m.end(0));
    if (unchanged) {
      if (!out.found) out.first_line = i;
      out.found = true;
      std::string now = line;
      if (!m.group(4).empty()) now = m.group(1) + new_loc + m.group(5) + rest;
      else if (!m.group(9).empty())
        now = m.group(1) + m.group(7) + m.group(8) + new_loc + m.group(10) + rest;
      lines[i - 1] = now;
      // Written in place, the line loses its separators' colour with its old text.
      out.edits.push_back({LineEdit::replace, i, now, true, false});
      continue;
    }
    out.found = true;
    opt_str remaining = line;
    if (!m.group(4).empty() && m.group(6).empty()) remaining.reset();
    else if (!m.group(4).empty()) remaining = m.group(1) + m.group(6) + rest;
    else if (!m.group(10).empty()) remaining = m.group(1) + m.group(8) + m.group(11) + rest;
    bool moved_up = false;
    if (remaining) {
      lines[i - 1] = *remaining;
      out.edits.push_back({LineEdit::replace, i, *remaining, true, false});
    } else {
      moved_up = i < static_cast<int>(lines.size());
      write_out_readers(lines, i, out);
      remove_line(lines, i);
      out.edits.push_back({LineEdit::remove, i, "", false, false});
    }
    // The new card goes at the end, on the last line when that is blank (its blanks stay after
    // the card), else on a new line; no line break follows it.
    if (moved_up) {
      --originals;
      --i;
    }
    if (blank(lines.back())) {
      // That blank line now holds the card: it is no longer walked.
      if (static_cast<int>(lines.size()) == originals) --originals;
      lines.back() = card + lines.back();
    } else {
      lines.push_back(card);
    }
    out.first_line = static_cast<int>(lines.size());
    out.edits.push_back({LineEdit::append, out.first_line, card, true, false, false});
  }
  return out;
}

}  // namespace corvane
