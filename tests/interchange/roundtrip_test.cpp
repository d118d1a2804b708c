// Export then import gives back the cards, for every format that can carry them.
#include "support/text/text.h"
#include "tests/interchange/interchange_test_util.h"

namespace corvane::testing {
namespace {

using RoundTrip = InterchangeTest;

// The tabbed flag matters only to format 1; the others ignore it. A refused import gives nullopt,
// which can never equal the expected cards, so the dialogs need no check here.
std::optional<std::string> through(const std::string& file, bool tabbed, int format) {
  ScriptedUi ui;
  const Lines lines = lines_of(file);
  switch (format) {
    case 0: return import_ixml(lines, ui.ui());
    case 1: return import_sky8(lines, tabbed, ui.ui());
    default: return import_mbk(lines, ui.ui());
  }
}

// In the cards < stands for see under and << for see also under. "red" has no pages or references
// of its own, so it shows up only in the path of "dark".
TEST_F(RoundTrip, CindexXml) {
  const std::vector<Entry> tree = {
      E("Apples").pages("12,15-17").also("Fruit").kids(
          {E("Apples", "cooking").pages("20").under("Pies"),
           E("Apples", "red").kids({E("Apples", "red", "dark").pages("9").alsounder("Plums")})}),
      E("*Bold* and _it_").pages("*3*"),
      E("{The }Times").see("Newspapers; Press"),
      E("^Saint^St. Louis").pages("5"),
      E("%unesco% AT&T <b> Caf\u00e9 \U0001D11E").pages("1"),
  };
  // The cards write ranges with a plain hyphen, so one expected text serves for the three
  // separators below.
  const std::string expected =
      "Apples#12,15-17\nApples+Fruit\nApples>cooking#20\nApples>cooking<Pies\n"
      "Apples>red>dark#9\nApples>red>dark<<Plums\n"
      "*Bold* and _it_#*3*\n{The }Times=Newspapers; Press\n^Saint^St. Louis#5\n"
      "%unesco% AT&T <b> Caf\u00e9 \U0001D11E#1\n";
  for (const char* sep : {"endash", "hyphen", "to"}) {
    range_sep = sep;
    // This call has to follow the assignment to range_sep, since it puts the newly chosen
    // separator into effect.
    set_range_seps();
    EXPECT_EQ(through(ixml_document(tree), false, 0), expected) << sep;
  }
}

// Under the section-and-page style the Cindex XML writer leaves the section off the second end
// of a range within one section; read back, the range names its section again and stays a
// locator of its card.
TEST_F(RoundTrip, SectionRangesComeBackWhole) {
  // Both settings stay in force for the import too: the reader needs the style and the separator
  // to put the missing section back.
  locator_style = "multi";
  multi_sep = ".";
  const std::string expected =
      "Wars#3.12-3.15,4.2,_6.7-6.9_,*9.10-9.12*,7.1-8.2\nTreaties#9.10-9.12n,A.3-A.5\n";
  for (const char* sep : {"endash", "hyphen", "to"}) {
    range_sep = sep;
    set_range_seps();
    // The pipeline hands the writers its ranges with the range separator of the settings.
    auto ranges = [](const char* pages) { return text::replace_all(pages, "-", range_sep_str); };
    const std::vector<Entry> tree = {
        E("Wars").pages(ranges("3.12-3.15,4.2,_6.7-6.9_,*9.10-9.12*,7.1-8.2")),
        E("Treaties").pages(ranges("9.10-9.12n,A.3-A.5"))};
    const std::string file = ixml_document(tree);
    // Without this check the next one would also pass on a file with no locators at all.
    ASSERT_NE(file.find("3.12"), std::string::npos) << file;
    // The full second end must be missing from the file; otherwise the round trip would prove
    // nothing about restoring it.
    EXPECT_EQ(file.find("3.15"), std::string::npos) << sep << " " << file;
    EXPECT_EQ(through(file, false, 0), expected) << sep;
  }
}

// Adding a section is right only where the section style dropped it. Under the single style
// 3.12-15 has to stay as it is.
TEST_F(RoundTrip, ShortenedRangesOnlyUnderTheSectionStyle) {
  struct Case {
    const char* style;
    const char* sep;
    const char* list;
    const char* restored;
  };
  // The section is copied from the first end to a second end that has none: B.3-7 becomes B.3-B.7,
  // and *3.12*-*15* gets it inside the second pair of marks. With no section to copy, as in 12-15,
  // or with an empty separator, the range is left alone.
  const Case cases[] = {
      {"multi", ".", "3.12-15", "3.12-3.15"},
      {"multi", ".", "3.12-15n,4.2", "3.12-3.15n,4.2"},
      {"multi", ".", "_6.7-9_", "_6.7-6.9_"},
      {"multi", ".", "*3.12*-*15*", "*3.12*-*3.15*"},
      {"multi", ".", "B.3-7", "B.3-B.7"},
      {"multi", ".", "3.12-4.15", "3.12-4.15"},
      {"multi", ".", "12-15", "12-15"},
      {"multi", ":", "3:12-15", "3:12-3:15"},
      {"multi", "", "A12-15", "A12-15"},
      {"single", ".", "3.12-15", "3.12-15"},
      {"single", "", "12-15,20", "12-15,20"},
  };
  for (const Case& c : cases) {
    // The function takes only the list and reads style and separator from the settings, which is
    // why the loop sets both for each row.
    locator_style = c.style;
    multi_sep = c.sep;
    EXPECT_EQ(restore_range_sections(c.list), c.restored) << c.style << " " << c.list;
  }
}

TEST_F(RoundTrip, TabSeparated) {
  const std::vector<Entry> tree = {
      E("Apples").pages("3,7-9").also("Fruit").kids({E("Apples", "cider").pages("12")}),
      E("Quince").under("Fruit"), E("Zest").pages("9").alsounder("Lemon"),
      E("A", "b", "c").see("D")};
  // The see under and see also under references survive because this format spells them out in the
  // last column.
  EXPECT_EQ(through(do_entries_to_tabbed(tree), true, 1),
            "Apples#3,7-9\nApples+Fruit\nApples>cider#12\nQuince<Fruit\nZest#9\nZest<<Lemon\n"
            "A>b>c=D\n");
}

// A see under reference would not survive this trip, as the SKY writer puts it down as a plain
// see.
TEST_F(RoundTrip, Sky8) {
  const std::vector<Entry> tree = {
      E("*Bold*", "_it_", "%k%").pages("*12*,15-16"), E("^z^Shown").see("{y}Other"),
      E("Apples").also("Fruit")};
  EXPECT_EQ(through(do_entries_to_sky8(tree), false, 1),
            "*Bold*>_it_>%k%#*12*,15-16\n^z^Shown={y}Other\nApples+Fruit\n");
}

// The heading "Smith, John" returns as one level because the writer braces its comma. Fruit has no
// line of its own, and the empty line left for it adds no card. The two headings that start with a
// number come back as plain text.
TEST_F(RoundTrip, Mbk) {
  const std::vector<Entry> tree = {
      E("Apples").pages("12,15-18").also("Fruit").kids({E("Apples", "cooking").pages("20")}),
      E("Fruit").kids({E("Fruit", "tropical").see("Mangoes")}),
      E("Smith, John").pages("*7*,_9_"),
      E("Zo\u00eb Stra\u00dfe").pages("1"),
      E("*Bold* word").pages("2"),
      E("Preface").pages("iv-vi,xii,3").kids({E("Preface", "notes").pages("*ii-iv*,iv-vin,7")}),
      E("1984").pages("8").kids({E("1984", "3.5 mm").pages("9")})};
  EXPECT_EQ(through(do_entries_to_mbk(tree), false, 2),
            "Apples#12,15-18\nApples+Fruit\nApples>cooking#20\nFruit>tropical=Mangoes\n"
            "Smith, John#*7*,_9_\nZo\u00eb Stra\u00dfe#1\n*Bold* word#2\nPreface#iv-vi,xii,3\n"
            "Preface>notes#*ii-iv*,iv-vin,7\n1984#8\n1984>3.5 mm#9\n");
}

}  // namespace
}  // namespace corvane::testing
