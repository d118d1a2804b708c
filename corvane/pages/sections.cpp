// Renumbering of section-page locators: pages restart in every section, so only the locators of
// the insertion point's own section move, and ranges that cross sections move at that end only.
// Sections are equal when their texts are, and ordered by their values (myint).
#include <optional>
#include <string>

#include "corvane/model/model.h"
#include "corvane/pages/internal.h"
#include "corvane/pages/pages.h"
#include "corvane/settings/settings.h"
#include "support/re/re.h"

namespace corvane::pages_detail {
namespace {

struct SecPage {
  std::string text;  // as typed
  std::string sec;
  long long page = 0;
  long long val = 0;
};

const re::Regex& section_pattern() {
  static std::string built_for;
  static re::Regex rx;
  if (!rx.valid() || built_for != multi_sep) {
    rx = re::Regex(multi_sep.empty() ? std::string("([A-Z])([0-9]+)")
                                     : "([A-Z0-9]+)" + re::escape(multi_sep) + "([0-9]+)");
    built_for = multi_sep;
  }
  return rx;
}

bool is_section_page(const Point& p) { return !p.is_num && (is_multi(p.text) || is_multi2(p.text)); }

std::optional<SecPage> parse(const std::string& t) {
  const re::Match m = re::match(section_pattern(), t);
  if (!m) return std::nullopt;
  const std::optional<long long> page = page_number(m.group(2));
  if (!page) return std::nullopt;
  return SecPage{t, m.group(1), *page, myint(m.group(1))};
}

std::string num(long long v) { return std::to_string(v); }

struct Parts {
  SecPage S, A;
  std::optional<SecPage> E;
  std::string rsep, msep;
};

Outcome insert_rows(const Parts& p, const Locator& loc, long long n) {
  const SecPage &S = p.S, &A = p.A;
  const std::optional<SecPage>& E = p.E;
  const std::string &rsep = p.rsep, &msep = p.msep;
  const std::string &pre = loc.pre_annot, &post = loc.post_annot, &annot = loc.annot;
  auto at = [&](const std::string& sec, long long page) { return sec + msep + num(page); };
  // A split whose first part would end on page 0 of the insertion point's section: the end of
  // the section before is not known, so the range stays whole with its end moved.
  auto whole = [&](const std::string& end) {
    Outcome o = write_it(pre + A.text + rsep + end + annot);
    o.unsure = true;
    return o;
  };
  if (!E && A.sec == S.sec && S.page <= A.page) return write_it(pre + at(A.sec, A.page + n) + annot);
  if (!E) return keep_it();
  if (S.sec == A.sec && S.sec == E->sec && S.page > A.page + 1 && S.page < E->page)
    return write_it(pre + A.text + rsep + at(S.sec, S.page - 1) + post + "," + pre +
                    at(E->sec, S.page + n) + rsep + at(E->sec, E->page + n) + annot);
  if (S.sec == A.sec && S.page <= A.page && E->sec == S.sec)
    return write_it(pre + at(A.sec, A.page + n) + rsep + at(E->sec, E->page + n) + annot);
  if (S.sec == A.sec && S.page == A.page + 1 && S.page < E->page && E->sec == S.sec)
    return write_it(pre + A.text + post + "," + pre + at(E->sec, S.page + n) + rsep +
                    at(E->sec, E->page + n) + annot);
  if (S.sec == A.sec && S.page == A.page + 1 && S.page == E->page && E->sec == S.sec)
    return write_it(pre + A.text + post + "," + pre + at(E->sec, S.page + n) + annot);
  if (S.sec == A.sec && S.page <= A.page && E->val > A.val)
    return write_it(pre + at(A.sec, A.page + n) + rsep + E->text + annot);
  if (S.sec == A.sec && S.page == A.page + 1 && E->val > A.val)
    return write_it(pre + A.text + post + "," + pre + at(A.sec, S.page + n) + rsep + E->text +
                    annot);
  if ((S.val > A.val + 1 || (S.val == A.val && S.page > A.page)) && E->val > S.val) {
    if (S.page - 1 < 1) return keep_it();  // the range takes in all of S's section anyway
    return write_it(pre + A.text + rsep + at(S.sec, S.page - 1) + post + "," + pre +
                    at(S.sec, S.page + n) + rsep + E->text + annot);
  }
  if (S.sec == E->sec && S.page < E->page) {
    if (S.page - 1 < 1) return whole(at(E->sec, E->page + n));
    return write_it(pre + A.text + rsep + at(S.sec, S.page - 1) + post + "," + pre +
                    at(S.sec, S.page + n) + rsep + at(E->sec, E->page + n) + annot);
  }
  if (S.sec == E->sec && S.page == E->page) {
    if (S.page - 1 < 1) return whole(at(E->sec, E->page + n));
    return write_it(pre + A.text + rsep + at(E->sec, S.page - 1) + post + "," + pre +
                    at(E->sec, E->page + n) + annot);
  }
  return keep_it();
}

Outcome delete_rows(const Parts& p, const Locator& loc, long long n) {
  const SecPage &S = p.S, &A = p.A;
  const std::optional<SecPage>& E = p.E;
  const std::string &rsep = p.rsep, &msep = p.msep;
  const std::string &pre = loc.pre_annot, &post = loc.post_annot, &annot = loc.annot;
  auto at = [&](const std::string& sec, long long page) { return sec + msep + num(page); };
  if (!E) {
    if (A.sec == S.sec && S.page <= A.page) return write_it(pre + at(A.sec, A.page - n) + annot);
    if (A.sec == S.sec && S.page > A.page && S.page - n <= A.page) return drop_it();
    return keep_it();
  }
  const bool within = A.sec == S.sec && S.sec == E->sec;
  if (within && S.page == E->page + 1 && A.page == E->page - 1 && n == 1)
    return write_it(pre + A.text + post);
  if (within && S.page > E->page && S.page - n <= A.page) return drop_it();
  if (within && S.page == E->page && S.page - n <= A.page)
    return write_it(pre + at(E->sec, E->page - n) + annot);
  if (within && S.page <= A.page)
    return write_it(pre + at(A.sec, A.page - n) + rsep + at(E->sec, E->page - n) + annot);
  if (within && S.page - n - 1 <= 0)
    return write_it(pre + at(A.sec, 1) + rsep + at(E->sec, E->page - n) + annot);
  if (within && S.page - n == A.page)
    return write_it(pre + A.text + rsep + at(E->sec, E->page - n) + annot);
  if (within && S.page - n < A.page && A.page < S.page)
    return write_it(pre + at(A.sec, S.page - n) + rsep + at(E->sec, E->page - n) + annot);
  if (within && S.page > E->page && S.page - n == A.page + 1) return write_it(pre + A.text + post);
  if (within && S.page > E->page && S.page - n <= E->page && S.page - n > A.page)
    return write_it(pre + A.text + rsep + at(E->sec, S.page - n - 1) + post);
  if (within && S.page <= E->page && S.page - n > A.page)
    return write_it(pre + A.text + rsep + at(E->sec, E->page - n) + annot);
  if (A.sec == S.sec && S.val < E->val && S.page <= A.page)
    return write_it(pre + at(A.sec, A.page - n) + rsep + E->text + annot);
  if (S.val > A.val && S.sec == E->sec && S.page <= E->page)
    return write_it(pre + A.text + rsep + at(E->sec, E->page - n) + annot);
  if (S.sec == E->sec && A.sec != E->sec && S.page - n <= E->page) {
    // The range ran to the first pages of S's section, all of which went: its new end is the
    // last page of the section before, which no locator can name. It is kept as typed.
    if (S.page - n - 1 < 1) {
      Outcome o = keep_it();
      o.unsure = true;
      return o;
    }
    return write_it(pre + A.text + rsep + at(E->sec, S.page - n - 1) + post);
  }
  if (A.sec == S.sec && S.val < E->val && S.page - n - 1 <= 0)
    return write_it(pre + at(A.sec, 1) + rsep + E->text + annot);
  if (A.sec == S.sec && E->val > A.val && S.page - n < A.page)
    return write_it(pre + at(A.sec, S.page - n) + rsep + E->text + annot);
  return keep_it();
}

}  // namespace

// The insertion point of a section-page run, checked before any card is looked at.
namespace {
std::optional<SecPage> run_point(const Run& run) {
  if (run.start_num) return std::nullopt;
  if (!is_multi(run.start_text) && !is_multi2(run.start_text)) return std::nullopt;
  return parse(run.start_text);
}
}  // namespace

void check_sections(const Run& run) {
  const std::optional<SecPage> S = run_point(run);
  if (!S || run.num_pages >= 0) return;
  const long long n = -static_cast<long long>(run.num_pages);
  if (S->page - n >= 1) return;
  const long long room = S->page > 0 ? S->page - 1 : 0;
  throw renumber_error("Cannot delete " + std::to_string(n) + (n == 1 ? " page" : " pages") +
                       " before page " + run.start_text + ": only " + std::to_string(room) +
                       (room == 1 ? " page comes" : " pages come") + " before it in its section.");
}

Outcome section_pages(const Run& run, const Locator& loc) {
  const std::optional<SecPage> S = run_point(run);
  if (!S || !is_section_page(loc.startpage)) return keep_it();
  Parts p{*S, {}, std::nullopt, loc.joiner, multi_sep};
  // A section-page locator that does not parse has a page of more digits than the index reads
  // as a number: it is kept as typed, and its card named to be looked at.
  auto too_long = [] {
    Outcome o = keep_it();
    o.unsure = true;
    return o;
  };
  const std::optional<SecPage> A = parse(loc.startpage.text);
  if (!A) return too_long();
  p.A = *A;
  if (loc.endpage) {
    if (loc.endpage->is_num) return keep_it();
    p.E = parse(loc.endpage->text);
    if (!p.E) return too_long();
  }
  return run.num_pages > 0 ? insert_rows(p, loc, run.num_pages)
                           : delete_rows(p, loc, -static_cast<long long>(run.num_pages));
}

}  // namespace corvane::pages_detail
