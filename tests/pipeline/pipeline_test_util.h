// Shared helpers of the pipeline tests: a fixture that puts every setting the pipeline reads back
// to a known value, and short ways to build and print records.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "corvane/model/model.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/settings/settings.h"

namespace pipeline_test {

using corvane::Entry;

struct Saved {
  std::string locator_style = corvane::locator_style, multi_sep = corvane::multi_sep,
              input_range_sep = corvane::input_range_sep, range_sep_str = corvane::range_sep_str,
              compression_style = corvane::compression_style,
              subhead_order = corvane::subhead_order, platform = corvane::platform;
  bool conflate = corvane::conflate;
  std::optional<std::string> cur_path = corvane::cur_path;
  void restore() const {
    corvane::locator_style = locator_style;
    corvane::multi_sep = multi_sep;
    corvane::input_range_sep = input_range_sep;
    corvane::range_sep_str = range_sep_str;
    corvane::compression_style = compression_style;
    corvane::subhead_order = subhead_order;
    corvane::platform = platform;
    corvane::conflate = conflate;
    corvane::cur_path = cur_path;
  }
};

class PipelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    corvane::locator_style = "single";
    corvane::multi_sep = "";
    corvane::input_range_sep = "-";
    corvane::range_sep_str = "\u2013";
    corvane::compression_style = "off";
    corvane::subhead_order = "alpha";
    corvane::conflate = false;
    corvane::messages.clear();
    corvane::final_messages.clear();
  }
  void TearDown() override {
    saved_.restore();
    corvane::messages.clear();
    corvane::final_messages.clear();
  }
  Saved saved_;
};

// "main>sub>subsub" and the record's one target with its card separator ("#", "=", ...); a
// merged record prints every field that has a value.
inline std::string show(const Entry& e) {
  std::string s = e.main.value_or("<none>");
  if (e.sub) s += ">" + *e.sub;
  if (e.subsub) s += ">" + *e.subsub;
  if (e.pages) s += "#" + *e.pages;
  if (e.rom) s += "#" + *e.rom;
  if (e.see) s += "=" + *e.see;
  if (e.also) s += "+" + *e.also;
  if (e.under) s += "<" + *e.under;
  if (e.alsounder) s += "<<" + *e.alsounder;
  return s;
}

inline std::vector<std::string> show_all(const std::vector<Entry>& v) {
  std::vector<std::string> out;
  for (const Entry& e : v) out.push_back(show(e));
  return out;
}

// The tree as indented lines, two blanks per level.
inline void show_tree(const std::vector<Entry>& v, int depth, std::vector<std::string>& out) {
  for (const Entry& e : v) {
    std::string name = depth == 0 ? e.main.value_or("") : depth == 1 ? e.sub.value_or("")
                                                                    : e.subsub.value_or("");
    std::string line = std::string(depth * 2, ' ') + name;
    if (e.pages) line += " " + *e.pages;
    out.push_back(line);
    show_tree(e.subentries, depth + 1, out);
  }
}
inline std::vector<std::string> show_tree(const std::vector<Entry>& v) {
  std::vector<std::string> out;
  show_tree(v, 0, out);
  return out;
}

// The records of the cards in card order, without the reader's messages.
inline std::vector<Entry> read(const std::vector<std::string>& cards) {
  std::vector<Entry> r = corvane::read_cards(cards);
  corvane::messages.clear();
  return r;
}

// Sort, add heads and combine, as go does before the locator step.
inline std::vector<Entry> combined(const std::vector<std::string>& cards) {
  return corvane::combine_entries(corvane::add_heads(corvane::sort_entries(read(cards))));
}

}  // namespace pipeline_test
