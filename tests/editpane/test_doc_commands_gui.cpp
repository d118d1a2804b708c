// The content-changed hub's document commands on both key tables: the Control keys of Windows
// and Linux and the Command keys of macOS, for each state of the pane.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvane/editpane/editpane.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/tk/tk.h"
#include "tests/gui_fixture/gui_fixture.h"
#include "tests/preview/gui_app.h"

namespace {

using corvane::input_text;

// The running application on an empty untitled index, without the live preview and the typing
// check, which these cases do not look at.
class DocCommands : public preview_gui::App {
 protected:
  void SetUp() override {
    App::SetUp();
    corvane::type_preview = false;
    corvane::check_typing = false;
    gui::pump();
  }

  void TearDown() override {
    corvane::platform = "linux";
    corvane::cur_path.reset();
    corvane::locator_style = "single";
    App::TearDown();
  }

  static bool bound(const std::string& sequence) {
    return !tk::call({"bind", corvane::root, sequence}).empty();
  }
  static bool entry_on(const std::string& menu, int pos) {
    return tk::call({menu, "entrycget", std::to_string(pos), "-state"}) != "disabled";
  }
  static bool tool_on(const std::string& tool) {
    return tk::call({tool, "cget", "-foreground"}) == corvane::icon_on_color &&
           !tk::call({"bind", tool, "<Button-1>"}).empty();
  }
};

struct KeyCase {
  const char* platform;
  const char* prefix;  // "Control" or "Command"
  const char* text;
  bool modified;
  const char* locator_style;
  // The New, Save, Preview and Preview By Page Number keys after the hub.
  bool new_key, save_key, preview_key, page_key;
};

TEST_F(DocCommands, TheHubBindsThePlatformsKeysForEachState) {
  const KeyCase cases[] = {
      {"linux", "Control", "a#1", true, "single", true, true, true, true},
      {"linux", "Control", "a#1", false, "single", true, false, true, true},
      {"linux", "Control", "\n\n", false, "single", false, false, false, false},
      {"win32", "Control", "a#1", false, "single", true, false, true, true},
      // macOS keeps Command+S while the pane has content.
      {"darwin", "Command", "a#1", false, "single", true, true, true, true},
      {"darwin", "Command", "a#1", true, "single", true, true, true, true},
      {"darwin", "Command", "", false, "single", false, false, false, false},
      // URL locators: the page-order key is neither made nor removed by content.
      {"linux", "Control", "a#http://x.org", true, "url", true, true, true, false},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(std::string(c.platform) + " " + c.text + (c.modified ? " modified" : ""));
    corvane::platform = c.platform;
    corvane::locator_style = c.locator_style;
    // Every key starts unbound, so what is bound afterwards is the hub's doing.
    for (const char* platform_prefix : {"Control", "Command"})
      for (const char* key : {"n", "s", "p", "Shift-Key-P"})
        tk::call({"bind", corvane::root,
                  "<" + std::string(platform_prefix) + "-" + key + ">", ""});
    tk::call({input_text, "delete", "1.0", "end"});
    tk::call({input_text, "insert", "1.0", c.text});
    tk::call({input_text, "edit", "modified", c.modified ? "1" : "0"});
    corvane::make_dirty();
    const std::string p = c.prefix;
    EXPECT_EQ(bound("<" + p + "-n>"), c.new_key);
    EXPECT_EQ(bound("<" + p + "-s>"), c.save_key);
    EXPECT_EQ(bound("<" + p + "-p>"), c.preview_key);
    EXPECT_EQ(bound("<" + p + "-Shift-Key-P>"), c.page_key);
    // The other platform's keys are never bound.
    const std::string other = p == "Control" ? "Command" : "Control";
    EXPECT_FALSE(bound("<" + other + "-s>"));
  }
}

TEST_F(DocCommands, EmptyingThePaneLeavesSaveAndForAnIndexWithAFileNew) {
  tk::call({input_text, "insert", "1.0", "a#1"});
  corvane::make_dirty();
  ASSERT_TRUE(entry_on(corvane::file_menu, 3));
  corvane::cur_path = (dir / "book.lmx").string();
  tk::call({input_text, "delete", "1.0", "end"});
  corvane::make_dirty();
  // The flag was read before it was cleared: the title still shows the change this time.
  EXPECT_EQ(gui::title("."), "Lexmora 2.1 - " + *corvane::cur_path + "*");
  EXPECT_EQ(tk::call({input_text, "edit", "modified"}), "0");
  EXPECT_TRUE(entry_on(corvane::file_menu, 3));
  EXPECT_TRUE(tool_on(corvane::save_tool));
  EXPECT_TRUE(bound("<Control-s>"));
  EXPECT_TRUE(entry_on(corvane::file_menu, 0));
  EXPECT_TRUE(bound("<Control-n>"));
  EXPECT_FALSE(entry_on(corvane::file_menu, 5));
  EXPECT_FALSE(tool_on(corvane::export_tool));
  EXPECT_FALSE(entry_on(corvane::view_menu, 0));
  EXPECT_FALSE(tool_on(corvane::preview_tool));
  corvane::make_dirty();
  EXPECT_EQ(gui::title("."), "Lexmora 2.1 - " + *corvane::cur_path);
}

TEST_F(DocCommands, DirtyMarksAnUnchangedPaneAndOffersSave) {
  tk::call({input_text, "insert", "1.0", " "});
  tk::call({input_text, "edit", "modified", "0"});
  corvane::make_dirty(std::nullopt, false, true);
  EXPECT_EQ(gui::title("."), "Lexmora 2.1 - Untitled*");
  EXPECT_TRUE(entry_on(corvane::file_menu, 3));
  EXPECT_TRUE(tool_on(corvane::save_tool));
  EXPECT_TRUE(bound("<Control-s>"));
  EXPECT_TRUE(tool_on(corvane::export_tool)) << "one blank is content";
}

}  // namespace
