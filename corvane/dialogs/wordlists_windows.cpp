// The four word-list windows: abbreviations, re-alphabetizations, function words and the user
// dictionary.
#include <map>
#include <stdexcept>

#include "corvane/dialogs/dialogs.h"
#include "corvane/files/files.h"
#include "corvane/shell/shell.h"
#include "corvane/spelling/spelling.h"
#include "support/fit/fit.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

// Opens the list windows, asks about unsaved changes when they are to close, and registers the Tcl
// commands their widgets run. The address in handle identifies a window in open_lists and rows_of,
// prefix must be one that make_table knows, or it throws, and type tells save_entries which list
// in memory to replace. show_list hands the rows to make_table and the file name to Save; from
// then on edits live in the table, and they reach the lists in memory once save_entries has
// written the file.
struct ListWindow {
  const char* title;
  Handle* handle;
  const char* prefix;
  const char* type;
  const char* extension;  // of the index's and the default list; nullptr for the dictionary
  const char* help_id;
  bool wide;  // 450 by 325 on Windows, 600 by 325 on macOS, instead of 425 and 625
};

const ListWindow abbrev_window = {"Abbreviations", &abbrevs_dlog, "delete_abbr_value", "abbrev", "abb", "abbrev", false};
const ListWindow realpha_window = {"Realphabetizations", &realpha_dlog, "delete_alpha_value", "realpha", "n2a", "realpha", false};
const ListWindow fw_window = {"Function Words", &fw_dlog, "delete_fw_value", "fw", "fws", "function", true};
const ListWindow dict_window = {"Dictionary", &dict_dlog, "delete_dict_value", "dict", nullptr, "editdict", true};

// Gives each new window a fresh path, so bindings and table entries kept under an earlier window's
// path cannot match a later one.
int window_counter = 0;

// The table and list file of each open window, for the question before they close.
struct OpenList {
  // fname is settled when the window opens, so a save goes to that file even if another index has
  // become current since.
  std::string table, fname;
};
// An entry outlives its window and is replaced at the next opening, so readers must first check
// that the window still exists.
std::map<const Handle*, OpenList> open_lists;

const ListWindow* const list_windows[] = {&abbrev_window, &realpha_window, &fw_window, &dict_window};

// Asks about one open window's changes and closes it; false when it must stay.
bool close_list(const ListWindow& w, bool can_cancel) {
  Handle& handle = *w.handle;
  // The handle keeps its path after the window is destroyed, so Tk is asked as well; a window that
  // is gone counts as closed.
  if (!handle || tk::call({"winfo", "exists", *handle}) != "1") return true;
  auto it = open_lists.find(w.handle);
  // table_changed first reads the visible fields back into the rows. A row merely ticked for
  // deletion counts as a change, and so does an added row left blank.
  if (it != open_lists.end() && table_changed(it->second.table)) {
    const std::string answer =
        tk::call({"tk_messageBox", "-parent", *handle, "-icon", "question", "-type", can_cancel ? "yesnocancel" : "yesno",
                  "-title", "Save changes", "-message",
                  std::string("Do you want to save the changes to the ") + w.title + " list?"});
    if (answer == "cancel") return false;
    if (answer == "yes") {
      try {
        // On success save_entries destroys the window itself, which is why the "yes" branch
        // returns without reaching the destroy below. On false it has already told the user why,
        // and the window stays, even where no Cancel was offered.
        if (!save_entries(it->second.table, it->second.fname, w.prefix, w.type, *handle))
          return false;
      } catch (const std::runtime_error& e) {
        tk::call({"tk_messageBox", "-parent", *handle, "-icon", "warning", "-type", "ok", "-title",
                  "Save", "-message", e.what()});
        return false;
      }
      return true;
    }
  }
  // Reached when nothing changed or the answer was "no": the edits go with the window.
  tk::call({"destroy", *handle});
  return true;
}

int winfo(const char* what) { return std::stoi(tk::call({"winfo", what, root})); }

std::string bind_words(const std::vector<std::string>& words) {
  // Tk substitutes % sequences in a bind script before running it, so a file name with "50%W" in
  // it would be altered; doubled, each % comes out as one. Button commands get no such
  // substitution and use make_list alone.
  return text::replace_all(tk::make_list(words), "%", "%%");
}

opt_str geometry_for(const ListWindow& w) {
  int width = 0, height = 0;
  if (platform == "win32") {
    width = w.wide ? 450 : 425, height = 325;
  } else if (platform == "darwin") {
    width = w.wide ? 600 : 625, height = 325;
  } else if (platform == "linux") {
    width = 575, height = 350;
  } else {
    return std::nullopt;
  }
  // Centres the window over the root: with the root at x 100 and 1000 wide, a width of 575 gives
  // 100 + 212.5, cut to 312. A root narrower than the window can give a negative offset, written
  // "+-50", which Tk accepts.
  const int x = static_cast<int>(winfo("x") + (winfo("width") - width) / 2.0);
  const int y = static_cast<int>(fit::inside_top(root) + (winfo("height") - height) / 2.0);
  return std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(x) + "+" +
         std::to_string(y);
}

std::string list_file(const ListWindow& w) {
  // This test must come first, since the lines below append the extension. The language is that of
  // the loaded words, if there are any loaded, and show_list puts the same one in the title.
  if (!w.extension) return user_dictionary_path(dict_words ? dict_words->lang : spell_lang);
  if (cur_path && !cur_path->empty())
    if (opt_str folder = index_config_folder())
      return *folder + *index_base_name() + "." + w.extension;
  return appdata + "/Configs/default_configs/default." + w.extension;
}

// Returns a copy, so the table can be edited without touching the list in use.
std::optional<WordMap> rows_of(const ListWindow& w) {
  if (w.handle == &abbrevs_dlog) return abbrev_map;
  if (w.handle == &realpha_dlog) return realpha_map;
  if (w.handle == &fw_dlog) return fw_map;
  WordMap words;
  // A word listed twice gets one row. With no dictionary loaded the map stays empty, and
  // make_table shows a single blank row.
  if (dict_words)
    for (const std::string& word : dict_words->words)
      if (!words.find(word)) words.put(word, {"", true});
  return words;
}

void show_list(const ListWindow& w) {
  Handle& handle = *w.handle;
  // A window already open is brought forward and not rebuilt, which keeps its unsaved edits.
  if (handle && tk::call({"winfo", "exists", *handle}) == "1") {
    tk::bring_forward(*handle);
    tk::focus_where_left(*handle);
    return;
  }
  // Tk's main window is ".", which must be dropped here or the path would begin with two dots.
  const std::string win = (root == "." ? "" : root) + ".wordlist" + std::to_string(++window_counter);
  tk::call({"toplevel", win});
  handle = win;
  std::string title = w.title;
  if (!w.extension) title += " [" + (dict_words ? dict_words->lang : spell_lang) + "]";
  tk::call({"wm", "title", win, title});
  const opt_str geometry = geometry_for(w);
  if (geometry) tk::call({"wm", "geometry", win, *geometry});
  const std::string fname = list_file(w);

  // The rows' area fills the window above the buttons; its height decides how many rows show.
  const std::string area = win + ".list";
  // The table has to be a direct child of the area: rows_that_fit and fit_rows take the height
  // from the table's parent.
  const std::string table = area + ".table";
  // update_scrollbar finds the bar by this name under the toplevel, and quietly does nothing if it
  // is missing.
  const std::string scroll = win + ".scroll";
  tk::call({"frame", area, "-borderwidth", "0"});
  // The 10 above and below is the 20 that rows_that_fit subtracts; change both together. An area
  // 345 high with a heading of 20 and rows of 25 holds (345 - 20 - 20) / 25 = 12 rows.
  tk::call({"frame", table, "-pady", "10", "-padx", "5"});
  // Tk appends the movement to this command, such as "moveto 0.25" or "scroll 1 units", and
  // wordlist_scroll receives those words.
  tk::call({"scrollbar", scroll, "-orient", "vertical", "-command",
            tk::make_list({"::corvane::wordlist_scroll", table})});
  show_scroll_focus(scroll);
  // Packed before the area so that the bar claims the full height of the right edge first.
  tk::call({"pack", scroll, "-side", "right", "-fill", "y"});
  tk::call({"pack", area, "-side", "top", "-fill", "both", "-expand", "1"});
  tk::call({"pack", table, "-side", "top", "-anchor", "nw", "-padx", "4", "-pady", "4"});
  // Runs at each change of the area's size, including its first layout, when fit_rows replaces the
  // provisional nine rows with the number that fits.
  tk::call({"bind", area, "<Configure>", bind_words({"::corvane::wordlist_fit", table})});
  make_table(rows_of(w), table, w.prefix);

  // The words follow the parameter order of save_entries, and the registered command reads them by
  // position. The Save button and the Return binding share them.
  const std::vector<std::string> save = {"::corvane::save_entries", table, fname, w.prefix, w.type, win};
  open_lists[w.handle] = {table, fname};
  const std::vector<std::string> help = {"::corvane::wordlist_help", w.help_id};
  struct Button {
    const char* text;
    const char* width;
    std::vector<std::string> command;
  };
  const Button buttons[] = {
      {"Add", "10", {"::corvane::add_entry", table, w.prefix}},
      {"Delete Marked", "15", {"::corvane::delete_entries", table, w.prefix}},
      {"Save", "10", save},
      {"Help", "10", help},
  };
  const std::string button_frame = win + ".buttons";
  tk::call({"frame", button_frame, "-pady", "10"});
  tk::call({"pack", button_frame});
  int column = 0;
  for (const Button& b : buttons) {
    const std::string path = button_frame + ".b" + std::to_string(column);
    tk::call({"button", path, "-text", b.text, "-width", b.width, "-height", "1", "-command",
              tk::make_list(b.command)});
    tk::call({"grid", path, "-row", "0", "-column", std::to_string(column++), "-sticky", "ew",
              "-padx", "5", "-pady", "5"});
  }
  tk::bind_return_release(win, bind_words(save));
  // With the focus on the window itself no field holds the caret, so caret_of finds none until the
  // user enters a row.
  tk::call({"focus", win});
  tk::call({"bind", win, "<Escape>", bind_words({"destroy", win})});
  tk::call({"bind", win, "<F1>", bind_words(help)});
  fit::fit_window(win, geometry ? fit::Keep::middle : fit::Keep::corner);
}

}  // namespace

void show_abbrevs() { show_list(abbrev_window); }

bool close_wordlist_windows(bool dictionary_only) {
  for (const ListWindow* w : list_windows) {
    if (dictionary_only && w != &dict_window) continue;
    // Stops at the first window that must stay; those before it in list_windows are already
    // closed, and saved if the user chose so.
    if (!close_list(*w, !dictionary_only)) return false;
  }
  return true;
}

void show_realphas() {
  if (!realpha) {
    tk::call({"tk_messageBox", "-parent", root, "-icon", "info", "-type", "ok", "-title",
              "Realphabetization", "-message",
              "Realphabetization is currently disabled. To enable it, please click Configuration "
              "> Settings and open the Alphabetization tab."});
    return;
  }
  show_list(realpha_window);
}

void show_fws() { show_list(fw_window); }
void show_dict() { show_list(dict_window); }

void install_wordlists() {
  // The namespace must exist before the tables set their heading and checkbox variables in it, as
  // Tcl refuses a variable whose parent namespace is missing.
  tk::eval("namespace eval ::corvane {}");
  auto plain = [](const std::string& name, void (*fn)()) {
    tk::command("::corvane::" + name, [fn](const tk::Args&) {
      fn();
      return std::string();
    });
  };
  plain("show_abbrevs", show_abbrevs);
  plain("show_realphas", show_realphas);
  plain("show_fws", show_fws);
  plain("show_dict", show_dict);
  file_services.close_wordlists = [] { return close_wordlist_windows(); };
  // Saving the dictionary window replaces the whole word list with its rows, so a word added
  // elsewhere must appear there or the save would drop it. show_added_row also adds it to the
  // opening state, so it does not count as an unsaved change.
  spelling_services.word_added = [](const std::string& word) {
    const auto it = open_lists.find(dict_window.handle);
    const Handle& handle = *dict_window.handle;
    if (it != open_lists.end() && handle && tk::call({"winfo", "exists", *handle}) == "1")
      show_added_row(it->second.table, word);
  };
  // Arguments start at a[1]. Here and below, a call with too few of them does nothing.
  tk::command("::corvane::add_entry", [](const tk::Args& a) {
    if (a.size() > 2) add_entry(a[1], a[2]);
    return std::string();
  });
  tk::command("::corvane::delete_entries", [](const tk::Args& a) {
    if (a.size() > 2) delete_entries(a[1], a[2]);
    return std::string();
  });
  tk::command("::corvane::wordlist_fit", [](const tk::Args& a) {
    if (a.size() > 1) fit_rows(a[1]);
    return std::string();
  });
  tk::command("::corvane::wordlist_scroll", [](const tk::Args& a) {
    // Everything after the table's path is passed on: with 40 rows, "moveto 0.25" makes row 10,
    // counted from 0, the first one shown.
    if (a.size() > 2) wordlist_scroll(a[1], std::vector<std::string>(a.begin() + 2, a.end()));
    return std::string();
  });
  tk::command("::corvane::wordlist_step", [](const tk::Args& a) {
    // The numbers are the slot, the field (0 for the key, 1 for the value) and the direction, 1 or
    // -1, as make_slot binds them.
    if (a.size() > 4) wordlist_step(a[1], std::stoi(a[2]), std::stoi(a[3]), std::stoi(a[4]));
    return std::string();
  });
  tk::command("::corvane::wordlist_pick", [](const tk::Args& a) {
    if (a.size() > 2) wordlist_pick(a[1], a[2]);
    return std::string();
  });
  tk::command("::corvane::wordlist_focus_in", [](const tk::Args& a) {
    if (a.size() > 1) wordlist_focus_in(a[1]);
    return std::string();
  });
  tk::command("::corvane::wordlist_forget", [](const tk::Args& a) {
    // Bound to the table frame's <Destroy>; fit or scroll calls that arrive later find no table
    // and return.
    if (a.size() > 1) forget_table(a[1]);
    return std::string();
  });
  tk::command("::corvane::save_entries", [](const tk::Args& a) {
    // The result can be dropped, because save_entries has by then either closed the window or
    // shown its own message.
    if (a.size() > 5) save_entries(a[1], a[2], a[3], a[4], a[5]);
    return std::string();
  });
  tk::command("::corvane::wordlist_help", [](const tk::Args& a) {
    if (a.size() > 1 && wordlists_services.show_help) wordlists_services.show_help(a[1]);
    return std::string();
  });
  tk::command("::corvane::wordlist_unicode_entry", [](const tk::Args& a) {
    if (a.size() > 1 && wordlists_services.enter_unicode_entry)
      wordlists_services.enter_unicode_entry(a[1]);
    return std::string();
  });
}

}  // namespace corvane
