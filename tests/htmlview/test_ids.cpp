// The id table against a std::multimap kept through the same steps: ids added, and the
// splices a reread makes (the ids of a stretch dropped, the stretch's new ids added, those
// after it renumbered), with shared ids and growth past the first capacity.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "support/htmlview/page.h"

using namespace htmlview::page;

namespace {

struct Steps {
  const char* what;
  unsigned seed;
  std::size_t reserve;  // what the table reserves first
  int pool;             // distinct ids drawn from; a small pool shares ids among many elements
  int start;            // elements added before the splices
  int steps;
  int max_span;         // most elements a splice reads again
  int max_new;          // most elements it reads in their place
};

class Page {
 public:
  Page(const Steps& c) : c_(c), rng_(c.seed) { table_.reserve(c.reserve); }

  std::string some_id() {
    // One element in eight has no id.
    if (rng_() % 8 == 0) return "";
    return "id" + std::to_string(rng_() % static_cast<unsigned>(c_.pool));
  }

  void append(std::vector<Element>& els, std::multimap<std::string, int>& ref) {
    Element el;
    el.id = some_id();
    const int me = static_cast<int>(els.size());
    if (!el.id.empty()) {
      table_.add(el.id, me);
      ref.emplace(el.id, me);
    }
    els.push_back(std::move(el));
  }

  void start() {
    for (int i = 0; i < c_.start; ++i) append(els_, ref_);
  }

  // Elements [ea, eb) read again as n new ones, the way reread_html goes about it.
  void splice() {
    const int size = static_cast<int>(els_.size());
    const int ea = static_cast<int>(rng_() % static_cast<unsigned>(size + 1));
    const int eb = std::min(size, ea + static_cast<int>(rng_() % static_cast<unsigned>(c_.max_span + 1)));
    const int n = static_cast<int>(rng_() % static_cast<unsigned>(c_.max_new + 1));
    table_.hold_after(ea, eb);
    std::vector<Element> later(std::make_move_iterator(els_.begin() + eb),
                               std::make_move_iterator(els_.end()));
    els_.resize(static_cast<std::size_t>(ea));
    std::multimap<std::string, int> added;
    for (int i = 0; i < n; ++i) append(els_, added);
    const int de = ea + n - eb;
    for (Element& el : later) els_.push_back(std::move(el));
    table_.release_held(de);

    std::multimap<std::string, int> next = added;
    for (const auto& [id, e] : ref_)
      if (e < ea) next.emplace(id, e);
      else if (e >= eb) next.emplace(id, e + de);
    ref_ = std::move(next);
  }

  // Every difference between the table and the reference, for every id it holds and a few it
  // does not.
  std::string differences() const {
    std::string out;
    if (table_.size() != ref_.size())
      out += "size " + std::to_string(table_.size()) + " / " + std::to_string(ref_.size()) + "\n";
    std::vector<int> held = table_.elements(), want;
    for (const auto& [id, e] : ref_) want.push_back(e);
    std::sort(held.begin(), held.end());
    std::sort(want.begin(), want.end());
    if (held != want) out += "elements differ\n";
    std::vector<std::string> ids = {"", "nothing", "id-1", "id" + std::to_string(c_.pool)};
    for (auto it = ref_.begin(); it != ref_.end(); it = ref_.upper_bound(it->first))
      ids.push_back(it->first);
    for (const std::string& id : ids) {
      std::vector<int> expected;
      for (auto [b, e] = ref_.equal_range(id); b != e; ++b) expected.push_back(b->second);
      std::sort(expected.begin(), expected.end());
      const int first = expected.empty() ? -1 : expected.front();
      if (table_.all(els_, id) != expected) out += "all of '" + id + "'\n";
      if (table_.count(els_, id) != expected.size()) out += "count of '" + id + "'\n";
      if (table_.find(els_, id) != first) out += "find of '" + id + "'\n";
      if (!out.empty()) break;
    }
    return out;
  }

 private:
  const Steps& c_;
  std::mt19937 rng_;
  IdTable table_;
  std::vector<Element> els_;
  std::multimap<std::string, int> ref_;
};

}  // namespace

TEST(HtmlViewIds, TableFollowsAMultimapThroughSplices) {
  const Steps cases[] = {
      {"unique ids, growing from no slots by small splices", 1, 0, 1000000, 0, 400, 3, 25},
      {"a few ids shared by many elements", 2, 16, 4, 300, 200, 20, 20},
      {"reserved for more than the page has", 3, 20000, 5000, 1000, 100, 10, 10},
      {"large splices, as after a replace-all", 4, 2000, 3000, 2000, 60, 1500, 1500},
      {"a full table edited in place, dropped slots piling up", 5, 3000, 100000, 3000, 400, 40, 40},
      {"mostly shrinking, leaving the table sparse", 6, 64, 50, 400, 150, 300, 60},
      {"growth while ids are held", 7, 0, 200, 10, 80, 2, 400},
  };
  for (const Steps& c : cases) {
    Page page(c);
    page.start();
    ASSERT_EQ(page.differences(), "") << c.what << ", before the splices";
    for (int step = 0; step < c.steps; ++step) {
      page.splice();
      ASSERT_EQ(page.differences(), "") << c.what << ", step " << step;
    }
  }
}
