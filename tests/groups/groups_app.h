// The running application for group tests: start-up in a folder of its own (message boxes
// answered and recorded), with a Groups menu and the other menus the group code addresses, since
// the menu bar is built elsewhere.
#pragma once
#include <string>
#include <vector>

#include "corvane/groups/groups.h"
#include "corvane/shell/shell.h"
#include "support/tk/tk.h"
#include "tests/preview/gui_app.h"
#include "widgets/infostrip.h"

namespace groups_test {

class GroupsApp : public preview_gui::App {
 protected:
  void SetUp() override {
    preview_gui::App::SetUp();
    make_menu(corvane::groups_menu, ".testmenus_groups", 11);
    make_menu(corvane::group_list_menu, ".testmenus_list", 0);
    make_menu(corvane::file_menu, ".testmenus_file", 12);
    // Group editing finds some File entries by label, so they carry the labels of Linux.
    const char* const file_labels[] = {"New Index", "New From Template...", "Open...", "Save",
                                       "Save As...", "Export...", "Import...", "Merge...",
                                       "Backups", "Close File", "Exit", "Recent Files"};
    for (int i = 0; i < 12; ++i)
      tk::call({corvane::file_menu, "entryconfigure", std::to_string(i), "-label",
                file_labels[i]});
    make_menu(corvane::item_menu, ".testmenus_item", 9);
    make_menu(corvane::tools_menu, ".testmenus_tools", 18);
    make_menu(corvane::config_menu, ".testmenus_config", 9);
    tk::eval("set ::boxes {}");
  }

  void TearDown() override {
    for (std::string* m : {&corvane::groups_menu, &corvane::group_list_menu, &corvane::file_menu,
                           &corvane::item_menu, &corvane::tools_menu, &corvane::config_menu})
      m->clear();
    corvane::editing_group = false;
    preview_gui::App::TearDown();
  }

  static void make_menu(std::string& handle, const std::string& path, int entries) {
    tk::call({"menu", path, "-tearoff", "0"});
    for (int i = 0; i < entries; ++i)
      tk::call({path, "add", "command", "-label", "entry " + std::to_string(i)});
    handle = path;
  }

  std::string state(const std::string& menu, int pos) {
    return gui::entry_option(menu, std::to_string(pos), "-state");
  }
  // The states of a menu's entries as one word each: E(nabled: active or normal) or D.
  std::string states(const std::string& menu, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += state(menu, i) == "disabled" ? "D" : "E";
    return out;
  }
  std::vector<std::string> list_labels() {
    std::vector<std::string> out;
    const std::string last = tk::call({corvane::group_list_menu, "index", "end"});
    if (last == "none") return out;
    for (int i = 0; i <= std::stoi(last); ++i)
      out.push_back(gui::entry_option(corvane::group_list_menu, std::to_string(i), "-label"));
    return out;
  }
  std::string binding(const std::string& w, const std::string& seq) {
    return tk::call({"bind", w, seq});
  }
  std::vector<std::string> ranges(const std::string& tag) {
    return gui::tag_ranges(corvane::input_text, tag);
  }
  std::string background(const std::string& tag) {
    return tk::call({corvane::input_text, "tag", "cget", tag, "-background"});
  }
  // The recorded message boxes' -message words, in order.
  std::vector<std::string> messages() {
    std::vector<std::string> out;
    for (const std::string& box : tk::split_list(boxes())) {
      const std::vector<std::string> words = tk::split_list(box);
      for (std::size_t i = 0; i + 1 < words.size(); ++i)
        if (words[i] == "-message") out.push_back(words[i + 1]);
    }
    return out;
  }
  void clear_boxes() { tk::eval("set ::boxes {}"); }
  std::string status_group() { return corvane::status_bar->get_group().value_or(""); }
};

}  // namespace groups_test
