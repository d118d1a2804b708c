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

TEST(MarkTags, NamesThatAreMarks) {
  for (const char* t : {"invalid", "spell", "invalid1", "page12"}) EXPECT_TRUE(is_mark_tag(t)) << t;
  for (const char* t : {"invalid_xyzzy", "page", "pages", "invalidx", "page1a", "highlight"})
    EXPECT_FALSE(is_mark_tag(t)) << t;
  EXPECT_FALSE(is_error_mark_tag("spell"));
  EXPECT_TRUE(is_error_mark_tag("page3"));
}

TEST(MarkTags, TooltipWrapLength) {
  EXPECT_EQ(tooltip_wraplength(""), 14);
  EXPECT_EQ(tooltip_wraplength("0123456789"), 84);
  EXPECT_EQ(tooltip_wraplength(std::string(50, 'x')), 364);
  EXPECT_EQ(tooltip_wraplength(std::string(200, 'x')), 364);
  EXPECT_EQ(tooltip_wraplength("\u00e9\u00e9"), 28);
}

}  // namespace
