// The cross-reference and structure checks. Each check asks whether some record of the index
// meets a condition; the answers come from hash indexes built in one pass over the records, so a
// large index is checked in linear time while the messages and their order stay those of a scan.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "corvane/pipeline/pipeline.h"
#include "corvane/settings/settings.h"
#include "support/log/log.h"
#include "support/re/re.h"
#include "support/text/text.h"

namespace corvane {
namespace {

bool set(const std::optional<std::string>& s) { return s && !s->empty(); }

// One heading level below its parent: the parent's id and the level's text, absent (state 0) or
// present (state 1, the empty text included). Texts are views into the records, which outlive
// the index.
struct LevelKey {
  std::uint32_t parent;
  std::uint8_t state;
  std::string_view text;
  bool operator==(const LevelKey&) const = default;
};
struct LevelHash {
  std::size_t operator()(const LevelKey& k) const {
    std::size_t h = std::hash<std::string_view>()(k.text);
    return h ^ (std::size_t(k.parent) * 0x9e3779b97f4a7c15ULL + k.state + (h << 6) + (h >> 2));
  }
};

// Gives every distinct heading path an id of its own, level by level.
class Interner {
 public:
  // Room for about this many paths: a large index has tens of thousands of headings.
  void reserve(std::size_t paths) { ids_.reserve(paths); }
  std::uint32_t id(std::uint32_t parent, const std::optional<std::string>& level) {
    LevelKey k{parent, std::uint8_t(level ? 1 : 0), level ? std::string_view(*level) : ""};
    // Most paths are met before (every record of a heading, every absent level): a path found
    // makes no node.
    auto [it, fresh] = ids_.try_emplace(k, count_);
    if (fresh) ++count_;
    return it->second;
  }
  // The id of a path, or no value when no record has it.
  std::optional<std::uint32_t> find(std::uint32_t parent, std::string_view text) const {
    auto it = ids_.find(LevelKey{parent, 1, text});
    if (it == ids_.end()) return std::nullopt;
    return it->second;
  }
  std::uint32_t count() const { return count_; }

 private:
  std::unordered_map<LevelKey, std::uint32_t, LevelHash> ids_;
  std::uint32_t count_ = 0;
};

// The root every main heading hangs from.
constexpr std::uint32_t kRoot = 0xffffffffu;

// The distinct filled texts met under one heading: only "one" or "more than one" matters.
struct Distinct {
  std::string_view first;
  bool several = false;
  void add(std::string_view s) {
    if (first.empty())
      first = s;
    else if (s != first)
      several = true;
  }
};

struct HeadingFlags {
  bool also = false;            // also or alsounder set
  bool see = false;             // see or under set
  bool pages = false;           // pages set (roman locators left out)
  bool with_child = false;      // a record one level deeper has this level's text and a set level
  bool with_locator = false;    // a record of this path whose next level is not set has pages or rom
  Distinct children;            // the set texts of the next level
};

// The heading ids of one record at its three depths.
struct Ids {
  std::uint32_t main, sub, subsub;
};

// The ";"-separated pieces of a value, blanks kept.
template <typename Fn>
void for_each_piece(std::string_view v, Fn fn) {
  for (std::size_t at = 0;;) {
    std::size_t semi = v.find(';', at);
    fn(v.substr(at, semi == std::string_view::npos ? std::string_view::npos : semi - at));
    if (semi == std::string_view::npos) return;
    at = semi + 1;
  }
}

struct PieceKey {
  std::uint32_t main;
  std::string_view piece;
  bool operator==(const PieceKey&) const = default;
};
struct PieceHash {
  std::size_t operator()(const PieceKey& k) const {
    return std::hash<std::string_view>()(k.piece) ^ (std::size_t(k.main) * 0x9e3779b97f4a7c15ULL);
  }
};

struct Index {
  Interner paths;
  std::vector<Ids> ids;                   // per record
  std::vector<HeadingFlags> flags;        // per path id
  std::unordered_set<PieceKey, PieceHash> see_pieces;  // (main id, piece of a see/under value)
  std::unordered_map<std::uint32_t, std::vector<std::size_t>> see_records;  // by main id
};

Index build_index(const std::vector<Entry>& entries) {
  Index ix;
  ix.ids.reserve(entries.size());
  ix.paths.reserve(entries.size() * 2);
  for (const Entry& e : entries) {
    Ids id;
    id.main = ix.paths.id(kRoot, e.main);
    id.sub = ix.paths.id(id.main, e.sub);
    id.subsub = ix.paths.id(id.sub, e.subsub);
    ix.ids.push_back(id);
  }
  ix.flags.resize(ix.paths.count());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    const Ids& id = ix.ids[i];
    if (e.main) {
      for (const std::optional<std::string>* v : {&e.see, &e.under})
        if (*v) for_each_piece(**v, [&](std::string_view p) { ix.see_pieces.insert({id.main, p}); });
      if (e.see || e.under) ix.see_records[id.main].push_back(i);
    }
    HeadingFlags& f = ix.flags[id.subsub];
    f.also |= set(e.also) || set(e.alsounder);
    f.see |= set(e.see) || set(e.under);
    f.pages |= set(e.pages);
    const bool locator = set(e.pages) || set(e.rom);
    HeadingFlags& main_flags = ix.flags[id.main];
    if (set(e.sub)) {
      main_flags.with_child = true;
      main_flags.children.add(*e.sub);
    } else if (locator) {
      main_flags.with_locator = true;
    }
    HeadingFlags& sub_flags = ix.flags[id.sub];
    if (set(e.subsub)) {
      sub_flags.with_child = true;
      sub_flags.children.add(*e.subsub);
    } else if (locator) {
      sub_flags.with_locator = true;
    }
  }
  return ix;
}

// Whether a see or see-under value holds the heading as one of its ";"-separated targets,
// with no blank beside it (the value is exactly it, begins, holds or ends with it).
bool holds_target(const std::optional<std::string>& value, const std::string& heading) {
  if (!value) return false;
  const std::string& v = *value;
  return v == heading || v.starts_with(heading + ";") ||
         v.find(";" + heading + ";") != std::string::npos || v.ends_with(";" + heading);
}

bool circular(const Index& ix, const std::vector<Entry>& entries, const std::string& target,
              const std::string& heading) {
  std::optional<std::uint32_t> main = ix.paths.find(kRoot, target);
  if (!main) return false;
  if (heading.find(';') == std::string::npos)
    return ix.see_pieces.count(PieceKey{*main, heading}) != 0;
  // A heading that itself holds ";" cannot be found piece by piece.
  auto it = ix.see_records.find(*main);
  if (it == ix.see_records.end()) return false;
  for (std::size_t i : it->second)
    if (holds_target(entries[i].see, heading) || holds_target(entries[i].under, heading))
      return true;
  return false;
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

std::string heading_path(const Entry& e) {
  std::string cur = e.main.value_or("");
  if (set(e.sub)) {
    cur += ", " + *e.sub;
    if (set(e.subsub)) cur += ", " + *e.subsub;
  }
  return cur;
}

class Checker {
 public:
  Checker(const std::vector<Entry>& entries, bool highlight, const PaneReading* pane)
      : entries_(entries), highlight_(highlight), pane_(pane), ix_(build_index(entries)) {}

  void run() {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const Entry& e = entries_[i];
      ids_ = &ix_.ids[i];
      missing_targets(e);
      circular_refs(e);
      see_clashes(e);
      also_clashes(e);
      also_without_pages(e);
      see_with_pages(e);
      pages_and_subentries(e);
      single_subheading(e);
      single_subsubheading(e);
      if (!tool_msg_.empty()) {
        faulty_.emplace_back(e, std::move(tool_msg_));
        tool_msg_.clear();
      }
    }
    // The marks are made after the checks, all from one reading of the pane, in record order.
    if (!faulty_.empty()) mark_errors(faulty_, pane_);
  }

 private:
  void report(const std::string& line, const std::string& short_text) {
    messages += line;
    messages += '\n';
    if (!highlight_) return;
    if (!tool_msg_.empty()) tool_msg_ += "; ";
    tool_msg_ += short_text;
  }

  bool child_test(const Entry& e) const {
    if (!set(e.sub)) return ix_.flags[ids_->main].with_child;
    if (!set(e.subsub)) return ix_.flags[ids_->sub].with_child;
    return false;
  }

  const HeadingFlags& flags(const Entry&) const { return ix_.flags[ids_->subsub]; }

  void missing_targets(const Entry& e) {
    static const char* const labels[] = {"\"See\"", "\"See also\"", "\"See under\"",
                                         "\"See also under\""};
    const std::optional<std::string>* fields[] = {&e.see, &e.also, &e.under, &e.alsounder};
    for (int k = 0; k < 4; ++k) {
      if (!set(*fields[k])) continue;
      for (const std::string& ref : text::split(**fields[k], ";")) {
        if (ix_.paths.find(kRoot, text::trim(ref))) continue;
        report(std::string("Warning: ") + labels[k] + " cross-reference of " +
                   quoted(heading_path(e)) + " to non-existent entry " + quoted(ref),
               "Reference target " + quoted(ref) + " missing");
      }
      return;  // a record holds one reference kind
    }
  }

  void circular_refs(const Entry& e) {
    if (!set(e.see) && !set(e.under)) return;
    const bool see = set(e.see);
    const std::string label = see ? "\"See\"" : "\"See under\"";
    const std::string& value = see ? *e.see : *e.under;
    const std::string main = e.main.value_or("");
    if (main.empty()) {
      lg::debug("check_entries: No main heading found");
      return;
    }
    for (const std::string& ref : text::split(value, ";")) {
      if (!circular(ix_, entries_, text::trim(ref), main)) continue;
      report("Warning: Circular " + label + " cross-reference of " + quoted(heading_path(e)) +
                 " to " + quoted(ref),
             "Circular " + label + " reference to " + quoted(ref));
    }
  }

  void see_clashes(const Entry& e) {
    if (!set(e.see) && !set(e.under)) return;
    if (!flags(e).also) return;
    const std::string label = set(e.see) ? "\"See\"" : "\"See under\"";
    report("Warning: " + label + " reference of " + heading_path(e) +
               " conflicts with a \"see also (under)\" reference in another item.",
           label + " reference conflicts with another \"See also (under)\" reference");
  }

  void also_clashes(const Entry& e) {
    if (!set(e.also) && !set(e.alsounder)) return;
    if (!flags(e).see) return;
    const std::string label = set(e.also) ? "\"See also\"" : "\"See also under\"";
    report("Warning: " + label + " reference of " + heading_path(e) +
               " conflicts with a \"see (under)\" reference in another item.",
           label + " reference conflicts with another \"see (under)\" reference");
  }

  void also_without_pages(const Entry& e) {
    if (!set(e.also) && !set(e.alsounder)) return;
    if (flags(e).pages || child_test(e)) return;
    const std::string type = quoted(set(e.also) ? "See also" : "See also under");
    const std::string cur = quoted(heading_path(e));
    report("Warning: " + type + " reference for " + cur +
               " without a corresponding entry specifying specific page number(s), or "
               "sub-headings",
           cur + " has " + type + " but no pages/subentries");
  }

  void see_with_pages(const Entry& e) {
    if (!set(e.see) && !set(e.under)) return;
    if (!flags(e).pages) return;
    const std::string type = quoted(set(e.see) ? "See" : "See under");
    const std::string cur = quoted(heading_path(e));
    report("Warning: " + type + " reference for " + cur +
               " but there is also an entry specifying specific page number(s)",
           "Heading " + cur + " has " + type + " reference and also page numbers");
  }

  void pages_and_subentries(const Entry& e) {
    if (!set(e.pages) && !set(e.rom)) return;
    if (!child_test(e)) return;
    const std::string cur = quoted(heading_path(e));
    report("Warning: entry for " + cur + " has both pages and subentries.",
           cur + " has both pages and subentries");
  }

  void single_subheading(const Entry& e) {
    if (!set(e.sub)) return;
    const HeadingFlags& f = ix_.flags[ids_->main];
    if (f.with_locator || f.children.several) return;
    const std::string text =
        "Heading " + quoted(e.main.value_or("")) + " has no pages and a single subheading";
    report(text + ".", text);
  }

  void single_subsubheading(const Entry& e) {
    if (!set(e.subsub)) return;
    const HeadingFlags& f = ix_.flags[ids_->sub];
    if (f.with_locator || f.children.several) return;
    const std::string text = "Heading " + quoted(e.main.value_or("") + ">" + e.sub.value_or("")) +
                             " has no pages and a single subheading";
    report(text + ".", text);
  }

  const std::vector<Entry>& entries_;
  const bool highlight_;
  const PaneReading* const pane_;
  const Index ix_;
  const Ids* ids_ = nullptr;  // of the record being checked
  std::string tool_msg_;
  std::vector<std::pair<Entry, std::string>> faulty_;
};

}  // namespace

void check_entries(const std::vector<Entry>& entries, bool highlight, const PaneReading* pane) {
  if (entries.empty()) return;
  Checker(entries, highlight, pane).run();
  // The Error Report window shows messages as they stand after the last record; refreshing it
  // once, not after every record, gives the same window without rewriting it n times.
  if (pipeline_services.update_error_report) pipeline_services.update_error_report();
}

// A card may stand in the edit pane with its leading levels left empty, to be taken from the
// cards above: the main heading first, then the second level, then the third.
std::vector<std::string> error_mark_forms(const std::string& card) {
  if (card.find('>') == std::string::npos) return {};
  const re::Regex& level = re::compiled(">[^<>#=\\+]+([<>#=\\+])");
  auto empty_level = [](const re::Match& m) {
    std::string level_sep = ">";
    return level_sep += m.group(1);
  };
  std::vector<std::string> forms;
  forms.push_back(re::sub(re::compiled("^[^>]+>"), ">", card, 1));
  forms.push_back(re::sub(level, empty_level, forms[0]));
  if (std::count(card.begin(), card.end(), '>') == 2)
    forms.push_back(re::sub(level, empty_level, forms[1]));
  return forms;
}

}  // namespace corvane
