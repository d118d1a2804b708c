// Journey of File > Export...: cards typed, the index saved, every export format written from the
// menu reached from the keyboard.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "corvane/dialogs/dialogs.h"
#include "corvane/shell/shell.h"
#include "tests/export/checkers.h"
#include "tests/journeys/journey.h"

namespace {

namespace fs = std::filesystem;
using journey::Journey;

// Every format of the Export settings page.
constexpr const char* formats[] = {"export_text",   "export_html", "export_rtf",    "export_rtfp",
                                   "export_cin",    "export_sky8", "export_epub",   "export_mbk",
                                   "export_tabbed", "export_ind",  "export_idxmgr", "export_quark"};

class ExportJourney : public Journey {
 protected:
  void SetUp() override {
    Journey::SetUp();
    for (const char* format : formats) default_cfg += std::string(format) + " = yes\n";
  }
  // The index book.lmx of these cards, with these settings of its own and only these formats
  // switched on, opened with Ctrl+O and exported into dir/out with Ctrl+R; gives dir/out.
  fs::path export_index(const std::string& cards, const std::string& settings,
                        const std::vector<std::string>& chosen) {
    const fs::path book = dir / "book.lmx";
    write(book, "!lexmora\n" + cards);
    std::string cfg = settings;
    for (const char* format : formats) {
      const bool on = std::find(chosen.begin(), chosen.end(), format) != chosen.end();
      cfg += std::string(format) + (on ? " = yes\n" : " = no\n");
    }
    write(dir / "book_configs" / "book.cfg", cfg);
    start();
    answer("tk_getOpenFile", book.string());
    press("Control-o");
    settle(50);
    const fs::path out = dir / "out";
    fs::create_directories(out);
    answer("tk_chooseDirectory", out.string());
    press("Control-r");
    settle(100);
    return out;
  }
  // What the preview shows, then the plain text, the plain RTF, the RTF and the HTML page that an
  // export of book.lmx wrote into out.
  std::vector<std::string> shown_everywhere(const fs::path& out) {
    return {preview_text(), read(out / "book.txt"), read(out / "book_p.rtf"),
            read(out / "book.rtf"), read(out / "book.html")};
  }
  // The cards typed into the edit pane, and the index saved as fruit.lmx with Ctrl+S.
  void save_cards(const std::string& cards) {
    click_edit_pane();
    type(cards);
    answer("tk_getSaveFile", (dir / "fruit.lmx").string());
    press("Control-s");
    settle(50);
  }
};

TEST_F(ExportJourney, EveryFormatIsWrittenFromTheFileMenu) {
  start();
  EXPECT_EQ(menu_state({"File", "Export..."}), "disabled") << "nothing to export yet";
  save_cards("Apples#3\nBananas>ripe#5\nCherries#7-9");
  ASSERT_EQ(read(dir / "fruit.lmx"), "!lexmora\nApples#3\nBananas>ripe#5\nCherries#7-9\n");

  const fs::path out = dir / "out";
  fs::create_directories(out);
  answer("tk_chooseDirectory", out.string());
  menu({"File", "Export..."});
  settle(100);

  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(out))
    if (e.is_regular_file() && fs::file_size(e.path()) > 0) names.insert(e.path().filename());
  const std::set<std::string> want = {
      "fruit.txt",  "fruit.html",    "fruit.rtf",  "fruit_p.rtf",        "fruit.ixml",
      "fruit.epub", "fruit.txtsky8", "fruit.mbk",  "fruit.tab",          "fruit_indesign.txt",
      "fruit_idxmgr.txt", "fruit.xtg"};
  EXPECT_EQ(names, want);
  const std::string text = read(out / "fruit.txt");
  for (const char* heading : {"Apples", "Bananas", "ripe", "Cherries"})
    EXPECT_NE(text.find(heading), std::string::npos) << heading << " in " << text;
  ASSERT_FALSE(messages().empty());
  EXPECT_EQ(boxes().back().option("-title"), "Export");
}

// Cards as an indexer pastes them from proofs: every locator that Validate passes reaches the
// preview and the plain-text file, once, with its note and without stray markers or blanks.
TEST_F(ExportJourney, PastedLocatorsAndReferencesReachThePreviewAndTheTextFile) {
  for (const char* format : formats)
    if (std::string(format) != "export_text") default_cfg += std::string(format) + " = no\n";
  start();
  save_cards("Apples#45 (figs. 3\u20134), 50\nCherries#7 (1914\u201318)\nDates#12,, 14, 16\n"
             "Pears = Apples\nSage + Cherries\nSage+Cherries\nGrapes#*_12n_*\nFigures#_12_\n"
             "Figures#_12_, 20");
  ASSERT_TRUE(preview_idle());
  const std::string preview = preview_text();
  const fs::path out = dir / "out";
  fs::create_directories(out);
  answer("tk_chooseDirectory", out.string());
  menu({"File", "Export..."});
  settle(100);
  const std::string text = read(out / "fruit.txt");
  for (const std::string& shown : {preview, text}) {
    for (const char* part : {"Apples, 45 (figs. 3\u20134), 50", "Cherries, 7 (1914\u201318)",
                             "Dates, 12, 14, 16", "(see Apples)", "Figures, 12, 20", "Grapes, 12n"})
      EXPECT_TRUE(journey::contains(shown, part)) << part << " in " << shown;
    for (const char* part : {"see  ", "also  ", "Cherries; Cherries", "12n_", "12, 12"})
      EXPECT_FALSE(journey::contains(shown, part)) << part << " in " << shown;
  }
}

// A card that names several targets at once, beside a card that names one of them again: the
// preview and the files name each target once.
TEST_F(ExportJourney, ATargetNamedOnTwoCardsIsShownOnce) {
  const fs::path out =
      export_index("Apples#1\nFigs#2\nPears=Apples; Figs\nPears=Apples\nSage+Apples\n"
                   "Sage+Figs;  Apples\n",
                   "", {"export_text", "export_html"});
  ASSERT_TRUE(preview_idle());
  const std::string text = read(out / "book.txt"), html = read(out / "book.html");
  for (const std::string& shown : {preview_text(), text}) {
    EXPECT_TRUE(journey::contains(shown, "Pears (see Apples; Figs)")) << shown;
    EXPECT_TRUE(journey::contains(shown, "(see also Apples; Figs)")) << shown;
  }
  std::size_t links = 0;
  for (std::size_t at = 0; (at = html.find(">Apples</a>", at)) != std::string::npos; ++at) ++links;
  EXPECT_EQ(links, 2u) << "one link from Pears, one from Sage: " << html;
}

// Two headings that sort alike but read differently are each printed once, with all their pages:
// the pages of one no longer split the other in two.
TEST_F(ExportJourney, HeadingsThatSortAlikeArePrintedOnceEach) {
  const fs::path out = export_index("Birds>{The }owls#40, 12\nBirds>Owls#20\n", "",
                                    {"export_text"});
  ASSERT_TRUE(preview_idle());
  for (const std::string& shown : {preview_text(), read(out / "book.txt")}) {
    EXPECT_TRUE(journey::contains(shown, "The owls, 12, 40")) << shown;
    EXPECT_TRUE(journey::contains(shown, "Owls, 20")) << shown;
    EXPECT_EQ(shown.find("The owls"), shown.rfind("The owls")) << shown;
  }
}

// An export into a folder on a full disk of its own: the book cannot be moved there, and no
// part of it is left in the folder; the summary says so. Needs root, to mount a small disk.
TEST_F(ExportJourney, ABookThatDoesNotFitLeavesNoPartOfItInTheFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small disk needs root";
  // The EPUB book alone, the later lines of a setting winning.
  for (const char* format : formats)
    if (std::string(format) != "export_epub") default_cfg += std::string(format) + " = no\n";
  start();
  save_cards("Apples#3\nBananas>ripe#5\nCherries#7-9");
  const fs::path out = dir / "small";
  fs::create_directories(out);
  ASSERT_EQ(::mount("tmpfs", out.c_str(), "tmpfs", 0, "size=12k"), 0) << std::strerror(errno);
  struct Unmount {
    fs::path at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{out};
  {
    // Fill the disk but for a few bytes.
    std::ofstream fill(out / "filler", std::ios::binary);
    const std::string block(1024, 'x');
    for (int i = 0; i < 64 && fill; ++i) fill << block << std::flush;
  }
  answer("tk_chooseDirectory", out.string());
  menu({"File", "Export..."});
  settle(100);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(out))
    if (e.path().filename() != "filler") left.push_back(e.path().filename());
  EXPECT_TRUE(left.empty()) << left.front();
  ASSERT_FALSE(messages().empty());
  EXPECT_NE(messages().back().find("Unable to create EPUB index."), std::string::npos)
      << messages().back();
}

// A folder gone before the export: every format's line says it could not be written, far more
// than a box on the screen can show; the box shows what fits and counts the rest.
TEST_F(ExportJourney, ASummaryTooLongForTheScreenStillShowsItsButton) {
  start();
  save_cards("Apples#3\nBananas>ripe#5\nCherries#7-9");
  preview_idle();
  const fs::path gone = dir / "exports" / "a folder that the indexer has since moved away";
  answer("tk_chooseDirectory", gone.string());
  menu({"File", "Export..."});
  settle(100);
  ASSERT_FALSE(messages().empty());
  const std::string box = messages().back();
  EXPECT_TRUE(box.starts_with("Could not open " + gone.string())) << box;
  EXPECT_NE(box.find(" more lines (Tools > Error Report).\n"), std::string::npos) << box;
  EXPECT_TRUE(box.ends_with("To choose export formats, click Configuration > Settings > Export."))
      << box;
  // The Error Report keeps every line.
  menu({"Tools", "Error Report"});
  settle(50);
  ASSERT_TRUE(corvane::error_text);
  const std::string report = gui::text(*corvane::error_text);
  for (const char* name : {"fruit.txt", "fruit.xtg"})
    EXPECT_NE(report.find((gone / name).string()), std::string::npos) << name << " in " << report;
}

TEST_F(ExportJourney, AnUntitledIndexIsSavedBeforeItIsExported) {
  start();
  click_edit_pane();
  type("Apples#3");
  ASSERT_NE(menu_state({"File", "Export..."}), "disabled");
  menu({"File", "Export..."});
  ASSERT_FALSE(messages().empty());
  EXPECT_EQ(messages().back(), "Please save the input and try again.");
}

// Leader as the heading separator, with Other punctuation for the see and see-also phrases,
// chosen in the Settings window: where no dot leader stands before a phrase, the phrase keeps its
// punctuation mark, and a line with nothing after its heading gets no leader.
TEST_F(ExportJourney, LeaderLinesKeepTheOtherPunctuationOfTheirPhrases) {
  for (const char* format : formats)
    if (std::string(format) != "export_text" && std::string(format) != "export_rtfp")
      default_cfg += std::string(format) + " = no\n";
  fs::create_directories(program / "Backups");  // Save asks for an existing backup folder
  start();
  save_cards("Bruins=Bears\nBananas#20, 21, 22, 23\nBananas+Fruit\nDates>dried#44\nDates+Fruit\n"
             "Fruit>apples>raw#14\nFruit>apples>raw+Salads");
  const auto settings = [&](const char* position) {
    answer("tk_messageBox", "yes");
    menu({"Configuration", "Settings..."});
    settle(100);
    ASSERT_TRUE(open(corvane::options_dlog));
    const std::string tabs = *corvane::options_dlog + ".tabs";
    click_tab(tabs, 2);  // References
    click(corvane::options_widget("see_other_radio"));
    click(corvane::options_widget("also_other_radio"));
    click(corvane::options_widget(position));
    for (auto [entry, mark] : {std::pair{"see_other_entry", ";"}, {"also_other_entry", "."}}) {
      click(corvane::options_widget(entry));
      press("End");
      press("BackSpace");  // the mark of an earlier visit
      type(mark);
    }
    click_tab(tabs, 3);  // Export
    click(corvane::options_widget("leader_radio"));
    press("Return");  // Save
    settle(100);
    ASSERT_FALSE(open(corvane::options_dlog));
  };
  const fs::path out = dir / "out";
  fs::create_directories(out);
  const auto export_files = [&] {
    answer("tk_chooseDirectory", out.string());
    menu({"File", "Export..."});
    settle(100);
    return std::vector<std::string>{read(out / "fruit.txt"), read(out / "fruit_p.rtf")};
  };

  settings("after_heading_radio");
  ASSERT_TRUE(preview_idle());
  EXPECT_TRUE(journey::contains(preview_text(), "Bruins; see Bears")) << preview_text();
  for (const std::string& file : export_files()) {
    EXPECT_TRUE(journey::contains(file, "Bananas. see also Fruit" + std::string(11, '.') +
                                            "20, 21, 22, 23"))
        << file;
    EXPECT_TRUE(journey::contains(file, "Dates. see also Fruit\\par ") ||
                journey::contains(file, "Dates. see also Fruit\n"))
        << file;
    EXPECT_TRUE(journey::contains(file, "Bruins" + std::string(33, '.') + "see Bears")) << file;
  }

  settings("end_radio");
  ASSERT_TRUE(preview_idle());
  // The preview joins the mark to its tag with a no-break space.
  EXPECT_TRUE(journey::contains(preview_text(), "raw, 14.\u00a0see also Salads")) << preview_text();
  for (const std::string& file : export_files())
    EXPECT_TRUE(journey::contains(file, "raw" + std::string(18, '.') + "14. see also Salads"))
        << file;
}

// The same leader lines in the QuarkXPress and InDesign files, the see-also references set after
// the headings: there the phrase keeps its punctuation mark, as in the plain text, and a see
// phrase after the dot leader has none.
TEST_F(ExportJourney, LeaderLinesKeepTheOtherPunctuationInTheTaggedTextFiles) {
  const fs::path out = export_index(
      "Bruins=Bears\nBananas#20\nBananas+Fruit\nDates>dried#44\nDates+Fruit\n",
      "heading_sep = leader\nsee_punct = other\nsee_other = ;\nalso_punct = other\n"
      "also_other = .\nalso_pos = afterheading\n",
      {"export_text", "export_quark", "export_ind"});
  const std::string dots = std::string(23, '.');
  const std::string text = read(out / "book.txt");
  EXPECT_TRUE(journey::contains(text, "Bananas. see also Fruit" + dots + "20\n")) << text;
  const std::string xtg = read(out / "book.xtg");
  EXPECT_TRUE(journey::contains(xtg, "@Main:Bananas. <I>see also<I> Fruit" + dots + "20\n")) << xtg;
  EXPECT_TRUE(journey::contains(xtg, "@Main:Dates. <I>see also<I> Fruit\n")) << xtg;
  EXPECT_TRUE(journey::contains(xtg, "@Main:Bruins" + std::string(33, '.') + "<I>see<I> Bears\n"))
      << xtg;
  const std::string ind = read(out / "book_indesign.txt");
  const std::string also = "<cTypeface:Oblique>see also<cTypeface:>";
  EXPECT_TRUE(journey::contains(ind, "<ParaStyle:Main>Bananas. " + also + " Fruit" + dots + "20\n"))
      << ind;
  EXPECT_TRUE(journey::contains(ind, "<ParaStyle:Main>Dates. " + also + " Fruit\n")) << ind;
}

// Cross-references to headings that carry an order or a sort-last prefix name them as the book
// prints them: the prefixes only sort.
TEST_F(ExportJourney, CrossReferencesLeaveOutTheSortPrefixesOfTheirTargets) {
  const fs::path out = export_index(
      "!1:Introduction#1\n$:Other topics#90\nPreface=!1:Introduction\nMisc=$:Other topics\n"
      "Summary#5\nSummary+!1:Introduction\nGlossary=!1:Introduction;$:Other topics\n",
      "", {"export_text", "export_html", "export_rtfp", "export_quark", "export_ind",
           "export_idxmgr"});
  const std::string shown = preview_text();
  EXPECT_TRUE(journey::contains(shown, "Preface (see Introduction)")) << shown;
  EXPECT_TRUE(journey::contains(shown, "see also Introduction)")) << shown;
  const std::string html = read(out / "book.html");
  EXPECT_FALSE(journey::contains(html, "!1:")) << html;
  EXPECT_FALSE(journey::contains(html, ">$:")) << html;
  EXPECT_TRUE(journey::contains(html, ">Other topics</a>")) << html;
  const std::string text = read(out / "book.txt");
  EXPECT_TRUE(journey::contains(text, "Preface (see Introduction)\n")) << text;
  EXPECT_TRUE(journey::contains(text, "Misc (see Other topics)\n")) << text;
  EXPECT_TRUE(journey::contains(text, "Summary, 5 (see also Introduction)\n")) << text;
  EXPECT_TRUE(journey::contains(text, "Glossary (see Introduction;Other topics)\n")) << text;
  const std::string plain_rtf = read(out / "book_p.rtf");
  EXPECT_TRUE(journey::contains(plain_rtf, "Preface (see Introduction)\\par")) << plain_rtf;
  EXPECT_TRUE(journey::contains(plain_rtf, "Glossary (see Introduction;Other topics)\\par"))
      << plain_rtf;
  const std::string xtg = read(out / "book.xtg");
  EXPECT_TRUE(journey::contains(xtg, "@Main:Misc (<I>see<I> Other topics)\n")) << xtg;
  EXPECT_TRUE(journey::contains(xtg, "@Main:Summary, 5 (<I>see also<I> Introduction)\n")) << xtg;
  const std::string ind = read(out / "book_indesign.txt");
  EXPECT_TRUE(journey::contains(
      ind, "<ParaStyle:Main>Preface (<cTypeface:Oblique>see<cTypeface:> Introduction)\n"))
      << ind;
  const std::string idxmgr = read(out / "book_idxmgr.txt");
  EXPECT_TRUE(journey::contains(idxmgr, "Misc <idx>see Other topics</idx> \n")) << idxmgr;
}

// Run in, with see-also references set before the subheadings: the HTML keeps the reference
// apart from the first subheading, as the text does.
TEST_F(ExportJourney, ARunInSeeAlsoBeforeTheSubheadingsStaysApartFromThem) {
  default_cfg += "style = runin\nalso_pos = subhead\n";
  start();
  save_cards("apples#3, 5\napples+fruit\napples>red#7\napples>green#9\nfruit#1");
  const fs::path out = dir / "out";
  fs::create_directories(out);
  answer("tk_chooseDirectory", out.string());
  menu({"File", "Export..."});
  settle(100);
  const std::string html = read(out / "fruit.html");
  const std::size_t also = html.find("fruit</a>)");
  ASSERT_NE(also, std::string::npos) << html;
  const std::size_t green = html.find("green", also);
  ASSERT_NE(green, std::string::npos) << html;
  EXPECT_NE(html.substr(also, green - also).find("; "), std::string::npos)
      << html.substr(also, green - also + 5);
  EXPECT_NE(read(out / "fruit.txt").find("(see also fruit); green"), std::string::npos)
      << read(out / "fruit.txt");
}

// Run in under "leader", whose leader is a comma there: headings without locators run on into
// their subheadings with a colon, or end their line, without a comma before; a see phrase keeps
// the comma that introduces it.
TEST_F(ExportJourney, ARunInLeaderLeavesNoCommaWhereNothingFollowsIt) {
  const fs::path out = export_index(
      "nuts>almonds#40\nnuts>cashews#41\nfruit>citrus#5\nfruit>pears>baked#12\nfruit>pears>raw#14\n"
      "kiwi=fruit\nzebra+nuts\n",
      "style = runin\nheading_sep = leader\n",
      {"export_text", "export_rtf", "export_rtfp", "export_html"});
  ASSERT_TRUE(preview_idle());
  for (const std::string& shown : shown_everywhere(out)) {
    EXPECT_TRUE(journey::contains(shown, "almonds")) << shown;
    for (const char* part : {", :", "nuts, ", "fruit, ", "zebra, "})
      EXPECT_FALSE(journey::contains(shown, part)) << part << " in " << shown;
  }
  const std::string text = read(out / "book.txt"), plain_rtf = read(out / "book_p.rtf");
  EXPECT_TRUE(journey::contains(text, "\nnuts: almonds, 40; cashews, 41\n")) << text;
  EXPECT_TRUE(journey::contains(text, "\nfruit\n\tcitrus, 5\n\tpears: baked, 12; raw, 14\n")) << text;
  EXPECT_TRUE(journey::contains(text, "\nkiwi,  (see fruit)\n")) << text;
  EXPECT_TRUE(journey::contains(text, "\nzebra (see also nuts) ")) << text;
  EXPECT_TRUE(journey::contains(plain_rtf, "nuts: almonds, 40; cashews, 41\\par")) << plain_rtf;
}

// Run in, the see-also references at the end with an Other mark: the reference of a heading whose
// subheadings run on follows the last of them, parted from its locators by the mark.
TEST_F(ExportJourney, ARunInSeeAlsoAtTheEndIsPartedFromTheLastSubheadingByItsMark) {
  const fs::path out = export_index(
      "apples#3\napples>cooking#12\napples>storage#15\napples+pears\nbanana#20\n"
      "banana>ripe#21\nbanana>ripe>very#22\nbanana>ripe+fruit\nfruit#1\npears#2\n",
      "style = runin\nalso_punct = other\nalso_other = ;\n",
      {"export_text", "export_rtf", "export_rtfp", "export_html"});
  ASSERT_TRUE(preview_idle());
  for (const std::string& shown : shown_everywhere(out)) {
    EXPECT_TRUE(journey::contains(shown, "pears")) << shown;
    for (const char* part : {"15see", "22see", "15<i>see", "22<i>see", "15{", "22{"})
      EXPECT_FALSE(journey::contains(shown, part)) << part << " in " << shown;
  }
  const std::string text = read(out / "book.txt"), plain_rtf = read(out / "book_p.rtf");
  EXPECT_TRUE(journey::contains(text, "storage, 15; see also pears \n")) << text;
  EXPECT_TRUE(journey::contains(plain_rtf, "storage, 15; see also pears ")) << plain_rtf;
  EXPECT_TRUE(journey::contains(plain_rtf, "very, 22; see also fruit ")) << plain_rtf;
  EXPECT_TRUE(journey::contains(preview_text(), "very, 22;\u00a0see also fruit")) << preview_text();
}

// Run in, a see-also set as a subheading on a subheading of its own stays with that subheading,
// ahead of the "; " that leads on to the next, in the text and in both RTF files.
TEST_F(ExportJourney, ARunInSeeAlsoAsASubheadingStaysApartFromTheNextSubheading) {
  const fs::path out = export_index(
      "apples#3\napples>cooking#12\napples>cooking+baking\napples>storage#15\nbaking#4\n",
      "style = runin\nalso_pos = subhead\n", {"export_text", "export_rtf", "export_rtfp"});
  for (const char* file : {"book.txt", "book_p.rtf"}) {
    const std::string shown = read(out / file);
    EXPECT_TRUE(journey::contains(shown, "12 (see also baking); storage, 15")) << file << ": " << shown;
  }
  const std::string styled = read(out / "book.rtf");
  EXPECT_TRUE(journey::contains(styled, "12 ({\\cs24 \\i see also} baking); storage, 15")) << styled;
}

// Run in, a see-also set as a subheading or at the end, on headings without subheadings of their
// own: in the QuarkXPress and InDesign files it stays with its heading, ahead of the "; " that
// leads on to the next, and adds no paragraph without a style, as the text file reads.
class TaggedRunInJourney : public ExportJourney {
 protected:
  // The cards exported with the see-also set at also_pos; text is what the text file holds, and
  // tagged the lines of both tagged-text files, with "M" for the Main tag and "F " for the
  // format's italic "see also".
  void exported(const char* also_pos, const std::string& text, const std::string& tagged) {
    const fs::path out = export_index(
        "apples#3\napples>cooking#12\napples>cooking+baking\napples>storage#15\nbaking#4\n"
        "nuts#5\nnuts+baking\nplums#6\n",
        std::string("style = runin\nalso_pos = ") + also_pos + "\n",
        {"export_text", "export_quark", "export_ind"});
    EXPECT_TRUE(journey::contains(read(out / "book.txt"), text)) << read(out / "book.txt");
    const std::vector<std::vector<std::string>> files = {
        {"book.xtg", "@Main:", "<I>see also<I> "},
        {"book_indesign.txt", "<ParaStyle:Main>", "<cTypeface:Oblique>see also<cTypeface:> "},
    };
    for (const auto& f : files) {
      std::string lines = replace(tagged, "\nM", "\n" + f[1]);
      lines = replace(lines, "F ", f[2]);
      const std::string written = read(out / f[0]);
      EXPECT_TRUE(journey::contains(written, lines)) << f[0] << ": " << written;
    }
  }
  static std::string replace(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
      s.replace(at, from.size(), to);
    return s;
  }
};

TEST_F(TaggedRunInJourney, ASeeAlsoAsASubheadingStaysWithItsHeading) {
  exported("subhead",
           "\napples, 3; cooking, 12 (see also baking); storage, 15\nbaking, 4\n"
           "nuts, 5 (see also baking)\nplums, 6",
           "\nMapples, 3; cooking, 12 (F baking); storage, 15\nMbaking, 4\n"
           "Mnuts, 5 (F baking)\nMplums, 6");
}

TEST_F(TaggedRunInJourney, ASeeAlsoAtTheEndStaysWithItsHeading) {
  exported("end",
           "\napples, 3; cooking, 12 (see also baking); storage, 15\nbaking, 4\n"
           "nuts, 5 (see also baking) \nplums, 6",
           "\nMapples, 3; cooking, 12 (F baking); storage, 15\nMbaking, 4\n"
           "Mnuts, 5 (F baking) \nMplums, 6");
}

// Web addresses as locators: the tagged-text files keep each address as typed, hyphens
// included, as the HTML page does.
TEST_F(ExportJourney, WebAddressesKeepTheirHyphensInTheTaggedTextFiles) {
  const fs::path out =
      export_index("Python#https://my-site.example/a-b\n", "locator_style = url\n",
                   {"export_html", "export_quark", "export_ind", "export_idxmgr"});
  const std::string address = "https://my-site.example/a-b";
  EXPECT_TRUE(journey::contains(read(out / "book.html"), address)) << read(out / "book.html");
  EXPECT_TRUE(journey::contains(read(out / "book.xtg"), "@Main:Python, " + address + "\n"))
      << read(out / "book.xtg");
  EXPECT_TRUE(journey::contains(read(out / "book_indesign.txt"),
                                "<ParaStyle:Main>Python, " + address + "\n"))
      << read(out / "book_indesign.txt");
  EXPECT_EQ(read(out / "book_idxmgr.txt"), "Python <idx>" + address + "</idx> \n");
}

// Web addresses with underscores and asterisks in them: every file that writes them as text
// keeps them as typed, as the HTML page does, instead of reading the pairs as italic and bold.
TEST_F(ExportJourney, WebAddressesAreWrittenAsTypedInEveryTextFile) {
  const std::string underscores = "https://example.org/my_page_name.html";
  const std::string stars = "https://example.org/*star*/x.html";
  const fs::path out = export_index(
      "Python#" + underscores + "\nStars#" + stars + "\n", "locator_style = url\n",
      {"export_html", "export_text", "export_rtfp", "export_quark", "export_ind", "export_idxmgr"});
  const struct {
    const char* file;
    std::string python, stars;
  } files[] = {
      {"book.html", "<a href=\"" + underscores + "\">" + underscores + "</a>",
       "<a href=\"" + stars + "\">" + stars + "</a>"},
      {"book.txt", "Python, " + underscores + "\n", "Stars, " + stars + "\n"},
      {"book_p.rtf", "Python, " + underscores + "\\par ", "Stars, " + stars + "\\par "},
      {"book.xtg", "@Main:Python, " + underscores + "\n", "@Main:Stars, " + stars + "\n"},
      {"book_indesign.txt", "<ParaStyle:Main>Python, " + underscores + "\n",
       "<ParaStyle:Main>Stars, " + stars + "\n"},
      {"book_idxmgr.txt", "Python <idx>" + underscores + "</idx> \n",
       "Stars <idx>" + stars + "</idx> \n"},
  };
  for (const auto& f : files) {
    const std::string written = read(out / f.file);
    EXPECT_TRUE(journey::contains(written, f.python)) << f.file << ": " << written;
    EXPECT_TRUE(journey::contains(written, f.stars)) << f.file << ": " << written;
  }
}

// Headings as links: the tagged-text files have no links, so the target stands apart from its
// heading as a locator does; the book's heading carries the link and no separator.
TEST_F(ExportJourney, HeadingLinkTargetsStandApartFromTheirHeadingsInTheTaggedTextFiles) {
  const fs::path out =
      export_index("Introduction#intro.html\nMethods#methods-2.html\n",
                   "locator_style = heading\n",
                   {"export_text", "export_html", "export_quark", "export_ind", "export_idxmgr"});
  const std::string xtg = read(out / "book.xtg");
  EXPECT_TRUE(journey::contains(xtg, "@Main:Introduction, intro.html\n")) << xtg;
  EXPECT_TRUE(journey::contains(xtg, "@Main:Methods, methods-2.html\n")) << xtg;
  const std::string ind = read(out / "book_indesign.txt");
  EXPECT_TRUE(journey::contains(ind, "<ParaStyle:Main>Introduction, intro.html\n")) << ind;
  EXPECT_TRUE(journey::contains(ind, "<ParaStyle:Main>Methods, methods-2.html\n")) << ind;
  EXPECT_TRUE(journey::contains(read(out / "book_idxmgr.txt"), "Methods <idx>methods-2.html</idx> \n"))
      << read(out / "book_idxmgr.txt");
  const std::string html = read(out / "book.html");
  EXPECT_TRUE(journey::contains(html, "<a href=\"intro.html\">Introduction</a></span></li>"))
      << html;
}

// Headings as links, exported into the plain text and the plain RTF, which have no links: the
// target follows its heading after the separator a locator gets; the styled RTF makes the heading
// the link and writes nothing beside it.
TEST_F(ExportJourney, HeadingLinkTargetsStandApartFromTheirHeadingsInThePlainFiles) {
  const fs::path out = export_index("Introduction#intro.html\nMethods>sampling#s-2.html\n",
                                    "locator_style = heading\nheading_sep = tab\n",
                                    {"export_text", "export_rtfp", "export_rtf"});
  const std::string text = read(out / "book.txt");
  EXPECT_TRUE(journey::contains(text, "Introduction\tintro.html\n")) << text;
  EXPECT_TRUE(journey::contains(text, "\tsampling\ts-2.html\n")) << text;
  const std::string plain_rtf = read(out / "book_p.rtf");
  EXPECT_TRUE(journey::contains(plain_rtf, "Introduction\\tab intro.html\\par ")) << plain_rtf;
  EXPECT_TRUE(journey::contains(plain_rtf, "sampling\\tab s-2.html\\par ")) << plain_rtf;
  const std::string rtf = read(out / "book.rtf");
  EXPECT_TRUE(journey::contains(
      rtf, "{\\fldrslt{\\ul\\cf3 Introduction}}}{\\*\\bkmkend Introduction}}\n"))
      << rtf;
}

// Links of the book that would lead nowhere in it.
class BookLinksJourney : public ExportJourney {
 protected:
  // The book's index document of these cards and settings, checked as a book; the HTML page is
  // written beside it.
  std::string book_index(const std::string& cards, const std::string& settings) {
    const fs::path out = export_index(cards, settings, {"export_html", "export_epub"});
    const fs::path book = out / "book.epub";
    EXPECT_TRUE(fs::exists(book)) << testing::PrintToString(messages());
    auto [status, faults] = checkers::epub_faults(book);
    EXPECT_EQ(status, 0) << faults;
    EXPECT_EQ(faults, "");
    auto [unzipped, index] =
        checkers::run("unzip -p " + checkers::q(book) + " OPS/epub_index.xhtml");
    EXPECT_EQ(unzipped, 0) << index;
    return index;
  }
};

// A cross-reference to a heading the index does not hold: the book writes its words without a
// link into nowhere, and the reference checker passes it; the HTML page keeps the link.
TEST_F(BookLinksJourney, ACrossReferenceToAMissingHeadingIsPlainTextInTheBook) {
  const std::string index = book_index("Grapes = Vines\nPears#3\nPears + Grapes\n", "");
  EXPECT_TRUE(journey::contains(index, "<i>see</i> Vines)")) << index;
  EXPECT_FALSE(journey::contains(index, "index-Vines")) << index;
  // The reference to a heading that is there keeps its link.
  EXPECT_TRUE(journey::contains(index, "<a href=\"#index-Grapes\">Grapes</a>")) << index;
  const std::string page = read(dir / "out" / "book.html");
  EXPECT_TRUE(journey::contains(page, "<a href=\"#index-Vines\">Vines</a>")) << page;
}

// Locators and heading links that name files of a web site, not of the book: the book writes
// their words without a link that leads out of it, and the checker passes it; addresses with a
// scheme of their own and the HTML page keep their links.
TEST_F(BookLinksJourney, WebLocatorsWithoutASchemeArePlainTextInTheBook) {
  const std::string index = book_index(
      "Apples#page.html#part\nBananas#ch3.xhtml\nCherries#https://example.org/c\n",
      "locator_style = url\n");
  EXPECT_TRUE(journey::contains(index, ">Apples</span>, page.html#part</li>")) << index;
  EXPECT_TRUE(journey::contains(index, ">Bananas</span>, ch3.xhtml</li>")) << index;
  EXPECT_TRUE(journey::contains(
      index, "<a href=\"https://example.org/c\">https://example.org/c</a>")) << index;
  const std::string page = read(dir / "out" / "book.html");
  EXPECT_TRUE(journey::contains(page, "<a href=\"page.html#part\">page.html#part</a>")) << page;
}

TEST_F(BookLinksJourney, HeadingLinksToPagesOfASiteArePlainTextInTheBook) {
  const std::string index =
      book_index("Introduction#intro.html\nMethods#mailto:m@example.org\n",
                 "locator_style = heading\n");
  EXPECT_EQ(index.find("intro.html"), std::string::npos) << index;
  EXPECT_TRUE(journey::contains(index, ">Introduction</span></li>")) << index;
  EXPECT_TRUE(journey::contains(index, "<a href=\"mailto:m@example.org\">Methods</a>")) << index;
  const std::string page = read(dir / "out" / "book.html");
  EXPECT_TRUE(journey::contains(page, "<a href=\"intro.html\">Introduction</a>")) << page;
}

// Emphasis codes typed across each other and a link code typed half, in headings and in a
// cross-reference: the page and the book still parse, the book passes the reference checker, and
// the words read as the preview shows them.
TEST_F(ExportJourney, CrossedEmphasisStillGivesAWellFormedPageAndBook) {
  const fs::path out = export_index(
      "*Smith, _John* Q_#11\n%unesco _world% heritage_#12\n@abc *def@ ghi*#13\n"
      "foo ])] bar#14\nbaz [([{x}qux#15\nDogs=Smith, John Q ])] x\n",
      "", {"export_html", "export_epub"});
  ASSERT_TRUE(preview_idle());
  const std::string preview = preview_text();
  const fs::path page = out / "book.html", book = out / "book.epub";
  ASSERT_TRUE(fs::exists(book)) << testing::PrintToString(messages());
  auto [page_status, page_faults] = checkers::run("xmllint --noout " + checkers::q(page));
  EXPECT_EQ(page_status, 0) << page_faults;
  auto [status, faults] = checkers::epub_faults(book);
  EXPECT_EQ(status, 0) << faults;
  EXPECT_EQ(faults, "");
  auto [unzipped, index] = checkers::run("unzip -p " + checkers::q(book) + " OPS/epub_index.xhtml");
  ASSERT_EQ(unzipped, 0) << index;
  for (const std::string& html : {read(page), index}) {
    EXPECT_TRUE(journey::contains(html, "<b>Smith, <i>John</i></b><i> Q</i>")) << html;
    EXPECT_TRUE(journey::contains(html, "foo  bar</span>")) << html;
  }
  for (const char* words : {"Smith, John Q, 11", "baz qux, 15"})
    EXPECT_TRUE(journey::contains(preview, words)) << words << " in " << preview;
}

// A note after a range with a hyphen of its own: every file joins the range with the range
// separator and leaves the note as typed, as the preview shows it.
TEST_F(ExportJourney, ANoteKeepsItsHyphenInEveryFile) {
  const fs::path out =
      export_index("Tea#15-17 passim-ish, 20-22\n", "range_sep = to\n",
                   {"export_text", "export_rtf", "export_quark", "export_ind", "export_idxmgr"});
  EXPECT_EQ(read(out / "book.txt"), "Tea, 15 to 17 passim-ish, 20 to 22\n");
  for (const char* file : {"book.txt", "book.rtf", "book.xtg", "book_indesign.txt",
                           "book_idxmgr.txt"}) {
    const std::string written = read(out / file);
    EXPECT_TRUE(journey::contains(written, "15 to 17 passim-ish")) << file << ": " << written;
    EXPECT_TRUE(journey::contains(written, "20 to 22")) << file << ": " << written;
  }
  ASSERT_TRUE(preview_idle());
  EXPECT_TRUE(journey::contains(preview_text(), "Tea, 15 to 17 passim-ish, 20 to 22"))
      << preview_text();
}

// Export files that the indexer has linked into the book's own folder, and one she has let her
// group write: exported again, the links still lead there and the linked files hold the new
// index; the file keeps its permissions.
TEST_F(ExportJourney, LinkedExportFilesAreWrittenWhereTheyLead) {
  const fs::path site = dir / "site", out = dir / "out";
  fs::create_directories(site);
  fs::create_directories(out);
  for (const char* name : {"index.html", "index.epub", "index.txt"}) write(site / name, "old\n");
  fs::create_symlink(site / "index.html", out / "book.html");
  fs::create_symlink("../site/index.epub", out / "book.epub");
  fs::create_symlink(site / "index.txt", out / "book.txt");
  write(out / "book.rtf", "old\n");
  const fs::perms shared = fs::perms::owner_read | fs::perms::owner_write |
                           fs::perms::group_read | fs::perms::group_write | fs::perms::others_read;
  fs::permissions(out / "book.rtf", shared);
  export_index("Apples#3\nBananas#5\n", "",
               {"export_text", "export_html", "export_rtf", "export_epub"});
  for (const char* name : {"book.html", "book.epub", "book.txt"})
    EXPECT_TRUE(fs::is_symlink(out / name)) << name;
  EXPECT_TRUE(journey::contains(read(site / "index.txt"), "Bananas, 5")) << read(site / "index.txt");
  EXPECT_TRUE(journey::contains(read(site / "index.html"), "Bananas")) << read(site / "index.html");
  auto [status, faults] = checkers::epub_faults(site / "index.epub");
  EXPECT_EQ(status, 0) << faults;
  EXPECT_TRUE(journey::contains(read(out / "book.rtf"), "Bananas"));
  EXPECT_EQ(fs::status(out / "book.rtf").permissions() & fs::perms::mask, shared);
  for (const auto& e : fs::directory_iterator(site))
    EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
}

// Export files the indexer has hard-linked into a shared folder (one for the typesetter): exported
// again, each name still shares its file and both hold the new index, the book among them.
TEST_F(ExportJourney, HardLinkedExportFilesStayShared) {
  const fs::path shared = dir / "shared", out = dir / "out";
  fs::create_directories(shared);
  fs::create_directories(out);
  const std::vector<std::string> names = {"book.txt", "book.html", "book.rtf", "book.epub",
                                          "book.mbk"};
  for (const std::string& name : names) {
    write(out / name, "old\n");
    fs::create_hard_link(out / name, shared / name);
  }
  export_index("Apples#3\nBananas#5\n", "",
               {"export_text", "export_html", "export_rtf", "export_epub", "export_mbk"});
  for (const std::string& name : names) {
    EXPECT_EQ(fs::hard_link_count(out / name), 2u) << name;
    EXPECT_TRUE(fs::equivalent(out / name, shared / name)) << name;
    EXPECT_NE(read(shared / name), "old\n") << name;
  }
  EXPECT_TRUE(journey::contains(read(shared / "book.txt"), "Bananas, 5")) << read(shared / "book.txt");
  auto [status, faults] = checkers::epub_faults(shared / "book.epub");
  EXPECT_EQ(status, 0) << faults;
  for (const fs::path& folder : {shared, out})
    for (const auto& e : fs::directory_iterator(folder))
      EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
}

// An index saved under a name one writer gives its file, exported into the index's own folder:
// that writer leaves the index as it was on disk and says so where its file's line would stand;
// every other format is written beside it. Through a link to the folder the path differs, and
// the file is still the index.
struct OwnNameCase {
  const char* index;   // the index's file name
  bool through_link;   // the folder chosen by a link to the index's folder
};

constexpr OwnNameCase own_name_cases[] = {
    {"book.txt", false},
    {"book.tab", true},
    {"book.epub", false},
};

class ExportOverTheIndex : public ExportJourney,
                           public ::testing::WithParamInterface<OwnNameCase> {};

TEST_P(ExportOverTheIndex, TheIndexFileIsNeverAnExportTarget) {
  const OwnNameCase& c = GetParam();
  std::string cards = "!lexmora\n";
  for (int i = 1; i <= 16; ++i) cards += "Card " + std::to_string(i) + "#" + std::to_string(i) + "\n";
  const fs::path index = dir / "books" / c.index;
  write(index, cards);
  fs::path folder = index.parent_path();
  if (c.through_link) {
    folder = dir / "link";
    fs::create_directory_symlink(index.parent_path(), folder);
  }
  start({index.string()});
  ASSERT_TRUE(wait_for([&] { return journey::contains(window_title(), c.index); }))
      << window_title();
  ASSERT_TRUE(wait_for([&] { return journey::contains(edit_text(), "Card 16#16"); }));
  answer("tk_chooseDirectory", folder.string());
  press("Control-r");
  settle(100);

  EXPECT_EQ(read(index), cards) << "the index on disk";
  ASSERT_FALSE(messages().empty());
  const std::string box = messages().back();
  const std::string target = folder.string() + "/" + c.index;
  EXPECT_TRUE(journey::contains(box, "Could not write " + target +
                                         ": it is the index file itself.\n"))
      << box;
  EXPECT_FALSE(journey::contains(box, "written to " + target + "\n")) << box;
  for (const char* name : {"book.txt", "book.html", "book.rtf", "book_p.rtf", "book.ixml",
                           "book.epub", "book.txtsky8", "book.mbk", "book.tab",
                           "book_indesign.txt", "book_idxmgr.txt", "book.xtg"}) {
    if (name == std::string(c.index)) continue;
    const fs::path file = index.parent_path() / name;
    EXPECT_TRUE(fs::exists(file) && fs::file_size(file) > 0) << name << " after " << box;
    EXPECT_TRUE(journey::contains(box, "written to " + folder.string() + "/" + name + "\n"))
        << name << " in " << box;
  }
}

std::string own_name_case(const OwnNameCase& c) {
  std::string name = c.index;
  std::replace(name.begin(), name.end(), '.', '_');
  return name + (c.through_link ? "_through_a_link" : "");
}

void PrintTo(const OwnNameCase& c, std::ostream* os) { *os << own_name_case(c); }

INSTANTIATE_TEST_SUITE_P(Names, ExportOverTheIndex, ::testing::ValuesIn(own_name_cases),
                         [](const auto& info) { return own_name_case(info.param); });

// Settings chosen in the Settings dialog, saved with Return, then the preview and the plain text,
// styled RTF and plain RTF files that they give.
class RunInSeeAlsoJourney : public ExportJourney {
 protected:
  void SetUp() override {
    ExportJourney::SetUp();
    fs::create_directories(program / "Backups");  // Save asks for an existing backup folder
  }

  // Configuration > Settings..., the clicks of `choose` in the open dialog, then Return.
  void settings(const std::function<void(const std::string& tabs)>& choose) {
    menu({"Configuration", "Settings..."});
    settle(100);
    ASSERT_TRUE(open(corvane::options_dlog));
    choose(*corvane::options_dlog + ".tabs");
    press("Return");  // Save
    settle(100);
    ASSERT_FALSE(open(corvane::options_dlog)) << "the dialog saved and closed";
  }

  // In the open dialog: the run-in layout on the Pages page, and on the References page the
  // Other punctuation of the see-also references with the mark ";".
  void run_in_with_other_mark(const std::string& tabs) {
    click_tab(tabs, 0);  // Pages
    click(corvane::options_widget("run_radio"));
    click_tab(tabs, 2);  // References
    click(corvane::options_widget("also_other_radio"));
    click(corvane::options_widget("also_other_entry"));
    type(";");
  }

  // The plain text, styled RTF and plain RTF files that File > Export... writes into dir/out.
  std::vector<std::string> export_files() {
    const fs::path out = dir / "out";
    fs::create_directories(out);
    answer("tk_chooseDirectory", out.string());
    menu({"File", "Export..."});
    settle(100);
    return {read(out / "fruit.txt"), read(out / "fruit.rtf"), read(out / "fruit_p.rtf")};
  }
};

// A run-in main heading with sub-headings carries its see-also after the last of them. With a
// punctuation mark of the indexer's own, the mark parts the phrase from the words before it in
// the preview and in every file, as it does after locators.
TEST_F(RunInSeeAlsoJourney, RunInSeeAlsoAfterTheSubHeadingsKeepsItsOwnMark) {
  start();
  save_cards("fruit#3\nfruit>red#5\nfruit+Pears\nPears#2\nplums#4\nplums+Pears");
  settings([&](const std::string& tabs) { run_in_with_other_mark(tabs); });
  ASSERT_TRUE(preview_idle());
  const std::string shown = preview_text();
  EXPECT_TRUE(journey::contains(shown, "fruit, 3; red, 5;\u00a0see also Pears")) << shown;
  EXPECT_TRUE(journey::contains(shown, "plums, 4;\u00a0see also Pears")) << shown;

  const std::vector<std::string> files = export_files();
  EXPECT_TRUE(journey::contains(files[0], "fruit, 3; red, 5; see also Pears")) << files[0];
  EXPECT_TRUE(journey::contains(files[0], "plums, 4; see also Pears")) << files[0];
  EXPECT_TRUE(journey::contains(files[1], "fruit, 3; red, 5; {\\cs24 \\i see also} Pears")) << files[1];
  EXPECT_TRUE(journey::contains(files[2], "fruit, 3; red, 5; see also Pears")) << files[2];
}

// Placed as a sub-heading, the see-also of a run-in heading follows the "; " after its locators:
// the indexer's mark is not written a second time in front of it.
TEST_F(RunInSeeAlsoJourney, RunInSeeAlsoAsASubHeadingIsNotMarkedTwice) {
  start();
  save_cards("fruit#3\nfruit>red#5\nfruit+Pears\nPears#2");
  settings([&](const std::string& tabs) {
    run_in_with_other_mark(tabs);
    click(corvane::options_widget("subhead_radio"));
  });
  ASSERT_TRUE(preview_idle());
  const std::string shown = preview_text();
  EXPECT_TRUE(journey::contains(shown, "fruit, 3;\u00a0see also Pears; red, 5")) << shown;

  const std::vector<std::string> files = export_files();
  EXPECT_TRUE(journey::contains(files[0], "fruit, 3; see also Pears; red, 5")) << files[0];
  EXPECT_TRUE(journey::contains(files[1], "fruit, 3; {\\cs24 \\i see also} Pears; red, 5")) << files[1];
  EXPECT_TRUE(journey::contains(files[2], "fruit, 3; see also Pears; red, 5")) << files[2];
  for (const std::string& file : files) EXPECT_FALSE(journey::contains(file, "; ;")) << file;
}

// A run-in sub-heading's see-also, at the end where the settings put it by default, stays with
// its sub-heading: the "; " before the next sub-heading follows it, in the preview as in the files.
TEST_F(RunInSeeAlsoJourney, RunInSubHeadingKeepsItsSeeAlsoBeforeTheNextOne) {
  start();
  save_cards("plums#4\nplums>dried#6\nplums>dried+Apples\nplums>fresh#9\nApples#1");
  settings([&](const std::string& tabs) {
    click_tab(tabs, 0);  // Pages
    click(corvane::options_widget("run_radio"));
  });
  ASSERT_TRUE(preview_idle());
  const std::string shown = preview_text();
  EXPECT_TRUE(journey::contains(shown, "plums, 4; dried, 6\u00a0(see also Apples); fresh, 9")) << shown;

  const std::vector<std::string> files = export_files();
  EXPECT_TRUE(journey::contains(files[0], "plums, 4; dried, 6 (see also Apples); fresh, 9")) << files[0];
  EXPECT_TRUE(journey::contains(files[1], "plums, 4; dried, 6 ({\\cs24 \\i see also} Apples); fresh, 9"))
      << files[1];
  EXPECT_TRUE(journey::contains(files[2], "plums, 4; dried, 6 (see also Apples); fresh, 9")) << files[2];
}

class ExportSettingsJourney : public RunInSeeAlsoJourney {};

// "Use spaces for tab" and the Tab separator chosen on the Export page: the plain text holds
// blanks in place of every tab, as the plain RTF holds no-break spaces.
TEST_F(ExportSettingsJourney, SpacesForTabLeaveNoTabInThePlainText) {
  start();
  save_cards("fruit#1\nfruit>apples#3\nkiwi#2");
  settings([&](const std::string& tabs) {
    click_tab(tabs, 3);  // Export
    click(corvane::options_widget("spaces_for_tab_btn"));
    click(corvane::options_widget("tab_radio"));
  });
  const std::vector<std::string> files = export_files();
  EXPECT_EQ(files[0], "fruit    1\n    apples    3\nkiwi    2\n");
  EXPECT_TRUE(journey::contains(files[2], "\\~\\~\\~\\~apples\\~\\~\\~\\~3")) << files[2];
}

}  // namespace
