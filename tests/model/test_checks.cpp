// Link targets, emphasis-marker pairs and the highest page.
#include "tests/model/model_test.h"

namespace corvane::testing {
namespace {

class ModelChecks : public ModelTest {};

// A row shared by the three table tests below: the text to check and the answer wanted.
struct Pred {
  std::string text;
  bool want;
};

TEST_F(ModelChecks, CheckUrl) {
  // A percent sign at the start must not be followed by a wrong digit, so "%4g" fails, but an
  // unfinished "%4" passes. Later in the text "page/%zz" is accepted.
  const std::vector<Pred> cases = {
      {"http://localhost", true},
      {"https://localhost:8080/a/b?x=1&y=2#top", true},
      {"file:///C:/dir/file.html", true},
      {"http://local host", false},
      {"%zz/page", false},
      {"%4g", false},
      {"%", true},
      {"%4", true},
      {"%41", true},
      {"page/%zz", true},
      {"index", true},
      {"", true},
      {"a=b", false},
      {"x?a=1&b", false},
      {"HTTP://LOCALHOST", true},
      {"http://example.com/", true},
      {"ftp://10.0.0.1:21/pub", true},
      {"page.html#part", true},
      {"page.html#a#b", false},
  };
  for (const auto& c : cases) EXPECT_EQ(check_url(c.text), c.want) << c.text;
}

TEST_F(ModelChecks, CheckFormatting) {
  // Markers must close in reverse order: "_*12*_" passes and "_*12_*" fails. A marker inside the
  // text, as in "12_13", is no fault.
  const std::vector<Pred> cases = {
      {"_12_", true},  {"*12*", true},  {"_*12*_", true}, {"*_12_*", true}, {"12", true},
      {"_12", false},  {"12*", false},  {"**12**", false}, {"_12*", false}, {"_*12_*", false},
      {"12_13", true}, {"%12%", true},  {"", true},       {"__", true},     {" _12_ ", true},
  };
  for (const auto& c : cases) EXPECT_EQ(check_formatting(c.text), c.want) << c.text;
  EXPECT_TRUE(check_all_formatting(""));
  EXPECT_TRUE(check_all_formatting("_12_, 15"));
  // One bad piece in the comma-separated list fails the whole list.
  EXPECT_FALSE(check_all_formatting("_12_, *15"));
}

TEST_F(ModelChecks, CheckMax) {
  max_page = "500";
  // Either end of a range can break the limit, so "600-12" fails like "12-600". Leading zeros do
  // not count: "0400" is 400.
  const std::vector<Pred> cases = {
      {"499", true},       {"500", true},      {"501", false},     {"12-600", false},
      {"600-12", false},   {"12ff.", true},    {"600ff.", false},  {"xii", true},
      {"_600_", true},     {"_600-700_", false}, {"0400", true},   {"0600", false},
      {" 501", false},     {std::string(40, '9'), false},          {"", true},
  };
  for (const auto& c : cases) EXPECT_EQ(check_max(c.text), c.want) << c.text;
  // These numbers are too long for a built-in integer. The limit is thirty nines, and the refused
  // value is exactly one more.
  max_page = std::string(30, '9');
  EXPECT_TRUE(check_max(std::string(29, '9')));
  EXPECT_FALSE(check_max("1" + std::string(30, '0')));
  // The limit goes back to 500 so that 501 passes because of the style and not because of a high
  // limit.
  max_page = "500";
  locator_style = "multi";
  EXPECT_TRUE(check_max("501"));
  locator_style = "url";
  EXPECT_TRUE(check_max("501"));
}

}  // namespace
}  // namespace corvane::testing
