// Which edit-pane lines hold the cards that the checks found at fault. The pane is read once per
// run: every card is looked for in one pass over the text (a keyword automaton over all cards),
// and the lines are indexed by the card that they complete to, so no card searches the pane on
// its own.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <string_view>
#include <unordered_map>

#include "corvane/pipeline/pipeline.h"

namespace corvane {
namespace {

// The automaton of Aho and Corasick over the distinct cards: one walk over each line finds
// every occurrence of every card.
class CardAutomaton {
 public:
  explicit CardAutomaton(const std::vector<std::string_view>& cards) {
    nodes_.emplace_back();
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
  };

  static std::uint64_t key(std::uint32_t node, unsigned char c) {
    return (std::uint64_t(node) << 8) | c;
  }

  std::uint32_t child(std::uint32_t node, unsigned char c) const {
    auto it = edges_.find(key(node, c));
    return it == edges_.end() ? kNone : it->second;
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
        nodes_.emplace_back();
        edges_.emplace(key(at, c), next);
        children_[at].push_back(c);
      }
      at = next;
    }
    if (nodes_[at].card == kNone) nodes_[at].card = number;
  }

  // Fail links breadth first, so a node's link is known before its children's.
  void link() {
    std::deque<std::uint32_t> queue{0};
    while (!queue.empty()) {
      const std::uint32_t node = queue.front();
      queue.pop_front();
      auto kids = children_.find(node);
      if (kids == children_.end()) continue;
      for (unsigned char c : kids->second) {
        const std::uint32_t next = child(node, c);
        std::uint32_t fail = 0;
        if (node != 0) fail = step(nodes_[node].fail, c);
        nodes_[next].fail = fail;
        nodes_[next].output = nodes_[fail].card != kNone ? fail : nodes_[fail].output;
        queue.push_back(next);
      }
    }
  }

  std::vector<Node> nodes_;
  std::unordered_map<std::uint64_t, std::uint32_t> edges_;
  std::unordered_map<std::uint32_t, std::vector<unsigned char>> children_;
};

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
    for (std::size_t i = 0; i < lines.size(); ++i)
      automaton.scan(lines[i], [&](std::uint32_t n) {
        if (first_line[n] == 0) first_line[n] = int(i) + 1;
      });
  }
  // The lines by the card they complete to, top to bottom.
  std::unordered_map<std::string_view, std::vector<int>> lines_of;
  for (std::size_t i = 0; i < completed.size() && i < lines.size(); ++i)
    if (completed[i] && !completed[i]->empty()) lines_of[*completed[i]].push_back(int(i) + 1);

  std::vector<LineMark> marks;
  for (const CardProblem& p : problems) {
    if (p.card.empty()) continue;
    if (int at = first_line[number_of.at(p.card)]) marks.push_back({at, p.text});
    auto it = lines_of.find(p.card);
    if (it == lines_of.end()) continue;
    // A line counts once for every abbreviated form that it holds.
    for (const std::string& form : error_mark_forms(p.card))
      for (int line : it->second)
        if (lines[std::size_t(line) - 1].find(form) != std::string::npos)
          marks.push_back({line, p.text});
  }
  return marks;
}

}  // namespace corvane
