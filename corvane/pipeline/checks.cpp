// The cross-reference and structure checks. Each check asks whether some record of the index
// meets a condition; the answers come from hash indexes built in one pass over the records, so a
// large index is checked in linear time while the messages and their order stay those of a scan.
#include <algorithm>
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

// Level texts joined so that an absent level, an empty one and a filled one all differ.
void add_level(std::string& key, const std::optional<std::string>& level) {
  key += '\0';
  if (level) {
    key += '\1';
    key += *level;
  } else {
    key += '\2';
  }
}
std::string key1(const Entry& e) {
  std::string k;
  add_level(k, e.main);
  return k;
}
// The distinct filled texts met under one key: only "one" or "more than one" matters.
struct Distinct {
  std::string first;
  bool several = false;
  void add(const std::string& s) {
    if (first.empty())
      first = s;
    else if (s != first)
      several = true;
  }
};

struct HeadingFlags {
  bool also = false;   // also or alsounder set
  bool see = false;    // see or under set
  bool pages = false;  // pages set (roman locators left out)
};

// The heading keys of one record at its three depths.
struct Keys {
  std::string k1, k2, k3;
};

struct Index {
  std::vector<Keys> keys;                             // per record
  std::unordered_set<std::string> mains;             // main texts
  std::unordered_set<std::string> see_pieces;        // main '\0' piece of see/under values
  std::unordered_map<std::string, std::vector<std::size_t>> see_records;  // by main text
  std::unordered_map<std::string, HeadingFlags> headings;                 // by key3
  std::unordered_set<std::string> main_with_sub;     // key1 with a set sub
  std::unordered_set<std::string> sub_with_subsub;   // key2 with a set subsub
  std::unordered_set<std::string> main_with_locator; // key1, sub not set, pages or rom set
  std::unordered_map<std::string, Distinct> subs;    // key1 -> set subs
  std::unordered_set<std::string> sub_with_locator;  // key2, subsub not set, pages or rom set
  std::unordered_map<std::string, Distinct> subsubs; // key2 -> set subsubs
};

void index_pieces(Index& ix, const std::string& main, const std::optional<std::string>& value) {
  if (!value) return;
  for (const std::string& piece : text::split(*value, ";"))
    ix.see_pieces.insert(main + '\0' + piece);
}

Index build_index(const std::vector<Entry>& entries) {
  Index ix;
  ix.keys.reserve(entries.size());
  for (const Entry& e : entries) {
    Keys k;
    k.k1 = key1(e);
    k.k2 = k.k1;
    add_level(k.k2, e.sub);
    k.k3 = k.k2;
    add_level(k.k3, e.subsub);
    ix.keys.push_back(std::move(k));
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    const Keys& keys = ix.keys[i];
    if (e.main) {
      ix.mains.insert(*e.main);
      index_pieces(ix, *e.main, e.see);
      index_pieces(ix, *e.main, e.under);
      if (e.see || e.under) ix.see_records[*e.main].push_back(i);
    }
    HeadingFlags& f = ix.headings[keys.k3];
    f.also |= set(e.also) || set(e.alsounder);
    f.see |= set(e.see) || set(e.under);
    f.pages |= set(e.pages);
    const bool locator = set(e.pages) || set(e.rom);
    const std::string& k1 = keys.k1;
    const std::string& k2 = keys.k2;
    if (set(e.sub)) {
      ix.main_with_sub.insert(k1);
      ix.subs[k1].add(*e.sub);
    } else if (locator) {
      ix.main_with_locator.insert(k1);
    }
    if (set(e.subsub)) {
      ix.sub_with_subsub.insert(k2);
      ix.subsubs[k2].add(*e.subsub);
    } else if (locator) {
      ix.sub_with_locator.insert(k2);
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
  if (heading.find(';') == std::string::npos)
    return ix.see_pieces.count(target + '\0' + heading) != 0;
  // A heading that itself holds ";" cannot be found piece by piece.
  auto it = ix.see_records.find(target);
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
  Checker(const std::vector<Entry>& entries, bool highlight)
      : entries_(entries), highlight_(highlight), ix_(build_index(entries)) {}

  void run() {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const Entry& e = entries_[i];
      keys_ = &ix_.keys[i];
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
        mark_error(e, tool_msg_);
        tool_msg_.clear();
      }
    }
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
    if (!set(e.sub)) return ix_.main_with_sub.count(keys_->k1) != 0;
    if (!set(e.subsub)) return ix_.sub_with_subsub.count(keys_->k2) != 0;
    return false;
  }

  HeadingFlags flags(const Entry&) const {
    auto it = ix_.headings.find(keys_->k3);
    return it == ix_.headings.end() ? HeadingFlags{} : it->second;
  }

  void missing_targets(const Entry& e) {
    static const char* const labels[] = {"\"See\"", "\"See also\"", "\"See under\"",
                                         "\"See also under\""};
    const std::optional<std::string>* fields[] = {&e.see, &e.also, &e.under, &e.alsounder};
    for (int k = 0; k < 4; ++k) {
      if (!set(*fields[k])) continue;
      for (const std::string& ref : text::split(**fields[k], ";")) {
        if (ix_.mains.count(text::trim(ref))) continue;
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
    const std::string& k1 = keys_->k1;
    if (ix_.main_with_locator.count(k1)) return;
    auto it = ix_.subs.find(k1);
    if (it != ix_.subs.end() && it->second.several) return;
    const std::string text =
        "Heading " + quoted(e.main.value_or("")) + " has no pages and a single subheading";
    report(text + ".", text);
  }

  void single_subsubheading(const Entry& e) {
    if (!set(e.subsub)) return;
    const std::string& k2 = keys_->k2;
    if (ix_.sub_with_locator.count(k2)) return;
    auto it = ix_.subsubs.find(k2);
    if (it != ix_.subsubs.end() && it->second.several) return;
    const std::string text = "Heading " + quoted(e.main.value_or("") + ">" + e.sub.value_or("")) +
                             " has no pages and a single subheading";
    report(text + ".", text);
  }

  const std::vector<Entry>& entries_;
  const bool highlight_;
  const Index ix_;
  const Keys* keys_ = nullptr;  // of the record being checked
  std::string tool_msg_;
};

}  // namespace

void check_entries(const std::vector<Entry>& entries, bool highlight) {
  if (entries.empty()) return;
  Checker(entries, highlight).run();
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
