// TOLBRIN MBK files: field mark-up and sort hints, the records, the section-and-page rewrite,
// and the reader.
#include "tests/interchange/interchange_test_util.h"
#include "support/re/re.h"
#include "tables/tables.h"

namespace corvane::testing {
namespace {

using Mbk = InterchangeTest;

// Card text marks styles and sort text with signs that MBK uses otherwise: italics go from _ to ^,
// while sort text goes from ^ to ~. The two swaps must not feed each other. If italics were
// rewritten first and the result swapped again, _italic_ would end as sort text.
TEST_F(Mbk, DecorateTable) {
  // The heading flag decides how commas and numbers are treated. As a heading, "Smith, John" gets
  // a braced comma, since a bare comma ends a field; as a locator list, "3.12, 4" keeps its comma
  // bare.
  struct Case {
    std::string in;
    bool heading, main;
    std::string out;
  };
  // A leading number gets a sort hint from its whole part while the braces hold the number as
  // typed: "3.5 mm" becomes ~aaa3~{3.5} mm. A number later in the heading gets only ~!~ before it,
  // as in "World War ~!~2". A leading article is braced inside the style mark, so "_The Times_"
  // gives ^{The }Times^.
  const std::vector<Case> cases = {
      {"The Beatles", true, true, "{The }Beatles"},
      {"_The Times_", true, true, "^{The }Times^"},
      {"the the", true, false, "{the }the"},
      {"1984 (novel)", true, false, "~aaa1984~{1984} (novel)"},
      {"3.5 mm", true, false, "~aaa3~{3.5} mm"},
      {"World War 2", true, false, "World War ~!~2"},
      {"Smith, John", true, false, "Smith{,} John"},
      {"St. Paul", true, false, "St{.} Paul"},
      {"{Dr. }Smith", true, false, "{Dr. }Smith"},
      {"C:\\Temp", true, false, "C:?Temp"},
      {"file_name", true, false, "file{_}name"},
      {"*bold* and _italic_", true, false, "\\bold\\ and ^italic^"},
      {"*bold* and _italic_", false, false, "\\bold\\ and ^italic^"},
      {"^sort^Shown", true, false, "~sort~Shown"},
      {"%NATO% rules", true, false, "{[A]}nato{[a]} rules"},
      {"!2:Second", true, true, "Second"},
      {"$:Zed", true, true, "Zed"},
      {"Zo\u00eb", true, false, "Zoe{[\"]}"},
      {"Stra\u00dfe", false, false, "Stra[eszett]e"},
      {"em\u2014dash", true, false, "em?dash"},
      {"12\u201315", false, false, "12-15"},
      {"*12*,_15_", false, false, "\\12\\,^15^"},
      {"3.12, 4", false, false, "3.12, 4"},
      {"_*text*_", false, false, "^\\text\\^"},
      {"*_text_*", false, false, "\\^text^\\"},
  };
  // The input is printed on failure because the rows share this one check, and a failing row does
  // not stop those after it.
  for (const Case& c : cases)
    EXPECT_EQ(mbk_decorate(c.in, c.heading, c.main), c.out) << c.in;
}

// A function word is braced only when alpha_fw is off and the heading is not a main one; the first
// two checks differ in nothing but the main flag.
TEST_F(Mbk, FunctionWordsAndRealpha) {
  alpha_fw = false;
  // The pattern takes either case for the first letter alone, so "OF" is not a function word here.
  // The outer + is what lets it match a run such as "of in".
  fw_pat = "^(([Oo]f|[Ii]n)\\s+)+";
  EXPECT_EQ(mbk_decorate("of mice", true, false), "{of} mice");
  EXPECT_EQ(mbk_decorate("of mice", true, true), "of mice");
  EXPECT_EQ(mbk_decorate("OF mice", true, false), "OF mice");
  // A run of function words is kept whole, so no word of the heading is lost.
  EXPECT_EQ(mbk_decorate("of in mice", true, false), "{of in} mice");
  alpha_fw = true;
  EXPECT_EQ(mbk_decorate("of mice", true, false), "of mice");
}

// A tree entry gives up to two lines of its own, one for pages or a see reference and one for a
// see also, and its subentries follow with the full heading path repeated.
TEST_F(Mbk, Records) {
  const std::vector<Entry> tree = {
      E("Apples").pages("12,15").also("Fruit").kids({E("Apples", "cooking").pages("20")}),
      E("Fruit").kids({E("Fruit", "tropical").see("Mangoes")}),
      E("Mangoes").also("Fruit, tropical"),
      E("Zo\u00eb, the dog").pages("*7*")};
  // An empty line stands where an entry has no pages and no see or see under reference. Fruit has
  // only a subentry and Mangoes only a see also, so each leaves one, while the last entry has
  // pages and leaves none. The comma in "Fruit, tropical" is braced so that the target stays one
  // field.
  EXPECT_EQ(do_entries_to_mbk(tree),
            "Apples, 12,15\n"
            "Apples, see also Fruit\n"
            "Apples, cooking, 20\n"
            "\n"
            "Fruit, tropical, see Mangoes\n"
            "\n"
            "Mangoes, see also Fruit{,} tropical\n"
            "Zoe{[\"]}{,} the dog, \\7\\\n");
  // From here on the checks fix which reference wins when an entry has several: pages come before
  // see, see before see under, and see also before see also under. The loser is not written.
  EXPECT_EQ(do_entries_to_mbk({E("A").pages("1").see("B")}), "A, 1\n");
  EXPECT_EQ(do_entries_to_mbk({E("A").see("B").under("C")}), "A, see B\n");
  EXPECT_EQ(do_entries_to_mbk({E("A").under("C")}), "A, see under C\n");
  EXPECT_EQ(do_entries_to_mbk({E("A").also("B").alsounder("C")}), "\nA, see also B\n");
  EXPECT_EQ(do_entries_to_mbk({E("A").alsounder("C")}), "\nA, see also under C\n");
  EXPECT_EQ(do_entries_to_mbk({E("A", "b", "c").pages("1")}), "A, b, c, 1\n");
  // An empty tree gives an empty string, without the blank line that an entry lacking pages would
  // leave.
  EXPECT_EQ(do_entries_to_mbk({}), "");
}

// Under this style section and page are separate parts, so a style mark around a whole locator has
// to be closed and opened again around each part and separator.
TEST_F(Mbk, SectionAndPage) {
  // In _B.3-B.5_ the section repeats, so the second B goes and each remaining piece gets its own
  // marks: _B_._3_-_5_. C.2-D.4 crosses sections and keeps both.
  EXPECT_EQ(mbk_multi("*A.12*,_B.3-B.5_,C.2-D.4,9"), "*A*.*12*,_B_._3_-_5_,C.2-D.4,9");
  locator_style = "multi";
  struct Case {
    std::string pages, out;
  };
  // With a hyphen A.12-A.15 is cut to A.12-15, but the same range typed with an en dash keeps both
  // sections and only has its dash turned into a hyphen. Locators without the section separator,
  // such as A12 or 3:12, pass through apart from the space after the comma.
  const std::vector<Case> cases = {
      {"A.12-A.15", "A.12-15"},        {"A.12-B.3", "A.12-B.3"},
      {"*A.12*", "\\A\\.\\12\\"},      {"9", "9"},
      {"A.12\u2013A.15", "A.12-A.15"}, {"A12, 3:12", "A12,3:12"},
      {"*A.12*,_B.3-B.5_,C.2-D.4,9", "\\A\\.\\12\\,^B^.^3^-^5^,C.2-D.4,9"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(do_entries_to_mbk({E("X").pages(c.pages)}), "X, " + c.out + "\n") << c.pages;
  locator_style = "single";
  // The single style leaves the list as typed, including the space after the comma that the
  // section style drops.
  EXPECT_EQ(do_entries_to_mbk({E("X").pages("A12, 3")}), "X, A12, 3\n");
}

// The file name comes from cur_path with its extension replaced, and the directory from
// export_path. The message is compared whole, so nothing else may have been added to
// final_messages before it.
TEST_F(Mbk, WriterFile) {
  cur_path = (dir() / "book.lex").string();
  export_path = dir().string();
  do_mbk({E("A").pages("1")});
  const std::string path = (dir() / "book.mbk").string();
  EXPECT_EQ(final_messages, "MBK index written to " + path + "\n");
  EXPECT_EQ(read_file(path), "A, 1\n");
}

// Pass a ScriptedUi when the test needs to read the dialogs afterwards; without one, a local
// stands in for the length of the call. A refused import comes back as nullopt, not as an empty
// string.
std::optional<std::string> import(const std::string& text, ScriptedUi* ui = nullptr) {
  ScriptedUi local;
  return import_mbk(lines_of(text), (ui ? *ui : local).ui());
}

// In the expected cards > separates heading levels, # starts the locators, = is a see reference
// and + a see also.
TEST_F(Mbk, ImportTable) {
  struct Case {
    std::string line, card;
  };
  // The last field holds the locators or the reference, and the fields before it are headings, of
  // which three are kept: "A, B, C, D, 7" loses D. The locators can start earlier, at a field that
  // reads as a page or is empty. A shortened range gets its section back, so 3.12-15 becomes
  // 3.12-3.15, while 3.12-4.15 already names both.
  const std::vector<Case> cases = {
      {"Paris, 12, 15 to 18", "Paris#12,15-18"},
      {"Paris, museums, Louvre, 3\u20135", "Paris>museums>Louvre#3-5"},
      {"A, B, C, D, 7", "A>B>C#7"},
      {"Paris, ^See also^ France", "Paris+France"},
      {"Paris, museums, see Louvre", "Paris>museums=Louvre"},
      {"Smith, John, ^See^ Jones", "Smith>John=Jones"},
      {"Paris, see under France", "Paris=under France"},
      {"Paris, see also under France", "Paris+under France"},
      {"Paris, see also France, Italy", "Paris>see also France#Italy"},
      {"Birds", "Birds#Birds"},
      {"Birds, winter", "Birds#winter"},
      {"Franc{[,]}ais, 3", "Fran\u00e7ais#3"},
      // The first field is the heading, also where it looks like a page or a roman numeral.
      {"3M, 12", "3M#12"},
      {"mix, 12", "mix#12"},
      {"vi, 5", "vi#5"},
      {"Preface, xii", "Preface#xii"},
      {"iv-vi, 3", "iv-vi#3"},
      // A roman page range starts the locator column, also in a style or with a note; a single
      // roman numeral in a style may be a subheading ("vi" the editor) and stays one.
      {"Apples, iv-vi,xii,3", "Apples#iv-vi,xii,3"},
      {"Apples, dried, ii-iv, 9", "Apples>dried#ii-iv,9"},
      {"Apples, \\iv-vi\\,3", "Apples#*iv-vi*,3"},
      {"Apples, \\iv\\-\\vi\\,3", "Apples#*iv-vi*,3"},
      {"Apples, ^ii-iv^,9", "Apples#_ii-iv_,9"},
      {"Apples, \\^ii-iv^\\,9", "Apples#*_ii-iv_*,9"},
      {"Apples, {[A]}iv-vi{[a]},3", "Apples#%iv-vi%,3"},
      {"Apples, iv-vin,2", "Apples#iv-vin,2"},
      {"Apples, iv-vi (fig),2", "Apples#iv-vi (fig),2"},
      {"Music, mix-up, 3", "Music>mix-up#3"},
      {"Music, mix-vim, 3", "Music>mix-vim#3"},
      {"Editors, ^vi^, 12", "Editors>_vi_#12"},
      {"Birds,,12", "Birds#,12"},
      {"Birds, , 12", "Birds#,12"},
      {"Wars, 3.12-15", "Wars#3.12-3.15"},
      {"Wars, ^3.12-15^", "Wars#_3.12-3.15_"},
      {"Wars, 3.12-15n", "Wars#3.12-3.15n"},
      {"Wars, 3.12-4.15", "Wars#3.12-4.15"},
      {"Wars, \\12\\-\\15\\", "Wars#*12-15*"},
      {"Wars, \\12-15\\", "Wars#*12-15*"},
      {"Birds, ^12^, \\13\\", "Birds#_12_,*13*"},
      {"Bold, \\^22^\\", "Bold#*_22_*"},
      {"Ital, ^\\22\\^", "Ital#_*22*_"},
      {"Sorting, ~The~ Times, 9", "Sorting>^The^ Times#9"},
      {"{[A]}nato{[a]}, 5", "%nato%#5"},
      {"Dot{.}com, 1", "Dot.com#1"},
      {"Comma{,} in, 2", "Comma, in#2"},
      {"Mark ~!~x, 3", "Mark x#3"},
      {"Plates, 12 (photo)", "Plates#12 (pho-)"},
      {"Birds, 12 ,13", "Birds#12,13"},
      {"Zoe{[\"]}, 1", "Zo\u00eb#1"},
      {"Stra[eszett]e, 1", "Stra\u00dfe#1"},
      {"Stra[ESZETT]e, 1", "Stra[ESZETT]e#1"},
      {"e{[']}, 12", "\u00e9#12"},
      // The writer's sort hint for a leading number gives the number back; text that only
      // looks like it stays mark-up.
      {"~aaa1984~{1984}, 3", "1984#3"},
      {"~aaa3~{3.5} mm, 4", "3.5 mm#4"},
      {"Novels, ~aaa1984~{1984} (novel), 5", "Novels>1984 (novel)#5"},
      {"Novels, see ~aaa1984~{1984}", "Novels=1984"},
      {"~aaa12~{13}, 6", "^aaa12^{13}#6"},
      {"Plan ~aaa1~{1}, 7", "Plan ^aaa1^{1}#7"},
  };
  // A first record with a comma gets every case past the field check.
  for (const Case& c : cases)
    EXPECT_EQ(import("X, 0\n" + c.line + "\n"), "X#0\n" + c.card + "\n") << c.line;
}

// The warnings are built from the tree, not from the finished text, so they must agree with the
// writer about which fields are written and which characters have codes.
TEST_F(Mbk, CharactersWithoutACodeAreNamed) {
  const std::vector<Entry> tree = {
      E("Zo\u00eb").pages("1"),  // coded
      E("\u041c\u043e\u0441\u043a\u0432\u0430").pages("2").also("Russia")
          .kids({E("\u041c\u043e\u0441\u043a\u0432\u0430", "Kremlin").pages("3")}),
      E("e\u0301cole").pages("4"),
      E("Music").see("\U0001D11E clef"),
      E("Dashes").pages("5\u20136"),  // an en dash is written as a hyphen
      E("Notes").pages("7").see("\u05e9\u05dc\u05d5\u05dd"),  // the see target is not written
  };
  const std::string mbk = do_entries_to_mbk(tree);
  // Six Cyrillic letters give six question marks, one for a character and not one for a byte.
  ASSERT_NE(mbk.find("??????, 2"), std::string::npos) << mbk;
  // The Cyrillic heading stands on several lines, its own and that of its subentry, but is warned
  // about once. For Music the warning quotes the see target, as that is the text that lost a
  // character.
  EXPECT_EQ(mbk_uncoded_warnings(tree),
            "Warning: TOLBRIN has no code for some characters of \"\u041c\u043e\u0441\u043a"
            "\u0432\u0430\"; the MBK file has \"?\" in their place.\n"
            "Warning: TOLBRIN has no code for some characters of \"\U0001D11E clef\"; the MBK "
            "file has \"?\" in their place.\n");
  EXPECT_EQ(mbk_uncoded_warnings({E("Zo\u00eb Stra\u00dfe").pages("1")}), "");
  // An accent typed apart from its letter is written with the letter's code.
  EXPECT_EQ(do_entries_to_mbk({E("e\u0301cole").pages("4")}),
            do_entries_to_mbk({E("\u00e9cole").pages("4")}));
  // The comparison above would also hold if both spellings came out with a question mark; this
  // check rules that out.
  EXPECT_EQ(do_entries_to_mbk({E("e\u0301cole").pages("4")}).find('?'), std::string::npos);
}

// A refusal is both a nullopt result and a warning, and the exact dialog text is part of what is
// tested.
TEST_F(Mbk, ImportRefusals) {
  {
    ScriptedUi ui;
    // Spaces and empty lines count as blank, so a file need not have zero length to be refused.
    EXPECT_EQ(import("  \n\n", &ui), std::nullopt);
    EXPECT_EQ(ui.shown, std::vector<std::string>{"warning|Lexmora|The selected file is blank. "
                                                 "Please select a TOLBRIN MBK (.mbk) file and "
                                                 "try again."});
  }
  {
    ScriptedUi ui;
    // The first line that is not empty decides: "Birds" has no comma, and the good record after it
    // does not rescue the file.
    EXPECT_EQ(import("\nBirds\nA, 1\n", &ui), std::nullopt);
    EXPECT_EQ(ui.shown, std::vector<std::string>{
                            "warning|Lexmora|Did not detect comma-separated fields in the input."});
  }
  {
    ScriptedUi ui;
    EXPECT_EQ(import("Franc{[,]}ais\n", &ui), "Fran\u00e7ais#Fran\u00e7ais\n");
  }
}

// Every character the export writes as a code comes back from the import, alone and inside a
// word, two-letter bases (æ, þ) among them.
TEST_F(Mbk, EveryCodedCharacterReadsBack) {
  // The loop runs over the writer's own table, so a character added there is tested for reading
  // back without a change here.
  for (const auto& [character, code] : tolbrin_chars()) {
    EXPECT_EQ(mbk2lexmora(code), character) << code;
    // The letters on both sides show whether the reader takes the right number of base letters:
    // one too many would swallow the x.
    EXPECT_EQ(mbk2lexmora("x" + code + "y"), "x" + character + "y") << code;
  }
}

// The pattern accepts letters of either case, so it is the lookup inside mbk_special that tells a
// known name from an unknown one. An unknown name is returned with its brackets, which keeps
// ordinary bracketed text intact.
TEST_F(Mbk, SpecialLooksUpExactCodes) {
  re::Match m = re::search(re::compiled("\\[[A-Za-z]+\\]"), "x[eszett]y");
  EXPECT_EQ(mbk_special(m), "\u00df");
  re::Match n = re::search(re::compiled("\\[[A-Za-z]+\\]"), "x[Nope]y");
  EXPECT_EQ(mbk_special(n), "[Nope]");
}

}  // namespace
}  // namespace corvane::testing
