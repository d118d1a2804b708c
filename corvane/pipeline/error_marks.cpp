// Which edit-pane lines hold the cards that the checks found at fault. The pane is read once per
// run: every card is looked for in one pass over the text (a keyword automaton over all cards),
// and the lines are indexed by the card that they complete to, so no card searches the pane on
// its own.
#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "corvane/pipeline/pipeline.h"
#include "support/parallel/parallel.h"
#include "support/text/text.h"

namespace corvane {
namespace {

// The automaton of Aho and Corasick over the distinct cards: one walk over each line finds
// every occurrence of every card. The root's edges are a table by byte; below it a node's
// children are a list, mostly of one, which costs less to build and to walk than a hash of all
// edges.
class CardAutomaton {
 public:
  explicit CardAutomaton(const std::vector<std::string_view>& cards) {
    root_.fill(kNone);
    nodes_.emplace_back();
    std::size_t bytes = 0;
    for (std::string_view c : cards) bytes += c.size();
    nodes_.reserve(bytes + 1);
    for (std::size_t i = 0; i < cards.size(); ++i) add(cards[i], std::uint32_t(i));
    link();
  }

  // Calls found(card number) for every occurrence of a card in the line.
  template <typename Fn>
  void scan(std::string_view line, Fn found) const {
    std::uint32_t at = 0;
    for (unsigned char c : line) {
      at = step(at, c);
      for (std::uint32_t n = nodes_[at].card != kNone ? at : nodes_[at].output; n != 0 && n != kNone;
           n = nodes_[n].output)
        if (nodes_[n].card != kNone) found(nodes_[n].card);
    }
  }

 private:
  static constexpr std::uint32_t kNone = 0xffffffffu;
  struct Node {
    std::uint32_t fail = 0;
    std::uint32_t output = kNone;  // the nearest node down the fail chain that ends a card
    std::uint32_t card = kNone;
    std::uint32_t first_child = kNone, next_sibling = kNone;
    unsigned char byte = 0;
  };

  std::uint32_t child(std::uint32_t node, unsigned char c) const {
    if (node == 0) return root_[c];
    for (std::uint32_t k = nodes_[node].first_child; k != kNone; k = nodes_[k].next_sibling)
      if (nodes_[k].byte == c) return k;
    return kNone;
  }

  std::uint32_t step(std::uint32_t at, unsigned char c) const {
    for (;;) {
      if (std::uint32_t next = child(at, c); next != kNone) return next;
      if (at == 0) return 0;
      at = nodes_[at].fail;
    }
  }

  void add(std::string_view card, std::uint32_t number) {
    std::uint32_t at = 0;
    for (unsigned char c : card) {
      std::uint32_t next = child(at, c);
      if (next == kNone) {
        next = std::uint32_t(nodes_.size());
        Node& made = nodes_.emplace_back();
        made.byte = c;
        if (at == 0) {
          root_[c] = next;
        } else {
          made.next_sibling = nodes_[at].first_child;
          nodes_[at].first_child = next;
        }
      }
      at = next;
    }
    if (nodes_[at].card == kNone) nodes_[at].card = number;
  }

  // Fail links breadth first, so a node's link is known before its children's.
  void link() {
    std::deque<std::uint32_t> queue;
    for (std::uint32_t next : root_)
      if (next != kNone) {
        nodes_[next].fail = 0;
        queue.push_back(next);
      }
    while (!queue.empty()) {
      const std::uint32_t node = queue.front();
      queue.pop_front();
      for (std::uint32_t next = nodes_[node].first_child; next != kNone;
           next = nodes_[next].next_sibling) {
        const std::uint32_t fail = step(nodes_[node].fail, nodes_[next].byte);
        nodes_[next].fail = fail;
        nodes_[next].output = nodes_[fail].card != kNone ? fail : nodes_[fail].output;
        queue.push_back(next);
      }
    }
  }

  std::vector<Node> nodes_;
  std::array<std::uint32_t, 256> root_;
};

// A cross-reference line as its record writes it back: the card reader drops the blanks around
// the separator ("Pears = Apples" reads as heading "Pears" and target "Apples"), so the card
// rebuilt from the record holds none. No value for a line without such blanks.
std::optional<std::string> without_reference_blanks(std::string_view line) {
  std::size_t p = 1;
  while (p < line.size() && line[p] != '#' && line[p] != '+' && line[p] != '=' && line[p] != '<')
    ++p;
  if (p >= line.size() || line[p] == '#') return std::nullopt;
  const std::size_t len = (line[p] == '<' && p + 2 < line.size() && line[p + 1] == '<') ? 2 : 1;
  const std::string_view head = line.substr(0, p), target = line.substr(p + len);
  std::string tight = text::trim(head);
  tight += line.substr(p, len);
  const std::string t = text::trim(target);
  tight += t.empty() ? std::string(target) : t;  // a target of blanks only is read as it is
  if (tight == line) return std::nullopt;
  return tight;
}

}  // namespace

std::vector<LineMark> find_error_marks(const std::vector<CardProblem>& problems,
                                       const std::vector<std::string>& lines,
                                       const std::vector<std::optional<std::string>>& completed) {
  // The distinct cards, each with the first line that holds it anywhere.
  std::unordered_map<std::string_view, std::uint32_t> number_of;
  std::vector<std::string_view> cards;
  for (const CardProblem& p : problems)
    if (!p.card.empty() && number_of.emplace(p.card, std::uint32_t(cards.size())).second)
      cards.push_back(p.card);
  std::vector<int> first_line(cards.size(), 0);
  if (!cards.empty()) {
    const CardAutomaton automaton(cards);
    // The pane is scanned in stretches of lines, one a thread; a card's line is its first in the
    // first stretch that holds it.
    constexpr std::size_t min_lines_per_thread = 4096;
    const std::size_t parts = parallel::stretches_for(lines.size(), min_lines_per_thread);
    std::vector<std::vector<int>> firsts(parts);
    parallel::for_parts(lines.size(), parts, [&](std::size_t part, std::size_t b, std::size_t e) {
      std::vector<int>& first = firsts[part];
      first.assign(cards.size(), 0);
      for (std::size_t i = b; i < e; ++i) {
        auto found = [&](std::uint32_t n) {
          if (first[n] == 0) first[n] = int(i) + 1;
        };
        automaton.scan(lines[i], found);
        if (const std::optional<std::string> tight = without_reference_blanks(lines[i]))
          automaton.scan(*tight, found);
      }
    });
    for (const std::vector<int>& first : firsts)
      for (std::size_t n = 0; n < first.size(); ++n)
        if (first_line[n] == 0) first_line[n] = first[n];
  }
  // The lines that complete to each faulty card, top to bottom; the lines of sound cards, most
  // of the pane, are not kept.
  std::vector<std::vector<int>> lines_of(cards.size());
  for (std::size_t i = 0; i < completed.size() && i < lines.size(); ++i) {
    if (!completed[i] || completed[i]->empty()) continue;
    if (auto it = number_of.find(*completed[i]); it != number_of.end())
      lines_of[it->second].push_back(int(i) + 1);
  }

  std::vector<LineMark> marks;
  for (const CardProblem& p : problems) {
    if (p.card.empty()) continue;
    const std::uint32_t n = number_of.at(p.card);
    if (int at = first_line[n]) marks.push_back({at, p.text});
    if (lines_of[n].empty()) continue;
    // A line counts once for every abbreviated form that it holds.
    for (const std::string& form : error_mark_forms(p.card))
      for (int line : lines_of[n]) {
        const std::string& text = lines[std::size_t(line) - 1];
        // The line as its record writes it back is needed only where the typed line lacks it.
        bool holds = text.find(form) != std::string::npos;
        if (!holds) {
          const std::optional<std::string> tight = without_reference_blanks(text);
          holds = tight && tight->find(form) != std::string::npos;
        }
        if (holds) marks.push_back({line, p.text});
      }
  }
  return marks;
}

}  // namespace corvane
