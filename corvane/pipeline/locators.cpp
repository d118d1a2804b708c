// The locator step: every locator of a record becomes a parsed range, the ranges go into page
// order, and the ordered ranges are merged and written back as one canonical pages text.
#include <algorithm>
#include <charconv>
#include <deque>
#include <stdexcept>
#include <unordered_map>

#include "corvane/model/model.h"
#include "corvane/pipeline/internal.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/settings/settings.h"
#include "support/parallel/parallel.h"
#include "support/re/re.h"
#include "support/text/text.h"

namespace corvane {
namespace {

// A page number of absurd length must not end the whole run: its value is held at this bound,
// which still orders after every real page and leaves room for the +1 of the merge rules, while
// its digits stay in its text, which is what is printed and what tells two such pages apart.
constexpr long long kHeld = 1000000000000000000LL;

bool held(long long n) { return n >= kHeld; }

// The digits of the first page number in a locator piece, as a held page prints them: without
// leading zeros, as every page is printed.
std::string held_digits(std::string_view piece) {
  const std::size_t b = piece.find_first_of("0123456789");
  if (b == std::string_view::npos) return std::string();
  std::size_t e = piece.find_first_not_of("0123456789", b);
  if (e == std::string_view::npos) e = piece.size();
  std::string_view d = piece.substr(b, e - b);
  d.remove_prefix(std::min(d.find_first_not_of('0'), d.size() - 1));
  return std::string(d);
}

// The text of a page bound: the decimal digits of its value, or, for a held page, its own.
std::string bound_text(long long n, std::string_view piece) {
  return held(n) ? held_digits(piece) : std::to_string(n);
}

// Whether one bound orders before another: by value, and held pages by their digits, a longer
// number being the greater.
bool bound_before(long long a, std::string_view at, long long b, std::string_view bt) {
  if (a != b) return a < b;
  if (!held(a) || at.size() == bt.size()) return held(a) && at < bt;
  return at.size() < bt.size();
}

// Python's int() on a locator piece: blanks around, an optional sign, ASCII digits. Anything else
// means the card checks let a bad locator through; that error goes to the caller.
long long to_int(const std::optional<std::string>& s) {
  if (!s) throw std::invalid_argument("normalize_entries: no page number in a locator");
  std::string t = text::trim(*s);
  std::size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
  if (i == t.size() || t.find_first_not_of("0123456789", i) != std::string::npos)
    throw std::invalid_argument("normalize_entries: invalid page number \"" + *s + "\"");
  std::size_t first = t.find_first_not_of('0', i);
  if (first != std::string::npos && t.size() - first > 18) return t[0] == '-' ? -kHeld : kHeld;
  return std::stoll(t);
}

// to_int of a run of ASCII digits, without its copies and checks.
long long digits_value(std::string_view d) {
  std::size_t first = d.find_first_not_of('0');
  if (first == std::string_view::npos) return 0;
  if (d.size() - first > 18) return kHeld;
  long long v = 0;
  for (std::size_t i = first; i < d.size(); ++i) v = v * 10 + (d[i] - '0');
  return v;
}

// Set when a roman conversion met a text that is no numeral: rom2dec logs each such text, so
// its locator is parsed again wherever it occurs rather than answered from the cache.
// Per thread: the threads of a large build read locators side by side.
thread_local bool logged_roman = false;

long long roman(const std::optional<std::string>& s) {
  if (!s) throw std::invalid_argument("normalize_entries: no roman page in a locator");
  const long long v = static_cast<long long>(rom2dec(*s));
  if (v == 0) logged_roman = true;  // rom2dec gives 0 only for a text it refused
  return v;
}

long long number_of(const std::string& locator) { return static_cast<long long>(normalize(locator)); }

// The section-page pattern of the current settings. Both separators are escaped, also where they
// stand inside a bracket expression, so that no separator value can change or break the pattern.
const re::Regex& range_pattern() {
  // Per thread, as the threads that write a large page read locators too.
  thread_local std::string for_sep, for_range;
  thread_local re::Regex rx;
  if (!rx.valid() || for_sep != multi_sep || for_range != input_range_sep) {
    std::string page_pat =
        multi_sep.empty() ? "[A-Z][0-9]+" : "[0-9A-Z]+" + re::escape(multi_sep) + "[0-9]+";
    std::string rsep = re::escape(input_range_sep);
    std::string msep = multi_sep.empty() ? "" : re::escape(multi_sep);
    std::string pat = "^(_|\\*|%|\\*_|_\\*)?(" + page_pat + ")(\\s*" + rsep + "\\s*(" +
                      page_pat + "))?([^0-9" + rsep + msep + "][^" + rsep + "]*)?$";
    rx = re::Regex(pat);
    for_sep = multi_sep;
    for_range = input_range_sep;
  }
  return rx;
}

// The markers removed from a piece of a marker-wrapped annotated locator: every marker at its
// start, and one closing marker at its end, a bold-italic pair ("_*" or "*_") taken whole.
std::string strip_markers(const std::string& s) {
  return re::sub(re::compiled("^[_\\*]+|(\\*_|_\\*|[_\\*])$"), "", s);
}

bool all_digits_text(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// The bold-italic pair that opens a locator, or nothing.
std::string opening_pair(std::string_view page) {
  if (page.starts_with("*_") || page.starts_with("_*")) return std::string(page.substr(0, 2));
  return "";
}

// What follows the closing marker of a marked page or range ("*iv*–vi" gives "–vi", "_12_ more"
// gives " more"), where open is its opening marker and letters those of its pages: the card
// check takes such text, so it is printed too. When the locator was read as a range, a hyphen
// right after the marker ("*12*-15") made it, and its last page is read already: nothing is
// left over then.
std::string after_closing_marker(std::string_view page, std::string_view open,
                                 std::string_view letters, bool ranged) {
  std::size_t inside = open.size();
  while (inside < page.size() && (letters.find(page[inside]) != std::string_view::npos || page[inside] == '-'))
    ++inside;
  const std::string close(open.rbegin(), open.rend());
  if (inside == page.size() || page.substr(inside, close.size()) != close) return "";
  std::string_view tail = page.substr(inside + close.size());
  return ranged && tail.starts_with('-') ? "" : std::string(tail);
}

// The first and the last page of a "single" locator, or the locator whole when it is no range.
// Its "-" joins a range only between two pages of one kind, which markers may wrap ("12-15",
// "*12*-15", "xii-xvn"); any other hyphen is part of a note ("112-118 (1914-18)", "12_n_ 2-3",
// "_12_-x"), which the card check takes and which stays whole with the page it follows.
std::vector<std::string> single_pieces(const std::string& page) {
  const std::size_t dash = page.find('-');
  if (dash == std::string::npos) return {page};
  const std::string_view first = std::string_view(page).substr(0, dash);
  const std::string_view last = std::string_view(page).substr(dash + 1);
  // Looked up once: every range of the index comes through here, and the cache takes a lock and
  // compares the pattern text at each lookup.
  static const re::Regex& arabic_first = re::compiled(R"(^[_\*%]*[0-9]+[_\*%]*$)");
  static const re::Regex& arabic_last = re::compiled(R"(^(%|_|\*|\*_|_\*)?[0-9]+([^\-–0-9]|$))");
  static const re::Regex& roman_first = re::compiled(R"(^[_\*%]*[ivxlcdm]+[_\*%]*$)");
  static const re::Regex& roman_last = re::compiled(R"(^[_\*%]*[ivxlcdm])");
  const bool arabic = re::match(arabic_first, first) && re::match(arabic_last, last);
  const bool roman = re::match(roman_first, first) && re::match(roman_last, last);
  if (!arabic && !roman) return {page};
  return {std::string(first), std::string(last)};
}

// A roman page whose note opens with an en dash, inside one marker pair ("*iv–vi*"). No roman
// range takes the en dash, and is_annot_rom wants the closing marker right after the page, so
// it takes no such locator; the card check reads the text between the markers, the page iv
// with the note "–vi", and so does the index. Gives the opening marker and that text.
std::optional<std::pair<std::string, std::string>> marked_roman_note(const std::string& page) {
  re::Match m = re::match(re::compiled(R"(^([_\*]+)([^_\*\-]+?)([_\*]+)$)"), page);
  if (!m || !is_format(m.group(1))) return std::nullopt;
  std::string inside = text::trim(m.group(2));
  if (!is_annot_rom(inside)) return std::nullopt;
  return std::pair(m.group(1), std::move(inside));
}

// One locator text to its parsed range; no value when the keeping rule drops it.
std::optional<PRange> parse_one(const std::string& page, bool multi) {
  // An empty piece (",," or a trailing ",") has no first page; it is dropped before any
  // conversion could read it as a numeral.
  if (page.empty()) return std::nullopt;
  if (!multi) {
    // Most locators are a plain page or range of digits; the rules below give them the bounds
    // of their numbers and no annotation, without running a pattern.
    std::size_t dash = page.find('-');
    auto digits = [](std::string_view d) {
      return !d.empty() && d.find_first_not_of("0123456789") == std::string_view::npos;
    };
    std::string_view v(page);
    if (dash == std::string::npos ? digits(v)
                                  : digits(v.substr(0, dash)) && digits(v.substr(dash + 1))) {
      PRange r;
      r.start = digits_value(v.substr(0, dash));
      r.end = dash == std::string::npos ? r.start : digits_value(v.substr(dash + 1));
      if (r.start == 0) return std::nullopt;
      r.start_text = bound_text(r.start, v.substr(0, dash));
      r.end_text = dash == std::string::npos ? r.start_text
                                             : bound_text(r.end, v.substr(dash + 1));
      return r;
    }
  }
  std::vector<std::string> p;
  std::optional<std::string> suffix;
  if (!multi) {
    p = single_pieces(page);
  } else {
    re::Match m = re::match(range_pattern(), page);
    if (m) {
      p.push_back(m.group(2));
      if (m.has(3)) p.push_back(m.group(4));
      suffix = m.opt(5);
    } else {
      // Not a section-page locator of the current separator (a roman front-matter page, say):
      // carried as its own text, which sorts it by its normalize() number.
      p.push_back(page);
    }
  }
  const std::string& first = p[0];
  PRange r;
  // A range read between two roman pages is roman also where a marker opens it ("_ii-v_ n").
  const bool roman_pair =
      !multi && p.size() == 2 && first.find_first_of("ivxlcdm") != std::string::npos;
  r.type = (is_rom(first) || is_annot_rom(page) || roman_pair) ? 0 : 1;
  bool passim = is_passim(page);
  bool passim_m = multi && is_passim_m(page);

  if (passim && p.size() >= 2) {
    r.start = to_int(first);
    r.end = to_int(get_page(p[1]));
    r.annot = get_annot(p[1]);
  } else if (passim_m) {
    r.start_text = first;
    r.end_text = p.size() >= 2 ? p[1] : first;
    r.annot = suffix;
  } else if (is_int(first)) {
    if (multi)
      r.start_text = first;
    else
      r.start = to_int(first);
  } else if (multi) {
    r.start_text = first;
    r.annot = suffix;
  } else if (is_annot(page) || is_annot_single(page)) {
    // The card check takes a page whose note holds an en dash ("45 (figs. 3–4)") by the
    // single-page test alone; read by the other it would fall to the roman rule and vanish.
    r.start = to_int(get_page(first));
    r.annot = get_annot(first);
    if (is_format(*r.annot))
      r.tail = after_closing_marker(page, *r.annot, "0123456789", p.size() == 2);
  } else if (is_annot_formatted(page)) {
    std::optional<std::string> x, y;
    if (p.size() == 1) x = strip_markers(p[0]);
    if ((!x || x->empty()) && p.size() >= 2) y = strip_markers(p[1]);
    r.annot = (x && !x->empty()) ? get_annot(*x) : get_annot(y.value_or(""));
    // A page in two kinds of mark-up ("*%12%*", small capitals inside bold) is read inside its
    // outer marker, which then wraps the page and its own code as a bold-italic pair does.
    const std::string page_of_first = get_page(first);
    const bool nested = x && !all_digits_text(page_of_first);
    r.start = to_int(nested ? get_page(*x) : page_of_first);
    // The note takes the place of the closing marker in annot. A single marker goes with it,
    // but bold italic is kept around the page, as it is for a pair without a note.
    r.wrap = opening_pair(page);
    if (nested) {
      const std::string outer = page.substr(0, page.size() - x->size() - 1);
      if (is_format(outer) && page.ends_with(outer)) r.wrap = outer;
    }
  } else if (is_annot_rom(page)) {
    r.start = roman(get_page(first));
    // A marker opens the range it wraps ("*_xv-xii_*"). Otherwise the note is all that follows
    // the roman letters of the last page ("xii-xvn"), an en dash included: no roman range
    // takes one, so "iv–vin" is the page iv with the note "–vin".
    const bool wrapped = first[0] == '_' || first[0] == '*' || first[0] == '%';
    if (wrapped) {
      r.annot = get_annot(first);
      r.tail = after_closing_marker(page, *r.annot, "ivxlcdm", p.size() == 2);
    } else {
      r.annot = get_annot_rom(p.size() == 2 ? p[1] : first);
    }
  } else if (auto marked = marked_roman_note(page)) {
    r.type = 0;
    r.start = roman(marked->second);
    r.annot = get_annot_rom(marked->second);
    r.wrap = std::move(marked->first);
  } else {
    r.start = roman(first);
    // What follows the last page of a hyphen range ("xii-xv_n_") is its note, as a range of
    // digits keeps it by the passim rule; a roman page on its own gets here bare.
    if (p.size() == 2)
      if (std::size_t note = p[1].find_first_not_of("ivxlcdm"); note != std::string::npos)
        r.annot = p[1].substr(note);
  }

  if (!passim && !passim_m) {
    if (p.size() == 2) {
      if (multi)
        r.end_text = p[1];
      else
        r.end = r.type == 1 ? to_int(get_page(p[1])) : roman(p[1]);
    } else if (multi) {
      r.end_text = r.start_text;
    } else {
      r.end = r.start;
    }
  }

  if (multi) {
    if (r.start_text.empty()) return std::nullopt;
    r.start = number_of(r.start_text);
    r.end = number_of(r.end_text);
  } else {
    if (r.start == 0) return std::nullopt;
    // Only an arabic page is ever held: a roman numeral's value stays far below the bound.
    r.start_text = bound_text(r.start, first);
    r.end_text = p.size() == 2 && !passim_m ? bound_text(r.end, p[1]) : r.start_text;
  }
  return r;
}

// Parsed locators by their text, for one run of the locator step: the records of an index
// repeat the same page numbers thousands of times, and no setting changes within a run.
class ParsedLocators {
 public:
  explicit ParsedLocators(bool multi) : multi_(multi) {}
  const std::optional<PRange>& get(std::string_view page) {
    auto it = known_.find(page);
    if (it != known_.end()) return it->second;
    const std::string text(page);
    logged_roman = false;
    std::optional<PRange> r = parse_one(text, multi_);
    if (logged_roman) {
      ++logged_;
      return uncached_.emplace_back(std::move(r));
    }
    return known_.emplace(text, std::move(r)).first->second;
  }
  // How many parses logged a text that is no roman numeral: such a text logs at every reading.
  std::size_t logged() const { return logged_; }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  bool multi_;
  std::size_t logged_ = 0;
  std::unordered_map<std::string, std::optional<PRange>, Hash, std::equal_to<>> known_;
  std::deque<std::optional<PRange>> uncached_;  // stays in place, as the known ones do
};

// The normal form of each pages text, kept from run to run: the preview normalizes the pages of
// every entry again at each edit, and nearly all of them are the texts of the run before. A form
// depends on its text and the settings alone, so any change of a setting drops them all. Kept
// for one thread, as go's memo of card readings is.
struct NormalForms {
  std::string settings;
  std::unordered_map<std::string, std::string> by_pages;
};

NormalForms& kept_normal_forms() {
  thread_local NormalForms kept;
  // The separators derived from the settings, as the writers read them.
  std::string now = settings_fingerprint() + '\x1f' + input_range_sep + '\x1f' + range_sep_str;
  if (kept.settings != now || kept.by_pages.size() > 400000) {
    kept.by_pages.clear();
    kept.settings = std::move(now);
  }
  return kept;
}

// The kept locators of one pages text in page order, as places in the cache.
void parse_and_order(std::string_view pages, ParsedLocators& parsed,
                     std::vector<const PRange*>& pranges) {
  pranges.clear();
  // The pieces between commas, as text::split gives them (empty ones included).
  for (std::size_t b = 0;;) {
    const std::size_t c = pages.find(',', b);
    const std::string_view page = pages.substr(b, c == std::string_view::npos ? c : c - b);
    if (const std::optional<PRange>& r = parsed.get(page)) pranges.push_back(&*r);
    if (c == std::string_view::npos) break;
    b = c + 1;
  }
  // start/end hold the page values in "single" and the normalize() numbers otherwise, so one
  // comparison serves both keys.
  auto before = [](const PRange* a, const PRange* b) {
    if (a->type != b->type) return a->type < b->type;
    if (bound_before(a->start, a->start_text, b->start, b->start_text)) return true;
    if (bound_before(b->start, b->start_text, a->start, a->start_text)) return false;
    if (bound_before(a->end, a->end_text, b->end, b->end_text)) return true;
    if (bound_before(b->end, b->end_text, a->end, a->end_text)) return false;
    auto annot = [](const PRange* r) { return r->annot ? std::string_view(*r->annot) : std::string_view(); };
    if (annot(a) != annot(b)) return annot(a) < annot(b);
    if (a->wrap != b->wrap) return a->wrap < b->wrap;
    return a->tail < b->tail;
  };
  // A record holds a handful of locators, mostly in order already: an insertion sort (stable,
  // like stable_sort) needs no buffer for them.
  if (pranges.size() > 32) {
    std::stable_sort(pranges.begin(), pranges.end(), before);
  } else {
    for (std::size_t i = 1; i < pranges.size(); ++i) {
      const PRange* moving = pranges[i];
      std::size_t j = i;
      for (; j > 0 && before(moving, pranges[j - 1]); --j) pranges[j] = pranges[j - 1];
      pranges[j] = moving;
    }
  }
}

std::vector<const PRange*> places_of(const std::vector<PRange>& r) {
  std::vector<const PRange*> out;
  out.reserve(r.size());
  for (const PRange& p : r) out.push_back(&p);
  return out;
}

// A two-character mark-up code opens in reverse and closes with itself.
std::string opening_code(std::string_view code) {
  if (code == "_" || code == "*" || code == "%") return std::string(code);
  if (code == "_*" || code == "*_") return std::string{code[1], code[0]};
  return "";
}

std::string opening_code(const std::optional<std::string>& annot) {
  return annot ? opening_code(std::string_view(*annot)) : std::string();
}

// What opens a locator when it is written: its own mark-up code, or the pair around its note.
std::string opening_of(const PRange& r) {
  return r.wrap.empty() ? opening_code(r.annot) : opening_code(std::string_view(r.wrap));
}

bool annot_format(const std::optional<std::string>& annot) { return annot && is_format(*annot); }

// The pending bounds of a merged range and the merge walk shared by both rebuilds.
// The text is a view into the ordered locators, which outlive the walk.
struct Bound {
  long long n = 0;
  std::string_view text;
};

template <typename Write>
void walk(const std::vector<const PRange*>& r, Write write) {
  std::optional<Bound> new_start, new_end;
  const std::size_t count = r.size();
  for (std::size_t i = 0; i < count; ++i) {
    const PRange& cur = *r[i];
    // A locator repeated exactly (pages, note and mark-up) prints once. Plain ones merge by
    // the rules below; the others would each print on their own. The pending bounds pass on to
    // the twin, which meets them just as this one would.
    if (cur.annot && i + 1 < count && *r[i + 1] == cur) continue;
    Bound start = new_start ? *new_start : Bound{cur.start, cur.start_text};
    Bound end = new_end ? *new_end : Bound{cur.end, cur.end_text};
    bool emit = i + 1 == count || cur.annot.has_value();
    const PRange* next = emit ? nullptr : r[i + 1];
    if (!emit) {
      if (conflate ? annot_format(next->annot) : next->annot.has_value())
        emit = true;
      else if (conflate ? end.n < next->start - 1 : end.n < next->start)
        emit = true;
      else if (cur.type != next->type)
        emit = true;
      // Two held pages compare by their digits alone, which the rules below cannot read: the
      // locator stands on its own unless the next one repeats it.
      else if ((held(start.n) || held(end.n)) && (held(next->start) || held(next->end)) &&
               (start.text != next->start_text || end.text != next->end_text))
        emit = true;
    }
    if (emit) {
      write(cur, start, end);
      new_start.reset();
      new_end.reset();
      continue;
    }
    const long long slack = conflate ? 1 : 0;
    const Bound next_end{next->end, next->end_text};
    if (start.text == next->start_text && end.n <= next->end) {
      // covered by the next: the pending bounds stay as they are
    } else if (end.n > next->start + slack && end.n <= next->end) {
      new_start = start;  // runs into the next: its own end applies
      new_end.reset();
    } else if (start.n <= next->start - slack && end.n > next->end) {
      new_start = start;  // swallows the next
      new_end = end;
    } else if (end.n >= next->start - slack) {
      new_start = start;  // reaches the next
      new_end = next_end;
    }
  }
}

void append_annot(std::string& ps, const std::optional<std::string>& annot) {
  if (annot && !annot->empty() && *annot != "@") ps += *annot;
}

std::string rebuild_single(const std::vector<const PRange*>& pranges_sorted) {
  std::string plist;
  walk(pranges_sorted, [&](const PRange& cur, const Bound& start, const Bound& end) {
    if (!plist.empty()) plist += ',';
    auto bound = [&](std::string& out, const Bound& b) {
      if (cur.type != 1) {
        out += dec2rom(b.n);
        return;
      }
      if (held(b.n)) {
        out += b.text;
        return;
      }
      char digits[24];
      out.append(digits, std::to_chars(digits, digits + sizeof digits, b.n).ptr);
    };
    // Roman ranges are never abbreviated; without abbreviation the text goes straight in.
    const bool as_is = compression_style == "off" || cur.type == 0;
    std::string piece;
    std::string& ps = as_is ? plist : piece;
    // A pair around a note stays outside what the compressor reads, which knows the note.
    plist += opening_code(std::string_view(cur.wrap));
    ps += opening_code(cur.annot);
    bound(ps, start);
    if (start.n != end.n || start.text != end.text) {
      ps += range_sep_str;
      bound(ps, end);
    }
    append_annot(ps, cur.annot);
    if (!as_is) plist += compress_pages(piece);
    plist += cur.wrap;
    plist += cur.tail;
  });
  return plist;
}

std::string rebuild_multi(const std::vector<const PRange*>& pranges_sorted) {
  std::string plist;
  walk(pranges_sorted, [&](const PRange& cur, const Bound& start, const Bound& end) {
    if (!plist.empty()) plist += ", ";
    plist += opening_of(cur);
    plist += start.text;
    if (start.text != end.text) {
      plist += range_sep_str;
      plist += end.text;
    }
    append_annot(plist, cur.annot);
    plist += cur.wrap;
  });
  return plist;
}

}  // namespace

std::vector<PRange> parse_pranges(const std::string& pages) {
  ParsedLocators parsed(locator_style == "multi");
  std::vector<const PRange*> places;
  parse_and_order(pages, parsed, places);
  std::vector<PRange> out;
  out.reserve(places.size());
  for (const PRange* p : places) out.push_back(*p);
  return out;
}

std::string rebuild_pages(const std::vector<PRange>& pranges_sorted) {
  return rebuild_single(places_of(pranges_sorted));
}

std::string rebuild_pages_multi(const std::vector<PRange>& pranges_sorted) {
  return rebuild_multi(places_of(pranges_sorted));
}

void pipeline_detail::normalize_entry_lists(std::vector<std::vector<Entry>>& lists,
                                            std::size_t count) {
  // Link targets are no page numbers: parsed as such they would vanish from the page-order
  // view, which calls this step whatever the style.
  if (locators_are_links()) {
    for (std::size_t p = 0; p < count; ++p) normalize_links(lists[p]);
    return;
  }
  const bool multi = locator_style == "multi";
  NormalForms& kept = kept_normal_forms();
  // The pages texts met before take their kept forms, a thread a list; the others are read on
  // several threads when there are many (an index opened, imported or changed all through),
  // each text a function of itself and the settings alone.
  std::vector<std::vector<std::size_t>> unknown_in(count);
  parallel::for_parts(count, count, [&](std::size_t, std::size_t b, std::size_t e) {
    for (std::size_t p = b; p < e; ++p)
      for (std::size_t i = 0; i < lists[p].size(); ++i) {
        Entry& entry = lists[p][i];
        if (!entry.pages) continue;
        if (auto it = kept.by_pages.find(*entry.pages); it != kept.by_pages.end())
          entry.pages = it->second;
        else
          unknown_in[p].push_back(i);
      }
  });
  std::vector<std::optional<std::string>*> unknown;
  for (std::size_t p = 0; p < count; ++p)
    for (std::size_t i : unknown_in[p]) unknown.push_back(&lists[p][i].pages);
  struct Normal {
    std::string text;
    bool keep = false;  // a text that logs at each reading is read again each time
  };
  std::vector<Normal> normals(unknown.size());
  constexpr std::size_t min_texts_per_thread = 4000;
  parallel::for_stretches(unknown.size(), min_texts_per_thread, [&](std::size_t b, std::size_t end) {
    ParsedLocators parsed(multi);
    std::vector<const PRange*> sorted;
    for (std::size_t k = b; k < end; ++k) {
      const std::size_t logged = parsed.logged();
      parse_and_order(**unknown[k], parsed, sorted);
      normals[k].text = multi ? rebuild_multi(sorted) : rebuild_single(sorted);
      normals[k].keep = parsed.logged() == logged;
    }
  });
  for (std::size_t k = 0; k < unknown.size(); ++k) {
    std::optional<std::string>& pages = *unknown[k];
    if (normals[k].keep) kept.by_pages.emplace(*pages, normals[k].text);
    pages = std::move(normals[k].text);
  }
}

void normalize_entries(std::vector<Entry>& combined_entries) {
  std::vector<std::vector<Entry>> one(1);
  one[0].swap(combined_entries);
  pipeline_detail::normalize_entry_lists(one, 1);
  one[0].swap(combined_entries);
}

}  // namespace corvane
