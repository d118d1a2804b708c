// Files and settings from elsewhere, met from the running window: a received index with its
// configuration folder, a template, an import that is not a file, a pasted setting, a missing
// dictionary folder and program folders that are awkward to name or cannot be written.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "corvane/dialogs/dialogs.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/htmlview/htmlview.h"
#include "support/text/text.h"
#include "tests/journeys/journey.h"

namespace {

using journey::contains;
using journey::Journey;
namespace fs = std::filesystem;

std::string index_text(const std::string& cards) { return "!lexmora\n" + cards + "\n"; }

class HostileFiles : public Journey {
 protected:
  // An index with its configuration folder, as it arrives from another indexer.
  fs::path received_index(const std::string& name, const std::string& cards,
                          const std::string& cfg) {
    const fs::path index = dir / "received" / (name + ".lmx");
    write(index, index_text(cards));
    write(dir / "received" / (name + "_configs") / (name + ".cfg"), cfg);
    return index;
  }

  // A received index whose configuration file a Windows editor wrote in its own encoding, with
  // a comment, a setting and a group.
  fs::path received_windows_index(const std::string& name) {
    return received_index(name, "Apples#3\nBananas#5",
                          "# Caf\xe9 \x93notes\x94\nstyle = runin\ngroup_name = g1^Fruit\n"
                          "group_range = g1 1.0 1.8\n");
  }
  fs::path received_config(const std::string& name) const {
    return dir / "received" / (name + "_configs") / (name + ".cfg");
  }
  // That file written back: UTF-8, its comment and group kept.
  static void expect_windows_lines_kept(const std::string& saved, const std::string& what) {
    EXPECT_TRUE(text::is_valid_utf8(saved)) << what << ": " << saved;
    EXPECT_TRUE(saved.starts_with("# Caf\u00e9 \u201cnotes\u201d\n")) << what << ": " << saved;
    EXPECT_TRUE(contains(saved, "group_name = g1^Fruit\n")) << what << ": " << saved;
    EXPECT_TRUE(contains(saved, "group_range = g1 1.0 1.8\n")) << what << ": " << saved;
  }

  // Settings opened and saved with its Return key; the number of boxes shown before the save.
  std::size_t save_settings() {
    menu({"Configuration", "Settings..."});
    settle(100);
    EXPECT_TRUE(corvane::options_dlog.has_value());
    const std::size_t before = messages().size();
    press("Return");  // Save
    settle(100);
    return before;
  }

  void open_index(const fs::path& index) {
    answer("tk_getOpenFile", index.string());
    menu({"File", "Open..."});
    preview_idle();
  }

  // The text the Error Report window shows.
  std::string error_report() {
    menu({"Tools", "Error Report"});
    settle(50);
    if (!corvane::error_text) return "";
    return gui::text(*corvane::error_text);
  }

  // Brings forward the notebook page that holds a widget, as a click on its tab does.
  void show_page_of(const std::string& widget) {
    std::string page = widget;
    for (std::string up = tk::call({"winfo", "parent", page}); !up.empty();
         page = up, up = tk::call({"winfo", "parent", up})) {
      if (tk::call({"winfo", "class", up}) != "TNotebook") continue;
      tk::call({up, "select", page});
      settle(50);
      return;
    }
  }

  // The first widget below parent whose name ends in suffix.
  std::string find_widget(const std::string& parent, const std::string& suffix) {
    for (const std::string& child : tk::split_list(tk::call({"winfo", "children", parent}))) {
      if (child.size() >= suffix.size() &&
          child.compare(child.size() - suffix.size(), suffix.size(), suffix) == 0)
        return child;
      std::string found = find_widget(child, suffix);
      if (!found.empty()) return found;
    }
    return "";
  }
};

TEST_F(HostileFiles, StyleValuesOfAReceivedIndexCannotReachThePreviewPage) {
  start();
  const fs::path index = received_index(
      "book", "Apples#3\nBananas#5",
      "preview_highlight = yellow;}</style><p>INJECTED</p>\n"
      "preview_font = Times;}</style><p>FONTED</p>\n"
      "preview_background = red</style><p>BACKED</p>\n");
  open_index(index);
  EXPECT_TRUE(contains(preview_text(), "Apples")) << preview_text();
  for (const char* injected : {"INJECTED", "FONTED", "BACKED"}) {
    EXPECT_FALSE(contains(preview_text(), injected)) << preview_text();
    EXPECT_FALSE(contains(read(program / "Previews" / "__preview.html"),
                          std::string("<p>") + injected))
        << injected;
  }
  // The refused values never became settings, so Exit has nothing of them to keep.
  EXPECT_EQ(corvane::preview_highlight, "yellow");
  EXPECT_EQ(corvane::preview_font, "Times New Roman");
}

TEST_F(HostileFiles, ABadHighlightColourLeavesTheHighlightToolsWorking) {
  start();
  const fs::path index =
      received_index("book", "Apples#3\nBananas#5",
                     "highlight1 = 1.0 1.6 nosuchcolour\nhighlight2 = 2.0 2.7 #00ff00\n");
  open_index(index);
  // Opening built the Group on Highlights menu; the palette is built now.
  menu({"Tools", "Find Highlights"});
  settle(100);
  const std::string log = log_text();
  EXPECT_FALSE(contains(log, "unknown color name")) << log;
  EXPECT_FALSE(contains(log, "CRITICAL")) << log;
  EXPECT_TRUE(contains(log, "refused colour for highlight1")) << log;
}

TEST_F(HostileFiles, ATemplateOrIndexCannotChooseTheBackupFolder) {
  const fs::path mine = dir / "my-backups";
  fs::create_directories(mine);
  default_cfg += "bak_folder = " + mine.string() + "\n";
  start();
  const fs::path victim = dir / "victim";
  write(victim / "precious.bak", "keep me");
  const fs::path tpl = dir / "received" / "style.lmxt";
  write(tpl, "bak_folder = " + victim.string() + "\nstyle = runin\nautosave_int = 1\n");

  // A received index first: New From Template is on only while an index is open or typed.
  const fs::path index =
      received_index("book", "Apples#3", "bak_folder = " + victim.string() + "\n");
  open_index(index);
  EXPECT_EQ(corvane::bak_folder, mine.string() + "/");

  answer("tk_getOpenFile", tpl.string());
  answer("tk_getSaveFile", (dir / "new.lmx").string());
  menu({"File", "New From Template..."});
  settle(100);
  EXPECT_EQ(corvane::bak_folder, mine.string() + "/");

  answer("tk_messageBox", "yes");
  menu({"File", "Backups", "Delete All Backups"});
  settle(100);
  EXPECT_EQ(read(victim / "precious.bak"), "keep me");
}

// Files chosen as templates that hold no settings text: bytes of no text at all, and settings
// text with NUL bytes in it.
struct NotATemplate {
  const char* what;
  std::string bytes;
};

std::vector<NotATemplate> not_templates() {
  std::string noise;
  unsigned state = 12345;
  for (int i = 0; i < 5000; ++i) {
    state = state * 1103515245u + 12345u;
    noise += static_cast<char>(state >> 16);
  }
  return {{"random bytes", noise},
          {"NUL bytes", std::string("style = runin\n") + std::string(2, '\0') + "alpha = ww\n"}};
}

// Apply Template with such a file refuses it by name before anything is copied: the index keeps
// its configuration file and its word lists as they were.
TEST_F(HostileFiles, ApplyTemplateRefusesAFileThatHoldsNoSettingsText) {
  start();
  const std::string cfg_text =
      "style = indented\nalpha = ww\ngroup_name = g1^One\nhighlight1 = 1.0 1.6 yellow\n";
  const fs::path index = received_index("book", "Apples#3\nBananas#5", cfg_text);
  const fs::path configs = dir / "received" / "book_configs";
  write(configs / "book.abb", "ed = editor\n");
  open_index(index);
  for (const NotATemplate& bad : not_templates()) {
    const fs::path tpl = dir / "received" / "bad.lmxt";
    write(tpl, bad.bytes);
    write(dir / "received" / "bad.abbt", "ed = edition\n");
    const std::size_t before = messages().size();
    answer("tk_getOpenFile", tpl.string());
    menu({"Configuration", "Apply Template..."});
    settle(100);
    EXPECT_EQ(read(configs / "book.cfg"), cfg_text) << bad.what;
    EXPECT_EQ(read(configs / "book.abb"), "ed = editor\n") << bad.what;
    ASSERT_GT(messages().size(), before) << bad.what;
    EXPECT_TRUE(contains(messages().back(), tpl.string())) << bad.what << ": " << messages().back();
  }
  // A settings file chosen under "All Files" brings the .lmxt twin beside it: that twin is copied.
  const fs::path chosen = dir / "received" / "bad.txt";
  write(chosen, "alpha = ll\n");
  const std::size_t before = messages().size();
  answer("tk_getOpenFile", chosen.string());
  menu({"Configuration", "Apply Template..."});
  settle(100);
  EXPECT_EQ(read(configs / "book.cfg"), cfg_text);
  ASSERT_GT(messages().size(), before);
  EXPECT_TRUE(contains(messages().back(), (dir / "received" / "bad.lmxt").string()))
      << messages().back();
}

// New From Template with such a file refuses it by name before the new index is named: no file
// is made, and the open index stays.
TEST_F(HostileFiles, NewFromTemplateRefusesAFileThatHoldsNoSettingsText) {
  start();
  const fs::path index = received_index("book", "Apples#3", "style = indented\n");
  open_index(index);
  for (const NotATemplate& bad : not_templates()) {
    const fs::path tpl = dir / "received" / "bad.lmxt";
    write(tpl, bad.bytes);
    const std::size_t before = messages().size();
    answer("tk_getOpenFile", tpl.string());
    answer("tk_getSaveFile", (dir / "fresh.lmx").string());
    menu({"File", "New From Template..."});
    settle(100);
    for (const journey::Box& box : boxes())
      EXPECT_NE(box.command, "tk_getSaveFile") << bad.what;
    EXPECT_FALSE(fs::exists(dir / "fresh.lmx")) << bad.what;
    EXPECT_FALSE(fs::exists(dir / "fresh_configs")) << bad.what;
    EXPECT_TRUE(contains(window_title(), index.string())) << window_title();
    EXPECT_EQ(edit_text(), "Apples#3") << bad.what;
    ASSERT_GT(messages().size(), before) << bad.what;
    EXPECT_TRUE(contains(messages().back(), tpl.string())) << bad.what << ": " << messages().back();
  }
}

TEST_F(HostileFiles, AFifoOrADeviceNamedLikeAFileIsRefusedAtOnce) {
  start();
  const fs::path fifo = dir / "x.txt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path zero = dir / "zero.txt";
  fs::create_symlink("/dev/zero", zero);
  const fs::path fifo_index = dir / "x.lmx";
  ASSERT_EQ(::mkfifo(fifo_index.c_str(), 0600), 0);

  for (const fs::path& p : {fifo, zero}) {
    const std::size_t before = messages().size();
    answer("tk_getOpenFile", p.string());
    menu({"File", "Import..."});
    settle(100);
    ASSERT_GT(messages().size(), before) << p;
    EXPECT_TRUE(contains(messages().back(), p.string())) << messages().back();
  }
  const std::size_t before = messages().size();
  answer("tk_getOpenFile", fifo_index.string());
  menu({"File", "Open..."});
  settle(100);
  ASSERT_GT(messages().size(), before);
  EXPECT_TRUE(contains(messages().back(), "Could not open " + fifo_index.string()))
      << messages().back();
  EXPECT_EQ(edit_text(), "");
}

// A file larger than the program reads, named on the command line: the box gives the reason once,
// as a sentence.
TEST_F(HostileFiles, AFileTooLargeToReadIsRefusedWithItsReasonOnce) {
  const fs::path big = dir / "big.iso";
  write(big, index_text("Apples#3"));
  fs::resize_file(big, 65u * 1024u * 1024u);
  start({big.string()});
  ASSERT_TRUE(wait_for([&] { return !messages().empty(); }));
  EXPECT_EQ(messages().back(),
            "Could not open " + big.string() + ".\nThe file is larger than 64 MB.");
  EXPECT_EQ(edit_text(), "");
}

// A file with a line far longer than any card, opened, merged or imported while cards are being
// typed: the box names the file and the line, and the cards and the window stay as they were,
// where the pane would have taken minutes to lay the line out at each key.
TEST_F(HostileFiles, AFileWithAnEndlessLineIsRefusedAndTheTypedCardsStay) {
  // With its "#1", one character more than the pane takes.
  const std::string endless(corvane::pane_line_limit - 1, 'x');
  const std::string endless_index = index_text("Apples#3\n" + endless + "#1");
  const std::string endless_records =
      "<?xml version=\"1.0\"?>\n<indexdata><records><record><field>Apples</field><field>3"
      "</field></record><record><field>" +
      endless + "</field><field>1</field></record></records></indexdata>\n";
  const struct {
    std::vector<std::string> route;
    std::string name, bytes, where;
    bool asks_to_save;
  } cases[] = {
      {{"File", "Open..."}, "endless.lmx", endless_index, "line 3", true},
      {{"File", "Merge..."}, "endless.lmx", endless_index, "line 3", false},
      {{"File", "Import..."}, "endless.ixml", endless_records, "card 2", true},
  };
  start();
  click_edit_pane();
  type("Typed#1");
  const std::string title = window_title();
  for (const auto& c : cases) {
    const std::string route = c.route.back();
    const fs::path file = dir / c.name;
    write(file, c.bytes);
    if (c.asks_to_save) answer("tk_messageBox", "no");
    answer("tk_getOpenFile", file.string());
    const std::size_t shown = boxes().size();
    menu(c.route);
    settle(200);
    ASSERT_FALSE(messages().empty()) << route;
    const std::string box = messages().back();
    EXPECT_TRUE(contains(box, "The edit pane cannot take " + file.string() + ": " + c.where +
                                  " holds 100001 characters"))
        << route << ": " << box;
    // The chooser, the refusal, and the save question before them where there is one.
    EXPECT_EQ(boxes().size(), shown + (c.asks_to_save ? 3u : 2u)) << route;
    EXPECT_EQ(edit_text(), "Typed#1") << route;
    EXPECT_EQ(window_title(), title) << route;
  }
  // The window answers keys at once.
  click_edit_pane();
  type("2");
  EXPECT_EQ(edit_text(), "Typed#12");
}

// A FIFO where an index keeps its scratchpad or its settings is read as no file: the window goes
// on, where waiting for a writer would freeze it with the user's unsaved cards.
TEST_F(HostileFiles, AFifoBesideTheIndexFreezesNothing) {
  start();
  const fs::path index = received_index("book", "Apples#3\nBananas#5", "style = indented\n");
  open_index(index);
  ASSERT_EQ(::mkfifo((dir / "received" / "book.scr").c_str(), 0600), 0);
  const fs::path cfg = dir / "received" / "book_configs" / "book.cfg";
  fs::remove(cfg);
  ASSERT_EQ(::mkfifo(cfg.c_str(), 0600), 0);
  click_edit_pane();
  type("\nCherries#7");

  menu({"View", "Scratchpad..."});
  settle(100);
  ASSERT_TRUE(open(corvane::scratchpad));
  EXPECT_EQ(tk::call({*corvane::scratchpad + ".frame.text", "get", "1.0", "end-1c"}), "");
  tk::call({"destroy", *corvane::scratchpad});

  const std::size_t before = save_settings();
  ASSERT_GT(messages().size(), before);
  EXPECT_TRUE(contains(messages().back(), "not a regular file")) << messages().back();
  EXPECT_EQ(edit_text(), "Apples#3\nBananas#5\nCherries#7");
}

// Go To Backups offers the backups of an index whose name holds blanks, braces or brackets: the
// chooser's filter is one pattern that matches them as the chooser globs it.
TEST_F(HostileFiles, TheBackupsOfAnOddlyNamedIndexAreOffered) {
  fs::create_directories(program / "Backups");
  start();
  const std::string base = "my {draft [1]";
  const fs::path index = received_index(base, "Apples#3", "");
  open_index(index);
  const std::string backup = base + "___2026-12-20_10h00m00s.bak";
  write(program / "Backups" / backup, index_text("Apples#3"));
  write(program / "Backups" / "other___2026-12-20_10h00m00s.bak", index_text("Pears#3"));
  const std::size_t before = boxes().size();
  press("Control-Shift-O");
  settle(50);
  ASSERT_GT(boxes().size(), before) << log_text();
  const journey::Box chooser = boxes().back();
  ASSERT_EQ(chooser.command, "tk_getOpenFile");
  const std::vector<std::string> filter = tk::split_list(tk::split_list(chooser.option("-filetypes"))[0]);
  ASSERT_EQ(filter.size(), 2u);
  EXPECT_EQ(filter[0], "Backup Files");
  const std::vector<std::string> patterns = tk::split_list(filter[1]);
  ASSERT_EQ(patterns.size(), 1u) << filter[1];
  const std::string found = tk::call({"glob", "-nocomplain", "-tails", "-directory",
                                      corvane::bak_folder, "--", patterns[0]});
  EXPECT_EQ(tk::split_list(found), std::vector<std::string>{backup}) << patterns[0];
}

// An index whose name takes nearly all the 255 bytes a name may have is saved like any other.
TEST_F(HostileFiles, AnIndexWithTheLongestNameIsSaved) {
  start();
  const fs::path index = dir / (std::string(246, 'n') + ".lmx");
  write(index, index_text("Apples#3"));
  open_index(index);
  click_edit_pane();
  type("\nBananas#5");
  press("Control-s");
  settle(50);
  EXPECT_EQ(read(index), index_text("Apples#3\nBananas#5")) << testing::PrintToString(messages());
  EXPECT_EQ(window_title().find('*'), std::string::npos) << window_title();
}

TEST_F(HostileFiles, AnIndexThatIsNotUtf8IsNamedBeforeAnythingIsSaved) {
  start();
  const fs::path index = dir / "cafe.lmx";
  write(index, index_text("Apples#3\ncaf\xe9#5"));
  open_index(index);
  ASSERT_FALSE(messages().empty());
  const std::string box = messages().front();
  EXPECT_TRUE(contains(box, index.string())) << box;
  EXPECT_TRUE(contains(box, "Line 3")) << box;  // the header line is line 1
  EXPECT_TRUE(contains(box, "caf\xc3\xa9#5")) << box;
  // The file is as it was: nothing was saved before the user heard of it.
  EXPECT_EQ(read(index), index_text("Apples#3\ncaf\xe9#5"));
  EXPECT_TRUE(contains(error_report(), "is not valid UTF-8 text")) << error_report();
}

// Merging a file that is not all UTF-8 takes it in as ISO-8859-1, as opening does, and says so
// as opening does, so that the merged cards are checked before they are saved.
TEST_F(HostileFiles, AMergedFileThatIsNotUtf8IsNamedAfterItsCardsAreIn) {
  start();
  click_edit_pane();
  type("Apples#3");
  const fs::path other = dir / "other.lmx";
  write(other, "!lexmora\nCaf\xc3\xa9#1\nZo\xc3");
  answer("tk_getOpenFile", other.string());
  menu({"File", "Merge..."});
  settle(100);
  EXPECT_EQ(edit_text(), "Apples#3\nCaf\xc3\x83\xc2\xa9#1\nZo\xc3\x83");
  ASSERT_EQ(messages().size(), 1u) << testing::PrintToString(messages());
  const std::string box = messages().front();
  EXPECT_TRUE(contains(box, other.string())) << box;
  EXPECT_TRUE(contains(box, "Line 3")) << box;  // the header line is line 1
  EXPECT_TRUE(contains(box, "Check the text before you save it.")) << box;
  EXPECT_EQ(boxes().back().option("-title"), "Merge");
}

// Both reads of the settings file are UTF-8 here, and fail at the same byte: the Error Report
// says so once.
TEST_F(HostileFiles, ASettingsFileThatIsNotUtf8IsReportedOnce) {
  default_cfg.clear();
  write(program / "Configs" / "default_configs" / "default.cfg",
        "open_last = no\nshow_tip = no\npreview_font = Caf\xe9\n");
  start();
  const std::string report = error_report();
  const std::string problem = "Problem: invalid UTF-8 at position ";
  const std::size_t first = report.find(problem);
  ASSERT_NE(first, std::string::npos) << report;
  EXPECT_EQ(report.find(problem, first + 1), std::string::npos) << report;
}

// A received index whose configuration file a Windows editor wrote in its own encoding: the
// index opens with its settings and groups, and a save writes the day's card marks and the groups
// back into the file, which keeps its other lines and is UTF-8 from then on.
TEST_F(HostileFiles, AnIndexSettingsFileThatIsNotUtf8KeepsWhatASaveWrites) {
  start();
  const fs::path cfg = received_config("book");
  open_index(received_windows_index("book"));
  EXPECT_EQ(corvane::style, "runin") << "the index's own settings are in force";
  EXPECT_EQ(menu_state({"Groups", "Show/Hide Group", "Fruit"}), "normal");
  EXPECT_TRUE(contains(error_report(), "is not valid UTF-8 text. It was read as Windows-1252"));

  click_text(corvane::input_text, "2.end");
  type("\nCherries#7");
  focus_on(corvane::input_text);
  press("Control-s");
  settle(100);
  const std::string saved = read(cfg);
  expect_windows_lines_kept(saved, "index save");
  EXPECT_TRUE(saved.starts_with("# Caf\u00e9 \u201cnotes\u201d\nstyle = runin\n")) << saved;
  EXPECT_TRUE(contains(saved, "\ncreated")) << "the new card's mark is saved: " << saved;
}

// The same received index, its settings saved from the Settings window before any save of the
// index: the file is written from the reading the index opened with, keeping its other lines
// and groups, and the settings chosen take effect.
TEST_F(HostileFiles, SettingsSavedIntoAnIndexSettingsFileThatIsNotUtf8) {
  fs::create_directories(program / "Backups");  // Save asks for an existing backup folder
  start();
  const fs::path cfg = received_config("book");
  open_index(received_windows_index("book"));
  ASSERT_EQ(corvane::style, "runin");
  const std::size_t before = save_settings();
  EXPECT_EQ(messages().size(), before) << messages().back();
  EXPECT_FALSE(corvane::options_dlog && gui::exists(*corvane::options_dlog))
      << "Save closes the settings";
  const std::string saved = read(cfg);
  expect_windows_lines_kept(saved, "settings save");
  EXPECT_TRUE(contains(saved, "\nstyle = runin\n")) << saved;
}

// The same received index, before any save: Save As Template makes a template of the file's
// settings, and Apply Template keeps its groups under the template's settings.
TEST_F(HostileFiles, TemplatesOfAnIndexSettingsFileThatIsNotUtf8) {
  start();
  for (const bool applies : {false, true}) {
    const char* what = applies ? "Apply Template" : "Save As Template";
    const std::string name = applies ? "applied" : "kept";
    const fs::path cfg = received_config(name);
    const fs::path tpl = dir / (applies ? "given.lmxt" : "made.lmxt");
    if (applies) write(tpl, "style = indented\n");
    open_index(received_windows_index(name));
    const std::size_t before = messages().size();
    if (applies) {
      answer("tk_getOpenFile", tpl.string());
      menu({"Configuration", "Apply Template..."});
    } else {
      answer("tk_getSaveFile", tpl.string());
      menu({"Configuration", "Save As Template..."});
    }
    settle(100);
    EXPECT_EQ(messages().size(), before) << what << ": " << messages().back();
    if (applies) {
      EXPECT_EQ(corvane::style, "indented") << what;
      const std::string saved = read(cfg);
      EXPECT_TRUE(text::is_valid_utf8(saved)) << what << ": " << saved;
      EXPECT_TRUE(contains(saved, "group_name = g1^Fruit\n")) << what << ": " << saved;
      EXPECT_TRUE(contains(saved, "group_range = g1 1.0 1.8\n")) << what << ": " << saved;
      EXPECT_EQ(menu_state({"Groups", "Show/Hide Group", "Fruit"}), "normal") << what;
    } else {
      const std::string made = read(tpl);
      EXPECT_TRUE(text::is_valid_utf8(made)) << what << ": " << made;
      EXPECT_TRUE(contains(made, "style = runin\n")) << what << ": " << made;
    }
  }
}

TEST_F(HostileFiles, WordListErrorsStayInTheErrorReport) {
  start();
  const fs::path index = received_index("book", "Apples#3\nBananas#5", "realpha = yes\n");
  write(dir / "received" / "book_configs" / "book.abb", "a = b = c\n");
  write(dir / "received" / "book_configs" / "book.n2a", "no pair\n");
  open_index(index);
  const std::string report = error_report();
  EXPECT_TRUE(contains(report, "Invalid abbreviation entry")) << report;
  EXPECT_TRUE(contains(report, "Invalid realphabetization entry")) << report;
  EXPECT_FALSE(contains(report, "No syntax or invalid page(s) problems were found.")) << report;
}

TEST_F(HostileFiles, SettingsSaveRefusesWhatTheReaderWouldNotTakeBack) {
  const fs::path books = dir / "open_last_books";
  write(books / "b.lmx", index_text("Apples#3"));
  default_cfg += "file0 = " + (books / "b.lmx").string() + "\n";
  fs::create_directories(program / "Backups");  // Save asks for an existing backup folder
  start();
  const fs::path index = received_index("book", "Apples#3\nBananas#5", "style = indented\n");
  open_index(index);
  const fs::path cfg = dir / "received" / "book_configs" / "book.cfg";
  const std::string cfg_before = read(cfg);

  menu({"Configuration", "Settings..."});
  settle(100);
  ASSERT_TRUE(corvane::options_dlog.has_value());
  const std::string dlog = *corvane::options_dlog;
  const std::string entry = find_widget(dlog, "see_other_entry");
  ASSERT_FALSE(entry.empty());
  show_page_of(entry);
  // The user pastes a text with a line break into See "Other".
  tk::call({"clipboard", "clear"});
  tk::call({"clipboard", "append", ";\nstyle = runin"});
  focus_on(entry);
  tk::call({entry, "delete", "0", "end"});
  press("Control-v");
  ASSERT_EQ(tk::call({entry, "get"}), ";\nstyle = runin") << focus();
  const std::size_t before = messages().size();
  press("Return");  // Save
  settle(100);
  ASSERT_GT(messages().size(), before);
  EXPECT_TRUE(contains(messages().back(), "line break")) << messages().back();
  EXPECT_EQ(read(cfg), cfg_before);

  // With the value mended, Save writes it, and default.cfg keeps the recent file whose path
  // names a key (second now, after the index opened since).
  tk::call({entry, "delete", "0", "end"});
  focus_on(entry);
  type(";");
  press("Return");  // Save
  settle(100);
  EXPECT_TRUE(contains(read(cfg), "see_other = ;\n")) << read(cfg);
  EXPECT_FALSE(contains(read(cfg), "style = runin")) << read(cfg);
  const std::string system = read(program / "Configs" / "default_configs" / "default.cfg");
  EXPECT_TRUE(contains(system, "file1 = " + (books / "b.lmx").string())) << system;
}

TEST_F(HostileFiles, AddToDictionaryWithoutADictionariesFolder) {
  fs::remove_all(program / "Dictionaries");
  start();
  click_edit_pane();
  type("Zorblax#3\n,#4");
  click_text(corvane::input_text, "1.2");
  press("Control-d");
  click_text(corvane::input_text, "2.0");
  press("Control-d");
  // Opening an index writes the list back and must go all the way.
  const fs::path index = dir / "next.lmx";
  write(index, index_text("Apples#3"));
  answer("tk_messageBox", "no");  // do not save the typed cards
  open_index(index);
  const std::string log = log_text();
  EXPECT_FALSE(contains(log, "CRITICAL")) << log;
  EXPECT_TRUE(contains(window_title(), index.string())) << window_title();
  EXPECT_TRUE(contains(preview_text(), "Apples")) << preview_text();
  const std::string words = read(program / "Dictionaries" / "lexmora_en.dict");
  // The comma under the cursor is the word there, and goes in as it is.
  EXPECT_EQ(words, "Zorblax\n,\n");
}

TEST_F(HostileFiles, AProgramFolderWithHashAndPercentInItsPathShowsThePreview) {
  const fs::path odd = dir / "a#b%41 c";
  fs::rename(program, odd);
  program = odd;
  start();
  click_edit_pane();
  type("Apples#3\nBananas#5");
  press("Control-p");  // a preview of the alphabetical index
  preview_idle();
  EXPECT_TRUE(contains(preview_text(), "Apples")) << preview_text();
  EXPECT_FALSE(contains(preview_text(), "Could not open")) << preview_text();
}

TEST_F(HostileFiles, HelpBackAfterThePointerRestedOnALinkKeepsTheHistory) {
  start();
  press("F1");
  settle(200);
  ASSERT_FALSE(corvane::help_frame.empty());
  const std::string text = htmlview::text_path(corvane::help_frame);
  const std::string at = tk::call({text, "search", "-exact", "Writing cards", "1.0", "end"});
  ASSERT_FALSE(at.empty());
  tk::call({text, "see", at});
  tk::update();
  const auto box = tk::split_list(tk::call({text, "bbox", at + " + 2 chars"}));
  ASSERT_EQ(box.size(), 4u);
  const std::string x = std::to_string(std::stoi(box[0]) + 1);
  const std::string y = std::to_string(std::stoi(box[1]) + std::stoi(box[3]) / 2);
  // The pointer comes to rest on the link, and the user clicks it.
  tk::call({"event", "generate", text, "<Motion>", "-x", x, "-y", y});
  tk::update();
  click_text(text, at + " + 2 chars");
  settle(200);
  EXPECT_TRUE(contains(htmlview::url(corvane::help_frame), "#cards"));
  // Back with the pointer still on the link: the manual's top comes back, and Forward still
  // leads to the page left.
  focus_on(text);
  press("Alt-Left");
  settle(200);
  EXPECT_FALSE(contains(htmlview::url(corvane::help_frame), "#cards"))
      << htmlview::url(corvane::help_frame);
  press("Alt-Right");
  settle(200);
  EXPECT_TRUE(contains(htmlview::url(corvane::help_frame), "#cards"))
      << htmlview::url(corvane::help_frame);
  press("Alt-Left");
  settle(200);
  press("Alt-Left");
  settle(200);
  EXPECT_FALSE(contains(htmlview::url(corvane::help_frame), "#cards"));
}

// A read-only program folder: a read-only bind mount when the tests run as root (who may write
// anywhere), else the folder's own permissions.
class ReadOnlyProgram : public HostileFiles {
 protected:
  bool mounted = false;
  void TearDown() override {
    if (mounted) ::umount2(program.c_str(), MNT_DETACH);
    else fs::permissions(program, fs::perms::owner_all, fs::perm_options::add);
    HostileFiles::TearDown();
  }
  bool make_read_only() {
    if (::geteuid() != 0) {
      fs::permissions(program, fs::perms::owner_write | fs::perms::group_write |
                                   fs::perms::others_write,
                      fs::perm_options::remove);
      return ::access(program.c_str(), W_OK) != 0;
    }
    if (::mount(program.c_str(), program.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
    mounted = true;
    return ::mount(nullptr, program.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY,
                   nullptr) == 0;
  }
};

TEST_F(ReadOnlyProgram, DataGoesToTheUsersDataFolderSeededFromTheShippedTree) {
  // The installed default.cfg carries the journey's settings; start() cannot add to it now.
  {
    std::ofstream out(program / "Configs" / "default_configs" / "default.cfg", std::ios::app);
    out << "\n" << default_cfg;
  }
  default_cfg.clear();
  if (!make_read_only()) GTEST_SKIP() << "cannot make a read-only folder here";
  start();
  const fs::path user = dir / "home" / ".local" / "share" / "Lexmora";
  EXPECT_EQ(corvane::appdata, user.string());
  EXPECT_TRUE(fs::is_regular_file(user / "Configs" / "default_configs" / "default.cfg"));
  EXPECT_TRUE(fs::is_regular_file(user / "Previews" / "blank.html"));
  click_edit_pane();
  type("Apples#3\nBananas#5");
  press("Control-p");
  preview_idle();
  EXPECT_TRUE(contains(preview_text(), "Apples")) << preview_text();
  EXPECT_TRUE(contains(read(user / "Previews" / "__preview.html"), "Apples"));
}

}  // namespace
