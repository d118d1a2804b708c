// The pipeline driver and the entry sort order.
#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <unordered_map>

#include "corvane/model/model.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/settings/settings.h"

namespace corvane {
namespace {

const std::string kEmpty;

const std::string& text_or_empty(const std::optional<std::string>& s) { return s ? *s : kEmpty; }

// Sort keys of one run, memoized by heading text: an index repeats its headings on many cards,
// and the keys are the costly part of sorting. Nothing is kept between runs, so a changed
// setting takes effect at the next render.
class KeyMaker {
 public:
  const std::string& alpha(const std::optional<std::string>& s) { return get(alpha_, s, false); }
  const std::string& alpha_sub(const std::optional<std::string>& s) {
    return get(alpha_sub_, s, true);
  }

 private:
  using Cache = std::unordered_map<std::string, std::string>;
  const std::string& get(Cache& cache, const std::optional<std::string>& s, bool sub) {
    if (!s || s->empty()) return kEmpty;
    auto it = cache.find(*s);
    if (it != cache.end()) return it->second;
    std::string key = sub ? do_alpha_sub(*s) : do_alpha(*s);
    return cache.emplace(*s, std::move(key)).first->second;
  }
  Cache alpha_, alpha_sub_;
};

EntrySortKey make_key(const Entry& e, KeyMaker& keys) {
  EntrySortKey k;
  k.main = keys.alpha(e.main);
  k.sub = keys.alpha_sub(e.sub);
  k.subsub = keys.alpha_sub(e.subsub);
  k.also = keys.alpha(e.also);
  k.alsounder = keys.alpha(e.alsounder);
  // No roman locator sorts as 0, before every numeral.
  k.rom = (e.rom && !e.rom->empty()) ? static_cast<long long>(rom2dec(*e.rom)) : 0;
  k.pages = text_or_empty(e.pages);
  k.see = text_or_empty(e.see);
  k.under = text_or_empty(e.under);
  return k;
}

// The same key as views into the memoized keys and the records, which outlive the sort: no
// text is copied per record.
struct KeyView {
  std::string_view main, sub, subsub, also, alsounder;
  long long rom = 0;
  std::string_view pages, see, under;
  auto operator<=>(const KeyView&) const = default;
};

KeyView make_view(const Entry& e, KeyMaker& keys) {
  KeyView k;
  k.main = keys.alpha(e.main);
  k.sub = keys.alpha_sub(e.sub);
  k.subsub = keys.alpha_sub(e.subsub);
  k.also = keys.alpha(e.also);
  k.alsounder = keys.alpha(e.alsounder);
  k.rom = (e.rom && !e.rom->empty()) ? static_cast<long long>(rom2dec(*e.rom)) : 0;
  k.pages = text_or_empty(e.pages);
  k.see = text_or_empty(e.see);
  k.under = text_or_empty(e.under);
  return k;
}

}  // namespace

EntrySortKey entry_sort_key(const Entry& e) {
  KeyMaker keys;
  return make_key(e, keys);
}

namespace {

// Every text component of every key replaced by its rank among the distinct texts of this run.
// All places compare texts by code point, so one ranking serves them all, and the sort itself
// then compares small integers.
struct RankedKey {
  std::array<std::uint32_t, 5> head;  // main, sub, subsub, also, alsounder
  long long rom;
  std::array<std::uint32_t, 3> raw;  // pages, see, under
  auto operator<=>(const RankedKey&) const = default;
};

std::vector<RankedKey> ranked_keys(const std::vector<KeyView>& views) {
  std::unordered_map<std::string_view, std::uint32_t> ids;
  std::vector<std::string_view> texts;
  auto id = [&](std::string_view t) {
    auto [it, fresh] = ids.emplace(t, static_cast<std::uint32_t>(texts.size()));
    if (fresh) texts.push_back(t);
    return it->second;
  };
  std::vector<RankedKey> keys(views.size());
  for (std::size_t i = 0; i < views.size(); ++i) {
    const KeyView& v = views[i];
    keys[i] = {{id(v.main), id(v.sub), id(v.subsub), id(v.also), id(v.alsounder)},
               v.rom,
               {id(v.pages), id(v.see), id(v.under)}};
  }
  std::vector<std::uint32_t> by_text(texts.size());
  std::iota(by_text.begin(), by_text.end(), std::uint32_t{0});
  std::sort(by_text.begin(), by_text.end(),
            [&](std::uint32_t a, std::uint32_t b) { return texts[a] < texts[b]; });
  std::vector<std::uint32_t> rank(texts.size());
  for (std::uint32_t r = 0; r < by_text.size(); ++r) rank[by_text[r]] = r;
  for (RankedKey& k : keys) {
    for (std::uint32_t& x : k.head) x = rank[x];
    for (std::uint32_t& x : k.raw) x = rank[x];
  }
  return keys;
}

}  // namespace

std::vector<Entry> sort_entries(std::vector<Entry> entries) {
  KeyMaker keys;
  std::vector<KeyView> views;
  views.reserve(entries.size());
  for (const Entry& e : entries) views.push_back(make_view(e, keys));
  const std::vector<RankedKey> k = ranked_keys(views);
  std::vector<std::size_t> order(entries.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return k[a] < k[b]; });
  std::vector<Entry> out;
  out.reserve(entries.size());
  for (std::size_t i : order) out.push_back(std::move(entries[i]));
  return out;
}

std::optional<Tree> go(const std::vector<std::string>& cards, bool stats_only, bool check,
                       bool reset_messages) {
  if (reset_messages) messages.clear();
  final_messages.clear();

  std::vector<Entry> entries = read_cards(cards);
  if (entries.empty()) return std::nullopt;

  if (check && !stats_only) check_entries(entries, false);

  std::vector<Entry> sorted_entries = sort_entries(std::move(entries));
  sorted_entries = add_heads(std::move(sorted_entries));
  std::vector<Entry> combined_entries = combine_entries(std::move(sorted_entries), false);

  if (locator_style == "url" || locator_style == "heading")
    normalize_links(combined_entries);
  else
    normalize_entries(combined_entries);

  if (stats_only) {
    do_stats(combined_entries);
    return std::nullopt;
  }
  num_levels = 2;
  return populate(std::move(combined_entries));
}

}  // namespace corvane
