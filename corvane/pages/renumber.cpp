// The rewrite's driver: every card with page locators taken apart locator by locator, each
// locator handed to its rules, and the card rebuilt when one of them moved.
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "corvane/cards/cards.h"
#include "corvane/model/model.h"
#include "corvane/pages/internal.h"
#include "corvane/pages/pages.h"
#include "corvane/settings/settings.h"
#include "support/re/re.h"
#include "support/text/text.h"

namespace corvane {
namespace pages_detail {
namespace {

// The locator pattern of the multi style: an optional opening marker (1), the first section-page
// locator (2), the range tail (3) with its end (4), and the text behind (5).
const re::Regex& range_pattern() {
  static std::string built_sep, built_range;
  static re::Regex rx;
  if (rx.valid() && built_sep == multi_sep && built_range == input_range_sep) return rx;
  const std::string page_pat = multi_sep.empty() ? std::string("[A-Z][0-9]+")
                                                 : "[0-9A-Z]+" + re::escape(multi_sep) + "[0-9]+";
  const std::string rsep = re::escape(input_range_sep);
  const std::string msep = re::escape(multi_sep);
  rx = re::Regex(R"(^(_|\*|%|\*_|_\*)?()" + page_pat + R"()(\s*)" + rsep + R"(\s*()" + page_pat +
                 "))?([^0-9" + rsep + msep + "][^" + rsep + "]*)?$");
  built_sep = multi_sep;
  built_range = input_range_sep;
  return rx;
}

// In the letter notation the card check reads two locators joined by a hyphen as a range
// whatever the input range separator is ("B12-B15n" is B12 to B15 with the note "n"): an
// optional opening marker (1), the two ends (2, 3) and the text behind (4), which holds no hyphen.
const re::Regex& hyphen_range_pattern() {
  return re::compiled(R"(^(_|\*|%|\*_|_\*)?([A-Z][0-9]+)\s*-\s*([A-Z][0-9]+)([^\-0-9][^\-]*)?$)");
}

Point number_or_text(const std::string& t) {
  if (std::optional<long long> v = page_number(t)) return {true, *v, t};
  return {false, 0, t};
}
Point as_text(const std::string& t) { return {false, 0, t}; }

// The marker that closes one that opens a locator: a bold-italic pair closes in mirror order.
std::string closing_marker(const std::string& open) {
  if (open == "_*") return "*_";
  if (open == "*_") return "_*";
  return open;
}

// A page or range wrapped in mark-up with text inside or behind the closing marker ("_12_n",
// "_12-15_ passim", "_12n_"), or with the closing marker before the range's end ("_12_-15"),
// which the index reads as the wrapped range. Taken apart by the general rules, such a locator
// lost its annotation or came back as another page ("_12_-15" became "15-185"). Here the opening
// marker goes in front of the new pages and the closing marker with the text behind it after
// them, so a rewritten locator reads as typed. No value for every other locator.
std::optional<Locator> take_apart_wrapped(const std::string& page, bool was_compressed) {
  // Opening marker (1), first page (2), range end (3), text inside (4), closing marker (5), text
  // behind (6).
  static const re::Regex inside(R"(^(_\*|\*_|_|\*|%)([0-9]+|[ivxlcdm]+))"
                                R"((?:\s*[-\x{2013}]\s*([0-9]+|[ivxlcdm]+))?)"
                                R"(([^_*%]*?)(_\*|\*_|_|\*|%)([^_*%]*)$)");
  // Opening marker (1), first page (2), closing marker (3), range end (4) in markers of its own
  // or none, text behind (5).
  static const re::Regex split(R"(^(_\*|\*_|_|\*|%)([0-9]+|[ivxlcdm]+)(_\*|\*_|_|\*|%))"
                               R"(\s*[-\x{2013}]\s*(?:_\*|\*_|_|\*|%)?([0-9]+|[ivxlcdm]+))"
                               R"((?:_\*|\*_|_|\*|%)?([^_*%]*)$)");
  std::string open, first, end, close, text, note;
  if (re::Match b = re::match(split, page)) {
    open = b.group(1), first = b.group(2), close = b.group(3), end = b.group(4);
    text = b.group(5);
    note = close + text;
  } else if (re::Match m = re::match(inside, page)) {
    // Wrapped with nothing inside or behind, the general rules read it whole.
    if (m.group(4).empty() == m.group(6).empty()) return std::nullopt;
    open = m.group(1), first = m.group(2), end = m.group(3), close = m.group(5);
    text = m.group(4).empty() ? m.group(6) : m.group(4);
    note = m.group(4).empty() ? close + text : text + close;
  } else {
    return std::nullopt;
  }
  if (close != closing_marker(open)) return std::nullopt;
  const bool digits = is_int(first);
  auto same_kind = [&](const std::string& t) { return digits ? is_int(t) : is_rom(t); };
  if (!same_kind(first) || (!end.empty() && !same_kind(end))) return std::nullopt;
  Locator loc;
  // Text that begins with a digit or a range separator ("_12_15", "_12_n-15" aside) is no
  // annotation, and a range must ascend: which pages are meant is not known.
  const long long a = digits ? page_number(first).value_or(0) : roman_value(first);
  const long long z = end.empty() ? a : digits ? page_number(end).value_or(0) : roman_value(end);
  loc.unreadable = (!text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) ||
                                      text[0] == '-' || text.rfind("–", 0) == 0)) ||
                   (!end.empty() && a >= z);
  loc.page = page;
  loc.was_compressed = was_compressed;
  loc.joiner = input_range_sep;
  loc.startpage = digits ? number_or_text(first) : as_text(first);
  if (!end.empty()) loc.endpage = digits ? number_or_text(end) : as_text(end);
  loc.pre_annot = open;
  loc.post_annot = close;
  loc.annot = note;
  return loc;
}

// Takes one locator apart: its first and last page, its annotation and formatting markers.
Locator take_apart(const std::string& page, bool was_compressed) {
  Locator loc;
  loc.page = page;
  loc.was_compressed = was_compressed;
  const bool multi = locator_style == "multi";
  std::vector<std::string> prange;
  bool matched_multi = false;
  loc.joiner = input_range_sep;
  if (multi) {
    if (re::Match m = re::match(range_pattern(), page)) {
      matched_multi = true;
      prange.push_back(m.group(2));
      if (!m.group(4).empty()) prange.push_back(m.group(4));
      loc.annot = m.group(5);
    }
    // Read by the input range separator alone, such a range is one locator with the note
    // "-B15n", and only its start would move.
    re::Match h;
    if (multi_sep.empty() && input_range_sep != "-" && prange.size() < 2 &&
        (h = re::match(hyphen_range_pattern(), page))) {
      matched_multi = true;
      prange = {h.group(2), h.group(3)};
      loc.annot = h.group(4);
      loc.joiner = "-";
    }
  }
  // Plain and roman pages (and, in the multi style, front matter in roman numerals) are read with
  // an en dash typed between the pages as the hyphen: as text behind a roman page it would have
  // been kept as its annotation ("v–ix" became "vii-xi–ix").
  const std::string read = matched_multi ? page : re::sub(re::compiled("–"), "-", page);
  if (!matched_multi) {
    if (std::optional<Locator> w = take_apart_wrapped(page, was_compressed)) return *w;
    prange = re::split(re::compiled("-"), read);
  }
  const std::string& first = prange[0];
  const std::string second = prange.size() > 1 ? prange[1] : "";
  const bool passim = is_passim(read) && prange.size() > 1;
  const bool passim_m = multi && matched_multi && is_passim_m(page);
  if (passim) {
    loc.startpage = number_or_text(get_page(first));
    loc.endpage = number_or_text(get_page(second));
    loc.annot = get_annot(second);
  } else if (passim_m) {
    loc.startpage = as_text(first);
    if (prange.size() > 1) loc.endpage = as_text(second);
  } else if (is_int(first)) {
    loc.startpage = number_or_text(first);
  } else if (matched_multi) {
    loc.startpage = as_text(first);
  } else if (is_annot(read) || is_annot_single(read)) {
    loc.startpage = number_or_text(get_page(first));
    loc.annot = get_annot(prange.size() == 1 ? first : second);
  } else if (is_annot_rom(read)) {
    loc.startpage = as_text(get_page(first));
    loc.annot = get_annot(read);
  } else {
    loc.startpage = as_text(first);
  }
  if (!passim && !passim_m && prange.size() == 2) {
    if (matched_multi) {
      loc.endpage = as_text(second);
    } else {
      loc.startpage = number_or_text(get_page(first));
      loc.endpage = number_or_text(get_page(second));
    }
  }
  // A page of more digits than the index reads as a number is kept as typed.
  auto too_long = [](const Point& p) { return !p.is_num && is_int(p.text); };
  if (too_long(loc.startpage) || (loc.endpage && too_long(*loc.endpage))) loc.unreadable = true;
  const std::string& a = loc.annot;
  if (a == "_" || a == "*" || a == "%") {
    loc.pre_annot = loc.post_annot = a;
  } else if (a == "_*" || a == "*_") {
    loc.post_annot = a;
    loc.pre_annot = a == "_*" ? "*_" : "_*";
  }
  return loc;
}

Outcome renumber_locator(const Run& run, const Locator& loc) {
  // An empty place between two commas is no locator.
  if (loc.page.empty()) return keep_it();
  if (loc.unreadable) {
    // Named among the cards to look at only where the insertion point's kind of page is met.
    const Point& p = loc.startpage;
    const bool plain = run.start_num && (p.is_num || is_int(p.text));
    const bool roman = !run.start_num && is_rom(run.start_text) && !p.is_num && !p.text.empty() &&
                       is_rom(p.text);
    Outcome o = keep_it();
    o.unsure = plain || roman;
    return o;
  }
  if (std::optional<Outcome> o = plain_or_roman(run, loc)) return *o;
  return section_pages(run, loc);
}

// The heading part of a card as its levels stand, each normalised, none left out. An empty level
// takes the card above's heading at that level ("Apples>red>#18" files under the sub-sub-heading
// of the card above): written back without it, the card would move to another heading.
std::string heading_levels(const std::string& card) {
  const std::string part = card.substr(0, card.find_first_of("#=+<"));
  std::vector<std::string> levels = text::split(part, ">");
  for (std::string& level : levels) level = ns(level);
  return text::join(levels, ">");
}

struct CardResult {
  bool changed = false;
  bool unsure = false;
  opt_str text;  // the new line; no value: the line goes
};

std::optional<CardResult> renumber_card(const Run& run, const std::string& line) {
  std::string card = line;
  if (re::match(re::compiled(R"(^\s*$)"), card)) return std::nullopt;
  std::string hashes;
  if (!card.empty() && card[0] == '#') {
    if (!use_ignored) return std::nullopt;
    hashes = re::match(re::compiled("^#+"), card).group(0);
    card = card.substr(hashes.size());
  }
  const Card c = parse_card(card, false);
  if (c.sep != "#" || !c.target) return std::nullopt;
  const std::string headings = heading_levels(card);
  // A card of empty levels alone (">#20") takes every heading from the card above; it is a card
  // all the same, and its pages move with the others.
  if (headings.empty()) return std::nullopt;

  CardResult result;
  std::string new_pages;
  const bool single_compressed = locator_style == "single" && compression_in;
  for (std::string element : text::split(*c.target, ",")) {
    bool was_compressed = false;
    if (single_compressed) {
      const std::string page_e = expand(element);
      if (page_e != element) {
        was_compressed = true;
        element = page_e;
      }
    }
    const std::string page = text::trim(element);
    if (!new_pages.empty()) new_pages += ",";
    const Outcome o = renumber_locator(run, take_apart(page, was_compressed));
    if (o.unsure) result.unsure = true;
    switch (o.kind) {
      case Outcome::keep:
        new_pages += page;
        break;
      case Outcome::write:
        // A range that did not move comes back with a hyphen where an en dash was typed: it is
        // kept as typed.
        if (o.text == page || o.text == re::sub(re::compiled("–"), "-", page)) {
          new_pages += page;
          break;
        }
        new_pages += o.text;
        result.changed = true;
        break;
      case Outcome::drop:
        if (!new_pages.empty() && new_pages.back() == ',') new_pages.pop_back();
        result.changed = true;
        break;
    }
  }
  if (!result.changed) return result.unsure ? std::optional<CardResult>(result) : std::nullopt;
  // Locators that the card check refuses as typed ("12-15-18", a slip of the keys) are read only
  // in part: rewritten, the part not understood would be lost and the card would read as sound.
  // Such a card stays as typed, and the user is told to look at it. A range typed with an en
  // dash is read whole, as the range of a hyphen.
  if (!check_all_pages(*c.target) &&
      !check_all_pages(re::sub(re::compiled("–"), "-", *c.target))) {
    result.changed = false;
    result.unsure = true;
    return result;
  }
  if (new_pages.empty()) return result;  // every locator went: so does the line
  const std::optional<Entry> entry = make_entry(c.main, c.sub, c.subsub, new_pages, "pages", false);
  if (!entry) {
    // The rebuilt list is not one the entry model accepts: the card stays as typed, and the
    // user is told to look at it.
    result.changed = false;
    result.unsure = true;
    return result;
  }
  const std::string written = serialize_one(*entry);
  result.text = hashes + headings + written.substr(written.find('#'));
  return result;
}

}  // namespace
}  // namespace pages_detail

RenumberResult renumber_lines(const std::vector<std::string>& lines, const std::string& start,
                              int num_pages) {
  using namespace pages_detail;
  Run run;
  run.start_text = start;
  run.num_pages = num_pages;
  if (is_int(start)) run.start_num = page_number(start);
  if (is_int(start) && !run.start_num)
    throw renumber_error("The page number " + start + " is too large.");
  RenumberResult out;
  if (num_pages == 0) return out;
  // In the link styles a "#" target names a web page or a heading of the book: text that looks
  // like a roman or section page there ("xii", "A1") is part of a link and must not move.
  if (locator_style != "single" && locator_style != "multi")
    throw renumber_error("The locators of this index are links, not pages: there is nothing to "
                         "renumber.");
  check_run(run);
  check_sections(run);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int line_no = static_cast<int>(i) + 1;
    std::optional<CardResult> r;
    try {
      r = renumber_card(run, lines[i]);
    } catch (const renumber_error& e) {
      throw renumber_error(std::string(e.what()) + "\n\nLine " + std::to_string(line_no) + ": " +
                           lines[i]);
    }
    if (!r) continue;
    if (r->unsure) out.unsure.push_back(line_no);
    if (r->changed) out.changes.push_back({line_no, r->text});
  }
  return out;
}

}  // namespace corvane
