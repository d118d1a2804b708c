// Entry records: make_entry, the marker repair and is_format.
#include "tests/model/model_test.h"

namespace corvane::testing {
namespace {

using O = opt_text;
const O none = std::nullopt;

class ModelEntries : public ModelTest {};

// Each row fills exactly one of the two fields, as a target is filed in one place only.
struct EntryCase {
  std::string target;
  O pages, rom;
};

TEST_F(ModelEntries, PageTargetsGoUnderPagesOrRom) {
  // Only a lone, unmarked roman numeral goes to rom; a range, a marker or an arabic page beside it
  // sends the target to pages. The unpaired marker of "_12" is repaired before storing, while the
  // pair in "_12_" stays.
  const std::vector<EntryCase> cases = {
      {"xii", none, "xii"},
      {"xii-xiv", "xii-xiv", none},
      {"_xii_", "_xii_", none},
      {"iv, 12", "iv, 12", none},
      {"_12", "12", none},
      {"_12_", "_12_", none},
      {"12", "12", none},
  };
  for (const auto& c : cases) {
    std::optional<Entry> e = make_entry("apple", none, none, c.target);
    ASSERT_TRUE(e) << c.target;
    EXPECT_EQ(e->main, O("apple"));
    EXPECT_EQ(e->pages, c.pages) << c.target;
    EXPECT_EQ(e->rom, c.rom) << c.target;
  }
}

TEST_F(ModelEntries, RejectsEmptyAndInvalidTargets) {
  // An empty target and an absent one are refused for every type, cross-references included.
  for (const char* type : {"pages", "see", "also", "under", "alsounder"}) {
    EXPECT_FALSE(make_entry("apple", none, none, "", type)) << type;
    EXPECT_FALSE(make_entry("apple", none, none, none, type)) << type;
  }
  EXPECT_FALSE(make_entry("apple", none, none, "15-12"));
  EXPECT_FALSE(make_entry("apple", none, none, "abc"));
  // Blanks only are not empty: the locator checks see the empty core and accept it.
  std::optional<Entry> blanks = make_entry("apple", none, none, "   ");
  ASSERT_TRUE(blanks);
  EXPECT_EQ(blanks->pages, O("   "));
}

TEST_F(ModelEntries, ExpandsAbbreviatedRangesOnlyWhenAsked) {
  compression_in = true;
  // The short second end replaces the last digits of the first: 8 takes the place of the 3 in 123,
  // giving 128.
  EXPECT_EQ(make_entry("a", none, none, "123-8")->pages, O("123-128"));
  // The false argument stores the range as typed, though it is still accepted because
  // compression_in is on.
  EXPECT_EQ(make_entry("a", none, none, "123-8", "pages", false)->pages, O("123-8"));
  compression_in = false;
  // With the setting off, 8 is no longer short for 128, and the range is refused like "15-12".
  EXPECT_FALSE(make_entry("a", none, none, "123-8"));
}

TEST_F(ModelEntries, CrossReferencesAreStoredUnchanged) {
  std::optional<Entry> e = make_entry("apple", "", "", "  pear", "see");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->see, O("  pear"));
  EXPECT_EQ(e->sub, none);  // an empty level is left out
  EXPECT_EQ(e->subsub, none);
  // The same text is refused as a page target, so cross-reference targets do not go through the
  // locator checks.
  EXPECT_EQ(make_entry("apple", none, none, "15-12", "also")->also, O("15-12"));
  EXPECT_EQ(make_entry("a", none, none, "x", "under")->under, O("x"));
  EXPECT_EQ(make_entry("a", none, none, "x", "alsounder")->alsounder, O("x"));
  // A missing main heading does not stop the entry from being made, and the lower levels are kept.
  std::optional<Entry> absent_main = make_entry(none, "b", "c", "12");
  ASSERT_TRUE(absent_main);
  EXPECT_EQ(absent_main->main, none);
  EXPECT_EQ(absent_main->sub, O("b"));
  EXPECT_EQ(absent_main->subsub, O("c"));
}

TEST_F(ModelEntries, DeleteFormattingRepairsUnpairedMarkers) {
  // The list is split at commas, each piece is trimmed and repaired, and the pieces are joined by
  // a bare comma. In "_12_, *13" the pair survives and the lone star goes, giving "_12_,13". An
  // empty piece keeps its place, as in "12,,13".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"_12", "12"},
      {"_12_, *13", "_12_,13"},
      {"_*4*_, 5*", "_*4*_,5"},
      {"*_6_*", "*_6_*"},
      {"*7_", "7"},
      // A doubled run is no pair either: the page stays, as the formatting check reads it.
      {"**12**, 5", "12,5"},
      {"__iv-vi__", "iv-vi"},
      {"**12n**", "12n"},
      {"12", "12"},
      {" 12 ,  13 ", "12,13"},
      // Pieces the marker pattern does not fit are carried over, so none is lost.
      {"12_n_, _13", "12_n_,13"},
      {"12,,_13", "12,,13"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(delete_formatting(in), want) << in;
}

TEST_F(ModelEntries, IsFormatIsExactlyOneMarker) {
  // Here one marker may also be "_" and "*" together in either order, but "%" counts only alone.
  // Blanks are not trimmed, so " _" is refused.
  for (const char* yes : {"_", "*", "%", "_*", "*_"}) EXPECT_TRUE(is_format(yes)) << yes;
  for (const char* no : {"__", "**", "%%", " _", "_ ", "", "x", "*%"}) EXPECT_FALSE(is_format(no)) << no;
}

}  // namespace
}  // namespace corvane::testing
