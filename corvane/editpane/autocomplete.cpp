// Autocomplete: the rest of the first piece of the cards that completes the word being typed is
// offered after the cursor as selected text; Escape offers the next piece. The pieces are cut
// from the whole edit pane at every call, so they always follow the cards as they stand.
//
// The offer goes into the edit pane outside its undo history, and so does its taking away: the
// history holds only what the user typed, a run of typing stays one step, and no undo brings back
// an offer that was typed over. An offer that stays in the pane (taken with Tab or a click, or
// there when anything else edits the pane or the index is saved) goes into the history as typed.
#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/editpane/editpane.h"
#include "corvane/editpane/internal.h"
#include "corvane/model/model.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/re/re.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

// The length of the separator at s[i], 0 for none; "<<" is one separator.
std::size_t separator_at(std::string_view s, std::size_t i) {
  switch (s[i]) {
    case '<':
      return i + 1 < s.size() && s[i + 1] == '<' ? 2 : 1;
    case '>': case '#': case '+': case '=': case '\n': case '_': case '*': case '%':
      return 1;
    default:
      return 0;
  }
}

// Calls fn(start, end) for every piece of text between its separators, in text order.
template <class Fn>
void for_each_piece(std::string_view text, Fn fn) {
  std::size_t start = 0;
  std::size_t i = 0;
  while (i <= text.size()) {
    const std::size_t sep = i < text.size() ? separator_at(text, i) : 1;
    if (sep == 0) {
      ++i;
      continue;
    }
    fn(start, i);
    i += sep;
    start = i;
  }
}

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The cheap tests first; the locator check runs only for pieces that passed them. Locators are
// kept out where they stand, after a card's "#": read as locators, lower-case headings such as
// "core" or "marine" are annotated roman pages, and would never be offered. Under link locators
// every piece reads as a link, and nothing is offered.
bool completes(std::string_view piece, const std::string& word, bool in_locators) {
  if (piece.size() <= word.size() || piece.substr(0, word.size()) != word) return false;
  if (!is_ascii_letter(piece.front())) return false;
  if ((in_locators || locator_style == "url" || locator_style == "heading") &&
      check_all_pages(piece))
    return false;
  return !re::search("[0-9]-[0-9]", piece);
}

// The leading mark-up of a word is not part of what it completes to.
std::string strip_markup(const std::string& word) { return re::sub("^[_|\\*|%]+", "", word); }

bool wants_suggestion(const KeyEvent& event) {
  if (!use_autocomplete) return false;
  return char_typed(event) || (event.keysym == "Escape" && !event.chars.empty()) ||
         event.keysym == "BackSpace";
}

// The candidate to offer, match_num set back to 0 past the end of the list; no value for none.
// The piece that the cursor stands in is never offered: the pane holds it already, and offered
// in the middle of the piece it would repeat the piece's rest after the cursor.
std::optional<std::string> remainder_for(const std::string& raw_word,
                                         const std::string& own_piece = "") {
  const std::string word = strip_markup(raw_word);
  if (word.empty()) return std::nullopt;
  std::vector<std::string> candidates = get_matches(word);
  std::erase(candidates, own_piece);
  if (match_num < 0 || match_num >= static_cast<int>(candidates.size())) match_num = 0;
  if (candidates.empty()) return std::nullopt;
  return candidates[match_num].substr(word.size());
}

// A completion goes in at the cursor: with the rest of the word after it, the completion would
// split the word in two and stay in the card as its own text once the user clicks away. So a
// letter typed or taken away inside a word is offered nothing.
bool word_goes_on_in_pane() {
  return tk::call({input_text, "compare", "insert-1c wordend", ">", "insert"}) == "1";
}

// The piece of the cursor's line that holds the cursor, as it stands without the completion on
// offer (ranges: those of the tag autocomplete).
std::string own_piece(const std::vector<std::string>& ranges) {
  const std::string before = tk::call({input_text, "get", "insert linestart", "insert"});
  const std::string line =
      before + tk::call({input_text, "get", ranges.empty() ? "insert" : ranges[1],
                         "insert lineend"});
  const std::size_t cursor = before.size();
  std::string own;
  for_each_piece(line, [&](std::size_t start, std::size_t end) {
    if (start <= cursor && cursor <= end) own = line.substr(start, end - start);
  });
  return own;
}

// The completion last offered in an entry field: its field and the range it selected.
struct EntryOffer {
  std::string entry;
  std::string first, last;
};
EntryOffer entry_offer;

// Whether the edit pane's offer is outside the undo history.
bool offer_outside_history = false;

void offer_left_history() {
  offer_outside_history = false;
  tk::before_next_change(input_text, nullptr);
}

// Every tag over first..last, by stretch: (tag, from, to).
std::vector<std::array<std::string, 3>> tag_stretches(const std::string& first,
                                                      const std::string& last) {
  std::vector<std::array<std::string, 3>> out;
  std::map<std::string, std::string> open;
  for (const std::string& tag : tk::split_list(tk::call({input_text, "tag", "names", first})))
    open.emplace(tag, first);
  const auto dump = tk::split_list(tk::call({input_text, "dump", "-tag", first, last}));
  for (std::size_t i = 0; i + 2 < dump.size(); i += 3) {
    if (dump[i] == "tagon") {
      open.emplace(dump[i + 1], dump[i + 2]);
      continue;
    }
    const auto it = open.find(dump[i + 1]);
    if (it == open.end()) continue;
    out.push_back({it->first, it->second, dump[i + 2]});
    open.erase(it);
  }
  for (const auto& [tag, from] : open) out.push_back({tag, from, last});
  return out;
}

// Every mark from first to last, both ends included: (name, index) one after the other.
std::vector<std::string> marks_over(const std::string& first, const std::string& last) {
  std::vector<std::string> out;
  const auto dump = tk::split_list(tk::call({input_text, "dump", "-mark", first, last + " +1c"}));
  for (std::size_t i = 0; i + 2 < dump.size(); i += 3) {
    if (tk::call({input_text, "compare", dump[i + 2], ">", last}) == "1") continue;
    out.push_back(dump[i + 1]);
    out.push_back(dump[i + 2]);
  }
  return out;
}

void put_offer(const std::string& at, const std::string& rest) {
  tk::outside_history(input_text, [&] {
    tk::call({input_text, "insert", at, rest, tk::make_list({"sel", "autocomplete"})});
  });
  offer_outside_history = true;
  tk::before_next_change(input_text, [](bool by_history) {
    if (by_history)
      editpane_detail::drop_offer();
    else
      editpane_detail::keep_offer(true);
  });
}

}  // namespace

namespace editpane_detail {

void drop_offer() {
  const bool outside = offer_outside_history;
  offer_left_history();
  const auto ranges = tag_ranges("autocomplete");
  if (ranges.empty()) return;
  const auto take = [&] { tk::call({input_text, "delete", ranges[0], ranges[1]}); };
  if (outside)
    tk::outside_history(input_text, take);
  else
    take();
}

void keep_offer(bool own_step) {
  if (!offer_outside_history) return;
  offer_left_history();
  const auto ranges = tag_ranges("autocomplete");
  if (ranges.empty()) return;
  const std::string &first = ranges[0], &last = ranges[1];
  const std::string text = tk::call({input_text, "get", first, last});
  const auto tags = tag_stretches(first, last);
  const auto marks = marks_over(first, last);
  tk::outside_history(input_text, [&] { tk::call({input_text, "delete", first, last}); });
  if (own_step) tk::call({input_text, "edit", "separator"});
  tk::call({input_text, "insert", first, text, ""});
  if (own_step) tk::call({input_text, "edit", "separator"});
  for (const auto& [tag, from, to] : tags) tk::call({input_text, "tag", "add", tag, from, to});
  for (std::size_t i = 0; i + 1 < marks.size(); i += 2)
    tk::call({input_text, "mark", "set", marks[i], marks[i + 1]});
}

bool drop_offer_typed_over() {
  if (!offer_outside_history) return false;
  // The toolkit types over the selection when the cursor stands in it; another selection than
  // the offer is the user's, and the offer stays where it is.
  const auto offer = tag_ranges("autocomplete");
  const auto sel = tag_ranges("sel");
  if (offer.size() < 2 || sel.size() != 2 || sel[0] != offer[0] || sel[1] != offer[1]) return false;
  if (tk::call({input_text, "compare", sel[0], "<=", "insert"}) != "1" ||
      tk::call({input_text, "compare", sel[1], ">=", "insert"}) != "1")
    return false;
  drop_offer();
  return true;
}

bool offer_at_cursor() {
  const auto ranges = tag_ranges("autocomplete");
  if (ranges.empty()) return false;
  // The cursor left it unselected in the card: Tab, BackSpace and Escape taking it for an offer
  // would jump back to it, delete it from the middle of the card or splice the next one into it.
  if (tk::call({input_text, "compare", ranges[0], "==", "insert"}) == "1") return true;
  keep_offer(true);
  tk::call({input_text, "tag", "remove", "autocomplete", "1.0", "end"});
  return false;
}

bool entry_offer_pending(const std::string& entry) {
  if (entry.empty() || entry != entry_offer.entry) return false;
  if (tk::call({"winfo", "exists", entry}) != "1") return false;
  if (tk::call({entry, "selection", "present"}) != "1") return false;
  return tk::call({entry, "index", "sel.first"}) == entry_offer.first &&
         tk::call({entry, "index", "sel.last"}) == entry_offer.last;
}

}  // namespace editpane_detail

std::vector<std::string> matches_in(std::string_view text, const std::string& word) {
  std::vector<std::string> found;
  bool in_locators = false;
  for_each_piece(text, [&](std::size_t start, std::size_t end) {
    if (start == 0 || text[start - 1] == '\n') in_locators = false;
    if (start > 0 && text[start - 1] == '#') in_locators = true;
    const std::string_view piece = text.substr(start, end - start);
    if (completes(piece, word, in_locators)) found.emplace_back(piece);
  });
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

std::vector<std::string> get_matches(const std::string& word) {
  return matches_in(tk::text_content(input_text), word);
}

void autocomplete(const KeyEvent& event, int match_no) {
  if (!wants_suggestion(event)) return;
  match_num = match_no;
  const auto ranges = editpane_detail::tag_ranges("autocomplete");
  const bool escape = event.keysym == "Escape";
  std::string word;
  if (ranges.empty()) {
    if (!word_goes_on_in_pane())
      word = tk::call({input_text, "get", "insert-1c wordstart", "insert-1c wordend"});
  } else if (escape) {
    word = tk::call({input_text, "get", "insert-1c wordstart", ranges[0]});
  }
  const auto rest = remainder_for(word, own_piece(ranges));
  if (!rest) return;
  const std::string p = tk::call({input_text, "index", "insert"});
  if (escape && !ranges.empty()) editpane_detail::drop_offer();
  put_offer(p, *rest);
  tk::call({input_text, "mark", "set", "insert", p});
}

void entry_autocomplete(const KeyEvent& event, int match_no) {
  if (!wants_suggestion(event)) return;
  match_num = match_no;
  const std::string& w = event.widget;
  if (w.empty() || tk::call({"winfo", "exists", w}) != "1") return;
  // The field counts its positions as Tcl does, a character above U+FFFF as two; the word is
  // read in code points, and the completion put back at the field's own positions.
  const std::string field = tk::call({w, "get"});
  const std::u32string content = text::to_u32(field);
  const bool has_sel = tk::call({w, "selection", "present"}) == "1";
  const bool escape = event.keysym == "Escape";
  const std::size_t cursor = std::stoul(tk::call({w, "index", "insert"}));
  const std::size_t c = text::length(field.substr(0, text::tcl_byte_offset(field, cursor)));
  std::size_t start = 0;
  for (std::size_t k = c; k > 0; --k)
    if (content[k - 1] == U' ') {
      start = k;
      break;
    }
  std::size_t end = content.find(U' ', c);
  if (end == std::u32string::npos) end = content.size();
  std::string word;
  if (!has_sel) {
    // Nothing of the word may follow the cursor, for the same reason as in the edit pane.
    if (end == c) word = text::from_u32(content.substr(start, end - start));
  } else if (escape) {
    word = text::from_u32(content.substr(start, c - start));
  }
  const auto rest = remainder_for(word);
  if (!rest) return;
  const std::string p = std::to_string(cursor);
  if (has_sel && escape) {
    const std::size_t n = static_cast<std::size_t>(editpane_detail::entry_selection_length(w));
    tk::call({w, "delete", p, std::to_string(cursor + n)});
  }
  tk::call({w, "insert", p, *rest});
  const std::string last = std::to_string(cursor + text::tcl_length(*rest));
  tk::call({w, "selection", "range", p, last});
  tk::call({w, "icursor", p});
  entry_offer = {w, p, last};
}

void next_match(const KeyEvent& event) { autocomplete(event, match_num + 1); }
void next_match_entry(const KeyEvent& event) { entry_autocomplete(event, match_num + 1); }

}  // namespace corvane
