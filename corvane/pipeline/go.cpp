// The pipeline driver and the entry sort order.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <future>
#include <iterator>
#include <mutex>
#include <numeric>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include "corvane/model/model.h"
#include "corvane/pipeline/internal.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/settings/settings.h"
#include "support/heap/heap.h"
#include "support/parallel/parallel.h"
#include "support/text/text.h"

namespace corvane {
namespace {

const std::string kEmpty;

const std::string& text_or_empty(const std::optional<std::string>& s) { return s ? *s : kEmpty; }

// What the order of one record is made of, pointing into the record (or a card record).
struct SortFields {
  const std::string *main, *sub, *subsub, *also, *alsounder;  // null when absent
  long long rom;
  std::string_view pages, see, under;
};

// Sort keys of headings kept from one run of go to the next: the preview renders the same
// headings again at every edit. A key depends on its text and on these settings alone; when any
// of them changes, the kept keys are dropped. The table is emptied when it grows large.
struct KeySettings {
  std::string alpha, alpharom;
  bool ignore_articles, uni2ascii, alpha_abbrev, alpha_nums, realpha, alpha_fw, fw_in_emph;
  std::optional<std::string> fw_pat;
  std::optional<WordMap> realpha_map;

  static KeySettings now() {
    return {corvane::alpha, corvane::alpharom, corvane::ignore_articles, corvane::uni2ascii,
            corvane::alpha_abbrev, corvane::alpha_nums, corvane::realpha, corvane::alpha_fw,
            corvane::fw_in_emph, corvane::fw_pat, corvane::realpha_map};
  }
  bool operator==(const KeySettings& o) const {
    auto same_map = [](const std::optional<WordMap>& a, const std::optional<WordMap>& b) {
      if (a.has_value() != b.has_value()) return false;
      return !a || (a->keys == b->keys && a->items == b->items);
    };
    return alpha == o.alpha && alpharom == o.alpharom && ignore_articles == o.ignore_articles &&
           uni2ascii == o.uni2ascii && alpha_abbrev == o.alpha_abbrev &&
           alpha_nums == o.alpha_nums && realpha == o.realpha && alpha_fw == o.alpha_fw &&
           fw_in_emph == o.fw_in_emph && fw_pat == o.fw_pat && same_map(realpha_map, o.realpha_map);
  }
};

// The sort key of a heading text in the sort of records. Headings whose keys are equal but whose
// texts differ (in mark-up, text printed but not sorted, or case) would otherwise have their
// records mixed by locator, and the index would print each heading more than once, the other
// between: the text itself, after a byte below every character of a key, keeps each heading's
// records together and leaves the order of headings with different keys as it was.
std::string record_key(const std::string& text, bool sub) {
  std::string key = sub ? do_alpha_sub(text) : do_alpha(text);
  key += '\x01';
  key += text;
  return key;
}

class KeptKeys {
 public:
  // Drops the keys when a setting they depend on differs from the last run's. Gives the number
  // of the settings in use, which changes whenever the keys are dropped.
  std::uint64_t check_settings() {
    std::lock_guard<std::mutex> hold(lock_);
    KeySettings now = KeySettings::now();
    if (settings_ && *settings_ == now) return generation_;
    settings_ = std::move(now);
    alpha_.clear();
    alpha_sub_.clear();
    return ++generation_;
  }
  std::string key(const std::string& text, bool sub) {
    std::string k;
    if (find(text, sub, k)) return k;
    k = record_key(text, sub);
    add(text, sub, k);
    return k;
  }
  bool find(const std::string& text, bool sub, std::string& key) {
    std::lock_guard<std::mutex> hold(lock_);
    const std::unordered_map<std::string, std::string>& map = sub ? alpha_sub_ : alpha_;
    auto it = map.find(text);
    if (it == map.end()) return false;
    key = it->second;
    return true;
  }
  void add(const std::string& text, bool sub, const std::string& key) {
    std::lock_guard<std::mutex> hold(lock_);
    std::unordered_map<std::string, std::string>& map = sub ? alpha_sub_ : alpha_;
    if (map.size() >= 200000) map.clear();
    map.emplace(text, key);
  }

 private:
  std::mutex lock_;
  std::optional<KeySettings> settings_;
  std::uint64_t generation_ = 0;
  std::unordered_map<std::string, std::string> alpha_, alpha_sub_;
};
KeptKeys kept_keys;

std::atomic<bool> reuse{true};

// The full build of a large index makes its heading keys and sorts on several threads; below
// this many records the threads would cost more than they save. What each thread works out
// depends on its records alone, so the result is the one of a single thread.
constexpr std::size_t parallel_records = 16384;
constexpr unsigned most_workers = 8;
std::atomic<unsigned> workers_wanted{0};  // 0: by the number of records

unsigned workers_for(std::size_t records) {
  if (const unsigned wanted = workers_wanted.load()) return wanted;
  if (records < parallel_records) return 1;
  return static_cast<unsigned>(std::min<std::size_t>(parallel::most_threads(), most_workers));
}

// Calls work(part, begin, end) for `parts` consecutive pieces of [0, n) on as many threads.
template <class Work>
void in_parts(std::size_t n, unsigned parts, Work&& work) {
  parallel::for_parts(n, parts,
                      [&work](std::size_t part, std::size_t b, std::size_t e) {
                        work(static_cast<unsigned>(part), b, e);
                      });
}

// A heading's key and, once a sort has ranked the keys, its place among them.
struct HeadingKey {
  std::string key;
  std::uint32_t rank = 0;
};
using PlaceMap = std::unordered_map<const std::string*, HeadingKey>;

// The keys of the texts of one card memo, by the place of the text, kept from run to run: a run
// after an edit finds them without hashing a text or making a key. Holding the texts keeps each
// place the place of one text, as a memo's texts never move, change or go while they are held.
// The keys are dropped with those of kept_keys. Kept for one thread, as its memo is.
struct PlaceKeys {
  std::shared_ptr<const void> texts;
  std::uint64_t generation = 0;
  PlaceMap alpha, alpha_sub;
  // Every key of both maps in the order of the keys, as the last ranking left them, and the keys
  // made since: a run after an edit sorts only those and merges them in.
  std::vector<HeadingKey*> ranked, fresh;

  void use(const std::shared_ptr<const void>& now, std::uint64_t settings) {
    if (texts == now && generation == settings) return;
    texts = now;
    generation = settings;
    alpha.clear();
    alpha_sub.clear();
    ranked.clear();
    fresh.clear();
  }
};

// Sort keys of one run, memoized by heading text: an index repeats its headings on many cards,
// and the keys are the costly part of sorting. Only go's own sort takes them from the kept
// keys; sort_entries works them out afresh.
class KeyMaker {
 public:
  // With shared on, equal texts are passed as one object (card records of one reading), and
  // their keys are found by place, a text's key being worked out once per place. With places
  // (which implies shared) the keys by place are those of places, for the texts given, and new
  // ones come from kept_keys.
  explicit KeyMaker(bool shared = false, PlaceKeys* places = nullptr,
                    const std::shared_ptr<const void>& texts = nullptr)
      : shared_(shared || places), places_(places) {
    alpha_.by_place = places ? &places->alpha : &alpha_.own_places;
    alpha_sub_.by_place = places ? &places->alpha_sub : &alpha_sub_.own_places;
    if (places_) places_->use(texts, kept_keys.check_settings());
  }
  KeyMaker(const KeyMaker&) = delete;
  KeyMaker& operator=(const KeyMaker&) = delete;

  // A heading's key and, once rank() has run, its place among all keys ranked. Keys kept from
  // earlier runs are ranked too: ranks of a larger set order the keys of the run all the same.
  using Value = HeadingKey;
  // A null text is an absent one.
  const Value& alpha(const std::string* s) { return get(alpha_, s, false); }
  const Value& alpha_sub(const std::string* s) { return get(alpha_sub_, s, true); }
  const Value& alpha(const std::optional<std::string>& s) { return alpha(s ? &*s : nullptr); }
  const Value& alpha_sub(const std::optional<std::string>& s) { return alpha_sub(s ? &*s : nullptr); }

  // The heading keys of each record, as alpha and alpha_sub give them, made on `workers`
  // threads: the distinct texts of each part of the records are gathered, the keys not known
  // yet made in parts, and then each record's keys looked up in parts. Texts shared only.
  struct Heads {
    const Value *main, *sub, *subsub, *also, *alsounder;
  };
  std::vector<Heads> heads_of(const std::vector<SortFields>& fields, unsigned workers) {
    const std::size_t n = fields.size();
    std::vector<std::unordered_set<const std::string*>> main_texts(workers), sub_texts(workers);
    in_parts(n, workers, [&](unsigned part, std::size_t b, std::size_t e) {
      // Records under one heading follow each other: a text like the record before's is no
      // news.
      std::unordered_set<const std::string*>& mains = main_texts[part];
      std::unordered_set<const std::string*>& subs = sub_texts[part];
      const std::string* last[5] = {};
      auto gather = [&](std::unordered_set<const std::string*>& into, const std::string* t, int field) {
        if (t == last[field]) return;
        last[field] = t;
        if (t && !t->empty()) into.insert(t);
      };
      for (std::size_t i = b; i < e; ++i) {
        const SortFields& f = fields[i];
        gather(mains, f.main, 0);
        gather(subs, f.sub, 1);
        gather(subs, f.subsub, 2);
        gather(mains, f.also, 3);
        gather(mains, f.alsounder, 4);
      }
    });
    struct Pending {
      const std::string* text;
      Value* value;
      bool sub;
    };
    std::vector<Pending> pending;
    for (const bool sub : {false, true}) {
      PlaceMap& map = *(sub ? alpha_sub_ : alpha_).by_place;
      for (const std::unordered_set<const std::string*>& texts : sub ? sub_texts : main_texts) {
        for (const std::string* t : texts) {
          auto [at, fresh] = map.try_emplace(t);
          if (!fresh) continue;
          if (places_) places_->fresh.push_back(&at->second);
          pending.push_back({t, &at->second, sub});
        }
      }
    }
    // Threads that took the kept keys' lock for every text would mostly wait for each other.
    if (places_) {
      std::erase_if(pending, [](const Pending& p) { return kept_keys.find(*p.text, p.sub, p.value->key); });
    }
    // Transliteration takes locks inside ICU and makes threads wait for each other: the texts
    // that need it are all made on one thread, the others shared among the rest.
    const auto ascii_from = std::stable_partition(pending.begin(), pending.end(), [](const Pending& p) {
      return !text::is_ascii(*p.text);
    });
    const std::size_t foreign = static_cast<std::size_t>(ascii_from - pending.begin());
    const std::size_t ascii = pending.size() - foreign;
    auto make_keys = [&](std::size_t b, std::size_t e) {
      for (std::size_t i = b; i < e; ++i) {
        const Pending& p = pending[i];
        p.value->key = record_key(*p.text, p.sub);
      }
    };
    const unsigned others = workers - 1;
    in_parts(workers, workers, [&](unsigned part, std::size_t, std::size_t) {
      if (part == 0) return make_keys(0, foreign);
      make_keys(foreign + ascii * (part - 1) / others, foreign + ascii * part / others);
    });
    if (places_)
      for (const Pending& p : pending) kept_keys.add(*p.text, p.sub, p.value->key);
    // The maps no longer change: each part reads them.
    std::vector<Heads> heads(n);
    in_parts(n, workers, [&](unsigned, std::size_t b, std::size_t e) {
      auto finder = [this](const PlaceMap& map) {
        return [this, &map, last = static_cast<const std::string*>(nullptr),
                value = static_cast<const Value*>(&empty_)](const std::string* t) mutable {
          if (!t || t->empty()) return static_cast<const Value*>(&empty_);
          if (t != last) {
            last = t;
            value = &map.find(t)->second;
          }
          return value;
        };
      };
      auto main = finder(*alpha_.by_place), sub = finder(*alpha_sub_.by_place),
           subsub = finder(*alpha_sub_.by_place), also = finder(*alpha_.by_place),
           alsounder = finder(*alpha_.by_place);
      for (std::size_t i = b; i < e; ++i) {
        const SortFields& f = fields[i];
        heads[i] = {main(f.main), sub(f.sub), subsub(f.subsub), also(f.also), alsounder(f.alsounder)};
      }
    });
    return heads;
  }

  // Equal keys get equal ranks, so comparing ranks is comparing the keys. Gives the number of
  // distinct keys.
  std::uint32_t rank() {
    if (places_) return rank_kept();
    std::vector<Value*> all{&empty_};
    for (Cache* c : {&alpha_, &alpha_sub_}) {
      for (auto& [text, value] : c->map) all.push_back(&value);
      for (auto& [place, value] : *c->by_place) all.push_back(&value);
    }
    std::sort(all.begin(), all.end(), [](const Value* a, const Value* b) { return a->key < b->key; });
    std::uint32_t r = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (i && all[i]->key != all[i - 1]->key) ++r;
      all[i]->rank = r;
    }
    return r + 1;
  }

 private:
  using Map = std::unordered_map<std::string, Value>;
  // Records of one card, and cards typed in a run, repeat the heading of the record before.
  struct Cache {
    Map map;
    const std::string* last_text = nullptr;
    const Value* last_value = nullptr;
    PlaceMap own_places;
    PlaceMap* by_place = nullptr;  // own_places, or those kept from run to run
    const std::string* last_place = nullptr;
  };
  // rank() with the keys kept by place, which are all the keys of the run (the maps by text are
  // not used then): the order of the last ranking, with the keys made since merged in.
  std::uint32_t rank_kept() {
    auto by_key = [](const Value* a, const Value* b) { return a->key < b->key; };
    std::vector<Value*>& ranked = places_->ranked;
    std::vector<Value*>& fresh = places_->fresh;
    if (!fresh.empty()) {
      std::sort(fresh.begin(), fresh.end(), by_key);
      std::vector<Value*> merged;
      merged.reserve(ranked.size() + fresh.size());
      std::merge(ranked.begin(), ranked.end(), fresh.begin(), fresh.end(),
                 std::back_inserter(merged), by_key);
      ranked.swap(merged);
      fresh.clear();
    }
    // The absent heading's empty key comes before every other.
    std::uint32_t r = 0;
    empty_.rank = 0;
    const std::string* before = &empty_.key;
    for (Value* v : ranked) {
      if (v->key != *before) ++r;
      v->rank = r;
      before = &v->key;
    }
    return r + 1;
  }

  // The key of a text met by place: with places, the kept one where there is one.
  std::string make(const std::string& s, bool sub) {
    if (places_) return kept_keys.key(s, sub);
    return record_key(s, sub);
  }

  const Value& get(Cache& cache, const std::string* s, bool sub) {
    if (!s || s->empty()) return empty_;
    if (shared_) {
      if (s == cache.last_place) return *cache.last_value;
      auto [at, fresh] = cache.by_place->try_emplace(s);
      if (fresh && places_) places_->fresh.push_back(&at->second);
      if (fresh) at->second.key = make(*s, sub);
      cache.last_place = s;
      cache.last_value = &at->second;
      return at->second;
    }
    if (cache.last_text && *cache.last_text == *s) return *cache.last_value;
    const Value& v = find(cache, *s, sub);
    return v;
  }
  const Value& find(Cache& cache, const std::string& s, bool sub) {
    auto it = cache.map.find(s);
    if (it == cache.map.end())
      it = cache.map.emplace(s, Value{record_key(s, sub)}).first;
    cache.last_text = &it->first;
    cache.last_value = &it->second;
    return it->second;
  }
  bool shared_;
  PlaceKeys* places_;
  Cache alpha_, alpha_sub_;
  Value empty_;
};

long long rom_value(const Entry& e) {
  // No roman locator sorts as 0, before every numeral.
  return (e.rom && !e.rom->empty()) ? static_cast<long long>(rom2dec(*e.rom)) : 0;
}

EntrySortKey make_key(const Entry& e, KeyMaker& keys) {
  EntrySortKey k;
  k.main = keys.alpha(e.main).key;
  k.sub = keys.alpha_sub(e.sub).key;
  k.subsub = keys.alpha_sub(e.subsub).key;
  k.also = keys.alpha(e.also).key;
  k.alsounder = keys.alpha(e.alsounder).key;
  k.rom = rom_value(e);
  k.pages = text_or_empty(e.pages);
  k.see = text_or_empty(e.see);
  k.under = text_or_empty(e.under);
  return k;
}

// The sort's own form of the key: the heading keys by rank, the raw texts as views into the
// records, which outlive the sort.
struct RankedKey {
  std::uint32_t main, sub, subsub, also, alsounder;
  long long rom;
  std::string_view pages, see, under;
  auto operator<=>(const RankedKey&) const = default;
};

}  // namespace

EntrySortKey entry_sort_key(const Entry& e) {
  KeyMaker keys;
  return make_key(e, keys);
}

namespace {

const std::string* text_of(const std::optional<std::string>& s) { return s ? &*s : nullptr; }

SortFields fields_of(const Entry& e) {
  return {text_of(e.main), text_of(e.sub), text_of(e.subsub), text_of(e.also),
          text_of(e.alsounder), rom_value(e), text_or_empty(e.pages), text_or_empty(e.see),
          text_or_empty(e.under)};
}

// rom is the value of a roman target, when it is known already.
SortFields fields_of(const CardRecord& r, std::optional<long long> rom = std::nullopt) {
  SortFields k{text_of(*r.main), text_of(*r.sub), text_of(*r.subsub), nullptr, nullptr, 0, {}, {}, {}};
  if (r.target == &Entry::also) k.also = r.text;
  if (r.target == &Entry::alsounder) k.alsounder = r.text;
  if (r.target == &Entry::rom && !r.text->empty())
    k.rom = rom ? *rom : static_cast<long long>(rom2dec(*r.text));
  if (r.target == &Entry::pages) k.pages = *r.text;
  if (r.target == &Entry::see) k.see = *r.text;
  if (r.target == &Entry::under) k.under = *r.text;
  return k;
}

// What the order of card records is made of. Roman locators of one reading share their texts
// too: each numeral is read once.
class RecordFields {
 public:
  SortFields operator()(const CardRecord& r) {
    if (r.target != &Entry::rom) return fields_of(r);
    auto [at, fresh] = roman_values_.try_emplace(r.text, 0);
    if (fresh) at->second = fields_of(r).rom;
    return fields_of(r, at->second);
  }

 private:
  std::unordered_map<const std::string*, long long> roman_values_;
};

// The order a stable sort by the records' keys gives: positions of the records, first to last.
// With shared texts the keys are made and the records sorted on `workers` threads.
std::vector<std::uint32_t> sorted_order(const std::vector<SortFields>& fields, bool shared,
                                        PlaceKeys* places = nullptr,
                                        const std::shared_ptr<const void>& texts = nullptr,
                                        unsigned workers = 1) {
  const std::size_t n = fields.size();
  KeyMaker keys(shared, places, texts);
  if (!shared && !places) workers = 1;
  std::vector<KeyMaker::Heads> heads;
  if (workers > 1) {
    heads = keys.heads_of(fields, workers);
  } else {
    heads.reserve(n);
    for (const SortFields& f : fields)
      heads.push_back({&keys.alpha(f.main), &keys.alpha_sub(f.sub), &keys.alpha_sub(f.subsub),
                       &keys.alpha(f.also), &keys.alpha(f.alsounder)});
  }
  const std::uint32_t ranks = keys.rank();
  std::vector<RankedKey> k(n);
  in_parts(n, workers, [&](unsigned, std::size_t b, std::size_t e) {
    for (std::size_t i = b; i < e; ++i) {
      const KeyMaker::Heads& h = heads[i];
      const SortFields& f = fields[i];
      k[i] = {h.main->rank, h.sub->rank, h.subsub->rank, h.also->rank, h.alsounder->rank,
              f.rom, f.pages, f.see, f.under};
    }
  });
  // Ties are broken by the position, which makes the order that of a stable sort.
  std::vector<std::uint32_t> order(n);
  std::iota(order.begin(), order.end(), std::uint32_t{0});
  auto full = [&](std::uint32_t a, std::uint32_t b) {
    const auto c = k[a] <=> k[b];
    return c != 0 ? c < 0 : a < b;
  };
  if (n > 1 && ranks < (1u << 21) && n < (std::size_t{1} << 32)) {
    // The three heading ranks fit one number: sort by it first, then each run of records under
    // one heading (a few records, mostly) by the rest of the key.
    struct Item {
      std::uint64_t headings;
      std::uint32_t at;
    };
    std::vector<Item> items(n);
    in_parts(n, workers, [&](unsigned, std::size_t b, std::size_t e) {
      for (std::size_t i = b; i < e; ++i)
        items[i] = {std::uint64_t{k[i].main} << 42 | std::uint64_t{k[i].sub} << 21 | k[i].subsub,
                    static_cast<std::uint32_t>(i)};
    });
    // A stable radix sort by that number, sixteen bits a pass: records of equal headings keep
    // the order of their positions. A pass in which every record has the same digit is skipped.
    std::vector<Item> other(n);
    std::vector<std::uint32_t> count(1 << 16);
    for (int shift = 0; shift < 64; shift += 16) {
      std::fill(count.begin(), count.end(), 0);
      for (const Item& it : items) ++count[(it.headings >> shift) & 0xFFFF];
      if (count[(items[0].headings >> shift) & 0xFFFF] == n) continue;
      std::uint32_t sum = 0;
      for (std::uint32_t& c : count) {
        const std::uint32_t here = c;
        c = sum;
        sum += here;
      }
      for (const Item& it : items) other[count[(it.headings >> shift) & 0xFFFF]++] = it;
      items.swap(other);
    }
    // Each part sorts the runs that begin in it, to their ends.
    in_parts(n, workers, [&](unsigned, std::size_t b, std::size_t e) {
      while (b > 0 && b < e && items[b].headings == items[b - 1].headings) ++b;
      if (b == e) return;  // all of it in a run begun before
      for (std::size_t i = b; i < n && (i < e || items[i].headings == items[i - 1].headings); ++i)
        order[i] = items[i].at;
      for (std::size_t r = b; r < e;) {
        std::size_t end = r + 1;
        while (end < n && items[end].headings == items[r].headings) ++end;
        if (end - r > 1) std::sort(order.begin() + r, order.begin() + end, full);
        r = end;
      }
    });
  } else {
    std::sort(order.begin(), order.end(), full);
  }
  return order;
}

// What the last run of go read and the order it sorted the records into, kept for the run after
// an edit: that run reads again only the cards the edit changed (and those after them that take
// levels from them) and puts their records into the kept order, where a run would otherwise read
// and sort every card. Kept for one thread, as its memo is.
struct KeptRun {
  std::vector<std::string> cards;
  CardReading reading;
  CardSpans spans;
  std::string said;  // the messages of the reading
  std::vector<std::uint32_t> order;
  bool ok = false;
};

// An edit that changes more cards than this share of the index is read and sorted afresh: the
// records put into the kept order one by one would cost more than a sort.
constexpr std::size_t most_changed_share = 16;

// The reading and the order of cards after an edit of those the run kept read, or nothing when
// that is not to be had (nothing kept, other settings, too much changed). Adds the reading's
// messages to messages, as a reading does.
std::optional<std::vector<std::uint32_t>> kept_order(KeptRun& kept, const std::vector<std::string>& cards,
                                                     CardMemo& memo, PlaceKeys& places,
                                                     CardReading& reading) {
  if (!kept.ok) return std::nullopt;
  kept.ok = false;  // until the run succeeds
  const std::size_t n_old = kept.cards.size(), n_new = cards.size();
  std::size_t head = 0;
  while (head < n_old && head < n_new && kept.cards[head] == cards[head]) ++head;
  std::size_t tail = 0;
  while (tail < n_old - head && tail < n_new - head &&
         kept.cards[n_old - 1 - tail] == cards[n_new - 1 - tail])
    ++tail;
  // Read from the last card before the change that reads the same after any card (or from the
  // first), up to the first card after it that does: from there on the cards read as before.
  std::size_t from = head;
  while (from > 0 && !kept.spans.own[from - 1]) --from;
  if (from > 0) --from;
  std::size_t old_end = n_old - tail;
  while (old_end < n_old && !kept.spans.own[old_end]) ++old_end;
  const std::size_t new_end = old_end + n_new - n_old;
  if ((new_end - from) * most_changed_share > n_new + 64 ||
      (old_end - from) * most_changed_share > n_old + 64)
    return std::nullopt;
  // The kept order was sorted by the keys kept by place, made under these settings.
  if (kept_keys.check_settings() != places.generation) return std::nullopt;

  const std::size_t said_before = messages.size();
  CardSpans part_spans;
  CardReading part = read_card_part(std::span<const std::string>(cards).subspan(from, new_end - from),
                                    memo, n_new, part_spans);
  if (part.texts != kept.reading.texts || places.texts != kept.reading.texts) {
    messages.resize(said_before);
    return std::nullopt;
  }
  const std::string part_said = messages.substr(said_before);
  messages.resize(said_before);

  // The records, spans and messages: those kept before the part, the part's, those kept after.
  const CardSpans& was = kept.spans;
  const std::uint32_t r_from = was.first[from], r_old_end = was.first[old_end];
  const std::size_t m_from = was.said[from], m_old_end = was.said[old_end];
  const std::uint32_t r_part = static_cast<std::uint32_t>(part.records.size());
  const long r_shift = static_cast<long>(r_part) - static_cast<long>(r_old_end - r_from);
  const long m_shift = static_cast<long>(part_said.size()) - static_cast<long>(m_old_end - m_from);
  std::vector<CardRecord>& records = reading.records;
  const std::vector<CardRecord>& old_records = kept.reading.records;
  records.clear();
  records.reserve(old_records.size() + part.records.size());
  records.insert(records.end(), old_records.begin(), old_records.begin() + r_from);
  records.insert(records.end(), part.records.begin(), part.records.end());
  records.insert(records.end(), old_records.begin() + r_old_end, old_records.end());
  reading.texts = kept.reading.texts;

  CardSpans spans;
  spans.first.reserve(n_new + 1);
  spans.said.reserve(n_new + 1);
  spans.own.reserve(n_new);
  spans.unfilled.reserve(n_new);
  spans.first.assign(was.first.begin(), was.first.begin() + from);
  spans.said.assign(was.said.begin(), was.said.begin() + from);
  spans.own.assign(was.own.begin(), was.own.begin() + from);
  spans.unfilled.assign(was.unfilled.begin(), was.unfilled.begin() + from);
  for (std::size_t i = 0; i + from < new_end; ++i) {
    spans.first.push_back(r_from + part_spans.first[i]);
    spans.said.push_back(m_from + part_spans.said[i]);
    spans.own.push_back(part_spans.own[i]);
    spans.unfilled.push_back(part_spans.unfilled[i]);
  }
  for (std::size_t i = old_end; i <= n_old; ++i) {
    spans.first.push_back(static_cast<std::uint32_t>(was.first[i] + r_shift));
    spans.said.push_back(static_cast<std::size_t>(static_cast<long>(was.said[i]) + m_shift));
    if (i < n_old) {
      spans.own.push_back(was.own[i]);
      spans.unfilled.push_back(was.unfilled[i]);
    }
  }
  std::string said = kept.said.substr(0, m_from) + part_said + kept.said.substr(m_old_end);
  messages += said;

  // The kept order without the records read again, renumbered; then each new record put in its
  // place, as the stable sort by key and then by place would put it.
  KeyMaker keys(true, &places, reading.texts);
  struct Key {
    const std::string *main, *sub, *subsub, *also, *alsounder;
    long long rom;
    std::string_view pages, see, under;
  };
  RecordFields fields;
  auto key_of = [&](std::uint32_t at) {
    const SortFields f = fields(records[at]);
    return Key{&keys.alpha(f.main).key, &keys.alpha_sub(f.sub).key, &keys.alpha_sub(f.subsub).key,
               &keys.alpha(f.also).key, &keys.alpha(f.alsounder).key, f.rom, f.pages, f.see, f.under};
  };
  auto before = [](const Key& a, std::uint32_t at_a, const Key& b, std::uint32_t at_b) {
    for (auto [x, y] : {std::pair{a.main, b.main}, {a.sub, b.sub}, {a.subsub, b.subsub},
                        {a.also, b.also}, {a.alsounder, b.alsounder}})
      if (const int c = x->compare(*y); c != 0) return c < 0;
    if (a.rom != b.rom) return a.rom < b.rom;
    if (const int c = a.pages.compare(b.pages); c != 0) return c < 0;
    if (const int c = a.see.compare(b.see); c != 0) return c < 0;
    if (const int c = a.under.compare(b.under); c != 0) return c < 0;
    return at_a < at_b;
  };
  std::vector<std::uint32_t> order;
  order.reserve(records.size());
  for (std::uint32_t r : kept.order) {
    if (r < r_from) order.push_back(r);
    else if (r >= r_old_end) order.push_back(static_cast<std::uint32_t>(r + r_shift));
  }
  // The new records in their own order, then each placed after those before it.
  std::vector<std::pair<Key, std::uint32_t>> fresh;
  fresh.reserve(r_part);
  for (std::uint32_t at = r_from; at < r_from + r_part; ++at) fresh.emplace_back(key_of(at), at);
  std::sort(fresh.begin(), fresh.end(), [&](const auto& a, const auto& b) {
    return before(a.first, a.second, b.first, b.second);
  });
  std::vector<std::size_t> places_in(fresh.size());
  for (std::size_t k = 0; k < fresh.size(); ++k) {
    const auto& [key, at] = fresh[k];
    places_in[k] = static_cast<std::size_t>(
        std::partition_point(order.begin(), order.end(),
                             [&](std::uint32_t o) { return before(key_of(o), o, key, at); }) -
        order.begin());
  }
  std::vector<std::uint32_t> merged;
  merged.reserve(order.size() + fresh.size());
  std::size_t o = 0;
  for (std::size_t k = 0; k < fresh.size(); ++k) {
    for (; o < places_in[k]; ++o) merged.push_back(order[o]);
    merged.push_back(fresh[k].second);
  }
  merged.insert(merged.end(), order.begin() + static_cast<long>(o), order.end());

  kept.cards.erase(kept.cards.begin() + static_cast<long>(from),
                   kept.cards.begin() + static_cast<long>(old_end));
  kept.cards.insert(kept.cards.begin() + static_cast<long>(from), cards.begin() + static_cast<long>(from),
                    cards.begin() + static_cast<long>(new_end));
  kept.spans = std::move(spans);
  kept.said = std::move(said);
  return merged;
}

// The engine that transliterates headings for their keys takes a good share of the first build
// of a process to set up; a large index has it set up on another core while its cards are read.
std::future<void> set_up_transliteration(std::size_t cards) {
  static std::atomic<bool> done{false};
  if (!uni2ascii || workers_for(cards) < 2 || text::transliteration_set_up() || done.exchange(true))
    return {};
  return std::async(std::launch::async, [] { text::set_up_transliteration(); });
}

// Where the sorted records split into about `parts` stretches, each beginning where a main
// heading does: the bounds, from 0 to the end.
std::vector<std::size_t> main_heading_stretches(const std::vector<CardRecord>& records,
                                                const std::vector<std::uint32_t>& order,
                                                unsigned parts) {
  const std::size_t n = order.size();
  std::vector<std::size_t> cuts = {0};
  for (unsigned p = 1; p < parts; ++p) {
    // Equal levels of one reading are one text: a main heading goes on while its text does.
    std::size_t at = std::max(cuts.back() + 1, n * p / parts);
    while (at < n && records[order[at]].main == records[order[at - 1]].main) ++at;
    if (at >= n) break;
    cuts.push_back(at);
  }
  cuts.push_back(n);
  return cuts;
}

}  // namespace

void set_go_reuse(bool on) { reuse = on; }
void set_go_workers(unsigned workers) { workers_wanted = std::min(workers, most_workers); }

// What the builds of one thread keep from run to run: the parse of each card line they have read
// (readings made with one memo add to its texts), the order of the last run, and the emptied
// lists of the last run (the record lists of a large index run to tens of megabytes; a fresh
// one is mapped anew and faulted in page by page at every render).
struct BuildState {
  CardMemo memo;
  KeptRun kept;
  PlaceKeys places;
  std::vector<Entry> spare_read;
  std::vector<std::vector<Entry>> spare_parts;
};

BuildState& this_threads_builds() {
  thread_local BuildState state;
  return state;
}

std::vector<Entry> read_cards_as_built(const std::vector<std::string>& cards, CardSpans* spans) {
  CardMemo* memo = reuse.load() ? &this_threads_builds().memo : nullptr;
  return entries_of(read_card_records(cards, memo, spans));
}

// What a card takes with its build, page and view, measured at 50,000 cards; a command that
// changes cards all through the index (Replace All) takes up to a third of that again.
constexpr std::size_t room_per_card = 6 << 10;

void make_room_for_cards(std::size_t cards) {
  // The build's threads first: started while the room is mapped, each would wait for it.
  if (cards >= parallel_records) parallel::start_threads();
  heap::make_room(cards * room_per_card);
}
void keep_room_for_cards(std::size_t cards) { heap::keep_room(cards * room_per_card / 3); }

std::vector<Entry> sort_entries(std::vector<Entry> entries) {
  const std::size_t n = entries.size();
  std::vector<SortFields> fields;
  fields.reserve(n);
  for (const Entry& e : entries) fields.push_back(fields_of(e));
  std::vector<std::uint32_t> order = sorted_order(fields, false);
  fields.clear();
  // Records move into their places along the cycles of the order, without a second list.
  for (std::size_t i = 0; i < n; ++i) {
    if (order[i] == i) continue;
    Entry moving = std::move(entries[i]);
    std::size_t j = i;
    while (order[j] != i) {
      const std::size_t from = order[j];
      entries[j] = std::move(entries[from]);
      order[j] = static_cast<std::uint32_t>(j);
      j = from;
    }
    entries[j] = std::move(moving);
    order[j] = static_cast<std::uint32_t>(j);
  }
  return entries;
}

std::optional<Tree> go(const std::vector<std::string>& cards, bool stats_only, bool check,
                       bool reset_messages) {
  return go_with(this_threads_builds(), cards, stats_only, check, reset_messages);
}

std::optional<Tree> go_with(BuildState& state, const std::vector<std::string>& cards,
                            bool stats_only, bool check, bool reset_messages) {
  // What was wrong with the index's own files stays in the report until they are read again.
  if (reset_messages) messages = file_problem_text();
  final_messages.clear();

  // The cards are sorted and merged as card records, which refer to their texts; entry records
  // are made of the merged ones only.
  CardMemo& memo = state.memo;
  KeptRun& kept = state.kept;
  PlaceKeys& places = state.places;
  const bool reusing = reuse.load();
  CardReading reading;
  std::optional<std::vector<std::uint32_t>> kept_sorted;
  if (reusing) kept_sorted = kept_order(kept, cards, memo, places, reading);
  std::future<void> setting_up;
  if (!kept_sorted) {
    setting_up = set_up_transliteration(cards.size());
    const std::size_t said_before = messages.size();
    reading = read_card_records(cards, reusing ? &memo : nullptr, reusing ? &kept.spans : nullptr);
    if (reusing) {
      kept.said = messages.substr(said_before, kept.spans.said.back());
      kept.cards = cards;
    }
  }
  const std::vector<CardRecord>& records = reading.records;
  if (records.empty()) {
    if (kept_sorted) messages += "No valid entries found ...\n";
    return std::nullopt;
  }

  if (check && !stats_only) {
    std::vector<Entry>& read = state.spare_read;
    read.clear();
    read.reserve(records.size());
    for (const CardRecord& r : records) read.push_back(CardReading::entry(r));
    check_entries(read, false);
    read.clear();
  }

  std::vector<std::uint32_t> order;
  if (kept_sorted) {
    order = std::move(*kept_sorted);
  } else {
    const unsigned workers = workers_for(records.size());
    std::vector<SortFields> fields(records.size());
    in_parts(records.size(), workers, [&](unsigned, std::size_t b, std::size_t e) {
      RecordFields fields_of_record;
      for (std::size_t i = b; i < e; ++i) fields[i] = fields_of_record(records[i]);
    });
    order = sorted_order(fields, true, reusing ? &places : nullptr, reading.texts, workers);
  }
  if (reusing) {
    kept.reading = reading;
    kept.order = order;
    kept.ok = places.texts == reading.texts;
  }
  // A large index is merged and nested in stretches of whole main headings, one a thread: each
  // stretch gives the entries and the tree that part of one pass over all gives. The locators
  // are put in order between the two, over the stretches as one list, as their messages come in
  // the order of the entries.
  const std::vector<std::size_t> cuts =
      main_heading_stretches(records, order, stats_only ? 1 : workers_for(order.size()));
  const std::size_t parts = cuts.size() - 1;
  std::vector<std::vector<Entry>>& spare_parts = state.spare_parts;
  if (spare_parts.size() < parts) spare_parts.resize(parts);
  in_parts(parts, static_cast<unsigned>(parts), [&](unsigned, std::size_t b, std::size_t e) {
    for (std::size_t p = b; p < e; ++p)
      pipeline_detail::merge_records(records, order, cuts[p], cuts[p + 1], spare_parts[p]);
  });
  pipeline_detail::normalize_entry_lists(spare_parts, parts);

  if (stats_only) {
    do_stats(spare_parts[0]);
    spare_parts[0].clear();
    return std::nullopt;
  }
  num_levels = 2;
  std::vector<Tree> trees(parts);
  in_parts(parts, static_cast<unsigned>(parts), [&](unsigned, std::size_t b, std::size_t e) {
    for (std::size_t p = b; p < e; ++p) {
      trees[p] = pipeline_detail::nest_records(spare_parts[p], false);
      spare_parts[p].clear();
    }
  });
  Tree tree = std::move(trees[0]);
  std::size_t mains = tree.size();
  for (std::size_t p = 1; p < parts; ++p) mains += trees[p].size();
  tree.reserve(mains);
  for (std::size_t p = 1; p < parts; ++p)
    tree.insert(tree.end(), std::make_move_iterator(trees[p].begin()),
                std::make_move_iterator(trees[p].end()));
  return tree;
}

}  // namespace corvane
