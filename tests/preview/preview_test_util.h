// Settings at their defaults around every test, and terse entry records.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "corvane/model/entry.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"

namespace corvane::preview_test {

class Defaults : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    set_defaults();
    platform = "linux";
    num_levels = 2;
    hide_locs = hide_subs = hide_subsubs = false;
    abbrev_map.reset();
    messages.clear();
    final_messages.clear();
  }
};

// A record with headings (an empty text leaves the level out) and page locators.
inline Entry rec(const std::string& main, const std::string& sub = "",
                 const std::string& subsub = "", const std::string& pages = "") {
  Entry e;
  e.main = main;
  if (!sub.empty()) e.sub = sub;
  if (!subsub.empty()) e.subsub = subsub;
  if (!pages.empty()) e.pages = pages;
  return e;
}

inline Entry pages(Entry e, const std::string& p) {
  e.pages = p;
  return e;
}

inline Entry with_subs(Entry e, std::vector<Entry> subs) {
  e.subentries = std::move(subs);
  return e;
}

}  // namespace corvane::preview_test
