// The tree of the page-order preview: every page locator of every card an entry of its own, in
// the order of the book.
#include <algorithm>
#include <tuple>

#include "corvane/model/model.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/preview/preview.h"

namespace corvane {
namespace {

bool has(const std::optional<std::string>& s) { return s && !s->empty(); }

struct Keyed {
  std::string page, main, sub, subsub;
  Entry entry;
};

}  // namespace

std::optional<std::vector<Entry>> page_order_tree(const std::vector<std::string>& lines) {
  std::vector<Entry> records = read_cards(lines);
  if (records.empty()) return std::nullopt;
  // Each key is made once per record; the sort keeps the card order for equal keys.
  std::vector<Keyed> keyed;
  keyed.reserve(records.size());
  for (Entry& e : records)
    keyed.push_back({firstpage(e), do_alpha(e.main.value_or("")), do_alpha_sub(e.sub.value_or("")),
                     do_alpha_sub(e.subsub.value_or("")), std::move(e)});
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (firstpage_before(a.page, b.page)) return true;
    if (firstpage_before(b.page, a.page)) return false;
    return std::tie(a.main, a.sub, a.subsub) < std::tie(b.main, b.sub, b.subsub);
  });
  std::vector<Entry> kept;
  for (Keyed& k : keyed)
    if (has(k.entry.pages) || has(k.entry.rom)) kept.push_back(std::move(k.entry));
  std::vector<Entry> combined = combine_entries(add_heads(std::move(kept)), true);
  normalize_entries(combined);
  return populate_by_page(std::move(combined));
}

}  // namespace corvane
