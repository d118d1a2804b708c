// Anchor ids: one short ASCII name per heading path, shared by the preview's entry elements, its
// cross-reference links, the HTML and EPUB anchors and the RTF bookmarks. Paths that differ only
// in accents or punctuation share a name; an exported page tells their anchors apart itself.
#include <mutex>
#include <shared_mutex>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "corvane/export/export.h"
#include "corvane/export/html.h"
#include "corvane/model/model.h"
#include "corvane/settings/settings.h"
#include "support/text/text.h"

namespace corvane {
namespace {

bool has(const std::optional<std::string>& s) { return s && !s->empty(); }

std::string without_underscores(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (c != '_') out += c;
  return out;
}

// Removes every "^...^" run (one or more characters other than "^" between the carets), left to
// right without overlap; a lone caret stays for the last pass to drop.
std::string without_sorted_only(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '^') {
      std::size_t close = s.find('^', i + 1);
      if (close != std::string::npos && close > i + 1) {
        i = close + 1;
        continue;
      }
    }
    out += s[i++];
  }
  return out;
}

bool id_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

// Transliteration is by far the dearest step, and the words of a large index repeat where its
// heading paths do not: a path is transliterated word by word (words end at "-" and "_", which
// transliterate to themselves), and the words' results are kept; the table is dropped whole when
// it grows large.
std::string ascii_of(const std::string& s) {
  if (text::is_ascii(s)) return s;
  // Shared by the threads that build a large page.
  static std::unordered_map<std::string, std::string> known;
  static std::shared_mutex lock;
  std::string out;
  out.reserve(s.size());
  std::size_t at = 0;
  while (at < s.size()) {
    std::size_t end = s.find_first_of("-_", at);
    if (end == std::string::npos) end = s.size();
    std::string word = s.substr(at, end - at);
    if (text::is_ascii(word)) {
      out += word;
    } else {
      bool found = false;
      {
        std::shared_lock<std::shared_mutex> reading(lock);
        if (const auto it = known.find(word); it != known.end()) {
          out += it->second;
          found = true;
        }
      }
      if (!found) {
        std::string ascii = text::to_ascii(word);
        out += ascii;
        std::unique_lock<std::shared_mutex> writing(lock);
        if (known.size() > 200000) known.clear();
        known.emplace(std::move(word), std::move(ascii));
      }
    }
    if (end < s.size()) out += s[end];
    at = end + 1;
  }
  return out;
}

// The RTF bookmarks are named by the same rule.
const bool bookmark_names_plugged = (heading_id_fn = &gen_id_from_str, true);

// The present levels, main first, joined by single blanks.
std::string heading_path(const Entry& e) {
  std::vector<std::string> levels;
  for (const auto* level : {&e.main, &e.sub, &e.subsub})
    if (has(*level)) levels.push_back(**level);
  return text::join(levels, " ");
}

std::string plain_anchor_id(const Entry& e) { return "index-" + gen_id_from_str(heading_path(e)); }

// The headings in the order the layouts write them: each one, then its subentries.
void in_page_order(const std::vector<Entry>& entries, std::vector<const Entry*>& out) {
  for (const Entry& e : entries) {
    out.push_back(&e);
    in_page_order(e.subentries, out);
  }
}

}  // namespace

// Entries are known by their place in the tree being written; the layouts write from it by
// reference, and a record met elsewhere simply gets its plain id.
struct PageAnchors::Table {
  std::unordered_map<const Entry*, std::string> of_entry;
  std::unordered_map<std::string, std::string> of_path;  // the first heading of each path
};

namespace {
// The export thread's page; the preview builds its pages on other threads and never sees it.
thread_local const PageAnchors::Table* current_page = nullptr;
}  // namespace

PageAnchors::PageAnchors(const std::vector<Entry>& tree)
    : table_(std::make_unique<Table>()), outer_(current_page) {
  std::vector<const Entry*> headings;
  in_page_order(tree, headings);
  std::vector<std::string> plain;
  plain.reserve(headings.size());
  // Every plain id is taken up front, so that no suffixed one lands on a heading's own id.
  std::unordered_set<std::string> taken;
  for (const Entry* e : headings) taken.insert(plain.emplace_back(plain_anchor_id(*e)));
  std::unordered_map<std::string, int> next_suffix;  // of each id given out once already
  for (std::size_t i = 0; i < headings.size(); ++i) {
    std::string id = plain[i];
    if (auto [it, first] = next_suffix.try_emplace(id, 2); !first) {
      int& k = it->second;
      std::string suffixed;
      do suffixed = id + '-' + std::to_string(k++);
      while (!taken.insert(suffixed).second);
      id = std::move(suffixed);
    }
    table_->of_path.emplace(heading_path(*headings[i]), id);
    table_->of_entry.emplace(headings[i], std::move(id));
  }
  current_page = table_.get();
}

PageAnchors::~PageAnchors() { current_page = outer_; }

std::string html_anchor_id(const Entry& entry) {
  if (current_page)
    if (const auto it = current_page->of_entry.find(&entry); it != current_page->of_entry.end())
      return it->second;
  return plain_anchor_id(entry);
}

std::string html_link_anchor(const std::string& target) {
  if (current_page)
    if (const auto it = current_page->of_path.find(target); it != current_page->of_path.end())
      return it->second;
  return "index-" + gen_id_from_str(target);
}

std::string gen_id(const Entry& entry) {
  if (!has(entry.main)) return "";
  std::string path = without_underscores(*entry.main);
  if (has(entry.sub)) {
    path += '_';
    path += without_underscores(*entry.sub);
    if (has(entry.subsub)) {
      path += '_';
      path += without_underscores(*entry.subsub);
    }
  }
  for (char& c : path)
    if (c == ' ') c = '-';
  path = ascii_of(without_sorted_only(path));
  std::string id;
  id.reserve(path.size() + 5);
  for (char c : path)
    if (id_char(c)) id += c;
  if (!id.empty() && id[0] >= '0' && id[0] <= '9') id.insert(0, "xyzzy");
  return id;
}

std::string gen_id(const std::optional<Entry>& entry) { return entry ? gen_id(*entry) : ""; }

std::string gen_id_from_str(const std::optional<std::string>& main,
                            const std::optional<std::string>& sub,
                            const std::optional<std::string>& subsub) {
  (void)bookmark_names_plugged;
  const std::string dummy = locator_style == "single" ? "0" : "1" + multi_sep + "1";
  std::optional<Entry> e = make_entry(main, sub, subsub, dummy, "pages", false);
  if (e) return gen_id(*e);
  // The id depends on the headings alone: a dummy locator that the current style refuses (the
  // "multi" style with an empty section separator) must not leave every link without a target.
  Entry headings;
  headings.main = main;
  if (sub && !sub->empty()) headings.sub = sub;
  if (subsub && !subsub->empty()) headings.subsub = subsub;
  return gen_id(headings);
}

}  // namespace corvane
