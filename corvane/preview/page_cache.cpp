// What a page's entry texts depend on besides the records, and the matching of a new page's
// records against the items of the last one.
#include <algorithm>
#include <functional>
#include <string_view>

#include "corvane/pipeline/pipeline.h"
#include "corvane/preview/internal.h"
#include "corvane/preview/preview.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"

namespace corvane {
namespace {

// Every value goes in with its length or a marker of its kind, so that no two different sets
// of values can give the same key.
void put(std::string& key, std::string_view v) { fingerprint_put(key, v); }
void put(std::string& key, bool b) { key += b ? 'y' : 'n'; }
void put(std::string& key, int n) { put(key, std::string_view(std::to_string(n))); }
void put(std::string& key, const std::optional<std::string>& v) {
  if (!v) {
    key += '-';
    return;
  }
  key += '+';
  put(key, std::string_view(*v));
}

// False when the map's key list and its records disagree: the records of keys the list lacks
// could not go into the key.
bool put(std::string& key, const std::optional<WordMap>& map) {
  if (!map) {
    key += '-';
    return true;
  }
  if (map->keys.size() != map->items.size()) return false;
  key += '[';
  put(key, static_cast<int>(map->keys.size()));
  for (const std::string& k : map->keys) {
    const WordRecord* rec = map->find(k);
    if (!rec) return false;
    put(key, std::string_view(k));
    put(key, std::string_view(rec->text));
    put(key, rec->local);
  }
  key += ']';
  return true;
}

// How far past the last match a record is looked for first: more entries than one edit of the
// cards usually inserts or removes, and few enough that a page of all-new records costs little.
constexpr std::size_t look_ahead = 32;
// Beyond that, the rest of the old page is searched in full this many times per page: enough to
// find the way back after a block of removed entries without hashing the page; later searches go
// through the old records' hashes, so that a page of all-new records (another index opened) costs
// one hash per record.
constexpr int far_searches = 4;

std::size_t entry_hash(const Entry& e) {
  std::size_t h = e.subentries.size();
  auto mix = [&h](const std::optional<std::string>& v) {
    const std::size_t x = v ? std::hash<std::string_view>{}(*v) : 0x9e3779b97f4a7c15ULL;
    h ^= x + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  };
  for (const auto* v : {&e.main, &e.sub, &e.subsub, &e.pages, &e.rom, &e.see, &e.also, &e.under,
                        &e.alsounder})
    mix(*v);
  for (const Entry& sub : e.subentries) h = h * 31 + entry_hash(sub);
  return h;
}

}  // namespace

std::optional<std::string> preview_settings_key(bool by_locator) {
  std::string key;
  key.reserve(4096);
  const bool indented = style == "indented" || by_locator;
  put(key, by_locator);
  put(key, indented);
  key += settings_fingerprint();
  // Outside the table and its derived separators: the word lists, the start-up platform and the
  // preview's own switches.
  put(key, std::string_view(platform));
  if (!put(key, abbrev_map) || !put(key, realpha_map) || !put(key, fw_map)) return std::nullopt;
  put(key, fw_pat);
  put(key, hide_locs);
  put(key, hide_subs);
  put(key, hide_subsubs);
  // The run-in layout sets num_levels for every main entry before anything of it is written;
  // the indented one only reads it (the see-also punctuation, when style is "runin" on the
  // page-order preview).
  if (indented) put(key, num_levels);
  return key;
}

PageCache::Item* preview_detail::CacheMatch::find(const Entry& e, bool last) {
  auto search = [&](std::size_t from, std::size_t to) -> PageCache::Item* {
    for (std::size_t j = from; j < to; ++j) {
      PageCache::Item& item = old_[j];
      if (item.last == last && item.entry == e) {
        next_ = j + 1;
        return &item;
      }
    }
    return nullptr;
  };
  const std::size_t near_end = std::min(old_.size(), next_ + look_ahead);
  if (PageCache::Item* item = search(next_, near_end)) return item;
  if (near_end == old_.size()) return nullptr;
  if (far_searched_ < far_searches) {
    ++far_searched_;
    return search(near_end, old_.size());
  }
  return find_hashed(e, last);
}

PageCache::Item* preview_detail::CacheMatch::find_hashed(const Entry& e, bool last) {
  if (hashed_.empty()) {
    hashed_.reserve(old_.size());
    // Items already taken are behind next_ and never looked at.
    for (std::size_t j = next_; j < old_.size(); ++j) hashed_.emplace_back(entry_hash(old_[j].entry), j);
    std::sort(hashed_.begin(), hashed_.end());
  }
  const std::size_t h = entry_hash(e);
  for (auto it = std::lower_bound(hashed_.begin(), hashed_.end(), std::make_pair(h, next_));
       it != hashed_.end() && it->first == h; ++it) {
    PageCache::Item& item = old_[it->second];
    if (item.last == last && item.entry == e) {
      next_ = it->second + 1;
      return &item;
    }
  }
  return nullptr;
}

}  // namespace corvane
