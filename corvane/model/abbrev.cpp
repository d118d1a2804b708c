// Abbreviation expansion: ".key" in card text becomes the key's text from the abbreviation list.
#include <algorithm>

#include "corvane/model/internal.h"
#include "corvane/model/model.h"
#include "corvane/settings/settings.h"
#include "support/log/log.h"
#include "support/text/text.h"

namespace corvane {
using namespace model_detail;

namespace {

// The keys in code-point order with their patterns, rebuilt whenever the list's keys change.
// Shorter keys sort before longer keys that begin with them, so they win on a shared prefix.
struct KeyPatterns {
  std::vector<std::string> source;  // abbrev_map->keys as they were when built
  std::vector<std::pair<std::string, re::Regex>> sorted;
};

const KeyPatterns& key_patterns() {
  // Each thread keeps its own: the threads that write a large page read it too.
  thread_local KeyPatterns cache;
  if (cache.source != abbrev_map->keys || cache.sorted.size() != abbrev_map->keys.size()) {
    cache.source = abbrev_map->keys;
    std::vector<std::string> keys = abbrev_map->keys;
    std::sort(keys.begin(), keys.end());  // UTF-8 byte order is code-point order
    cache.sorted.clear();
    for (std::string& k : keys) {
      re::Regex rx;
      try {
        rx = re::Regex("\\." + re::escape(k));
      } catch (const std::exception&) {
      }
      cache.sorted.emplace_back(std::move(k), std::move(rx));
    }
  }
  return cache;
}

}  // namespace

std::string do_expand(std::string_view str) {
  if (!abbrev_map || abbrev_map->empty() || str.empty()) return std::string(str);
  if (str.find('.') == std::string_view::npos) return std::string(str);
  std::string t(str);
  for (const auto& [key, rx] : key_patterns().sorted) {
    try {
      const WordRecord* rec = abbrev_map->find(key);
      if (!rec) throw std::runtime_error("no record for the key");
      if (rec->text.empty()) continue;
      if (!rx.valid()) throw std::runtime_error("the key gives no pattern");
      t = re::sub(rx, rec->text, t);
    } catch (const std::exception& e) {
      lg::error("Error expanding abbreviation " + key + " in string " + t + ".");
      lg::error(e.what());
    }
  }
  return t;
}

opt_text do_expand(const opt_text& str) {
  if (!str) return str;
  return do_expand(std::string_view(*str));
}

std::string Xdo_expand(std::string_view str) {
  if (!abbrev_map || abbrev_map->empty() || str.empty()) return std::string(str);
  std::vector<std::string> words = text::split(str, " ");
  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    const WordRecord* rec = nullptr;
    if (re::Match m = rx_match(rx<R"(^\.(.+))">(), w)) rec = abbrev_map->find(m.group(1));
    out += rec ? rec->text : w;
    if (i + 1 < words.size()) out += ' ';
  }
  return out;
}

}  // namespace corvane
