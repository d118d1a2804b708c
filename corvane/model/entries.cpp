// Entry records and the card reader that makes them from the edit pane's lines.
#include <algorithm>

#include "corvane/model/internal.h"
#include "corvane/model/model.h"
#include "corvane/settings/settings.h"
#include "support/text/text.h"

namespace corvane {
using namespace model_detail;

namespace {

bool missing(const opt_text& v) { return !v || v->empty(); }
bool present(const opt_text& v) { return v && !v->empty(); }

// Whether a locator's leading and trailing marker runs are a pair that renders: the pairs the
// formatting check accepts, so that what it refuses is repaired. A doubled run ("**12**") is no
// pair; kept, it would reach the index as a page no locator rule reads and vanish from it.
bool markers_pair(const std::string& lead, const std::string& trail) {
  if (lead == "_*") return trail == "*_";
  if (lead == "*_") return trail == "_*";
  return (lead == "_" || lead == "*") && trail == lead;
}

// Whether "tbd" occurs in s in any mix of cases. An annotation is a piece of its locator, and
// only the ASCII letters lower to these three, so a locator without it holds no placeholder.
bool has_tbd(std::string_view s) {
  auto low = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; };
  for (std::size_t i = 0; i + 3 <= s.size(); ++i)
    if (low(s[i]) == 't' && low(s[i + 1]) == 'b' && low(s[i + 2]) == 'd') return true;
  return false;
}

void skipping(const std::string& card) {
  messages += "Badly formed input [" + card + "], skipping ...\n";
}

// A card is quoted in the warning about each of its locators. Quoted whole every time, a card
// of very many locators would make the report grow with the square of its length (200,000
// pages above the highest on one card ask for gigabytes); past a length that no card typed by
// hand reaches, the quote keeps the card's start and says that it goes on.
constexpr std::size_t kQuotedCard = 200;

std::string quoted_card(std::string_view line) { return text::shortened(line, kQuotedCard); }

}  // namespace

namespace model_detail {

PagesTarget pages_target(std::string t, bool expand_pages) {
  PagesTarget r;
  if (t.empty()) return r;
  // A plain page number, the usual locator, passes every check below unchanged: lengthening
  // and the marker rules leave digits alone, and digits are no roman numeral.
  if (locator_style == "single" && all_digits(t)) {
    r.ok = true;
    r.text = std::move(t);
    return r;
  }
  if (expand_pages && compression_in && locator_style == "single") t = expand(t);
  if (!check_all_pages(t)) return r;
  if (!check_all_formatting(t)) t = delete_formatting(t);
  r.ok = true;
  r.roman = is_rom(t);
  r.text = std::move(t);
  return r;
}

}  // namespace model_detail

std::optional<Entry> make_entry(const opt_text& main, const opt_text& sub, const opt_text& subsub,
                                const opt_text& target, std::string_view type, bool expand_pages) {
  if (!target || target->empty()) return std::nullopt;
  const bool pages = type == "pages";
  PagesTarget kept;
  if (pages) {
    kept = pages_target(*target, expand_pages);
    if (!kept.ok) return std::nullopt;
  }
  Entry e;
  e.main = main;
  if (present(sub)) e.sub = sub;
  if (present(subsub)) e.subsub = subsub;
  if (pages) {
    (kept.roman ? e.rom : e.pages) = std::move(kept.text);
  } else if (type == "see") {
    e.see = *target;
  } else if (type == "also") {
    e.also = *target;
  } else if (type == "under") {
    e.under = *target;
  } else if (type == "alsounder") {
    e.alsounder = *target;
  } else {
    return std::nullopt;  // a record must hold a target; no other key exists
  }
  return e;
}

std::string delete_formatting(std::string_view ranges) {
  std::string out;
  bool first = true;
  for (const std::string& raw : text::split(ranges, ",")) {
    std::string piece = text::trim(raw);
    std::string kept = piece;
    // A piece the marker pattern does not fit (empty, or a marker inside its text) is carried
    // over as it is, so that every locator passed in is still there.
    if (re::Match m = rx_match(rx<R"(([_\*]+)?([^_\*]+?)([_\*]+)?$)">(), piece)) {
      bool lead = m.has(1), trail = m.has(3);
      bool keep = (!lead && !trail) || (lead && trail && markers_pair(m.group(1), m.group(3)));
      if (!keep) kept = m.group(2);
    }
    if (!first) out += ",";
    out += kept;
    first = false;
  }
  return out;
}

bool is_format(std::string_view str) {
  static constexpr std::string_view markers[] = {"_", "*", "%", "_*", "*_"};
  for (std::string_view m : markers)
    if (str == m) return true;
  return false;
}

std::vector<Entry> entries_of(const CardReading& reading) {
  std::vector<Entry> result;
  result.reserve(reading.records.size());
  for (const CardRecord& r : reading.records) result.push_back(CardReading::entry(r));
  return result;
}

std::vector<Entry> read_cards(const std::vector<std::string>& cards) {
  return entries_of(read_card_records(cards));
}

std::vector<Entry> read_cards(const std::vector<std::string>& cards, CardMemo& memo) {
  return entries_of(read_card_records(cards, &memo));
}

Entry CardReading::entry(const CardRecord& r) {
  Entry e;
  e.main = *r.main;
  e.sub = *r.sub;
  e.subsub = *r.subsub;
  e.*r.target = *r.text;
  return e;
}

namespace {

// The texts the records of a reading point into; none of them moves while it lasts, and nothing
// is ever taken out, so a memo's texts serve every reading made with it.
struct CardTexts {
  HeadingMemo headings;
  struct Locator {
    PagesTarget target;
    bool placeholder = false, over_max = false;
  };
  MemoMap<Locator> locators;
  std::deque<std::string> references;
  // Only a memo's texts keep lines: a line's parse points into its own key. Once a card has
  // needed them, a reference card keeps its expanded target, and a locator card its pieces
  // between commas with the verdict on each.
  struct Line {
    CardView view;
    const std::string* reference = nullptr;
    bool split = false;
    std::vector<std::pair<std::string_view, const Locator*>> pieces;
  };
  MemoMap<Line> lines;
  std::size_t size() const { return lines.size() + locators.size() + headings.levels.size(); }
};

// Every edit leaves the line it replaced in the memo. Once the memo holds more than twice the
// lines read (or very many texts) it starts afresh, which bounds its memory by the index's size
// whatever is typed, at the cost of one full reading now and then.
constexpr std::size_t kMemoLimit = 1000000;

bool memo_full(const CardTexts& kept, std::size_t lines) {
  return kept.lines.size() > 2 * lines + 1000 || kept.size() > kMemoLimit;
}

// The texts a reading is to use: a fresh set without a memo, else the memo's, made anew when a
// setting has changed since it was last used.
std::shared_ptr<CardTexts> texts_for(CardMemo* memo, std::size_t lines) {
  if (!memo || (abbrev_map && !abbrev_map->empty())) return std::make_shared<CardTexts>();
  // Everything the reader's parse reads besides the line is in the settings (more than the
  // parse needs, but a setting written directly is seen as surely as one written through the
  // table) and the separators derived from them.
  std::string now = settings_fingerprint();
  auto kept = std::static_pointer_cast<CardTexts>(memo->texts);
  if (!kept || memo->settings != now || memo_full(*kept, lines)) {
    kept = std::make_shared<CardTexts>();
    memo->texts = kept;
    memo->settings = std::move(now);
  }
  return kept;
}

// Whether a reading of these cards would fill the memo with lines it does not hold (another
// index opened or imported, a word replaced all through this one), told by a sample of them:
// such a reading is made again with a fresh memo, which it can as well start with. A wrong
// guess costs only time: a reading that fills the memo after all is still made again.
bool fills_memo(const CardTexts& kept, std::span<const std::string> cards, std::size_t lines) {
  constexpr std::size_t samples = 64;
  if (kept.lines.empty() || cards.size() < 4 * samples) return false;
  std::size_t asked = 0, unknown = 0;
  for (std::size_t k = 0; k < samples; ++k) {
    const std::string& card = cards[k * cards.size() / samples];
    if (card.empty() || card[0] == '#') continue;
    ++asked;
    unknown += !kept.lines.contains(std::string_view(card));
  }
  if (asked == 0) return false;
  const std::size_t new_lines = unknown * cards.size() / asked;
  return new_lines > cards.size() / 4 &&
         (kept.lines.size() + new_lines > 2 * lines + 1000 || kept.size() + new_lines > kMemoLimit);
}

}  // namespace

namespace {

// A reading of cards, the whole index (whole) or a part of an index of `lines` cards.
CardReading read_cards_of(std::span<const std::string> cards, CardMemo* memo, std::size_t lines,
                          CardSpans* spans, bool whole) {
  using Texts = CardTexts;
  const bool keep_lines = memo && !(abbrev_map && !abbrev_map->empty());
  std::shared_ptr<Texts> texts = texts_for(memo, lines);
  if (whole && keep_lines && fills_memo(*texts, cards, lines)) {
    memo->clear();
    texts = texts_for(memo, lines);
  }
  const std::size_t lines_before = texts->lines.size(), messages_before = messages.size();
  CardReading reading;
  reading.texts = texts;
  std::vector<CardRecord>& result = reading.records;
  std::size_t pieces = 0;  // one record per locator at most
  for (const std::string& raw : cards) pieces += 1 + std::count(raw.begin(), raw.end(), ',');
  result.reserve(pieces);
  // The levels of a card and of the card before it refer to texts held by the memo.
  const opt_text& absent = absent_text;
  const opt_text *prev_main = &absent, *prev_sub = &absent, *prev_subsub = &absent;
  auto forget = [&] { prev_main = prev_sub = prev_subsub = &absent; };
  // Headings and locators repeat across the cards of an index; each distinct text is worked
  // out once per read (no setting changes within it).
  HeadingMemo& headings = texts->headings;
  using Locator = Texts::Locator;
  MemoMap<Locator>& locators = texts->locators;
  auto locator = [&](std::string_view piece) -> const Locator& {
    auto it = locators.find(piece);
    if (it != locators.end()) return it->second;
    Locator l;
    l.target = pages_target(trimmed(piece), true);
    if (!has_tbd(piece))
      l.placeholder = false;
    else if (locator_style == "single")
      l.placeholder = is_annot(piece) && text::lower(get_annot(piece)) == "tbd";
    else if (locator_style == "multi")
      l.placeholder = is_annot_m(piece) && text::lower(get_annot_m(piece)) == "tbd";
    l.over_max = !check_max(piece);
    return locators.emplace(std::string(piece), std::move(l)).first->second;
  };

  if (spans) {
    *spans = {};
    spans->first.reserve(cards.size() + 1);
    spans->said.reserve(cards.size() + 1);
    spans->own.reserve(cards.size());
    spans->unfilled.reserve(cards.size());
  }
  for (const std::string& raw : cards) {
    if (spans) {
      spans->first.push_back(static_cast<std::uint32_t>(result.size()));
      spans->said.push_back(messages.size() - messages_before);
      spans->own.push_back(0);
      spans->unfilled.push_back(0);
    }
    if (blank(raw)) continue;
    std::string_view line = raw;
    if (line[0] == '#') {
      if (!use_ignored) continue;
      line.remove_prefix(std::min(line.find_first_not_of('#'), line.size()));
    }
    // The trimmed card is needed only for a message.
    auto card = [&line] { return trimmed(line); };
    // The quote of the card in its locators' warnings is made once for all of them.
    std::optional<std::string> quote;
    auto item = [&]() -> const std::string& {
      if (!quote) quote = quoted_card(line);
      return *quote;
    };

    Texts::Line* kept = nullptr;
    if (keep_lines) {
      auto it = texts->lines.find(line);
      if (it == texts->lines.end()) {
        it = texts->lines.emplace(std::string(line), Texts::Line{}).first;
        it->second.view = parse_card_memo(it->first, headings);
      }
      kept = &it->second;
    }
    const CardView c = kept ? kept->view : parse_card_memo(line, headings);
    const opt_text* main = c.main;
    const opt_text* sub = c.sub;
    const opt_text* subsub = c.subsub;
    bool invalid = false;
    std::size_t levels = 1;
    for (char ch : line) levels += (ch == '>');
    // A card that leaves out no level it would take from the card before reads the same after
    // any card, and what it leaves the next card is its own.
    const bool takes = (levels == 3 && missing(*subsub)) || (levels >= 2 && missing(*sub)) ||
                       (missing(*main) && (present(*sub) || present(*subsub)));
    if (spans && !takes) spans->own.back() = 1;

    if (levels == 3 && missing(*subsub)) {
      if (present(*prev_subsub)) {
        subsub = prev_subsub;
      } else {
        messages += "Badly formed input [" + card() +
                    "], missing sub-sub-heading cannot be inferred - skipping ...\n";
        invalid = true;
      }
    }
    if (levels >= 2 && missing(*sub)) {
      if (present(*prev_sub)) {
        sub = prev_sub;
      } else {
        messages += "Badly formed input [" + card() +
                    "], missing sub-heading cannot be inferred - skipping ...\n";
        invalid = true;
      }
    }
    if (missing(*main) && (present(*sub) || present(*subsub))) {
      if (present(*prev_main)) {
        main = prev_main;
      } else {
        messages += "Badly formed input [" + card() +
                    "], missing main heading cannot be inferred - skipping ...\n";
        invalid = true;
      }
    }
    if (missing(*main) && missing(*sub) && missing(*subsub)) {
      skipping(card());
      forget();
      continue;
    }
    if (invalid) {
      if (spans) spans->unfilled.back() = 1;
      forget();
      continue;
    }
    prev_main = main;
    prev_sub = sub;
    prev_subsub = subsub;

    if (c.sep == "#") {
      // The pieces between commas, as text::split gives them.
      auto split = [&](auto&& take) {
        const std::string_view targets = c.target;
        for (std::size_t b = 0;;) {
          const std::size_t comma = targets.find(',', b);
          const std::string_view piece =
              targets.substr(b, comma == std::string_view::npos ? comma : comma - b);
          if (!take(piece, locator(piece)) || comma == std::string_view::npos) return;
          b = comma + 1;
        }
      };
      auto record = [&](std::string_view piece, const Locator& l) {
        // A doubled or final comma leaves an empty piece, which the card check lets pass: it
        // holds no locator, and the locators after it are still the card's.
        if (blank(piece)) return true;
        if (!l.target.ok) {
          skipping(card());
          return false;
        }
        result.push_back({main, present(*sub) ? sub : &absent,
                          present(*subsub) ? subsub : &absent,
                          l.target.roman ? &Entry::rom : &Entry::pages, &l.target.text});
        if (l.placeholder)
          messages += "WARNING: placeholder locator \"" + std::string(piece) + "\" in item \"" +
                      item() + "\".\n";
        if (l.over_max)
          messages += "WARNING: page number(s) in locator \"" + std::string(piece) +
                      "\" in item \"" + item() + "\" higher than the maximum (" +
                      max_page + ").\n";
        return true;
      };
      if (!kept) {
        split(record);
        continue;
      }
      // Every piece gets its verdict, also those after one that is refused: judging a locator
      // writes nothing.
      if (!kept->split) {
        split([&](std::string_view piece, const Locator& l) {
          kept->pieces.emplace_back(piece, &l);
          return true;
        });
        kept->split = true;
      }
      for (const auto& [piece, l] : kept->pieces)
        if (!record(piece, *l)) break;
      continue;
    }

    opt_text Entry::*key = nullptr;
    if (c.sep == "=") key = &Entry::see;
    else if (c.sep == "+") key = &Entry::also;
    else if (c.sep == "<") key = &Entry::under;
    else if (c.sep == "<<") key = &Entry::alsounder;
    if (!key) {
      skipping(card());
      continue;
    }
    if (kept && !kept->reference) kept->reference = &texts->references.emplace_back(do_expand(c.target));
    const std::string& target =
        kept ? *kept->reference : texts->references.emplace_back(do_expand(c.target));
    result.push_back({main, sub, subsub, key, &target});
  }
  if (spans) {
    spans->first.push_back(static_cast<std::uint32_t>(result.size()));
    spans->said.push_back(messages.size() - messages_before);
  }
  if (!whole) return reading;
  if (result.empty()) messages += "No valid entries found ...\n";
  // A reading that changed much of the index (pages inserted, a word replaced all through it)
  // and so filled the memo starts it afresh now, reading the cards again: otherwise the next
  // reading would, and that is the one of the next small edit.
  if (keep_lines && memo_full(*texts, cards.size()) &&
      texts->lines.size() - lines_before > cards.size() / 4) {
    messages.resize(messages_before);
    memo->clear();
    return read_cards_of(cards, memo, lines, spans, true);
  }
  return reading;
}

}  // namespace

CardReading read_card_records(const std::vector<std::string>& cards, CardMemo* memo,
                              CardSpans* spans) {
  return read_cards_of(cards, memo, cards.size(), spans, true);
}

CardReading read_card_part(std::span<const std::string> part, CardMemo& memo, std::size_t lines,
                           CardSpans& spans) {
  return read_cards_of(part, &memo, lines, &spans, false);
}

}  // namespace corvane
