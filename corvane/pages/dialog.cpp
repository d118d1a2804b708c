// The Insert / Delete Pages dialog (toolkit).
#include <cctype>
#include <string>
#include <vector>

#include "corvane/model/model.h"
#include "corvane/pages/pages.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/fit/fit.h"
#include "support/log/log.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

const std::string dialog_title = "Insert / Delete Pages";
const std::string dlog_path = ".insert_delete_dlog";

bool window_exists(const std::string& w) { return tk::call({"winfo", "exists", w}) == "1"; }

void warn(const std::string& parent, const std::string& message) {
  tk::call({"tk_messageBox", "-parent", parent, "-icon", "warning", "-type", "ok", "-title",
            dialog_title, "-message", message});
}

// The plain whole-number conversion: white space around, an optional sign, decimal digits.
// Counts beyond nine digits are no page count of a book and are refused with the others.
std::optional<long long> whole_number(const std::string& s) {
  const std::string t = text::trim(s);
  std::size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
  // Refuses empty text and a lone sign. The nine-digit limit also keeps the value inside an int,
  // which update_pages relies on when it narrows the count.
  if (i >= t.size() || t.size() - i > 9) return std::nullopt;
  for (std::size_t k = i; k < t.size(); ++k)
    if (!std::isdigit(static_cast<unsigned char>(t[k]))) return std::nullopt;
  return std::stoll(t);
}

void set_states(const std::vector<std::string>& widgets, const std::string& state) {
  for (const std::string& w : widgets) tk::call({w, "configure", "-state", state});
}

// The line of the operation not chosen is disabled; its text stays.
void set_line_states() {
  const std::string d = dlog_path;
  // An unset variable counts as insert, the same default that insert_delete_pages stores.
  const bool insert = tk::get_var(ins_del_var).value_or("insert") == "insert";
  set_states({d + ".id.del.num", d + ".id.del.label", d + ".id.del.before"},
             insert ? "disabled" : "normal");
  set_states({d + ".id.ins.num", d + ".id.ins.label", d + ".id.ins.before"},
             insert ? "normal" : "disabled");
}

// Find & Replace and the card dialog stay above every other window. Opened or brought forward
// while one of them is open, the dialog would come up hidden beneath it, where a click on the
// menu entry seems to do nothing and typing goes into the window on top.
void keep_above_windows_on_top(const std::string& d) {
  // One topmost window is enough to decide, so the loop stops at the first one found.
  for (const Handle* h : {&find_dlog, &edit_dlog}) {
    if (!*h || !window_exists(**h)) continue;
    if (tk::call({"wm", "attributes", **h, "-topmost"}) != "1") continue;
    tk::call({"wm", "attributes", d, "-topmost", "1"});
    tk::call({"raise", d});
    return;
  }
}

// Kept above Find & Replace or the card dialog, the dialog would cover its own help.
void show_insdel_help() {
  // The help service is a hook that may be unset; the Help button and F1 then do nothing.
  if (!pages_services.show_help) return;
  pages_services.show_help("insdel");
  const std::string d = dlog_path;
  if (window_exists(d) && tk::call({"wm", "attributes", d, "-topmost"}) == "1") lend_help_to(d);
}

// Cancel, Escape, the title bar's close button and a finished update all end here, so the help
// window is taken back on each path, while the dialog still exists. A second call finds no window
// and does nothing.
void close_dialog(const std::string& d) {
  if (!window_exists(d)) return;
  take_help_back_from(d);
  tk::call({"destroy", d});
}

// Centres a W by H dialog over a w by h window at x, y. A 1000 by 700 window at 100, 50 with a 450
// by 120 dialog gives "450x120+375+340". A dialog wider than the window can give a negative
// offset, written "+-75", which Tk reads as a position left of the screen's edge.
std::string geometry_for(int w, int h, int x, int y, int W, int H) {
  const long long X = x + (w - W) / 2.0;
  const long long Y = y + (h - H) / 2.0;
  return std::to_string(W) + "x" + std::to_string(H) + "+" + std::to_string(X) + "+" +
         std::to_string(Y);
}

// Builds one operation's line. Both lines share ins_del_var, so choosing one radio button clears
// the other. The entries are tied to Tcl variables, which insdel_update reads instead of the
// widgets. set_line_states addresses the parts by the suffixes used here, so the names must change
// together.
void build_line(const std::string& frame, const std::string& radio_text, const std::string& value,
                const std::string& num_var, const std::string& before_var) {
  tk::call({"frame", frame});
  tk::call({"pack", frame, "-side", "top"});
  tk::call({"radiobutton", frame + ".radio", "-text", radio_text, "-width", "7", "-variable",
            ins_del_var, "-value", value, "-command", "::corvane::insdel_toggle"});
  tk::call({"entry", frame + ".num", "-width", "6", "-justify", "right", "-textvariable", num_var});
  tk::call({"label", frame + ".label", "-text", " pages before page ", "-width", "15", "-height",
            "1", "-anchor", "w"});
  tk::call({"entry", frame + ".before", "-width", "6", "-justify", "right", "-textvariable",
            before_var});
  for (const char* part : {".radio", ".num", ".label", ".before"})
    tk::call({"pack", frame + part, "-side", "left"});
}

// During a group edit the pane holds only the group's cards, so the rewrite cannot reach the
// rest of the index, whose locators behind the change would then be left wrong: the user
// decides, and the safe answer is the default.
bool may_renumber_group_only(const std::string& dlog) {
  if (!editing_group) return true;
  // Tk refuses a message box whose parent does not exist, hence the fallback to the root window
  // when the update was started without the dialog.
  return tk::call({"tk_messageBox", "-parent", window_exists(dlog) ? dlog : root, "-icon",
                   "warning", "-type", "yesno", "-default", "no", "-title", dialog_title,
                   "-message",
                   "You are currently editing a group. Only the cards of the group being edited "
                   "will be renumbered; the other cards of the index keep their pages. To "
                   "renumber the whole index, choose No and merge the group back with Groups > "
                   "Revert to Index first.\n\nRenumber the group's cards only?"}) == "yes";
}

}  // namespace

// Zero, signed negatives and anything that is not a number get the warning. A true result
// guarantees that whole_number(num) holds a value, so update_pages can dereference it unchecked.
bool validate_num_pages(const std::string& num) {
  const std::optional<long long> n = whole_number(num);
  if (n && *n > 0) return true;
  warn(insert_delete_dlog.value_or(root), "Please enter a valid number of pages to insert/delete.");
  return false;
}

bool validate_before_page(const std::string& str) {
  bool valid = false;
  // Empty text is refused before the roman test, because rom2dec reads it as 4000. Roman pages are
  // then accepted in every locator style, and only the other forms depend on the style.
  if (str.empty()) valid = false;
  else if (is_rom(str)) valid = true;
  else if (locator_style == "single") {
    const std::optional<long long> n = whole_number(str);
    valid = n && *n > 0;
  } else {
    valid = is_multi(str) || is_multi2(str);
  }
  if (valid) return true;
  warn(insert_delete_dlog.value_or(root),
       "Please enter a valid page number to insert/delete before.");
  return false;
}

// Nothing in the index changes until the count, the page and the group question have all passed.
// Each early return leaves the dialog open with its entries intact, so the user can correct them.
// Only the pair of the chosen operation is checked; the other line may hold anything.
void update_pages(const std::string& ins_del, const std::string& ins_before,
                  const std::string& pages_ins_before, const std::string& del_before,
                  const std::string& pages_del_before, const std::string& dlog) {
  const bool insert = ins_del == "insert";
  const std::string& count = insert ? pages_ins_before : pages_del_before;
  const std::string& before = insert ? ins_before : del_before;
  if (!validate_num_pages(count)) return;
  if (!validate_before_page(before)) return;
  if (!may_renumber_group_only(dlog)) return;
  const int n = static_cast<int>(*whole_number(count));
  // The rewrite reads a page typed in digits as a number only without blanks around it; the
  // check above let them through, so they go here.
  const std::string start = text::trim(before);
  std::vector<int> unsure;
  try {
    // The sign carries the operation: inserting 3 pages passes 3, deleting 3 passes -3.
    unsure = do_update_pages(start, insert ? n : -n);
  } catch (const renumber_error& e) {
    // A renumbering error, such as a section that is neither a number nor a capital letter, is
    // logged and shown over the dialog, which stays open.
    lg::warning(std::string("update_pages: ") + e.what());
    warn(window_exists(dlog) ? dlog : root, e.what());
    return;
  }
  // The dialog goes before the report is shown, so the report takes the root window as its parent.
  close_dialog(dlog);
  if (unsure.empty()) return;
  std::string lines;
  // Lists at most 20 line numbers to keep the message box small; from 21 on, ", ..." marks the
  // rest.
  for (std::size_t i = 0; i < unsure.size() && i < 20; ++i)
    lines += (i ? ", " : "") + std::to_string(unsure[i]);
  if (unsure.size() > 20) lines += ", ...";
  tk::call({"tk_messageBox", "-parent", root, "-icon", "info", "-type", "ok", "-title",
            dialog_title, "-message",
            "Some locators could not be renumbered exactly and were kept whole. Please check "
            "the items on these lines: " + lines + "."});
}

void insert_delete_pages() {
  // The handle keeps its value after close_dialog destroys the window, so the existence check
  // decides whether to bring the dialog forward or build a new one.
  if (insert_delete_dlog && window_exists(*insert_delete_dlog)) {
    tk::bring_forward(*insert_delete_dlog);
    keep_above_windows_on_top(*insert_delete_dlog);
    tk::focus_where_left(*insert_delete_dlog);
    return;
  }
  const std::string d = dlog_path;
  tk::call({"toplevel", d});
  // Stored at once because the validation warnings use this handle as their parent.
  insert_delete_dlog = d;
  const int w = std::stoi(tk::call({"winfo", "width", root}));
  const int h = std::stoi(tk::call({"winfo", "height", root}));
  const int x = std::stoi(tk::call({"winfo", "x", root}));
  const int y = fit::inside_top(root);
  struct Size {
    const char* platform;
    int W, H;
  };
  static const Size sizes[] = {{"win32", 300, 115}, {"linux", 450, 120}, {"darwin", 425, 115}};
  // A platform missing from the table gets no geometry here, so the window manager places the
  // dialog and the final fit works from the corner. A centred dialog is fitted around its middle.
  fit::Keep keep = fit::Keep::corner;
  for (const Size& s : sizes)
    if (platform == s.platform) {
      tk::call({"wm", "geometry", d, geometry_for(w, h, x, y, s.W, s.H)});
      keep = fit::Keep::middle;
      break;
    }
  tk::call({"wm", "title", d, dialog_title});
  tk::call({"wm", "protocol", d, "WM_DELETE_WINDOW", "::corvane::insdel_cancel"});
  keep_above_windows_on_top(d);

  tk::call({"frame", d + ".id", "-pady", "10"});
  tk::call({"pack", d + ".id", "-side", "top"});
  // The four entries start empty at each opening, while the choice between insert and delete is
  // kept from the last time.
  for (const std::string& v : {ins_num_pages_var, ins_before_page_var, del_before_num_pages_var,
                               del_before_page_var})
    tk::set_var(v, "");
  // Must come before the radio buttons are built; otherwise neither would show as chosen at the
  // first opening.
  if (!tk::get_var(ins_del_var)) tk::set_var(ins_del_var, "insert");
  build_line(d + ".id.ins", "Insert ", "insert", ins_num_pages_var, ins_before_page_var);
  // The code compares only with "insert", so this value, like any other, selects deletion.
  build_line(d + ".id.del", "Delete", "deletebefore", del_before_num_pages_var,
             del_before_page_var);

  tk::call({"frame", d + ".buttons"});
  tk::call({"pack", d + ".buttons", "-side", "top"});
  struct Button {
    const char* name;
    const char* text;
    const char* command;
    const char* column;
  };
  static const Button buttons[] = {
      {".update", "Update", "::corvane::insdel_update", "1"},
      {".cancel", "Cancel", "::corvane::insdel_cancel", "2"},
      {".help", "Help", "::corvane::insdel_help", "3"},
  };
  for (const Button& b : buttons) {
    const std::string path = d + ".buttons" + b.name;
    tk::call({"button", path, "-text", b.text, "-width", "10", "-height", "1", "-command",
              b.command});
    tk::call({"grid", path, "-row", "1", "-column", b.column, "-sticky", "ew", "-padx", "5",
              "-pady", "5"});
  }
  // Needs both lines in place, since configuring a missing widget is a Tk error.
  set_line_states();
  tk::call({"focus", d});
  // Tk includes the toplevel in the bind tags of the widgets inside it, so these keys also work
  // while an entry has the focus.
  tk::call({"bind", d, "<Escape>", "::corvane::insdel_cancel"});
  tk::call({"bind", d, "<F1>", "::corvane::insdel_help"});
  // Comes last, when all widgets are packed and the size the dialog needs can be known.
  fit::fit_window(d, keep);
}

// Registers the commands that the dialog's widgets call by name, so it must run before any of them
// is used.
void install_pages() {
  tk::command("::corvane::insert_delete_pages", [](const tk::Args&) {
    insert_delete_pages();
    return std::string();
  });
  tk::command("::corvane::update_pages", [](const tk::Args& a) {
    // Position 0 holds the command's own name, so arguments start at 1. A missing one becomes
    // empty text, which validation refuses for the count and the page.
    auto arg = [&](std::size_t i) { return a.size() > i ? a[i] : std::string(); };
    update_pages(arg(1), arg(2), arg(3), arg(4), arg(5), arg(6));
    return std::string();
  });
  // Goes straight to the rewrite, without validation, the group question or a report of unsure
  // lines. The count is signed: negative deletes.
  tk::command("::corvane::do_update_pages", [](const tk::Args& a) {
    if (a.size() < 3) throw tk::error("do_update_pages: start and num_pages are needed");
    do_update_pages(a[1], std::stoi(a[2]));
    return std::string();
  });
  tk::command("::corvane::insdel_update", [](const tk::Args&) {
    auto var = [](const std::string& v) { return tk::get_var(v).value_or(""); };
    // In each pair the page comes before the count, the reverse of their order on screen.
    update_pages(var(ins_del_var), var(ins_before_page_var), var(ins_num_pages_var),
                 var(del_before_page_var), var(del_before_num_pages_var), dlog_path);
    return std::string();
  });
  tk::command("::corvane::insdel_cancel", [](const tk::Args&) {
    close_dialog(dlog_path);
    return std::string();
  });
  tk::command("::corvane::insdel_help", [](const tk::Args&) {
    show_insdel_help();
    return std::string();
  });
  tk::command("::corvane::insdel_toggle", [](const tk::Args&) {
    if (window_exists(dlog_path)) set_line_states();
    return std::string();
  });
}

}  // namespace corvane
