// The wording of a card's problems and the names of the mark tags.
#include <gtest/gtest.h>

#include <string>

#include "corvane/settings/settings.h"
#include "corvane/validation/validation.h"

namespace {

using namespace corvane;

TEST(CardProblems, MessagesInTheOrderOfTheChecks) {
  const std::string old_style = locator_style;
  locator_style = "single";
  auto found = [] { return true; };
  auto lost = [] { return false; };
  struct Case {
    const char* line;
    bool heading;
    CheckWording wording;
    const char* msg;
  };
  const Case cases[] = {
      {"apple#12", true, CheckWording::all_cards, ""},
      {"apple#x12", true, CheckWording::all_cards, "Invalid page number(s)"},
      {"apple#*x12", true, CheckWording::all_cards, "Invalid page number(s); Invalid formatting"},
      // A range of three pieces would print as its first page alone.
      {"A#12-15-18", true, CheckWording::all_cards, "Invalid page number(s)"},
      {"A#3, 12-15-18", true, CheckWording::one_card, "Invalid page number(s)"},
      {">pie#3", false, CheckWording::all_cards, "Cannot infer missing heading"},
      {">pie#3", false, CheckWording::one_card, "Could not infer missing heading"},
      {">pie#3", true, CheckWording::one_card, ""},
      {"apple>>pie#3", false, CheckWording::one_card, "Could not infer missing heading"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(card_problems(c.line, c.heading ? std::function<bool()>(found) : lost, c.wording),
              c.msg)
        << c.line;
  // A line that fails the syntax test gets no locator or formatting message.
  const std::string bad = card_problems("apple", found, CheckWording::all_cards);
  EXPECT_EQ(bad, "Syntax problem");
  locator_style = "url";
  EXPECT_EQ(card_problems("apple#not a url", found, CheckWording::all_cards).rfind("Invalid URL(s)", 0),
            0u);
  locator_style = old_style;
}

// Only the numbered start marks name an error mark; the tags the marks share, their end marks
// and names that merely begin like them do not.
TEST(MarkTags, NamesThatAreErrorMarks) {
  const std::pair<const char*, int> cases[] = {
      {"invalid1", 1},      {"page12", 12}, {"page3", 3},      {"invalid", 0},
      {"spell", 0},         {"page", 0},    {"pages", 0},      {"invalidx", 0},
      {"invalid_xyzzy", 0}, {"page1a", 0},  {"highlight", 0},  {"invalid1_end", 0}};
  for (const auto& [name, number] : cases) EXPECT_EQ(error_mark_number(name), number) << name;
}

TEST(MarkTags, TooltipWrapLength) {
  EXPECT_EQ(tooltip_wraplength(""), 14);
  EXPECT_EQ(tooltip_wraplength("0123456789"), 84);
  EXPECT_EQ(tooltip_wraplength(std::string(50, 'x')), 364);
  EXPECT_EQ(tooltip_wraplength(std::string(200, 'x')), 364);
  EXPECT_EQ(tooltip_wraplength("\u00e9\u00e9"), 28);
}

}  // namespace
