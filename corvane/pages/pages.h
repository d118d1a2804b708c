// Page renumbering: the rewrite of every page locator of the edit pane after pages were inserted
// into or deleted from the book, and the Insert / Delete Pages dialog that asks for the change.
//
// The rewrite is pure (card lines, the insertion point and the page count in; the new lines out)
// and reads only the locator settings. It works out every changed line before the pane is
// touched, so a request that cannot be carried out leaves every card as it was. Everything
// marked "toolkit" works on the edit pane `input_text` of the shell and runs on the event-loop
// thread.
#pragma once
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvane {

using opt_str = std::optional<std::string>;

// A renumbering that cannot be carried out (a section that is neither a number nor one capital
// letter, more pages deleted than come before the insertion point). Nothing has changed.
struct renumber_error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// ---- Conversions ------------------------------------------------------------------------------

// value as a lower-case roman numeral when rom ("" for 0 or less), else in decimal digits.
std::string decrom(long long value, bool rom);
// The section value of a section text: its number when it reads as a whole number (sign and
// surrounding white space allowed), else (code - 64) * 1000 for one capital letter. Throws
// renumber_error "Section numbers must be integers or uppercase letters." otherwise.
long long myint(const std::string& str);

// ---- Locator rules ----------------------------------------------------------------------------

// One page or range after num pages just before page `before` were deleted (the pages
// before-num .. before-1 go). end none or 0: a single page. Kept pages are written through
// decrom; with compress (and not rom) ranges are written in the edit pane's short form.
// "" when the whole locator was deleted.
std::string delete_pages(long long start, std::optional<long long> end, long long before,
                         long long num, bool rom, const std::string& pre_annot,
                         const std::string& post_annot, const std::string& annot, bool compress);

// ---- The rewrite ------------------------------------------------------------------------------

// One line of the pane after the rewrite: its new text, or no value when the card lost every
// locator and its line goes.
struct RenumberedLine {
  int line = 0;  // from 1, as the line stood before the rewrite
  opt_str text;
};
struct RenumberResult {
  std::vector<RenumberedLine> changes;  // top to bottom
  // Lines whose cards could not be renumbered exactly (their text may have been kept whole);
  // the user is asked to look at them.
  std::vector<int> unsure;
};

// Every card of `lines` (lines[0] is line 1, no line ends) renumbered for num_pages (above 0:
// inserted, below 0: deleted) before the page `start` as typed: digits move the plain locators,
// a lower-case roman numeral the roman ones, a section-page locator those of its section.
// Blank lines, ignored cards (unless use_ignored) and cards without page locators stay; a card
// none of whose locators moves keeps its exact text. Throws renumber_error, changing nothing.
RenumberResult renumber_lines(const std::vector<std::string>& lines, const std::string& start,
                              int num_pages);

// toolkit: the rewrite of the whole edit pane. Changed lines are written back, coloured and
// marked modified today; emptied cards go with their line; the preview follows once. Throws
// renumber_error before anything changed. Returns the lines to be looked at (see unsure).
std::vector<int> do_update_pages(const std::string& start, int num_pages);

// ---- Insert / Delete Pages dialog (toolkit) -----------------------------------------------

// Tools > "Insert/Delete Pages...": opens the dialog or brings the open one to the front.
void insert_delete_pages();
// The Update button: checks the chosen line's count and before page (warnings titled
// "Insert / Delete Pages"), runs the rewrite and closes the dialog.
void update_pages(const std::string& ins_del, const std::string& ins_before,
                  const std::string& pages_ins_before, const std::string& del_before,
                  const std::string& pages_del_before, const std::string& dlog);
// The checks, each with its warning before it gives false.
bool validate_num_pages(const std::string& num);
bool validate_before_page(const std::string& str);

// Toolkit variables of the dialog.
inline const std::string ins_del_var = "::ins_del";
inline const std::string ins_num_pages_var = "::ins_num_pages";
inline const std::string ins_before_page_var = "::ins_before_page";
inline const std::string del_before_num_pages_var = "::del_before_num_pages";
inline const std::string del_before_page_var = "::del_before_page";

// ---- Services of folders built beside this one ------------------------------------------------
// Filled at start-up by their owners; an empty one is skipped (or replaced as noted).
struct PagesServices {
  // Opens the help window at a topic (help browser).
  std::function<void(const std::string& topic)> show_help;
};
inline PagesServices pages_services;

// ---- Start-up ---------------------------------------------------------------------------------

// Registers ::corvane::insert_delete_pages, ::corvane::update_pages and
// ::corvane::do_update_pages. Call once after the window layout.
void install_pages();

}  // namespace corvane
