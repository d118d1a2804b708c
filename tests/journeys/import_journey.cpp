// File > Import of a Cindex XML file, as an indexer reaches it: the cards of its records fill the
// edit pane and the preview shows them; a file with a fault anywhere leaves the pane as it was.
// And the import of an MBK file that Lexmora wrote, and of files as Windows programs save them.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "corvane/shell/shell.h"
#include "tests/journeys/journey.h"

namespace {

using journey::contains;
using journey::Journey;
namespace fs = std::filesystem;

class CindexImport : public Journey {
 protected:
  // The index book.lmx of these cards and settings, opened with Ctrl+O and exported into dir
  // with Ctrl+R.
  void export_book(const std::string& cards, const std::string& settings) {
    write(dir / "book.lmx", "!lexmora\n" + cards);
    write(dir / "book_configs" / "book.cfg", settings);
    start();
    open_and_export_book();
  }
  void open_and_export_book() {
    answer("tk_getOpenFile", (dir / "book.lmx").string());
    press("Control-o");
    settle(50);
    answer("tk_chooseDirectory", dir.string());
    press("Control-r");
    settle(100);
  }
  // The same with only the MBK format switched on; gives the MBK file's path.
  fs::path export_mbk(const std::string& cards) {
    export_book(cards, "export_mbk = yes\nexport_text = no\nexport_html = no\nexport_rtf = no\n");
    return dir / "book.mbk";
  }
};

std::vector<std::string> sorted_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::string record(const std::string& heading, const std::string& locator) {
  return "<record><field>" + heading + "</field><field class=\"locator\">" + locator +
         "</field></record>\n";
}

std::string ixml(const std::string& records) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<indexdata>\n<records>\n" + records +
         "</records>\n</indexdata>\n";
}

TEST_F(CindexImport, FillsThePaneAndThePreview) {
  start();
  const fs::path file = dir / "received.ixml";
  write(file, ixml(record("Apples", "12") + record("Bananas", "see also Apples") +
                   record("Cherries", "3\u20135")));
  answer("tk_getOpenFile", file.string());
  menu({"File", "Import..."});
  ASSERT_TRUE(wait_for([this] { return !edit_text().empty(); }));
  EXPECT_EQ(edit_text(), "Apples#12\nBananas+Apples\nCherries#3-5\n");
  ASSERT_TRUE(preview_idle());
  const std::string shown = preview_text();
  EXPECT_TRUE(contains(shown, "Apples, 12")) << shown;
  EXPECT_TRUE(contains(shown, "Cherries, 3\u20135")) << shown;
}

// What was typed before an import is not in its undo history: Ctrl+Z after it keeps the
// imported cards.
TEST_F(CindexImport, UndoAfterAnImportKeepsTheImportedCards) {
  start();
  click_edit_pane();
  type("Typed#1");
  const fs::path file = dir / "received.ixml";
  write(file, ixml(record("Apples", "12")));
  answer("tk_messageBox", "no");
  answer("tk_getOpenFile", file.string());
  menu({"File", "Import..."});
  ASSERT_TRUE(wait_for([this] { return edit_text() == "Apples#12\n"; })) << edit_text();
  ASSERT_TRUE(preview_idle());
  click_edit_pane();
  press("Control-z");
  settle(50);
  EXPECT_EQ(edit_text(), "Apples#12\n");
}

// A large file: every card of the pane ends up coloured, the last as the first, once the preview
// and the validation are done.
TEST_F(CindexImport, ALargeFileIsColouredAllThrough) {
  start();
  const fs::path file = dir / "large.ixml";
  std::string records;
  for (int i = 1; i <= 9000; ++i)
    records += "<record><field>plant " + std::to_string(i) + "</field><field>leaf</field>" +
               "<field class=\"locator\">" + std::to_string(i % 600 + 1) + "</field></record>\n";
  write(file, ixml(records));
  answer("tk_getOpenFile", file.string());
  menu({"File", "Import..."});
  ASSERT_TRUE(wait_for([this] { return !edit_text().empty(); }));
  ASSERT_TRUE(preview_idle());
  settle(50);
  const std::string last = tk::call({corvane::input_text, "get", "9000.0", "9000.end"});
  ASSERT_EQ(last.rfind("plant ", 0), 0u) << last;
  const auto coloured = [](const std::string& index) {
    return contains(tk::call({corvane::input_text, "tag", "names", index}), "syntax");
  };
  EXPECT_TRUE(coloured("1.7")) << tk::call({corvane::input_text, "get", "1.0", "1.end"});
  EXPECT_TRUE(coloured("9000." + std::to_string(last.find('>')))) << last;
  EXPECT_TRUE(coloured("9000." + std::to_string(last.find('#')))) << last;
  EXPECT_EQ(gui::tag_ranges(corvane::input_text, "syntax").size(), 2u * 2 * 9000);
}

TEST_F(CindexImport, AFileCutShortLeavesThePaneAsItWas) {
  start_with_cards();
  const std::string before = edit_text();
  std::string records;
  for (int i = 0; i < 500; ++i) records += record("Entry " + std::to_string(i), "1");
  const fs::path file = dir / "cut.ixml";
  // Every record is whole; the end of the file is missing.
  const std::string whole = ixml(records);
  write(file, whole.substr(0, whole.size() - std::string("</indexdata>\n").size()));
  const std::size_t boxes_before = messages().size();
  // The typed cards are not saved: the import asks first, and they are kept unsaved.
  answer("tk_messageBox", "no");
  answer("tk_getOpenFile", file.string());
  menu({"File", "Import..."});
  ASSERT_TRUE(wait_for([&] { return messages().size() > boxes_before + 1; }));
  EXPECT_TRUE(contains(messages().back(), "could not be opened as an XML file")) << messages().back();
  EXPECT_EQ(edit_text(), before);
}

// Yes to the save question saves an untitled index through Save As, and the import then goes on;
// a Save As cancelled keeps the typed cards and imports nothing.
TEST_F(CindexImport, AnUntitledIndexSavedFirstThenImported) {
  start_with_cards();
  const std::string typed = edit_text();
  const fs::path file = dir / "received.ixml";
  write(file, ixml(record("Apples", "12")));

  answer("tk_messageBox", "yes");
  answer("tk_getSaveFile", "");
  answer("tk_getOpenFile", file.string());
  menu({"File", "Import..."});
  settle(200);
  EXPECT_EQ(edit_text(), typed) << "imported over cards that were not saved";

  const fs::path saved = dir / "typed.lmx";
  answer("tk_messageBox", "yes");
  answer("tk_getSaveFile", saved.string());
  answer("tk_getOpenFile", file.string());
  menu({"File", "Import..."});
  ASSERT_TRUE(wait_for([&] { return edit_text() == "Apples#12\n"; })) << edit_text();
  EXPECT_TRUE(contains(read(saved), "Bananas")) << read(saved);
}

// An import leaves the index untitled: the scratchpad still open there has no file to go
// beside, and its Save says so and keeps the window and its notes.
TEST_F(CindexImport, TheScratchpadOfAnIndexImportedOverSaysItCannotBeSaved) {
  const fs::path book = dir / "book.lmx";
  write(book, "!lexmora\nPears#2\n");
  start({book.string()});
  ASSERT_TRUE(wait_for([] { return corvane::cur_path.has_value(); }));
  menu({"View", "Scratchpad..."});
  const std::string pad = ".scratchpad";
  ASSERT_TRUE(wait_for([&] { return gui::exists(pad); }));
  type("notes");
  const fs::path file = dir / "received.ixml";
  write(file, ixml(record("Apples", "12")));
  click_edit_pane();
  answer("tk_getOpenFile", file.string());
  menu({"File", "Import..."});
  ASSERT_TRUE(wait_for([&] { return edit_text() == "Apples#12\n"; })) << edit_text();
  const std::size_t before = messages().size();
  push(pad + ".buttons.save");
  settle(50);
  ASSERT_TRUE(gui::exists(pad)) << "Save threw the notes away";
  EXPECT_EQ(gui::text(pad + ".frame.text"), "notes");
  ASSERT_GT(messages().size(), before) << "Save said nothing";
  EXPECT_EQ(messages().back(),
            "The index must be saved to a file before you can write to the scratchpad.");
  EXPECT_FALSE(fs::exists(dir / "book.scr"));
}

// An MBK file written by Export comes back as the cards it was written from, also where a
// heading reads like a roman numeral ("mix", "vi") and where a roman page range, in a style or
// with a note, stands before further pages; one typed in bold with an en dash comes back as the
// bold range the index shows.
TEST_F(CindexImport, AnMbkFileOfOursComesBackAsItsCards) {
  const fs::path mbk = export_mbk(
      "mix#12\nvi#5\nApples#3\nBananas#xii, iv-vi, 3\nBeans#ii\u2013iv, 8\n"
      "Cherries#*iv-vi*, 7\nDates#iv-vin, 2\nDates>dried#_ii-iv_, 9\nElderberries#*iv\u2013vi*, 6\n");
  ASSERT_TRUE(fs::exists(mbk)) << testing::PrintToString(messages());
  answer("tk_messageBox", "no");
  answer("tk_getOpenFile", mbk.string());
  menu({"File", "Import..."});
  ASSERT_TRUE(wait_for([this] { return contains(edit_text(), "Apples"); })) << edit_text();
  EXPECT_EQ(edit_text(),
            "Apples#3\nBananas#iv-vi,xii,3\nBeans#ii-iv,8\nCherries#*iv-vi*,7\nDates#iv-vin,2\n"
            "Dates>dried#_ii-iv_,9\nElderberries#*iv-vi*,6\nmix#12\nvi#5\n");
}

// A file saved as UTF-16 (Windows' "Unicode" text) is refused, whatever its kind, before a reader
// can make cards of its bytes: the open index keeps its cards, its name and its unsaved change.
TEST_F(CindexImport, AUtf16FileIsRefusedAndTheIndexKept) {
  const fs::path book = dir / "book.lmx";
  write(book, "!lexmora\nApples#3\n");
  start();
  answer("tk_getOpenFile", book.string());
  press("Control-o");
  settle(50);
  click_edit_pane();
  type("Bananas#5");
  const std::string cards = edit_text();
  const std::string title = window_title();
  ASSERT_TRUE(contains(cards, "Bananas#5")) << cards;
  ASSERT_TRUE(contains(title, book.string() + "*")) << title;
  struct Kind {
    const char* name;
    std::string text;
  };
  const std::vector<Kind> kinds = {
      {"notes.txt", "Apples, 3\r\n  red, 4\r\n"},
      {"notes.tab", "Apples\t3\r\nBananas\t4\r\n"},
      {"notes.txtsky8", "Apples\t3\r\nBananas\t4\r\n"},
      {"notes.mbk", "Apples, 3\r\nBananas, 4\r\n"},
      {"notes.ixml", ixml(record("Apples", "12"))},
  };
  for (const Kind& k : kinds)
    for (bool little_endian : {true, false}) {
      std::string bytes = little_endian ? "\xFF\xFE" : "\xFE\xFF";
      for (char c : k.text) bytes += little_endian ? std::string{c, '\0'} : std::string{'\0', c};
      const fs::path file = dir / k.name;
      write(file, bytes);
      const std::size_t boxes_before = boxes().size();
      answer("tk_messageBox", "no");
      answer("tk_getOpenFile", file.string());
      menu({"File", "Import..."});
      ASSERT_TRUE(wait_for([&] { return boxes().size() >= boxes_before + 3; })) << k.name;
      settle(50);
      const journey::Box shown = boxes().back();
      EXPECT_EQ(shown.option("-icon"), "warning") << k.name;
      EXPECT_EQ(shown.option("-message"),
                file.string() +
                    " is saved as UTF-16 (Unicode) text, not as UTF-8 or Latin-1 text. Please save "
                    "it as UTF-8 text and import it again.");
      EXPECT_EQ(boxes().size(), boxes_before + 3) << k.name;
      EXPECT_EQ(edit_text(), cards) << k.name;
      EXPECT_EQ(window_title(), title) << k.name;
    }
}

// A tab-separated file saved by a Windows program: UTF-8 with a byte-order mark. The mark is no
// part of the first heading, which the preview shows once with the pages of both lines.
TEST_F(CindexImport, AByteOrderMarkLeavesTheFirstHeadingAsTheOthers) {
  start();
  const fs::path file = dir / "received.tab";
  write(file, "\xEF\xBB\xBFSmith\t\t\t12\r\nSmith\t\t\t15\r\nJones\t\t\t3\r\n");
  answer("tk_getOpenFile", file.string());
  menu({"File", "Import..."});
  ASSERT_TRUE(wait_for([this] { return !edit_text().empty(); }));
  EXPECT_EQ(edit_text(), "Smith#12\nSmith#15\nJones#3\n");
  ASSERT_TRUE(preview_idle());
  const std::string shown = preview_text();
  EXPECT_TRUE(contains(shown, "Smith, 12, 15")) << shown;
}

// A file in a Windows code page is read as Latin-1, where its curly apostrophe becomes an
// invisible control character: the user is told which line to check before the cards come in.
TEST_F(CindexImport, AFileThatIsNotUtf8IsImportedWithAWarningNamingItsLine) {
  start();
  const fs::path file = dir / "received.tab";
  write(file, "Jones\t\t\t3\nSmith\x92s law\t\t\t12\n");
  answer("tk_getOpenFile", file.string());
  menu({"File", "Import..."});
  ASSERT_TRUE(wait_for([this] { return !edit_text().empty(); }));
  EXPECT_EQ(edit_text(), "Jones#3\nSmith\u0092s law#12\n");
  bool warned = false;
  for (const journey::Box& b : boxes())
    if (b.option("-title") == "Import" && b.option("-icon") == "warning") {
      warned = true;
      EXPECT_TRUE(contains(b.option("-message"), file.string() + " is not valid UTF-8 text. Line 2 "
                                                 "is the first line that is not UTF-8"))
          << b.option("-message");
    }
  EXPECT_TRUE(warned) << testing::PrintToString(messages());
}

// A heading in a script that TOLBRIN has no codes for reaches its file as question marks: the
// export summary says so, and the Error Report names the heading.
TEST_F(CindexImport, AnMbkExportSaysWhichHeadingsLostTheirCharacters) {
  // "e\u0301cole" has its accent typed apart from its letter: it is written with the code of
  // "\u00e9", as it would be typed whole.
  const fs::path mbk =
      export_mbk("Zo\u00eb#1\n\u041c\u043e\u0441\u043a\u0432\u0430#2\ne\u0301cole#3\n");
  ASSERT_TRUE(contains(read(mbk), "??????, 2")) << read(mbk);
  EXPECT_FALSE(contains(read(mbk), "?cole")) << read(mbk);
  const std::string summary = messages().back();
  EXPECT_TRUE(contains(summary, "MBK index written to " + mbk.string())) << summary;
  EXPECT_TRUE(contains(summary, "Characters that TOLBRIN has no code for were written as \"?\""))
      << summary;
  menu({"Tools", "Error Report"});
  ASSERT_TRUE(open(corvane::error_dlog));
  const std::string report = tk::call({*corvane::error_text, "get", "1.0", "end"});
  EXPECT_TRUE(contains(report, "some characters of \"\u041c\u043e\u0441\u043a\u0432\u0430\""))
      << report;
  EXPECT_FALSE(contains(report, "Zo\u00eb")) << report;
  EXPECT_FALSE(contains(report, "cole")) << report;
  EXPECT_FALSE(contains(report, "No problems were found")) << report;
}

// A heading that begins with a number gets a sort hint in the MBK file; read back, it is the
// heading as typed, not one that sorts as "aaa1984".
TEST_F(CindexImport, AnMbkFileOfOursGivesNumberHeadingsBack) {
  const fs::path mbk = export_mbk("1984#3\n1984>3.5 mm#4\nApples#5\n");
  ASSERT_TRUE(fs::exists(mbk)) << testing::PrintToString(messages());
  answer("tk_getOpenFile", mbk.string());
  menu({"File", "Import..."});
  ASSERT_TRUE(wait_for([this] { return contains(edit_text(), "Apples"); })) << edit_text();
  EXPECT_EQ(edit_text(), "1984#3\n1984>3.5 mm#4\nApples#5\n");
}

// The plain-text export writes a roman page range with an en dash; imported again, the range is
// a locator of its heading, not a part of the heading's text.
TEST_F(CindexImport, APlainTextFileOfOursGivesRomanRangesBack) {
  export_book("Preface#iv-ix, xii\nPreface>notes#ii-iv, 3\nApples#5\n",
              "export_text = yes\nexport_html = no\nexport_rtf = no\n");
  const fs::path text = dir / "book.txt";
  ASSERT_TRUE(contains(read(text), "Preface, iv\u2013ix, xii")) << read(text);
  answer("tk_getOpenFile", text.string());
  menu({"File", "Import..."});
  ASSERT_TRUE(wait_for([this] { return contains(edit_text(), "Apples"); })) << edit_text();
  EXPECT_EQ(edit_text(), "Apples#5\nPreface#iv-ix,xii\nPreface>notes#ii-iv,3\n");
}

// A plain-text index that another program wrote with every level one tab in, after a blank
// first line: the headings keep their levels.
TEST_F(CindexImport, AnIndentedTextFileAfterABlankLineKeepsItsLevels) {
  start();
  const fs::path text = dir / "typed.txt";
  write(text, "\n\tApples, 12, 15\u201317\n\t\tred, 5\n\tBananas, 3\n");
  answer("tk_getOpenFile", text.string());
  menu({"File", "Import..."});
  ASSERT_TRUE(wait_for([this] { return contains(edit_text(), "Bananas"); })) << edit_text();
  EXPECT_EQ(edit_text(), "Apples#12,15-17\nApples>red#5\nBananas#3\n");
  ASSERT_TRUE(preview_idle());
  EXPECT_TRUE(contains(preview_text(), "red, 5")) << preview_text();
}

// Headings made of roman letters ("dim to mid", "dim-mid") are no page range: imported from our
// plain-text file, under either range separator, they keep their words and their pages.
TEST_F(CindexImport, HeadingsOfRomanLettersComeBackWhole) {
  export_book("Lights, dim to mid#70\nLights, dim-mid#71\nPreface#iv-ix, 3\nApples#5\n",
              "range_sep = to\nexport_text = yes\nexport_html = no\nexport_rtf = no\n");
  const fs::path text = dir / "book.txt";
  ASSERT_TRUE(contains(read(text), "Lights, dim to mid, 70")) << read(text);
  ASSERT_TRUE(contains(read(text), "Preface, iv to ix, 3")) << read(text);
  answer("tk_getOpenFile", text.string());
  menu({"File", "Import..."});
  ASSERT_TRUE(wait_for([this] { return contains(edit_text(), "Apples"); })) << edit_text();
  EXPECT_EQ(edit_text(),
            "Apples#5\nLights, dim-mid#71\nLights, dim to mid#70\nPreface#iv-ix,3\n");
  ASSERT_TRUE(preview_idle());
  EXPECT_TRUE(contains(preview_text(), "Lights, dim to mid, 70")) << preview_text();
}

// Under the section-and-page style the Cindex XML and plain-text exports shorten a range within
// one section ("3.12 to 15"); imported again, every range names its section and no card leaves
// the preview.
TEST_F(CindexImport, SectionRangesOfOurFilesComeBackAsLocators) {
  export_book("Wars#3.12-3.15, 4.2\nWars>naval>battles#_6.7-6.9_\nZeta#10.100-10.104\n",
              "locator_style = multi\nmulti_sep = .\nelide_sec = yes\nexport_cin = yes\n"
              "export_text = yes\nexport_html = no\nexport_rtf = no\n");
  ASSERT_TRUE(contains(read(dir / "book.ixml"), "3.12&#8211;15")) << read(dir / "book.ixml");
  ASSERT_TRUE(contains(read(dir / "book.txt"), "3.12\u201315")) << read(dir / "book.txt");
  for (const char* file : {"book.ixml", "book.txt"}) {
    // The index the first import made is unsaved: the second one asks first.
    if (std::string(file) == "book.txt") answer("tk_messageBox", "no");
    answer("tk_getOpenFile", (dir / file).string());
    menu({"File", "Import..."});
    ASSERT_TRUE(wait_for([this] { return contains(edit_text(), "Zeta#10.100-"); })) << edit_text();
    // Plain text carries no italics.
    const char* battles = std::string(file) == "book.txt" ? "6.7-6.9" : "_6.7-6.9_";
    EXPECT_EQ(edit_text(), std::string("Wars#3.12-3.15,4.2\nWars>naval>battles#") + battles +
                               "\nZeta#10.100-10.104\n")
        << file;
    ASSERT_TRUE(preview_idle());
    const std::string shown = preview_text();
    for (const char* line : {"Wars, 3.12\u201315, 4.2", "battles, 6.7\u20139", "Zeta, 10.100\u2013104"})
      EXPECT_TRUE(contains(shown, line)) << file << ": " << shown;
  }
}

// With the range separator "to" the plain-text export writes "300 to 305" and "iv to vi";
// imported again, each range is a locator and its card stays in the preview.
TEST_F(CindexImport, ToRangesOfAPlainTextFileOfOursComeBack) {
  export_book("Lemons#300-305, 310\nLemons>juice#3-5\nPreface>notes#iv-vi\n",
              "range_sep = to\nexport_text = yes\nexport_html = no\nexport_rtf = no\n");
  ASSERT_TRUE(contains(read(dir / "book.txt"), "Lemons, 300 to 305, 310")) << read(dir / "book.txt");
  ASSERT_TRUE(contains(read(dir / "book.txt"), "notes, iv to vi")) << read(dir / "book.txt");
  answer("tk_getOpenFile", (dir / "book.txt").string());
  menu({"File", "Import..."});
  ASSERT_TRUE(wait_for([this] { return contains(edit_text(), "notes"); })) << edit_text();
  EXPECT_EQ(edit_text(), "Lemons#300-305,310\nLemons>juice#3-5\nPreface>notes#iv-vi\n");
  ASSERT_TRUE(preview_idle());
  const std::string shown = preview_text();
  EXPECT_TRUE(contains(shown, "Lemons, 300 to 305, 310")) << shown;
  EXPECT_TRUE(contains(shown, "juice, 3 to 5")) << shown;
  EXPECT_TRUE(contains(shown, "notes, iv to vi")) << shown;
}

// The plain-text export under other layouts: a tab or a dot leader between a heading and its
// locators, four blanks for each tab, a blank line after every heading. Imported again, every
// card comes back with its pages, levels and references, and the preview shows them all.
TEST_F(CindexImport, PlainTextOfOursUnderOtherLayoutsComesBack) {
  struct Layout {
    const char* settings;
    const char* written;  // a line as the layout writes it
  };
  const Layout layouts[] = {
      {"heading_sep = tab\nspaces_for_tab = no\ndouble_space = no\n", "Fruit\t3\n"},
      {"heading_sep = leader\nspaces_for_tab = no\ndouble_space = no\n",
       "Fruit..........................................3\n"},
      {"heading_sep = tab\nspaces_for_tab = yes\ndouble_space = no\n", "\n        dark    9\n"},
      {"heading_sep = comma\nspaces_for_tab = no\ndouble_space = yes\n",
       "Apples, 12, 15\u201317\n\n\tred\n\n"},
      // The leader stands for the Other mark of the see phrases, and a see-also set apart has
      // no mark.
      {"heading_sep = leader\nspaces_for_tab = no\ndouble_space = no\nsee_punct = other\n"
       "see_other = .\nalso_punct = other\nalso_other = .\n",
       "Bananas................................see Fruit\n"},
      {"heading_sep = comma\nspaces_for_tab = no\ndouble_space = no\nsee_punct = other\n"
       "see_other = .\nalso_punct = other\nalso_other = .\n",
       "Apples, 12, 15\u201317\n\tred\n\t\tdark, 9\n\tsee also Fruit\n"},
      {"heading_sep = leader\nspaces_for_tab = no\ndouble_space = no\nalso_pos = afterheading\n",
       "Plums (see also under Fruit)\n"},
      {"heading_sep = comma\nspaces_for_tab = no\ndouble_space = no\nalso_pos = afterheading\n"
       "also_punct = other\nalso_other = .\n",
       "Apples. see also Fruit, 12, 15\u201317\n"},
  };
  const std::string cards =
      "Apples#12, 15-17\nApples>red>dark#9\nApples+Fruit\nBananas=Fruit\nFruit#3\n"
      "Plums<<Fruit\nRoman#iv-vi, xii\n";
  const std::string back =
      "Apples#12,15-17\nApples>red>dark#9\nApples+Fruit\nBananas=Fruit\nFruit#3\n"
      "Plums<<Fruit\nRoman#iv-vi,xii\n";
  for (const Layout& layout : layouts) {
    std::string settings =
        std::string(layout.settings) + "export_text = yes\nexport_html = no\nexport_rtf = no\n";
    // The settings a layout leaves out are named at their defaults.
    for (const char* fallback : {"see_punct = parens", "see_other = ", "also_punct = parens",
                                 "also_other = ", "also_pos = end"}) {
      const std::string key = std::string(fallback).substr(0, std::string(fallback).find(' '));
      if (!contains(layout.settings, key + " =")) settings += std::string(fallback) + "\n";
    }
    if (&layout == layouts) {
      export_book(cards, settings);
    } else {
      // The book opened again over the unsaved import, under the next layout; an open keeps
      // the settings its file does not name, so each layout names them all.
      write(dir / "book_configs" / "book.cfg", settings);
      answer("tk_messageBox", "no");
      open_and_export_book();
    }
    const std::string written = read(dir / "book.txt");
    ASSERT_TRUE(contains(written, layout.written)) << layout.settings << written;
    answer("tk_getOpenFile", (dir / "book.txt").string());
    menu({"File", "Import..."});
    ASSERT_TRUE(wait_for([this] { return contains(edit_text(), "Roman"); })) << edit_text();
    // A see-also placed after the heading comes before the heading's pages.
    EXPECT_EQ(sorted_lines(edit_text()), sorted_lines(back)) << layout.settings;
    ASSERT_TRUE(preview_idle());
    const std::string shown = preview_text();
    // The preview writes the heading separator of its own settings.
    for (const char* text : {"12, 15\u201317", "dark", "Plums", "iv\u2013vi, xii"})
      EXPECT_TRUE(contains(shown, text)) << layout.settings << shown;
  }
}

// A heading with see also and see also under references, or see and see under ones, has one
// line for each kind in the SKY Index and tab-separated files: the summary says what was left
// out, and the Error Report names it.
TEST_F(CindexImport, ExportsSayWhichReferencesTheyHadNoRoomFor) {
  export_book("Apples#3\nApples+Pears\nApples<<Orchards\nQuince=Fruit\nQuince<Trees\nPears#4\n"
              "Orchards#5\nFruit#6\nTrees#7\n",
              "export_sky8 = yes\nexport_tabbed = yes\nexport_text = no\nexport_html = no\n"
              "export_rtf = no\n");
  ASSERT_TRUE(contains(read(dir / "book.tab"), "Apples\t\t\tsee also Pears"))
      << read(dir / "book.tab");
  EXPECT_FALSE(contains(read(dir / "book.tab"), "see also under")) << read(dir / "book.tab");
  const std::string summary = messages().back();
  for (const char* file : {"SKY Index file", "tab-separated file"})
    EXPECT_TRUE(contains(summary, std::string("References that the ") + file +
                                      " has no room for were left out"))
        << summary;
  menu({"Tools", "Error Report"});
  ASSERT_TRUE(open(corvane::error_dlog));
  const std::string report = tk::call({*corvane::error_text, "get", "1.0", "end"});
  EXPECT_TRUE(contains(report, "\"see also under Orchards\" of \"Apples\" is left out of the "
                               "tab-separated file"))
      << report;
  EXPECT_TRUE(contains(report, "\"see under Trees\" of \"Quince\" is left out of the SKY Index "
                               "file"))
      << report;
}

}  // namespace
