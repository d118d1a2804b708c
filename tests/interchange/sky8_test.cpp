// SKY Index 8 and tab-separated files: the writers' lines, the SKY codes, and the reader.
#include "tests/interchange/interchange_test_util.h"
#include "support/text/text.h"

namespace corvane::testing {
namespace {

using Sky8 = InterchangeTest;

// This index serves both writers, so their expected texts can be compared line by line. It has a
// style, a three-level path and the four kinds of reference.
std::vector<Entry> worked_example() {
  return {E("Apples").pages("3,7").also("Fruit").kids(
              {E("Apples", "_cider_").pages("12"),
               E("Apples", "varieties").kids({E("Apples", "varieties", "Cox").pages("20")})}),
          E("Pomme").see("Apples"), E("Quince").under("Fruit"),
          E("Zest").pages("9").alsounder("Lemon")};
}

// A line has four columns, three for headings and one for pages or a reference, so unused levels
// still get their tabs. "varieties" has nothing of its own and gets no line. The see under
// reference to Fruit is written as a plain see.
TEST_F(Sky8, WorkedExampleSky8) {
  EXPECT_EQ(do_entries_to_sky8(worked_example()),
            "Apples\t\t\t3,7\n"
            "Apples\t\t\tsee also Fruit\n"
            "Apples\t/i1cider/i0\t\t12\n"
            "Apples\tvarieties\tCox\t20\n"
            "Pomme\t\t\tsee Apples\n"
            "Quince\t\t\tsee Fruit\n"
            "Zest\t\t\t9\n"
            "Zest\t\t\tsee also Lemon\n");
}

// The same lines as for SKY, with two differences: style codes are left out, and "under" is kept
// in the references.
TEST_F(Sky8, WorkedExampleTabbed) {
  EXPECT_EQ(do_entries_to_tabbed(worked_example()),
            "Apples\t\t\t3,7\n"
            "Apples\t\t\tsee also Fruit\n"
            "Apples\tcider\t\t12\n"
            "Apples\tvarieties\tCox\t20\n"
            "Pomme\t\t\tsee Apples\n"
            "Quince\t\t\tsee under Fruit\n"
            "Zest\t\t\t9\n"
            "Zest\t\t\tsee also under Lemon\n");
}

// A heading has room for two lines. The first takes pages, else see, else see under; the second
// takes see also, else see also under. A heading with none of these writes nothing.
TEST_F(Sky8, WhichLinesARecordWrites) {
  EXPECT_EQ(do_entries_to_sky8({E("A").pages("1").see("B")}), "A\t\t\t1\n");
  EXPECT_EQ(do_entries_to_sky8({E("A").see("B").under("C")}), "A\t\t\tsee B\n");
  EXPECT_EQ(do_entries_to_sky8({E("A").also("B").alsounder("C")}), "A\t\t\tsee also B\n");
  EXPECT_EQ(do_entries_to_tabbed({E("A").under("B").also("C")}),
            "A\t\t\tsee under B\nA\t\t\tsee also C\n");
  EXPECT_EQ(do_entries_to_sky8({E("A").see("B; C")}), "A\t\t\tsee B; C\n");
  EXPECT_EQ(do_entries_to_sky8({E("A")}), "");
  EXPECT_EQ(do_entries_to_sky8({}), "");
}

// What those lines have no room for is named, with the file it is left out of.
TEST_F(Sky8, ReferencesLeftOutAreNamed) {
  // Each of the first three entries fills one of the two lines twice, so something has to give
  // way; J uses each line once.
  const std::vector<Entry> tree = {
      E("A").pages("1").see("B"),
      E("C").see("D").under("E"),
      E("F").also("G").alsounder("H").kids({E("F", "f", "ff").under("I").pages("2")}),
      E("J").under("K").also("L"),  // both written
  };
  // Warnings follow the tree, a parent before its subentries, and name a subentry by its whole
  // path, as in "F, f, ff". The second argument is only the name put into the text.
  EXPECT_EQ(left_out_references(tree, "SKY Index file"),
            "Warning: \"see B\" of \"A\" is left out of the SKY Index file, which has one line "
            "for the pages or see reference of a heading.\n"
            "Warning: \"see under E\" of \"C\" is left out of the SKY Index file, which has one "
            "line for the pages or see reference of a heading.\n"
            "Warning: \"see also under H\" of \"F\" is left out of the SKY Index file, which has "
            "one see also line for a heading.\n"
            "Warning: \"see under I\" of \"F, f, ff\" is left out of the SKY Index file, which "
            "has one line for the pages or see reference of a heading.\n");
  EXPECT_EQ(left_out_references({E("J").under("K").also("L"), E("M").pages("3")}, "MBK file"), "");
}

TEST_F(Sky8, Sky8Decorate) {
  struct Case {
    std::string in, out;
  };
  // Nested marks close in reverse order, so _*x*_ ends with /b0/i0. A sign without a partner is
  // plain text, as in 5*3 or 50%, and a sort prefix such as !12: is dropped only at the very
  // start. The @ pair becomes the Unicode right-to-left and left-to-right marks.
  const std::vector<Case> cases = {
      {"!12:Title", "Title"},  {"$:Zed", "Zed"},        {"a !12: b", "a !12: b"},
      {"_*x*_", "/i1/b1x/b0/i0"}, {"*_x_*", "/b1/i1x/i0/b0"}, {"%NATO%", "/k1NATO/k0"},
      {"^s^x", "/z1s/z0x"},    {"{The }x", "/y1The /y0x"}, {"@abc@", "\u200Fabc\u200E"},
      {"5*3", "5*3"},          {"50%", "50%"},          {"*12*", "/b112/b0"},
  };
  for (const Case& c : cases) EXPECT_EQ(sky8_decorate(c.in), c.out) << c.in;
}

TEST_F(Sky8, TabbedPlainText) {
  // Style marks go but their text stays, while sort text between ^ signs goes altogether. Pages
  // are treated like headings here.
  EXPECT_EQ(do_entries_to_tabbed({E("^s^A", "_i_").pages("*12*")}), "A\ti\t\t12\n");
  EXPECT_EQ(do_entries_to_tabbed({E("@abc@").pages("1")}), "\u200Fabc\u200E\t\t\t1\n");
}

TEST_F(Sky8, WritersFiles) {
  // The dot inside the name shows that only the last extension is replaced.
  cur_path = (dir() / "my.book.lex").string();
  export_path = dir().string();
  // An empty index still makes a file and a message; the check below expects the file to be there
  // with no content.
  do_sky8({});
  do_tabbed(worked_example());
  const std::string sky = (dir() / "my.book.txtsky8").string(), tab = (dir() / "my.book.tab").string();
  EXPECT_EQ(final_messages, "SKY index written to " + sky + "\nTab-separated index written to " + tab + "\n");
  EXPECT_EQ(read_file(sky), "");
  EXPECT_EQ(read_file(tab), do_entries_to_tabbed(worked_example()));
  // A directory that does not exist makes the open fail. The writer reports that through
  // final_messages.
  export_path = (dir() / "nope").string();
  // The writers append to this text, so the two earlier messages have to go before the failure is
  // compared.
  final_messages.clear();
  do_sky8({});
  EXPECT_EQ(final_messages, "Could not open " + export_path + "/my.book.txtsky8 for writing. "
                            "Please check if it is open in another application and try again.\n");
}

// The tabbed flag selects plain tab-separated reading instead of SKY reading, which changes how
// codes and "under" are understood.
std::optional<std::string> import(const std::string& text, bool tabbed, ScriptedUi* ui = nullptr) {
  ScriptedUi local;
  return import_sky8(lines_of(text), tabbed, (ui ? *ui : local).ui());
}

TEST_F(Sky8, ImportCells) {
  struct Case {
    std::string line, card;
    bool tabbed;
  };
  // "See" and "see" start a reference, but "SEE", a lone "see" and a word with a style code before
  // it remain locators. A style code has a single digit, so /b112/b0 is bold 12. "see under"
  // becomes its own kind of reference only in tabbed files; in SKY files "under" stays part of the
  // target.
  const std::vector<Case> cases = {
      {"Smith\t\t\t12 to 15", "Smith#12-15", false},
      {"Smith\t\t\t12\u201315", "Smith#12-15", false},
      {"Smith\t\t\t12 \u2013 15", "Smith#12 - 15", false},
      {"Smith\t\t\t3, 7,  9", "Smith#3,7,9", false},
      {"Smith\t\t\tphotos", "Smith#pho-s", false},
      {"Jones\t\t\tSee also Smith", "Jones+Smith", false},
      {"Jones\t\t\tsee Smith", "Jones=Smith", false},
      {"Jones\t\t\tSEE Smith", "Jones#SEE Smith", false},
      {"Jones\t\t\tsee", "Jones#see", false},
      {"Jones\t\t\t/b1See/b0 Smith", "Jones#*See* Smith", false},
      {"/b1Smith/b0\t\t\t1", "*Smith*#1", false},
      {"/b1/i1Smith/i0/b0\t\t\t1", "*_Smith_*#1", false},
      {"/i1/b1Smith/b0/i0\t\t\t1", "_*Smith*_#1", false},
      {"/u1Smith/u0\t\t\t1", "_Smith_#1", false},
      {"/f\"Arial\"Smith\t\t\t1", "Smith#1", false},
      {"/k1a/k0 /z1b/z0 /y1c/y0\t\t\t1", "%a% ^b^ {c}#1", false},
      {"A\t\tc\t1", "A#1", false},
      {"A\tb\tc\t1", "A>b>c#1", false},
      {"A\tb\t1", "A>b#1", false},
      {"A\t1", "A#1", false},
      {"/b1Smith/b0\t\t\t/b112/b0", "/b1Smith/b0#*12*", true},
      {"Quince\t\t\tsee under Fruit", "Quince<Fruit", true},
      {"Zest\t\t\tsee also under Lemon", "Zest<<Lemon", true},
      {"Quince\t\t\tsee under Fruit", "Quince=under Fruit", false},
  };
  for (const Case& c : cases) EXPECT_EQ(import(c.line + "\n", c.tabbed), c.card + "\n") << c.line;
}

TEST_F(Sky8, ImportRefusalsAndQuestions) {
  {
    ScriptedUi ui;
    // Lines holding only tabs and spaces are blank as well.
    EXPECT_EQ(import(" \n\t\n", false, &ui), std::nullopt);
    EXPECT_EQ(ui.shown, std::vector<std::string>{"warning|Lexmora|The selected file is blank. "
                                                 "Please select a SKY Index 8.0 (.txtsky8) file "
                                                 "and try again."});
  }
  {
    ScriptedUi ui;
    // As in the MBK reader, the first line with text decides, so the tab in the later line does
    // not count.
    EXPECT_EQ(import("\nBirds\nA\tB\n", true, &ui), std::nullopt);
    EXPECT_EQ(ui.shown, std::vector<std::string>{"warning|Lexmora|Did not detect tab-separated "
                                                 "columns in the input. Please select a "
                                                 "tab-separated input file."});
  }
  {
    ScriptedUi ui;
    // No answer is scripted and the import goes on, so an unscripted question counts as yes. The
    // fourth level, d and w, is dropped and the last column still gives the pages.
    EXPECT_EQ(import("A\tb\tc\td\t5\nX\ty\tz\tw\t6\n", false, &ui), "A>b>c#5\nX>y>z#6\n");
    EXPECT_EQ(ui.shown, std::vector<std::string>{"question|Lexmora|Detected 4 levels of headings. "
                                                 "If you continue, only the first three levels "
                                                 "will be imported. Continue?"});
  }
  {
    ScriptedUi ui;
    // Declining gives no cards at all, not a partial import.
    ui.answers = {false};
    EXPECT_EQ(import("A\tb\tc\td\t5\n", false, &ui), std::nullopt);
  }
  {
    ScriptedUi ui;
    // The first line sets the number of columns. The leading tab of the second line is trimmed
    // before counting, which leaves three cells against four, yet the question shows the line as
    // it stands in the file.
    EXPECT_EQ(import("A\t\t\t1\n\tB\t\t2\nC\t\t\t3", false, &ui), "A#1\nC#3\n");
    EXPECT_EQ(ui.shown, std::vector<std::string>{"question|Lexmora|Line:\n\n<tab>B<tab><tab>2\n\n"
                                                 "does not have the expected number of columns."
                                                 "\n\nSkip and continue?"});
  }
  {
    ScriptedUi ui;
    ui.answers = {false};
    // Saying no to a single bad line discards the whole import, including the good line already
    // read.
    EXPECT_EQ(import("A\t\t\t1\n\tB\t\t2\nC\t\t\t3", false, &ui), std::nullopt);
  }
  {
    ScriptedUi ui;
    EXPECT_EQ(import("A\t\t\t1\nB\t2\n", true, &ui), "A#1\n");
  }
  {
    ScriptedUi ui;
    ui.answers = {true};
    // A line with too many columns is skipped just like one with too few.
    EXPECT_EQ(import("A\t1\nB\t2\t3\n", true, &ui), "A#1\n");
  }
  {
    ScriptedUi ui;
    EXPECT_EQ(import("A\t1\t\n", false, &ui), "A#1\n");  // end tabs go with the white space
  }
  {
    ScriptedUi ui;
    EXPECT_EQ(import("A\t1\n\tB\t2\t3\n", false, &ui), "A#1\n");
    ASSERT_EQ(ui.shown.size(), 1u);
  }
  {
    ScriptedUi ui;
    EXPECT_EQ(import("A\tb\t1\nB\t2\n", true, &ui), "A>b#1\n");
  }
  {
    ScriptedUi ui;
    EXPECT_EQ(import("A\tb\t1\nC\t2\n", false, &ui), "A>b#1\n");
  }
  {
    ScriptedUi ui;
    EXPECT_EQ(import("A\tb\tc\nB\t2\n", true, &ui), "A>b#c\n");
  }
  {
    ScriptedUi ui;
    EXPECT_EQ(import("A\tb\tc\n\tx\n", true, &ui), "A>b#c\n");
  }
  {
    ScriptedUi ui;
    EXPECT_EQ(import("A\t1\nB\tx\ty\n", true, &ui), "A#1\n");
    EXPECT_EQ(ui.shown.size(), 1u);
  }
  {
    ScriptedUi ui;
    // Lines with matching columns must raise no question.
    EXPECT_EQ(import("A\t1\nB\t2\n", true, &ui), "A#1\nB#2\n");
    EXPECT_TRUE(ui.shown.empty());
  }
  {
    ScriptedUi ui;
    EXPECT_EQ(import("A\tb\tc\td\te\n\tq\n", true, &ui), "A>b>c#e\n");
  }
  {
    ScriptedUi ui;
    ui.answers = {true, true};
    EXPECT_EQ(import("A\t1\nB\t2\t3\n", false, &ui), "A#1\n");
  }
  {
    ScriptedUi ui;
    ui.answers = {true};
    // Only the last cell gives locators, so with three cells the 1 in the middle is a subheading.
    EXPECT_EQ(import("A\t1\t2\nB\t2\n", false, &ui), "A>1#2\n");
    EXPECT_NE(ui.shown.back().find("does not have the expected"), std::string::npos);
  }
}

// The question about a line shows a long one by its start: whole, a line of a megabyte made the
// box taller than the screen, with its buttons below the edge.
TEST_F(Sky8, TheLineQuestionShowsALongLineByItsStart) {
  const std::string start(200, 'y');
  // Two hundred letters of two bytes make 400 bytes. This case fails if the limit counts bytes, or
  // if the cut falls inside a letter.
  std::string accented;
  for (int i = 0; i < 200; ++i) accented += "\xc3\xa9";
  // The limit is 200 characters: a line of exactly that length is shown whole, and with one more
  // it is cut to 200 and gets three dots.
  const struct {
    const char* name;
    std::string line, shown;
  } cases[] = {
      {"200 characters", start, start + "\n"},
      {"200 characters of two bytes each", accented, accented + "\n"},
      {"one more", start + "z", start + "...\n"},
      {"a megabyte", start + std::string(1000000, 'z'), start + "...\n"},
  };
  for (const auto& c : cases) {
    ScriptedUi ui;
    // The long line has no tab, so it is one cell against the two of the first line and brings up
    // the question. The line after it must still be imported.
    EXPECT_EQ(import("A\t1\n" + c.line + "\nB\t2\n", true, &ui), "A#1\nB#2\n") << c.name;
    // This must stop the test on failure, because the next check reads the first element.
    ASSERT_EQ(ui.shown.size(), 1u) << c.name;
    EXPECT_EQ(ui.shown[0], "question|Lexmora|Line:\n\n" + c.shown +
                               "\ndoes not have the expected number of columns.\n\nSkip and "
                               "continue?")
        << c.name;
  }
}

}  // namespace
}  // namespace corvane::testing
