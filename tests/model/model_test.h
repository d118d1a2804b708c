// Shared fixture of the model tests: every test starts from the default settings, empty word
// lists and an empty Error Report.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "corvane/model/model.h"
#include "corvane/settings/settings.h"

namespace corvane::testing {

inline void reset_model_state() {
  set_defaults();
  abbrev_map.reset();
  realpha_map.reset();
  fw_map.reset();
  fw_pat.reset();
  messages.clear();
}

class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_model_state(); }
  void TearDown() override { reset_model_state(); }

  static void use_multi(const std::string& sep, const std::string& range = "-") {
    locator_style = "multi";
    multi_sep = sep;
    if (range != "-") {
      input_sep = "other";
      input_other = range;
    }
    set_range_seps();
  }
};

inline WordMap word_map(std::initializer_list<std::pair<std::string, std::string>> items) {
  WordMap m;
  for (const auto& [k, v] : items) m.put(k, WordRecord{v, false});
  return m;
}

}  // namespace corvane::testing
