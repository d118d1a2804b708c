// Building blocks of the export tests: settings at their defaults, and terse entry records.
#pragma once
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/export/export.h"
#include "corvane/model/entry.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/settings/settings.h"

namespace corvane::testing {

// Every test starts from the defaults and leaves them behind.
class ExportTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    set_defaults();
    platform = "linux";
    num_levels = 2;
  }
};

// Leader as the heading separator with Other punctuation, "; " for see and ". " for see also, the
// see-also phrases placed at position.
inline void leader_with_other_marks(const char* position) {
  heading_sep = "leader";
  see_punct = "other";
  see_other = ";";
  also_punct = "other";
  also_other = ".";
  also_pos = position;
  set_range_seps();
}

// Fields of a record; an empty text in the builder means "absent".
struct E {
  Entry e;
  explicit E(std::string main) { e.main = std::move(main); }
  E(std::string main, std::string sub) {
    e.main = std::move(main);
    e.sub = std::move(sub);
  }
  E(std::string main, std::string sub, std::string subsub) {
    e.main = std::move(main);
    e.sub = std::move(sub);
    e.subsub = std::move(subsub);
  }
  E& pages(std::string v) { e.pages = std::move(v); return *this; }
  E& see(std::string v) { e.see = std::move(v); return *this; }
  E& under(std::string v) { e.under = std::move(v); return *this; }
  E& also(std::string v) { e.also = std::move(v); return *this; }
  E& alsounder(std::string v) { e.alsounder = std::move(v); return *this; }
  E& kids(std::vector<Entry> v) { e.subentries = std::move(v); return *this; }
  operator Entry() const { return e; }
};

inline std::string text_indented(const std::vector<Entry>& tree) {
  TextSink s;
  do_text_indented(tree, s);
  return s.text;
}
inline std::string text_runin(const std::vector<Entry>& tree) {
  TextSink s;
  do_text_runin(tree, s);
  return s.text;
}
inline std::string rtf_indented(const std::vector<Entry>& tree) {
  TextSink s;
  do_rtf_indented(tree, s);
  return s.text;
}
inline std::string rtf_runin(const std::vector<Entry>& tree) {
  TextSink s;
  do_rtf_runin(tree, s);
  return s.text;
}
inline std::string rtf_plain_indented(const std::vector<Entry>& tree) {
  TextSink s;
  do_rtf_plain_indented(tree, s);
  return s.text;
}
inline std::string rtf_plain_runin(const std::vector<Entry>& tree) {
  TextSink s;
  do_rtf_plain_runin(tree, s);
  return s.text;
}

// The cards of a fixture file in tests/fixtures/htmlexport, one a line.
inline std::vector<std::string> fixture_cards(const std::string& name) {
  std::ifstream in(std::string(LEXMORA_SOURCE_DIR) + "/tests/fixtures/htmlexport/" + name);
  std::vector<std::string> cards;
  for (std::string line; std::getline(in, line);) cards.push_back(line);
  return cards;
}

}  // namespace corvane::testing
