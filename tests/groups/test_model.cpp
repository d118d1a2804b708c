// Group ids and names, the configuration lines and their reading back, membership arithmetic,
// the heading match and the dialog places.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "corvane/groups/groups.h"
#include "corvane/settings/settings.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// Trimming comes first, then each remaining white space character gives one underscore, so "a  b"
// becomes "a__b" and not "a_b". The no-break space counts as one such character although UTF-8
// needs two bytes for it.
TEST(GroupIds, HandMadeIdsStripAndTurnEachWhiteSpaceIntoUnderscore) {
  struct Case {
    std::string name, id;
  } cases[] = {
      {"  My cards  ", "My_cards"}, {"a\tb", "a_b"},  {"a  b", "a__b"},
      {"a_b", "a_b"},               {"x\u00a0y", "x_y"}, {"Plain", "Plain"},
  };
  for (const Case& c : cases) EXPECT_EQ(group_id_from_name(c.name), c.id) << c.name;
}

TEST(GroupIds, AutomaticIdsAndNames) {
  EXPECT_EQ(selection_group_id("New York"), "find_xyzzy_New_York");
  // Unlike hand-made ids, ids from a selection are not trimmed and only blanks are replaced: the
  // trailing blank becomes an underscore and the tab in the next case stays.
  EXPECT_EQ(selection_group_id("smith "), "find_xyzzy_smith_");
  EXPECT_EQ(selection_group_id("a\tb"), "find_xyzzy_a\tb");
  EXPECT_EQ(selection_group_name("New York"), "Group on \"New York\"");
  EXPECT_EQ(heading_group_id(" King Lear"), "heading_xyzzy__King_Lear");
  // Blank and underscore fall together, so different headings can share one id and with it one
  // group.
  EXPECT_EQ(heading_group_id("a b"), heading_group_id("a_b"));
  EXPECT_EQ(heading_group_name("Hamlet"), "Heading \"Hamlet\"");
  EXPECT_EQ(date_group_id("created", "20240131"), "created20240131_xyzzy");
  // The stamp is cut into four, two and two digits, so 20240131 is shown as 2024-01-31.
  EXPECT_EQ(date_group_name("created", "20240131"), "Created 2024-01-31");
  EXPECT_EQ(date_group_name("modified", "20241205"), "Modified 2024-12-05");
}

TEST(GroupIds, OnlyOneLineTextWithoutSeparatorsCanBeStored) {
  EXPECT_TRUE(storable_in_config("Group on \"a b\""));
  // A group is stored as "group_name = id^name" on one line, so either separator or a line break
  // inside the text would spoil reading it back.
  for (const char* bad : {"a=b", "a^b", "a\nb", "a\rb"}) EXPECT_FALSE(storable_in_config(bad)) << bad;
}

TEST(GroupLines, RecognisedAtTheFirstCharacterOnly) {
  EXPECT_TRUE(is_group_line("group_name = a^b\n"));
  EXPECT_TRUE(is_group_line("group_range = a 1.0 1.3"));
  EXPECT_TRUE(is_group_line("group_highlights = red a"));
  // Only the beginning of the line is compared, so a longer key that starts like a group key
  // counts as well.
  EXPECT_TRUE(is_group_line("group_ranges_old = x"));
  EXPECT_FALSE(is_group_line("  group_name = a^b"));
  EXPECT_FALSE(is_group_line("highlight1 = 1.0 1.2 red"));
}

TEST(GroupConfigText, KeepsOtherLinesThenWritesGroupsInTheirOrder) {
  TextMap groups;
  groups.put("B", "Bee");
  groups.put("A", "A a");
  groups.put("empty", "Empty");
  TextMap hg;
  hg.put("#ff0000", "A");
  // "gone" is no registered group, but its colour line is written all the same.
  hg.put("blue", "gone");
  const std::vector<std::string> old = {"# comment\n", "style = indented\n", "\n",
                                        "group_name = old^Old\n", "group_range = old 1.0 1.2\n",
                                        "group_ranges_old = x\n", "  group_name = kept^Kept\n",
                                        "unknown = 1\n", "highlight1 = 1.0 1.2 red"};
  // A is passed before B here, while the output follows the registry: B, A, empty. A group without
  // ranges still gets its name line, and the kept last line gains its missing line break.
  const GroupConfig out = group_config_text(
      old, groups, {{"A", {"2.0", "2.4"}}, {"B", {"1.0", "1.3", "4.0", "4.2", "9.0", "9.1"}}}, hg);
  EXPECT_EQ(out.text,
            "# comment\nstyle = indented\n\n  group_name = kept^Kept\nunknown = 1\n"
            "highlight1 = 1.0 1.2 red\n"
            "group_name = B^Bee\ngroup_range = B 1.0 1.3\ngroup_range = B 4.0 4.2\n"
            "group_range = B 9.0 9.1\n"
            "group_name = A^A a\ngroup_range = A 2.0 2.4\n"
            "group_name = empty^Empty\n"
            "group_highlights = #ff0000 A\ngroup_highlights = blue gone\n");
  // The flat position lists come back as one record for each pair, in the order of the written
  // lines.
  EXPECT_EQ(out.ranges, (std::vector<GroupRangeRecord>{{"B", "1.0", "1.3"},
                                                        {"B", "4.0", "4.2"},
                                                        {"B", "9.0", "9.1"},
                                                        {"A", "2.0", "2.4"}}));
}

TEST(GroupConfigText, NoGroupsDropsOldGroupLinesAndUsesThePlatformLineEnd) {
  // The last argument replaces the line end of kept lines too, so "a = b\n" is written with
  // "\r\n".
  const GroupConfig out =
      group_config_text({"a = b\n", "group_name = x^X\n"}, TextMap{}, {}, TextMap{}, "\r\n");
  EXPECT_EQ(out.text, "a = b\r\n");
  EXPECT_TRUE(out.ranges.empty());
}

TEST(GroupConfigText, WrittenLinesReadBackAsTheyWere) {
  // mkdtemp writes the final name over the X's, so the template must be a writable string and not
  // a literal.
  std::string tmpl = (fs::temp_directory_path() / "lexmora-groups-XXXXXX").string();
  const fs::path dir = mkdtemp(tmpl.data());
  TextMap written;
  written.put("Z_last", "Z last");
  written.put("find_xyzzy_caf\u00e9", "Group on \"caf\u00e9\"");
  written.put("a", "a");
  TextMap hg;
  hg.put("#FFAA00", "a");
  const GroupConfig out = group_config_text(
      {"show_tip = yes\n"}, written,
      {{"Z_last", {"3.0", "3.7"}}, {"a", {"1.0", "1.2", "2.0", "2.5"}}}, hg);
  const fs::path cfg = dir / "x.cfg";
  // Binary mode keeps the line ends exactly as group_config_text produced them.
  std::ofstream(cfg, std::ios::binary) << out.text;

  // read_config fills these program-wide containers, so they are emptied first to hold only what
  // the file gives, and again afterwards to leave nothing for the next test.
  groups.clear();
  group_ranges.clear();
  highlight_groups.clear();
  read_config(cfg.string());
  EXPECT_EQ(groups.keys, written.keys);
  for (const std::string& id : written.keys) EXPECT_EQ(*groups.find(id), *written.find(id));
  EXPECT_EQ(group_ranges, out.ranges);
  EXPECT_EQ(highlight_groups.keys, hg.keys);
  EXPECT_EQ(*highlight_groups.find("#FFAA00"), "a");
  groups.clear();
  group_ranges.clear();
  highlight_groups.clear();
  fs::remove_all(dir);
}

TEST(Membership, BoundariesAndRecordsOfOneLine) {
  // The list alternates start and end: one run from 2.0 to 2.5 and one from 4.0 to 6.3. Only a
  // position that is itself an element counts.
  const std::vector<std::string> flat = {"2.0", "2.5", "4.0", "6.3"};
  EXPECT_TRUE(is_range_boundary("2.0", flat));
  EXPECT_TRUE(is_range_boundary("4.0", flat));
  // Inside a run that began on an earlier line: not counted.
  EXPECT_FALSE(is_range_boundary("5.0", flat));
  EXPECT_FALSE(is_range_boundary("3.0", flat));

  const std::vector<GroupRangeRecord> records = {
      {"g", "2.0", "2.5"}, {"h", "2.0", "2.5"}, {"g", "2.0", "2.5"}, {"g", "1.0", "3.0"}};
  EXPECT_EQ(without_line_records(records, "g", "2.0"),
            (std::vector<GroupRangeRecord>{{"h", "2.0", "2.5"}, {"g", "1.0", "3.0"}}));
  EXPECT_EQ(without_line_records(records, "g", "7.0"), records);
}

TEST(GroupOnHeading, DefaultHeadingOfTheCursorLine) {
  struct Case {
    std::string line;
    opt_str heading;
  } cases[] = {
      {"Hamlet>ghost#12", "Hamlet"}, {"Hamlet#12", "Hamlet"}, {"  King Lear = Lear", "King Lear"},
      {">ghost#12", std::nullopt},   {"#ignored#1", std::nullopt}, {"no separator", std::nullopt},
      {"", std::nullopt},
  };
  // The heading is the trimmed text before the first separator. If that is empty, or the line has
  // no separator at all, there is no default.
  for (const Case& c : cases) EXPECT_EQ(default_heading(c.line), c.heading) << c.line;
}

TEST(GroupOnHeading, SeparatorsAreRefused) {
  for (const char* bad : {"Hamlet>ghost", "a#", "a=b", "a+b", "<a"})
    EXPECT_TRUE(heading_has_separator(bad)) << bad;
  // Blanks and commas are ordinary heading text.
  EXPECT_FALSE(heading_has_separator("King Lear, the"));
}

TEST(GroupOnHeading, WhichCardsJoin) {
  const std::vector<std::string> lines = {
      "Hamlet#12",            // 1 yes
      "Hamlet>ghost#3",       // 2 yes
      " *Hamlet* #4",         // 3 yes: blanks and mark-up around it
      ">the play#5",          // 4 yes: completed from the line above
      "hamlet#6",             // 5 no: case
      "Hamlet, prince#7",     // 6 no: a longer main heading
      "Hamlet = Denmark",     // 7 no: a cross-reference
      "#Hamlet#8",            // 8 no: ignored card
      "{Hamlet}#9",           // 9 no: other mark-up
      "Plays>Hamlet#10",      // 10 no: a subheading
      "_%Hamlet%_>act#11",    // 11 yes
      "",                     // 12 no
      "Ham.let#1",            // 13 no: the heading is matched literally
  };
  EXPECT_EQ(heading_member_lines(lines, "Hamlet"), (std::vector<int>{1, 2, 3, 4, 11}));
  EXPECT_EQ(heading_member_lines(lines, "Ham.let"), (std::vector<int>{13}));
  EXPECT_TRUE(heading_member_lines(lines, "Macbeth").empty());
}

TEST(DialogPlaces, CentredOnTheMainWindowPerPlatform) {
  // Half of the spare room is added to the main window's corner: (1001 - 300) / 2 gives 350, plus
  // 100 is 450, and (801 - 80) / 2 gives 360, plus 50 is 410.
  EXPECT_EQ(centred_geometry(group_dialog_size("win32"), 100, 50, 1001, 801), "300x80+450+410");
  EXPECT_EQ(centred_geometry(group_dialog_size("linux"), 0, 0, 1200, 800), "400x100+400+350");
  // The main window is exactly as large as the dialog, so no room is left and both offsets are 0.
  EXPECT_EQ(centred_geometry(group_dialog_size("darwin"), 0, 0, 415, 115), "415x115+0+0");
  EXPECT_EQ(centred_geometry(delete_group_dialog_size("win32"), 0, 0, 300, 100), "300x100+0+0");
  // A main window smaller than the dialog at the screen's corner: negative offsets keep their
  // sign, cut toward zero.
  EXPECT_EQ(centred_geometry(group_dialog_size("linux"), 0, 0, 201, 51), "400x100+-99+-24");
}

TEST(DialogPlaces, PaletteSizeForThreeGroups) {
  EXPECT_EQ(groups_palette_size("linux", 3).height, 80);
  EXPECT_EQ(groups_palette_size("darwin", 3).height, 82);
  EXPECT_EQ(groups_palette_size("win32", 3).height, 105);
  EXPECT_EQ(groups_palette_size("linux", 3).width, 150);
}

}  // namespace
}  // namespace corvane
