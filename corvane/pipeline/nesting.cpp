// Nesting the flat, ordered records into the index tree, and the first-page key of a record.
#include <algorithm>
#include <cstdio>
#include <numeric>

#include "corvane/model/model.h"
#include "corvane/pipeline/internal.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/settings/settings.h"
#include "support/re/re.h"

namespace corvane {
namespace {

bool filled(const std::optional<std::string>& s) { return s && !s->empty(); }

std::string padded(long long v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%06lld", v);
  return buf;
}

// Children in order of their own first page (keys made once per child), ties keeping the
// alphabetical order.
void page_order(std::vector<Entry>& children) {
  if (locator_style == "url" || subhead_order != "page" || children.size() < 2) return;
  std::vector<std::string> keys;
  keys.reserve(children.size());
  for (const Entry& c : children) keys.push_back(firstpage(c));
  std::vector<std::size_t> order(children.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return firstpage_before(keys[a], keys[b]);
  });
  std::vector<Entry> sorted;
  sorted.reserve(children.size());
  for (std::size_t i : order) sorted.push_back(std::move(children[i]));
  children = std::move(sorted);
}

// The walk shared by both nestings; by_page keeps a heading's children together only while they
// continue without a break and never reorders them.
Tree nest(std::vector<Entry>& entries, bool by_page) {
  Tree result;
  const std::size_t n = entries.size();
  std::size_t mains = 0;
  for (const Entry& e : entries) mains += !filled(e.sub);
  result.reserve(mains);
  std::size_t i = 0;
  while (i < n) {
    if (filled(entries[i].sub)) {  // no main-level record in front of it
      ++i;
      continue;
    }
    result.push_back(std::move(entries[i++]));
    Entry& main_entry = result.back();
    std::vector<Entry> children;
    // Room for the run under this heading, so that the children are moved once.
    std::size_t run = i;
    while (run < n && entries[run].main == main_entry.main) ++run;
    children.reserve(run - i);
    while (i < n && entries[i].main == main_entry.main && (!by_page || filled(entries[i].sub))) {
      if (filled(entries[i].subsub)) {  // no second-level record in front of it
        ++i;
        continue;
      }
      children.push_back(std::move(entries[i++]));
      Entry& sub_entry = children.back();
      std::vector<Entry> grandchildren;
      while (i < n && entries[i].main == main_entry.main && entries[i].sub == sub_entry.sub &&
             (!by_page || filled(entries[i].subsub)))
        grandchildren.push_back(std::move(entries[i++]));
      if (!grandchildren.empty()) {
        if (!by_page) page_order(grandchildren);
        sub_entry.subentries = std::move(grandchildren);
      }
    }
    if (!children.empty()) {
      if (!by_page) page_order(children);
      main_entry.subentries = std::move(children);
    }
  }
  return result;
}

}  // namespace

namespace pipeline_detail {
std::vector<Entry> nest_records(std::vector<Entry>& entries, bool by_page) {
  return nest(entries, by_page);
}
}  // namespace pipeline_detail

Tree populate(std::vector<Entry> entries) { return nest(entries, false); }

Tree populate_by_page(std::vector<Entry> entries) { return nest(entries, true); }

std::string firstpage(const Entry& entry) {
  const std::optional<std::string>& src = filled(entry.pages) ? entry.pages : entry.rom;
  if (!filled(src)) return "000000";
  const std::string& s = *src;
  if (locator_style == "single") {
    std::string part = s.substr(0, s.find_first_of(",-"));
    std::string page = part;
    re::Match m = re::match(re::compiled("^([_\\*%]+)?([0-9ivxlcdm]+)"), part);
    if (m) {
      const std::string g = m.group(2);
      const char* set = (g[0] >= '0' && g[0] <= '9') ? "0123456789" : "ivxlcdm";
      page = g.substr(0, g.find_first_not_of(set));
    }
    if (page.empty()) return "000000";
    if (is_rom(page)) return padded(static_cast<long long>(rom2dec(page)));
    if (page.find_first_not_of("0123456789") != std::string::npos) return "000000";
    std::size_t first = page.find_first_not_of('0');
    if (first != std::string::npos && page.size() - first > 18) {
      std::string key(1, '9');
      return key.append(page, first);
    }
    return std::to_string(std::stoll(page) + 100000);
  }
  // After the locator step the text may hold several locators ("2.5–2.9, 3.1"): the key is
  // taken from the first locator alone, cut at the first comma and at either range separator.
  std::string part = s.substr(0, s.find(','));
  for (const std::string& sep : {input_range_sep, range_sep_str}) {
    if (sep.empty()) continue;
    std::size_t at = part.find(sep);
    if (at != std::string::npos) part.resize(at);
  }
  return std::to_string(static_cast<long long>(normalize(part)));
}

bool firstpage_before(std::string_view a, std::string_view b) {
  const bool minus_a = a.starts_with('-'), minus_b = b.starts_with('-');
  if (minus_a != minus_b) return minus_a;
  // The digits without sign and leading zeros: of two such, the longer is the greater number.
  auto digits = [](std::string_view s) {
    if (s.starts_with('-')) s.remove_prefix(1);
    const std::size_t first = s.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view() : s.substr(first);
  };
  std::string_view x = digits(a), y = digits(b);
  if (minus_a) std::swap(x, y);
  return x.size() != y.size() ? x.size() < y.size() : x < y;
}

}  // namespace corvane
