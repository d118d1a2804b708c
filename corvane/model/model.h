// The index entry model: card lines, entry records, locators and sort keys. Pure functions of
// their arguments and the current settings; nothing here touches Tk, raises on text, or keeps a
// copy of a setting (patterns built from settings are cached by the values they came from).
#pragma once
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/model/entry.h"

namespace corvane {

using opt_text = std::optional<std::string>;

// ---- Card lines -------------------------------------------------------------------------------

// Trims and turns inner white-space runs into one blank; empty and absent come back unchanged.
std::string ns(std::string_view str);
inline std::string ns(const std::string& str) { return ns(std::string_view(str)); }
inline std::string ns(const char* str) { return ns(std::string_view(str)); }
opt_text ns(const opt_text& str);

// The heading levels of a card's heading part. main and sub are never empty text; subsub is
// empty text when the third level is given empty, absent when there are fewer than three.
struct Headings {
  opt_text main, sub, subsub;
  bool operator==(const Headings&) const = default;
};
Headings get_headings(std::string_view str, bool expand = true);

// A parsed card: all five absent for a malformed line.
struct Card {
  opt_text main, sub, subsub;
  opt_text sep;     // "#", "=", "+", "<" or "<<"
  opt_text target;  // at least one character; a reference target without blanks at its ends
  bool operator==(const Card&) const = default;
};
Card parse_card(std::string_view card, bool expand = true);

// Whether a line is well formed under the current locator_style; complete false is the
// while-typing form (no separator or no target yet is not an error).
bool check_syntax(std::string_view card, bool complete = true);
bool do_check_syntax(std::string_view card, bool complete = true);

// ---- Entry records ----------------------------------------------------------------------------

// A record for one target, or absent when the target is empty or its locators are invalid.
// type is the record key of the target: "pages", "see", "also", "under" or "alsounder".
std::optional<Entry> make_entry(const opt_text& main, const opt_text& sub, const opt_text& subsub,
                                const opt_text& target, std::string_view type = "pages",
                                bool expand_pages = true);
// Rebuilds a locator list with unpaired emphasis markers taken off.
std::string delete_formatting(std::string_view ranges);
// Exactly one of "_", "*", "%", "_*", "*_".
bool is_format(std::string_view str);

// The edit pane's lines (one per element, no line ends) to entry records, filling in omitted
// heading levels; every card it cannot use is reported as a line appended to `messages`.
std::vector<Entry> read_cards(const std::vector<std::string>& cards);

// What read_cards reads, before it is copied into entry records: each record refers to its
// heading levels, held once per distinct text by the reading, and to its one target. A
// pipeline that merges the records of one heading makes entry records of the merged ones only.
// Equal heading levels of one reading point at the same text, so they compare as pointers.
struct CardRecord {
  const opt_text* main;      // never null: an absent level points at an absent text
  const opt_text* sub;
  const opt_text* subsub;
  opt_text Entry::*target;   // the field that holds the target: pages, rom, see, also, ...
  const std::string* text;   // its text
};
struct CardReading {
  std::vector<CardRecord> records;
  std::shared_ptr<const void> texts;  // what the records point into
  // The record read_cards makes of one of these.
  static Entry entry(const CardRecord& r);
};
// What read_card_records keeps from one reading to the next for a caller that reads mostly the
// same lines again (the preview, after every edit): the parse of each distinct line and the
// verdict on each distinct locator, held by the memo itself and not by the lines read. Besides
// its text, a parse depends only on keys of the setting table and the derived range separators;
// when any of them differs from the last reading's, everything kept is dropped. While there is
// an abbreviation list nothing is kept, as expansion writes to the log card by card. Readings
// share the memo's texts, so each stays valid whatever later readings do.
struct CardMemo {
  std::shared_ptr<void> texts;
  std::string settings;
  void clear() {
    texts.reset();
    settings.clear();
  }
};
// With a memo, what it holds for a line is taken instead of reading the line again, and what is
// read is added to it; the records are the same as without one.
// With spans, each card's share of the reading too.
struct CardSpans {
  // Per card, where its records and its messages (in those the reading added) begin; one more
  // for the end of the reading.
  std::vector<std::uint32_t> first;
  std::vector<std::size_t> said;
  // Per card, whether it reads the same after any card: it leaves out no level that it would
  // take from the card before. What it leaves the next card is then its own too.
  std::vector<char> own;
  // Per card, whether the reading skipped it for a level that it leaves out and that no card
  // before it gives: the check of every card marks such a card.
  std::vector<char> unfilled;
};
CardReading read_card_records(const std::vector<std::string>& cards, CardMemo* memo = nullptr,
                              CardSpans* spans = nullptr);
// read_cards through a memo: the same records and messages, with no card parsed that the memo
// holds.
std::vector<Entry> read_cards(const std::vector<std::string>& cards, CardMemo& memo);
// The entry records of a reading.
std::vector<Entry> entries_of(const CardReading& reading);
// Cards of an index of `lines` cards read as the whole index's reading reads them, when the
// first of them begins the index or reads the same after any card: for a caller that
// reads again only the cards an edit changed. The memo is used as a whole reading uses it (the
// caller checks that the reading's texts are those of the rest); no message closes the reading.
CardReading read_card_part(std::span<const std::string> part, CardMemo& memo, std::size_t lines,
                           CardSpans& spans);

// ---- Sort keys --------------------------------------------------------------------------------
// Keys compare as plain text by code point. They are not cached here: a caller that sorts
// computes each record's keys once and sorts by the stored keys.

std::string do_alpha(std::string_view str);       // main heading key
std::string do_alpha_sub(std::string_view str);   // subheading key
inline std::string do_alpha(const std::string& s) { return do_alpha(std::string_view(s)); }
inline std::string do_alpha(const char* s) { return do_alpha(std::string_view(s)); }
inline std::string do_alpha_sub(const std::string& s) { return do_alpha_sub(std::string_view(s)); }
inline std::string do_alpha_sub(const char* s) { return do_alpha_sub(std::string_view(s)); }
opt_text do_alpha(const opt_text& str);
opt_text do_alpha_sub(const opt_text& str);

std::string ll(std::string_view str);
std::string ww(std::string_view str);
std::string to_end(std::string_view str);
std::string do_ignore(std::string_view str);
std::string do_articles(std::string_view str);
std::string do_unicode(std::string_view str);
std::string do_abbrev(std::string_view str);
// Roman numerals, numbers and re-alphabetized words, word by word.
std::string do_realpha(std::string_view strg);
// Builds fw_pat from fw_map (absent for an empty list).
void gen_fw_pat();
// Leading function words off a subheading.
std::string do_fw(std::string_view str);

// ---- Abbreviations ----------------------------------------------------------------------------

std::string do_expand(std::string_view str);
inline std::string do_expand(const std::string& s) { return do_expand(std::string_view(s)); }
inline std::string do_expand(const char* s) { return do_expand(std::string_view(s)); }
opt_text do_expand(const opt_text& str);
// The older whole-word rule; kept for completeness, nothing calls it.
std::string Xdo_expand(std::string_view str);

// ---- Locators of the "single" style -----------------------------------------------------------

bool is_int(std::string_view str);
bool is_rom(std::string_view str);
bool is_annot(std::string_view str);
bool is_annot_single(std::string_view str);
bool is_annot_formatted(std::string_view str);
bool is_annot_rom(std::string_view str);
bool is_passim(std::string_view str);
std::string get_page(std::string_view str);
std::string get_annot(std::string_view str);
std::string get_annot_rom(std::string_view str);

// ---- Section-and-page locators ("multi" style) ------------------------------------------------

bool is_multi(std::string_view str);
bool is_multi2(std::string_view str);
bool is_multirange(std::string_view str);
bool is_multirange2(std::string_view str);
bool is_annot_m(std::string_view str);
bool is_passim_m(std::string_view str);
opt_text get_page_m(std::string_view str);
std::string get_annot_m(std::string_view str);

// ---- Validation -------------------------------------------------------------------------------

bool check_pages(std::string_view str, bool check_urls = false);
bool check_all_pages(std::string_view str, bool check_urls = false);
bool check_url(std::string_view url);
bool check_formatting(std::string_view pages);
bool check_all_formatting(std::string_view str);
bool check_max(std::string_view str);

// ---- Page order and roman numerals ------------------------------------------------------------

// Order value of one locator. Numbers of any length are accepted; values beyond the range of the
// type are clamped, so such locators still order after every ordinary one.
long long normalize(std::string_view str);
// 4000 for the empty text; 0 (and an error record in the log) for a text that does not begin
// with a lower-case roman numeral.
long long rom2dec(std::string_view str);
std::string dec2rom(long long num);

// ---- Page ranges ------------------------------------------------------------------------------

std::string compress_pages(std::string_view pages);
std::string compress_pages_cms(std::string_view pages);
std::string compress_pages_oxford(std::string_view pages);
std::string compress_pages_lexmora(std::string_view pages);
std::string expand(std::string_view pages);

// Compares two runs of ASCII digits by value, whatever their length (leading zeros don't count):
// negative, zero or positive.
int compare_digits(std::string_view a, std::string_view b);

}  // namespace corvane
