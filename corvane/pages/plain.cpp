// Renumbering of plain page locators (whole numbers) and roman front-matter pages.
#include <optional>
#include <string>

#include "corvane/model/model.h"
#include "corvane/pages/internal.h"
#include "corvane/pages/pages.h"

namespace corvane {
namespace pages_detail {

long long roman_value(const std::string& rom) { return rom.empty() ? 0 : rom2dec(rom); }

std::optional<long long> page_number(const std::string& digits) {
  if (digits.empty() || !is_int(digits)) return std::nullopt;
  // Up to eighteen digits after any leading zeros, as the index reads a page as a number; a page
  // count of nine digits added to such a page still fits.
  const std::size_t first = digits.find_first_not_of('0');
  // Text of zeros alone has no such position: it skips the length test and reads as 0, however
  // many zeros it holds.
  if (first != std::string::npos && digits.size() - first > 18) return std::nullopt;
  return std::stoll(digits);
}

namespace {

bool roman_text(const Point& p) { return !p.is_num && !p.text.empty() && is_rom(p.text); }

// A range end counts as set when it is there and not 0.
bool end_set(const std::optional<long long>& e) { return e && *e != 0; }

std::string n(long long v) { return std::to_string(v); }

// Shifts a locator for N pages inserted before page P, splitting a range that P cuts so that the
// new pages fall outside it. In a split the first piece closes with post and only the last one
// carries annot, so 10-15n with 3 pages put in before 13 becomes 10-12,16-18n. The caller must
// have made sure that start_num is set.
Outcome insert_plain(const Run& run, const Locator& loc) {
  const long long P = *run.start_num, N = run.num_pages, s = loc.startpage.num;
  std::optional<long long> e;
  if (loc.endpage) e = loc.endpage->num;
  // Only a locator that was typed short is shortened again; one typed in full stays in full.
  auto comp = [&](const std::string& t) {
    return loc.was_compressed ? compress_pages_lexmora(t) : t;
  };
  const std::string& pre = loc.pre_annot;
  const std::string& post = loc.post_annot;
  const std::string& annot = loc.annot;
  // P at or before the first page moves the whole locator: with 3 pages before 10, 12-15 becomes
  // 15-18.
  if (P <= s) {
    std::string page = n(s + N);
    if (end_set(e)) page += "-" + n(*e + N);
    return write_it(pre + comp(page) + annot);
  }
  // Both pieces are single pages here: 10-11 with 3 pages before 11 gives 10,14. This must come
  // before the test for P == *e, which would write the first piece as 10-10.
  if (P == s + 1 && end_set(e) && *e == s + 1)
    return write_it(pre + n(s) + post + "," + pre + n(*e + N) + annot);
  // Only the first page stays, so it is written alone: 10-15 with 3 pages before 11 gives
  // 10,14-18.
  if (P == s + 1 && end_set(e))
    return write_it(pre + n(s) + post + "," + pre + comp(n(s + N + 1) + "-" + n(*e + N)) + annot);
  if (P > s && end_set(e) && P < *e)
    return write_it(pre + comp(n(s) + "-" + n(P - 1)) + post + "," + pre +
                    comp(n(P + N) + "-" + n(*e + N)) + annot);
  // Only the last page moves: 10-15 with 3 pages before 15 gives 10-14,18.
  if (end_set(e) && P == *e)
    return write_it(pre + comp(n(s) + "-" + n(*e - 1)) + post + "," + pre + n(*e + N) + annot);
  // What is left ends before P, so nothing in it moves.
  return keep_it();
}

// The same cases in the same order as insert_plain, worked out on the values and written back as
// numerals, without a short form: v-ix with 2 pages before vii gives v-vi,ix-xi.
Outcome insert_roman(const Run& run, const Locator& loc) {
  const long long P = roman_value(run.start_text), N = run.num_pages;
  const long long s = roman_value(loc.startpage.text);
  std::optional<long long> e;
  if (loc.endpage) e = roman_value(loc.endpage->text);
  auto R = [](long long v) { return dec2rom(v); };
  const std::string& pre = loc.pre_annot;
  const std::string& post = loc.post_annot;
  const std::string& annot = loc.annot;
  const std::string& first = loc.startpage.text;
  if (P <= s) {
    std::string page = pre + R(s + N);
    if (end_set(e)) page += "-" + R(*e + N);
    return write_it(page + annot);
  }
  if (P == s + 1 && end_set(e) && *e == s + 1)
    return write_it(pre + first + post + "," + pre + R(*e + N) + annot);
  if (P == s + 1 && end_set(e))
    return write_it(pre + first + post + "," + pre + R(s + N + 1) + "-" + R(*e + N) + annot);
  if (P > s && end_set(e) && P < *e)
    return write_it(pre + R(s) + "-" + R(P - 1) + post + "," + pre + R(P + N) + "-" + R(*e + N) +
                    annot);
  if (end_set(e) && P == *e)
    return write_it(pre + first + "-" + R(*e - 1) + post + "," + pre + R(*e + N) + annot);
  return keep_it();
}

Outcome delete_plain_or_roman(const Run& run, const Locator& loc, bool rom) {
  // Widened before the sign is turned, because the lowest int has no positive counterpart in its
  // own type.
  const long long num = -static_cast<long long>(run.num_pages);
  const long long start_p = rom ? roman_value(run.start_text) : *run.start_num;
  const long long startpage_p = rom ? roman_value(loc.startpage.text) : loc.startpage.num;
  std::optional<long long> endpage_p;
  if (loc.endpage) endpage_p = rom ? roman_value(loc.endpage->text) : loc.endpage->num;
  const std::string page = delete_pages(startpage_p, endpage_p, start_p, num, rom, loc.pre_annot,
                                        loc.post_annot, loc.annot, loc.was_compressed);
  if (page.empty()) return drop_it();
  // A locator that did not move is returned as text too; renumber_card compares it with the typed
  // one and counts no change when they match.
  return write_it(page);
}

}  // namespace

void check_run(const Run& run) {
  if (run.num_pages >= 0) return;
  const long long num = -static_cast<long long>(run.num_pages);
  long long before = 0;
  if (run.start_num) before = *run.start_num;
  else if (!run.start_text.empty() && is_rom(run.start_text)) before = roman_value(run.start_text);
  else return;  // section-page points are checked by their own rules
  // The first page to go is before - num, which must be at least 1: before page 5, four pages can
  // go (1 to 4), but not five.
  if (before - num >= 1) return;
  // Pages before page 1 do not exist: deleting them would write pages 0 and below.
  const long long room = before > 0 ? before - 1 : 0;
  throw renumber_error("Cannot delete " + std::to_string(num) + (num == 1 ? " page" : " pages") +
                       " before page " + run.start_text + ": only " + std::to_string(room) +
                       (room == 1 ? " page comes" : " pages come") + " before it.");
}

// Chooses the rules by the kind of the insertion point, and both ends of a range must be of that
// kind. A run of 0 pages never gets here, since renumber_lines returns first, so whatever is not
// an insertion is a deletion.
std::optional<Outcome> plain_or_roman(const Run& run, const Locator& loc) {
  const bool plain = run.start_num && loc.startpage.is_num && (!loc.endpage || loc.endpage->is_num);
  const bool roman = !run.start_num && !run.start_text.empty() && is_rom(run.start_text) &&
                     roman_text(loc.startpage) && (!loc.endpage || roman_text(*loc.endpage));
  if (!plain && !roman) {
    // A range whose ends are of two kinds (12-xv) has no order to shift by: it stays as typed.
    const bool mixed_plain = run.start_num && loc.startpage.is_num;
    const bool mixed_roman = !run.start_num && roman_text(loc.startpage) && is_rom(run.start_text);
    if (mixed_plain || mixed_roman) return keep_it();
    return std::nullopt;
  }
  if (run.num_pages > 0) return plain ? insert_plain(run, loc) : insert_roman(run, loc);
  return delete_plain_or_roman(run, loc, roman);
}

}  // namespace pages_detail

// Cuts the deleted pages b-n to b-1 out of the locator and closes the gap. The examples below
// delete 3 pages before page 10, so 7, 8 and 9 go.
std::string delete_pages(long long start, std::optional<long long> end, long long before,
                         long long num, bool rom, const std::string& pre_annot,
                         const std::string& post_annot, const std::string& annot, bool compress) {
  const long long b = before, n = num;
  auto D = [rom](long long v) { return decrom(v, rom); };
  auto comp = [&](const std::string& t) {
    return compress && !rom ? compress_pages_lexmora(t) : t;
  };
  if (!end || *end == 0) {
    // Page 10 becomes 7, page 6 stays, and page 8 gives the empty text that the caller turns into
    // a drop.
    if (start >= b) return pre_annot + D(start - n) + annot;
    if (start < b - n) return pre_annot + D(start) + annot;
    return "";
  }
  const long long e = *end;
  // Ranges wholly before or wholly behind the gap are settled first, so from here on the range
  // touches the deleted pages or spans them.
  if (e < b - n) return pre_annot + comp(D(start) + "-" + D(e)) + annot;
  if (start >= b) return pre_annot + comp(D(start - n) + "-" + D(e - n)) + annot;
  long long end_new = 0;
  std::string closing;
  if (e >= b) {
    end_new = e - n;
    closing = annot;
  } else {
    // The last page went, so the range now ends just before the gap, and the note that stood
    // behind it goes too; only the closing marker is kept. 5-8 becomes 5-6.
    end_new = b - n - 1;
    closing = post_annot;
  }
  // A first page that was deleted gives way to b - n, the number page b now bears: 8-12 becomes
  // 7-9.
  const long long start_new = start < b - n ? start : b - n;
  if (start_new == end_new) return pre_annot + D(start_new) + closing;
  // Both ends lay in the gap: 7-9 gives a start of 7 and an end of 6, so nothing is left.
  if (end_new < start_new) return "";
  return pre_annot + comp(D(start_new) + "-" + D(end_new)) + closing;
}

}  // namespace corvane
