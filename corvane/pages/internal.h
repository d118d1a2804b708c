// What the rewrite's driver hands its locator rules, shared by the files of this folder.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace corvane::pages_detail {

// A first or last page: a whole number, or text (a roman numeral, a section-page locator, or
// whatever else the locator holds there).
struct Point {
  bool is_num = false;
  long long num = 0;
  std::string text;
};

// One locator as the driver took it apart.
struct Locator {
  std::string page;  // stripped, written out in full when it was typed short
  bool was_compressed = false;
  Point startpage;
  std::optional<Point> endpage;
  std::string annot, pre_annot, post_annot;
  std::string joiner;  // between the ends of a range as it was read, and as it is rewritten
  // Pages of the insertion point's kind that cannot be worked on as read; the locator is kept
  // as typed and its card named among those to look at.
  bool unreadable = false;
};

// The insertion point and the page count of one run.
struct Run {
  std::string start_text;
  std::optional<long long> start_num;  // the point typed in digits
  int num_pages = 0;
};

// What a rule makes of a locator.
struct Outcome {
  enum Kind { keep, write, drop } kind = keep;
  std::string text;
  bool unsure = false;  // the locator could not be renumbered exactly and was kept whole
};
inline Outcome keep_it() { return {}; }
inline Outcome write_it(std::string t) { return {Outcome::write, std::move(t), false}; }
inline Outcome drop_it() { return {Outcome::drop, "", false}; }

// The value of a roman numeral; 0 for the empty text.
long long roman_value(const std::string& rom);
// The digits of a page as a number, when it is all digits and of a sane length.
std::optional<long long> page_number(const std::string& digits);

// The rules of plain and roman locators; no value when the locator is not of the insertion
// point's kind (the section-page rules are tried next).
std::optional<Outcome> plain_or_roman(const Run& run, const Locator& loc);
// The rules of section-page locators (multi style); keep for anything else.
Outcome section_pages(const Run& run, const Locator& loc);
// Throws renumber_error when the run cannot be carried out at all.
void check_run(const Run& run);
void check_sections(const Run& run);

}  // namespace corvane::pages_detail
