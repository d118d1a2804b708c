// Every entry of every menu, run once in the started application with a small index open: no
// command may end in an error or an exception, whatever state the one before it left.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "corvane/dialogs/dialogs.h"
#include "corvane/files/files.h"
#include "corvane/shell/shell.h"
#include "corvane/ui/ui.h"
#include "support/tk/tk.h"
#include "tests/gui_fixture/gui_fixture.h"
#include "tests/preview/gui_app.h"

namespace {

namespace fs = std::filesystem;

struct Entry {
  std::string menu, position, label;
};

std::vector<Entry> entries_of(const std::string& menu) {
  std::vector<Entry> out;
  const std::string last = tk::call({menu, "index", "end"});
  if (last == "none") return out;
  for (int i = 0; i <= std::stoi(last); ++i) {
    const std::string pos = std::to_string(i);
    const std::string type = tk::call({menu, "type", pos});
    if (type == "cascade") {
      const std::string sub = tk::call({menu, "entrycget", pos, "-menu"});
      if (!sub.empty())
        for (const Entry& e : entries_of(sub)) out.push_back(e);
    } else if (type != "separator" && type != "tearoff") {
      out.push_back({menu, pos, tk::call({menu, "entrycget", pos, "-label"})});
    }
  }
  return out;
}

class Smoke : public preview_gui::App {
 protected:
  std::vector<std::string> failures;

  void SetUp() override {
    App::SetUp();
    // Every question is declined and every chooser cancelled; no browser is started.
    tk::eval("proc tk_messageBox args {lappend ::boxes $args; return no}");
    for (const char* chooser : {"tk_getOpenFile", "tk_getSaveFile", "tk_chooseDirectory",
                                "tk_chooseColor"})
      tk::call({"proc", chooser, "args", "return {}"});
    corvane::browser_programs = {"true"};
    tk::set_exception_handler([this](const std::exception& e) {
      failures.push_back(std::string("exception: ") + e.what());
    });
    const fs::path book = dir / "book.lmx";
    std::ofstream(book) << "!lexmora\nApple>history#3, 5\nApple+Fruit trees\nBanana#45-47\n"
                           "Fruit trees#1-2\n#an ignored card#9\n\nCherry, wild#77\n";
    corvane::open_file(std::nullopt, book.string());
    gui::pump();
  }

  // Closes what a command opened; a command that waits for its window ends with it.
  void close_windows() {
    for (const std::string& w : tk::split_list(tk::call({"winfo", "children", "."})))
      if (tk::call({"winfo", "class", w}) == "Toplevel") tk::try_call({"destroy", w});
  }
};

// Every command that a menu entry, a toolbar glyph, a key or a context menu runs exists, so no
// click or key ends in an unknown command.
std::vector<std::string> bound_scripts(const std::string& target) {
  std::vector<std::string> out;
  for (const std::string& seq : tk::split_list(tk::call({"bind", target})))
    out.push_back(tk::call({"bind", target, seq}));
  return out;
}

TEST_F(Smoke, EveryMenuToolAndKeyCommandIsRegistered) {
  std::vector<Entry> entries = entries_of(tk::call({".", "cget", "-menu"}));
  for (const std::string& popup : {corvane::input_popup, corvane::preview_popup})
    for (const Entry& e : entries_of(popup)) entries.push_back(e);
  std::vector<std::string> scripts;
  for (const Entry& e : entries)
    scripts.push_back(tk::call({e.menu, "entrycget", e.position, "-command"}));
  for (const std::string& target : {std::string("."), std::string("all"), corvane::input_text,
                                    corvane::html_frame})
    for (const std::string& c : bound_scripts(target)) scripts.push_back(c);
  for (const std::string& tool :
       tk::split_list(tk::call({"winfo", "children", corvane::toolbar_frame})))
    for (const std::string& c : bound_scripts(tool)) scripts.push_back(c);
  for (const char* p : {"win32", "darwin", "linux"})
    for (const corvane::KeyBinding& b : corvane::key_bindings(p)) scripts.push_back(b.script);
  int checked = 0;
  for (const std::string& script : scripts) {
    const std::vector<std::string> words = tk::split_list(script);
    if (words.empty() || words[0].rfind("::corvane::", 0) != 0) continue;
    ++checked;
    EXPECT_FALSE(tk::call({"info", "commands", words[0]}).empty()) << script;
  }
  EXPECT_GT(checked, 100);
}

TEST_F(Smoke, EveryMenuEntryRunsWithoutAnError) {
  std::vector<Entry> entries = entries_of(tk::call({".", "cget", "-menu"}));
  ASSERT_GT(entries.size(), 50u);
  for (const std::string& popup : {corvane::input_popup, corvane::preview_popup})
    for (const Entry& e : entries_of(popup)) entries.push_back(e);
  for (const Entry& e : entries) {
    // Exit ends the process; the recent files reopen what is open.
    if (e.label == "Exit") continue;
    // Whatever the command waits for goes away shortly after it starts waiting.
    tk::eval("after 200 {foreach w [winfo children .] {"
             "if {[winfo class $w] eq {Toplevel}} {catch {destroy $w}}}}");
    tk::call({e.menu, "entryconfigure", e.position, "-state", "normal"});
    if (!tk::try_call({e.menu, "invoke", e.position}))
      failures.push_back("Tcl error: " + tk::call({"set", "::errorInfo"}));
    for (const std::string& f : failures) ADD_FAILURE() << e.label << " (" << e.menu << " "
                                                        << e.position << "): " << f;
    failures.clear();
    gui::pump();
    close_windows();
    tk::call({"after", "250"});
    gui::pump();
  }
}

TEST_F(Smoke, EveryToolbarGlyphAnswersItsClick) {
  tk::call({"wm", "geometry", ".", "1200x800+0+0"});
  gui::pump();
  for (const std::string& tool :
       tk::split_list(tk::call({"winfo", "children", corvane::toolbar_frame}))) {
    // The Exit glyph ends the process.
    const std::string click = tk::call({"bind", tool, "<Button-1>"}) +
                              tk::call({"bind", tool, "<ButtonRelease-1>"});
    if (click.find("::corvane::exit") != std::string::npos) continue;
    tk::eval("after 200 {foreach w [winfo children .] {"
             "if {[winfo class $w] eq {Toplevel}} {catch {destroy $w}}}}");
    for (const char* event : {"<Button-1>", "<ButtonRelease-1>"})
      if (!tk::try_call({"event", "generate", tool, event, "-x", "3", "-y", "3"}))
        failures.push_back("Tcl error: " + tk::call({"set", "::errorInfo"}));
    gui::pump();
    for (const std::string& f : failures) ADD_FAILURE() << tool << ": " << f;
    failures.clear();
    close_windows();
    tk::call({"after", "250"});
    gui::pump();
  }
}

// The script of every key of the Windows and Linux table, with its event's fields filled in, run
// where the key is bound; only a break may end it early.
TEST_F(Smoke, EveryKeyBindingRunsWithoutAnError) {
  tk::call({"focus", "-force", corvane::input_text});
  gui::pump();
  for (const corvane::KeyBinding& b : corvane::key_bindings("linux")) {
    if (b.script.find("::corvane::exit") != std::string::npos) continue;
    const std::string target = b.target == corvane::Target::root    ? "."
                               : b.target == corvane::Target::html  ? corvane::html_frame
                               : b.target == corvane::Target::input ? corvane::input_text
                               : b.target == corvane::Target::all   ? corvane::input_text
                                                                    : corvane::input_popup;
    std::string script = b.script;
    for (const auto& [field, value] : std::vector<std::pair<std::string, std::string>>{
             {"%W", target}, {"%K", "a"}, {"%A", "a"}, {"%s", "0"}, {"%x", "5"}, {"%y", "5"},
             {"%X", "5"}, {"%Y", "5"}})
      for (std::size_t at = script.find(field); at != std::string::npos;
           at = script.find(field, at + value.size()))
        script.replace(at, field.size(), value);
    tk::eval("after 200 {foreach w [winfo children .] {"
             "if {[winfo class $w] eq {Toplevel}} {catch {destroy $w}}}}");
    const std::string code = tk::call({"catch", script, "::smoke_result"});
    if (code == "1") failures.push_back("Tcl error: " + tk::call({"set", "::smoke_result"}));
    gui::pump();
    for (const std::string& f : failures) ADD_FAILURE() << b.sequence << " " << b.script << ": " << f;
    failures.clear();
    close_windows();
    tk::call({"after", "100"});
    gui::pump();
  }
}

}  // namespace
