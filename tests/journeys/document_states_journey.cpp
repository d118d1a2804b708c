// The document commands in every state of the document, each state reached from the keyboard and
// the menus: the File and View entries, the Save, Export and Preview tools (colour and click) and
// the New, Save, Preview and Preview By Page Number keys must tell the same story.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <optional>

#include "corvane/preview/preview.h"
#include "corvane/shell/shell.h"
#include "tests/journeys/journey.h"

namespace {

namespace fs = std::filesystem;
using journey::Journey;

// What the user can reach in one state: on (true) or off (false).
struct Commands {
  bool new_index;  // File "New Index" and "New From Template...", the Ctrl+N key
  bool save;       // File "Save", the Save tool, the Ctrl+S key
  bool save_as;    // File "Save As..."
  bool close;      // File "Close File"
  bool output;     // File "Export...", View "Preview" and "Preview By Page Number", the Export
                   // and Preview tools, the Ctrl+P and Ctrl+Shift+P keys
  // The Ctrl+S key where it differs from Save: a save leaves it bound, so that an edit that
  // marks nothing (a Return alone) is still saved by it.
  std::optional<bool> save_key = std::nullopt;
  // View "Preview By Page Number" and its Ctrl+Shift+P key where they differ from the output:
  // link locators have no page order.
  std::optional<bool> page_order = std::nullopt;
};

class DocumentStates;

struct StateCase {
  const char* name;  // the test's name
  std::function<void(DocumentStates&)> reach;
  Commands want;
};

class DocumentStates : public Journey, public ::testing::WithParamInterface<StateCase> {
 public:
  // The cases' steps are the user's.
  using Journey::answer;
  using Journey::click_edit_pane;
  using Journey::focus_on;
  using Journey::menu;
  using Journey::press;
  using Journey::type;

 protected:
  fs::path index_path;

  void SetUp() override {
    Journey::SetUp();
    index_path = write_fruit_index();
  }

 public:
  void open_index() {
    answer("tk_getOpenFile", index_path.string());
    press("Control-o");
    settle(50);
  }

  void type_at_end(const std::string& text) {
    click_edit_pane();
    type(text);
  }

  void save_untitled() {
    answer("tk_getSaveFile", (dir / "typed.lmx").string());
    press("Control-s");
    settle(50);
  }

  void use_link_locators() {
    std::ofstream(dir / "fruit_configs" / "fruit.cfg", std::ios::app) << "locator_style = url\n";
  }

  void edit_group() {
    open_index();
    menu({"Groups", "Show/Hide Group", "Fruit"});
    menu({"Groups", "Edit Group"});
  }

  void open_backup() {
    const fs::path bak = program / "Backups" / "fruit___2025-03-07_09h05m03s.bak";
    write(bak, "!lexmora\nFrom the backup#1\n");
    answer("tk_getOpenFile", bak.string());
    press("Control-Shift-O");
    settle(50);
  }


 protected:
  static bool tool_on(const std::string& tool) {
    const bool coloured = tk::call({tool, "cget", "-foreground"}) == corvane::icon_on_color;
    const bool clickable = !tk::call({"bind", tool, "<Button-1>"}).empty();
    EXPECT_EQ(coloured, clickable) << tool << ": its colour and its click disagree";
    return coloured && clickable;
  }

  static bool key_on(const std::string& sequence) {
    return !tk::call({"bind", corvane::root, sequence}).empty();
  }

  bool entry_on(const std::string& menu, const std::string& label) const {
    const std::string state = menu_state({menu, label});
    EXPECT_NE(state, "missing") << label;
    return state != "disabled";
  }

  void expect(const Commands& want, const std::string& state) {
    SCOPED_TRACE(state);
    EXPECT_EQ(entry_on("File", "New Index"), want.new_index);
    EXPECT_EQ(entry_on("File", "New From Template..."), want.new_index);
    EXPECT_EQ(key_on("<Control-n>"), want.new_index);
    EXPECT_EQ(entry_on("File", "Save"), want.save);
    EXPECT_EQ(tool_on(corvane::save_tool), want.save);
    EXPECT_EQ(key_on("<Control-s>"), want.save_key.value_or(want.save));
    EXPECT_EQ(entry_on("File", "Save As..."), want.save_as);
    EXPECT_EQ(entry_on("File", "Close File"), want.close);
    EXPECT_EQ(entry_on("File", "Export..."), want.output);
    EXPECT_EQ(tool_on(corvane::export_tool), want.output);
    EXPECT_EQ(entry_on("View", "Preview"), want.output);
    EXPECT_EQ(entry_on("View", "Preview By Page Number"), want.page_order.value_or(want.output));
    EXPECT_EQ(tool_on(corvane::preview_tool), want.output);
    EXPECT_EQ(key_on("<Control-p>"), want.output);
    EXPECT_EQ(key_on("<Control-Shift-Key-P>"), want.page_order.value_or(want.output));
  }
};

TEST_P(DocumentStates, EveryDocumentCommandFollowsTheState) {
  start();
  GetParam().reach(*this);
  settle(50);
  expect(GetParam().want, GetParam().name);
}

//                                     new    save   saveas close  output
const StateCase cases[] = {
      {"empty untitled", [](DocumentStates&) {}, {false, false, true, true, false}},
      {"untitled with text", [](DocumentStates& t) { t.type_at_end("Apples#3"); },
       {true, true, true, true, true}},
      {"untitled, emptied again",
       [](DocumentStates& t) {
         t.type_at_end("A");
         t.press("BackSpace");
       },
       // An emptied pane leaves Save as it was.
       {false, true, true, true, false}},
      {"saved clean",
       [](DocumentStates& t) {
         t.type_at_end("Apples#3");
         t.save_untitled();
       },
       {true, false, true, true, true, true}},
      {"saved modified",
       [](DocumentStates& t) {
         t.type_at_end("Apples#3");
         t.save_untitled();
         t.type("\nPears#8");
       },
       {true, true, true, true, true}},
      {"opened clean", [](DocumentStates& t) { t.open_index(); }, {true, false, true, true, true}},
      {"opened, edited",
       [](DocumentStates& t) {
         t.open_index();
         t.type_at_end("\nDates#9");
       },
       {true, true, true, true, true}},
      {"sorted view",
       [](DocumentStates& t) {
         t.open_index();
         t.menu({"View", "Sort Edit Pane"});
       },
       {false, false, true, false, true}},
      {"sorted view, edited",
       [](DocumentStates& t) {
         t.open_index();
         t.menu({"View", "Sort Edit Pane"});
         t.type_at_end("Dates#9");
       },
       {false, true, true, false, true}},
      {"sorted view left",
       [](DocumentStates& t) {
         t.open_index();
         t.menu({"View", "Sort Edit Pane"});
         t.menu({"View", "Revert Edit Pane"});
       },
       {true, false, true, true, true}},
      {"sorted view, edited and left",
       [](DocumentStates& t) {
         t.open_index();
         t.menu({"View", "Sort Edit Pane"});
         t.type_at_end("Dates#9");
         t.menu({"View", "Revert Edit Pane"});
       },
       {true, true, true, true, true}},
      {"group editing", [](DocumentStates& t) { t.edit_group(); },
       {false, false, false, false, true}},
      {"group editing, edited",
       [](DocumentStates& t) {
         t.edit_group();
         t.type_at_end("\nDates#9");
       },
       {false, false, false, false, true}},
      {"group merged back",
       [](DocumentStates& t) {
         t.edit_group();
         t.type_at_end("\nDates#9");
         t.menu({"Groups", "Revert to Index"});
       },
       {true, true, true, true, true}},
      {"backup opened", [](DocumentStates& t) { t.open_backup(); },
       {true, true, true, true, true}},
      {"new index after text",
       [](DocumentStates& t) {
         t.type_at_end("Apples#3");
         t.answer("tk_messageBox", "no");
         t.menu({"File", "New Index"});
       },
       {false, false, true, true, false}},
      {"focus in the preview and back",
       [](DocumentStates& t) {
         t.open_index();
         t.type_at_end("\nPears#8");
         t.focus_on(corvane::html_frame);
         t.click_edit_pane();
       },
       {true, true, true, true, true}},
      {"link locators, edited",
       [](DocumentStates& t) {
         t.use_link_locators();
         t.open_index();
         t.type_at_end("\nDates#https://dates.example");
       },
       {true, true, true, true, true, std::nullopt, false}},
      {"link locators, sorted view left",
       [](DocumentStates& t) {
         t.use_link_locators();
         t.open_index();
         t.menu({"View", "Sort Edit Pane"});
         t.menu({"View", "Revert Edit Pane"});
       },
       {true, false, true, true, true, std::nullopt, false}},
      {"link locators, group merged back",
       [](DocumentStates& t) {
         t.use_link_locators();
         t.edit_group();
         t.type_at_end("\nDates#https://dates.example");
         t.menu({"Groups", "Revert to Index"});
       },
       {true, true, true, true, true, std::nullopt, false}},
};

std::string case_name(const ::testing::TestParamInfo<StateCase>& info) {
  std::string out;
  bool upper = true;
  for (const char* c = info.param.name; *c; ++c) {
    if (std::isalnum(static_cast<unsigned char>(*c))) {
      out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
      upper = false;
    } else {
      upper = true;
    }
  }
  return out;
}

void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(States, DocumentStates, ::testing::ValuesIn(cases), case_name);

}  // namespace
