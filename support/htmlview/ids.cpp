// The id table of a page: flat slots probed linearly, so that a reread drops and renumbers ids
// in passes over memory instead of moving map nodes one by one.
#include <algorithm>
#include <bit>
#include <functional>

#include "support/htmlview/page.h"

namespace htmlview::page {

namespace {

constexpr std::int32_t empty_slot = -1;
constexpr std::int32_t dead_slot = -2;
// A held element e is kept as held_base - e: below every other mark, and still occupying its
// slot, so probes pass over it as over any other entry.
constexpr std::int32_t held_base = -3;

bool is_held(std::int32_t v) { return v <= held_base; }

std::uint32_t hash_of(std::string_view id) {
  const std::size_t h = std::hash<std::string_view>{}(id);
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

// Enough slots for ids entries at most three quarters full: past that, linear probes grow long.
std::size_t capacity_for(std::size_t ids) {
  return std::bit_ceil(std::max<std::size_t>(16, ids + ids / 3 + 1));
}

}  // namespace

std::size_t IdTable::home(std::uint32_t hash) const {
  // The stored hash is all a rehash has, so the slot comes from it; the multiply brings every
  // bit of it into the top bits that pick the slot.
  return static_cast<std::size_t>((std::uint64_t{hash} * 0x9E3779B97F4A7C15ull) >> shift_);
}

void IdTable::rehash(std::size_t capacity) {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(capacity, Slot{0, empty_slot});
  shift_ = 64 - std::countr_zero(capacity);
  used_ = 0;
  for (const Slot& s : old)
    if (s.element != empty_slot && s.element != dead_slot) place(s);
}

void IdTable::place(Slot s) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = home(s.hash);
  while (slots_[i].element != empty_slot && slots_[i].element != dead_slot) i = (i + 1) & mask;
  if (slots_[i].element == empty_slot) ++used_;
  slots_[i] = s;
}

void IdTable::reserve(std::size_t ids) {
  const std::size_t capacity = capacity_for(ids);
  if (capacity > slots_.size()) rehash(capacity);
}

void IdTable::add(std::string_view id, int element) {
  // Dead slots count against the load: they lengthen probes as live ones do.
  if ((used_ + 1) * 4 > slots_.size() * 3)
    rehash(std::max(slots_.size(), capacity_for(2 * (size_ + 1))));
  place(Slot{hash_of(id), element});
  ++size_;
}

template <class F>
void IdTable::each_with(const Elements& els, std::string_view id, F&& f) const {
  if (slots_.empty()) return;
  const std::uint32_t h = hash_of(id);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = home(h); slots_[i].element != empty_slot; i = (i + 1) & mask) {
    const Slot& s = slots_[i];
    if (s.hash == h && s.element >= 0 && static_cast<std::size_t>(s.element) < els.size() &&
        els[s.element].id == id)
      f(static_cast<int>(s.element));
  }
}

int IdTable::find(const Elements& els, std::string_view id) const {
  int first = -1;
  each_with(els, id, [&](int e) {
    if (first < 0 || e < first) first = e;
  });
  return first;
}

std::vector<int> IdTable::all(const Elements& els, std::string_view id) const {
  std::vector<int> out;
  each_with(els, id, [&](int e) { out.push_back(e); });
  std::sort(out.begin(), out.end());
  return out;
}

std::size_t IdTable::count(const Elements& els, std::string_view id) const {
  std::size_t n = 0;
  each_with(els, id, [&](int) { ++n; });
  return n;
}

std::vector<int> IdTable::elements() const {
  std::vector<int> out;
  out.reserve(size_);
  for (const Slot& s : slots_)
    if (s.element >= 0) out.push_back(s.element);
  return out;
}

void IdTable::hold_after(int first, int end) {
  // A dead slot just before an empty one ends no probe that would go past it, so it can be
  // empty too. At the table's load most dropped ids have an empty slot after them, and kept
  // dead they would pile up edit after edit until a rehash. Going backwards, each slot's
  // successor is already what it will be, so whole runs of dead slots clear in this one pass.
  const std::size_t n = slots_.size();
  for (std::size_t i = n; i-- > 0;) {
    Slot& s = slots_[i];
    if (s.element >= end) {
      s.element = held_base - s.element;
    } else if (s.element >= first) {
      s.element = dead_slot;
      --size_;
    }
    if (s.element == dead_slot && i + 1 < n && slots_[i + 1].element == empty_slot) {
      s.element = empty_slot;
      --used_;
    }
  }
  // The last slots probe on into the first ones.
  if (n > 0 && slots_[0].element == empty_slot)
    for (std::size_t i = n; i-- > 0 && slots_[i].element == dead_slot;) {
      slots_[i].element = empty_slot;
      --used_;
    }
}

void IdTable::release_held(int by) {
  for (Slot& s : slots_)
    if (is_held(s.element)) s.element = held_base - s.element + by;
}

}  // namespace htmlview::page
