// Adding missing parent headings, merging the records of one heading, and dropping repeated link
// targets.
#include <algorithm>
#include <unordered_set>

#include "corvane/model/model.h"
#include "corvane/pipeline/internal.h"
#include "corvane/pipeline/pipeline.h"
#include "support/text/text.h"

namespace corvane {
namespace {

bool set(const std::optional<std::string>& s) { return s && !s->empty(); }

bool same_headings(const Entry& a, const Entry& b) {
  return a.main == b.main && a.sub == b.sub && a.subsub == b.subsub;
}

// Adds the targets of one card to those the heading has so far; a target already there (a
// literal, case-sensitive test) is not named twice, also when the card names several at once
// ("B; C" after "B") or writes it with other blanks around it.
void add_target(std::optional<std::string>& field, const std::string& target) {
  if (target.empty()) return;
  if (!set(field)) {
    field = target;
    return;
  }
  const std::vector<std::string> have = targets_of(*field), named = targets_of(target);
  std::vector<std::string> missing;
  for (const std::string& t : named)
    if (std::find(have.begin(), have.end(), t) == have.end()) missing.push_back(t);
  if (missing.empty()) return;
  // A card whose targets are all new keeps its own text.
  *field += "; " + (missing.size() == named.size() ? target : text::join(missing, "; "));
}

void add_target(std::optional<std::string>& field, const std::optional<std::string>& target) {
  if (target) add_target(field, *target);
}

bool is_reference(std::optional<std::string> Entry::*target) {
  return target == &Entry::see || target == &Entry::also || target == &Entry::under ||
         target == &Entry::alsounder;
}

void append_locator(std::string& pages, const CardRecord& r) {
  if ((r.target != &Entry::pages && r.target != &Entry::rom) || r.text->empty()) return;
  if (!pages.empty()) pages += ',';
  pages += *r.text;
}

void append_locator(std::string& pages, const Entry& e) {
  const std::optional<std::string>* loc = set(e.pages) ? &e.pages : set(e.rom) ? &e.rom : nullptr;
  if (!loc) return;
  if (!pages.empty()) pages += ',';
  pages += **loc;
}

}  // namespace

std::vector<std::string> targets_of(std::string_view text) {
  std::vector<std::string> out;
  for (const std::string& piece : text::split(text, ";"))
    if (std::string t = text::trim(piece); !t.empty()) out.push_back(std::move(t));
  return out;
}

std::vector<Entry> add_heads(std::vector<Entry> entries) {
  // Decide every insertion against the input before any record is moved.
  const std::size_t n = entries.size();
  std::vector<unsigned char> need(n, 0);  // bit 1: main-level, bit 2: sub-level
  std::size_t added = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Entry& e = entries[i];
    const Entry* prev = i ? &entries[i - 1] : nullptr;
    if (e.sub && (!prev || e.main != prev->main)) need[i] |= 1;
    if (e.subsub && (!prev || e.main != prev->main || e.sub != prev->sub)) need[i] |= 2;
    added += (need[i] & 1) + (need[i] >> 1);
  }
  if (added == 0) return entries;
  auto head = [](const Entry& e, bool with_sub) {
    Entry h;
    h.main = e.main;
    if (with_sub) h.sub = e.sub;
    return h;
  };
  if (entries.capacity() < n + added) {
    std::vector<Entry> ret;
    ret.reserve(n + added);
    for (std::size_t i = 0; i < n; ++i) {
      if (need[i] & 1) ret.push_back(head(entries[i], false));
      if (need[i] & 2) ret.push_back(head(entries[i], true));
      ret.push_back(std::move(entries[i]));
    }
    return ret;
  }
  // In place, from the back: every record moves up by the heads inserted before it, and a
  // record's heads are made before the record is moved on.
  entries.resize(n + added);
  std::size_t to = n + added;
  for (std::size_t i = n; i-- > 0;) {
    Entry& e = entries[i];
    Entry heads[2];
    int count = 0;
    if (need[i] & 1) heads[count++] = head(e, false);
    if (need[i] & 2) heads[count++] = head(e, true);
    if (--to != i) entries[to] = std::move(e);
    for (int h = count; h-- > 0;) entries[--to] = std::move(heads[h]);
  }
  return entries;
}

std::vector<Entry> combine_entries(std::vector<Entry> sorted_entries, bool by_locator) {
  // The list is ours: each run is merged into the place of its first record, and the places
  // of the runs follow one another from the front, never passing the record being read.
  std::vector<Entry>& list = sorted_entries;
  const std::size_t n = list.size();
  std::size_t i = 0, out = 0;
  while (i < n) {
    Entry& entry = list[i];
    Entry merged;
    std::string pages;
    append_locator(pages, entry);
    merged.main = std::move(entry.main);
    merged.sub = std::move(entry.sub);
    merged.subsub = std::move(entry.subsub);
    merged.see = std::move(entry.see);
    merged.also = std::move(entry.also);
    merged.under = std::move(entry.under);
    merged.alsounder = std::move(entry.alsounder);
    ++i;
    while (!by_locator && i < n && same_headings(list[i], merged)) {
      const Entry& next = list[i];
      append_locator(pages, next);
      add_target(merged.also, next.also);
      add_target(merged.alsounder, next.alsounder);
      add_target(merged.see, next.see);
      add_target(merged.under, next.under);
      ++i;
    }
    if (!pages.empty()) merged.pages = std::move(pages);
    // A see-also reference makes a see reference of the same heading redundant.
    if (set(merged.also) || set(merged.alsounder)) {
      merged.see.reset();
      merged.under.reset();
    }
    list[out++] = std::move(merged);
  }
  list.resize(out);
  return sorted_entries;
}

namespace pipeline_detail {

void merge_records(const std::vector<CardRecord>& records, const std::vector<std::uint32_t>& order,
                   std::size_t begin, std::size_t end, std::vector<Entry>& out) {
  out.clear();
  out.reserve(end - begin);
  // Equal levels of one reading are one text.
  auto same = [](const std::optional<std::string>* a, const std::optional<std::string>* b) {
    return a == b;
  };
  const std::size_t n = end;
  std::size_t i = begin;
  while (i < n) {
    const CardRecord& first = records[order[i]];
    // add_heads puts its heading records before the first record of a run only: a later one
    // has the headings of the record before it.
    const CardRecord* prev = i > begin ? &records[order[i - 1]] : nullptr;
    const bool new_main = !prev || !same(first.main, prev->main);
    if (first.sub->has_value() && new_main) out.emplace_back().main = *first.main;
    if (first.subsub->has_value() && (new_main || !same(first.sub, prev->sub))) {
      Entry& head = out.emplace_back();
      head.main = *first.main;
      head.sub = *first.sub;
    }
    // combine_entries: the first record of the run gives its texts to the merged one.
    Entry& merged = out.emplace_back();
    merged.main = *first.main;
    merged.sub = *first.sub;
    merged.subsub = *first.subsub;
    std::string pages;
    append_locator(pages, first);
    if (is_reference(first.target)) merged.*first.target = *first.text;
    ++i;
    while (i < n) {
      const CardRecord& next = records[order[i]];
      if (!same(next.main, first.main) || !same(next.sub, first.sub) ||
          !same(next.subsub, first.subsub))
        break;
      append_locator(pages, next);
      if (is_reference(next.target)) add_target(merged.*next.target, *next.text);
      ++i;
    }
    if (!pages.empty()) merged.pages = std::move(pages);
    // A see-also reference makes a see reference of the same heading redundant.
    if (set(merged.also) || set(merged.alsounder)) {
      merged.see.reset();
      merged.under.reset();
    }
  }
}

}  // namespace pipeline_detail

void normalize_links(std::vector<Entry>& entries) {
  for (Entry& e : entries) {
    if (!set(e.pages)) continue;
    std::vector<std::string> kept;
    std::unordered_set<std::string> seen;
    for (std::string& piece : text::split(*e.pages, ","))
      if (seen.insert(piece).second) kept.push_back(std::move(piece));
    e.pages = text::join(kept, ",");
  }
}

}  // namespace corvane
