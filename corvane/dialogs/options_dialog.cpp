// The settings window: its toplevel, notebook and button row, the dialog variables and the
// commands that menus, keys and the dialog's controls call.
#include <cmath>

#include "corvane/dialogs/dialogs.h"
#include "corvane/dialogs/options_internal.h"
#include "corvane/files/files.h"
#include "corvane/preview/preview.h"
#include "corvane/shell/shell.h"
#include "support/fit/fit.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {

namespace {

using namespace options_detail;

struct PlatformLayout {
  std::string_view platform;
  int width, height;
  const char* title;
  const char* alpha_tab_text;
  int btn_width;
};

// A platform outside the table is laid out as Linux, without a size of its own.
constexpr PlatformLayout layouts[] = {
    {"win32", 400, 435, "Settings", "Alphabetization", 10},
    {"darwin", 515, 525, "Preferences", "Sorting", 7},
    {"linux", 525, 435, "Settings", "Alphabetization", 10},
};

// A null result is a normal answer, not a failure. do_options tests the pointer at each use,
// supplies its own title, tab text and button width, and skips place_window.
const PlatformLayout* layout_of(const std::string& p) {
  for (const PlatformLayout& l : layouts)
    if (l.platform == p) return &l;
  return nullptr;
}

struct Page {
  const char* name;
  const char* text;
};
// The order here is the tab order, and selected_page returns a position in it. show_options_help
// looks that number up in help_topics, so moving a row here means changing its position there as
// well.
constexpr Page pages[] = {
    {"gen_tab", "Pages"},   {"alpha_tab", "Alphabetization"}, {"ref_tab", "References"},
    {"fmt_tab", "Export"},  {"spell_tab", "Spell Checking"},  {"misc_tab", "Misc"},
};

// The handle alone proves nothing, because options_cancel destroys the window without clearing it;
// Tk has to be asked as well.
bool window_exists(const Handle& w) {
  return w && tk::call({"winfo", "exists", *w}) == "1";
}

int root_number(const char* query) { return std::stoi(tk::call({"winfo", query, root})); }

// Centred on the main window, fractions dropped toward zero; a negative place keeps its sign
// after the "+".
void place_window(const std::string& w, const PlatformLayout& l) {
  // For a main window at x 100 and 1000 wide, a 400-wide dialog goes to 100 + 300 = 400. At x -200
  // and 300 wide, a 525-wide one gives -312.5, cut to -312 and written "+-312"; a bare "-312"
  // would count from the right edge of the screen.
  const double rx = root_number("x"), ry = fit::inside_top(root);
  const double rw = root_number("width"), rh = root_number("height");
  const long x = static_cast<long>(std::trunc(rx + (rw - l.width) / 2.0));
  const long y = static_cast<long>(std::trunc(ry + (rh - l.height) / 2.0));
  tk::call({"wm", "geometry", w,
            std::to_string(l.width) + "x" + std::to_string(l.height) + "+" + std::to_string(x) +
                "+" + std::to_string(y)});
}

void build_button_row(const std::string& dlog, int btn_width) {
  const std::string frame = make("frame", dlog, "button_frame", {"-pady", "3"});
  struct Button {
    const char* name;
    const char* text;
    const char* command;
  };
  // The commands are Tcl names looked up when a button is pressed, so install_options has to
  // register them under exactly these names.
  constexpr Button buttons[] = {
      {"save_btn", "Save", "::corvane::options_save"},
      {"reset_btn", "Reset", "::corvane::reset_options"},
      {"cancel_btn", "Cancel", "::corvane::options_cancel"},
      {"help_btn", "Help", "::corvane::options_help"},
  };
  int column = 1;
  for (const Button& b : buttons) {
    const std::string w = make("button", frame, b.name,
                               {"-text", b.text, "-width", std::to_string(btn_width), "-height",
                                "1", "-command", b.command});
    tk::call({"grid", w, "-row", "1", "-column", std::to_string(column++), "-sticky", "ew",
              "-padx", "5", "-pady", "1 5"});
  }
  tk::call({"pack", frame});
}

// The keys act wherever the focus is inside the window, entries included; each handler drops
// its event.
void bind_keys(const std::string& dlog) {
  tk::bind_return_release(dlog, "::corvane::options_save");
  tk::call({"focus", dlog});
  tk::call({"bind", dlog, "<Escape>", "::corvane::options_cancel"});
  tk::call({"bind", dlog, "<F1>", "::corvane::options_help"});
}

// Closing writes nothing back to the settings. The temp_ variables outlive the window with the
// abandoned values until create_var replaces them at the next opening.
void options_cancel() {
  if (window_exists(options_dlog)) tk::call({"destroy", *options_dlog});
}

int selected_page() {
  const std::string tabs = path_of("tabs");
  return std::stoi(tk::call({tabs, "index", tk::call({tabs, "select"})}));
}

// a[0] is the command's own name, so arguments start at 1. The fallback covers only a missing
// word; an empty one that was passed is returned as it is.
std::string arg(const tk::Args& a, std::size_t i, const std::string& fallback = "") {
  return a.size() > i ? a[i] : fallback;
}

}  // namespace

namespace options_detail {

bool var_true(std::string_view value) {
  const std::string v = text::lower(text::trim(value));
  if (v == "1" || v == "true" || v == "yes" || v == "on") return true;
  if (v == "0" || v == "false" || v == "no" || v == "off" || v.empty()) return false;
  // Any other number counts as Tcl counts it.
  try {
    // "2" and "-1" come out true and "0.0" false. A word such as "maybe" makes stod throw, as does
    // a number out of its range; both count as false.
    return std::stod(v) != 0;
  } catch (const std::exception&) {
    return false;
  }
}

std::string make(const std::string& cls, const std::string& parent, const std::string& name,
                 const std::vector<std::string>& options) {
  // Children of the root window "." are named ".options", not "..options", hence the special case.
  // The pages share widget_paths and the key is the bare name, so a name must be unique in the
  // whole window: using it again under another frame would replace the first path.
  const std::string path = (parent == "." ? "" : parent) + "." + name;
  std::vector<std::string> words = {cls, path};
  words.insert(words.end(), options.begin(), options.end());
  tk::call(words);
  widget_paths[name] = path;
  return path;
}

std::string path_of(const std::string& name) {
  auto it = widget_paths.find(name);
  return it == widget_paths.end() ? "" : it->second;
}

std::vector<std::string> paths_of(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const std::string& n : names) out.push_back(path_of(n));
  return out;
}

void create_var(const std::string& key) {
  const std::string name = options_var(key);
  // Unsetting also drops the traces, so a trace has to be added after this call, as
  // build_ref_style does.
  tk::call({"unset", "-nocomplain", name});
  const SettingInfo* info = find_setting(key);
  std::string value;
  if (info) {
    // A flag becomes "1" or "0", the values a Tk check button stores by default. For a key that
    // find_setting does not know, value stays empty and the variable is still created.
    if (auto* flag = std::get_if<bool*>(&info->value)) value = std::string(**flag ? "1" : "0");
    else if (auto* str = std::get_if<std::string*>(&info->value)) value = **str;
  }
  tk::set_var(name, value);
}

}  // namespace options_detail

// "see_cap" gives "::corvane::temp_see_cap". The name is fully qualified, so controls, traces and
// scripts reach the same variable from any namespace.
std::string options_var(std::string_view key) { return "::corvane::temp_" + std::string(key); }

// seealso_style is refused before the list is searched, since no page makes a variable for it.
// reset_options asks here before it touches a variable.
bool has_options_var(std::string_view key) {
  if (key == "seealso_style") return false;
  for (const std::string& k : config_names)
    if (k == key) return true;
  return false;
}

std::string options_widget(const std::string& name) { return path_of(name); }

void do_options() {
  // A second call brings the open window forward and returns before anything is cleared or
  // created, so choices not yet saved stay in place.
  if (window_exists(options_dlog)) {
    tk::bring_forward(*options_dlog);
    tk::focus_where_left(*options_dlog);
    return;
  }
  widget_paths.clear();
  locator_widgets.clear();
  const std::string dlog = make("toplevel", root, "options");
  // Set before the pages are built, because build_ref_style reads the window's background through
  // this handle.
  options_dlog = dlog;
  const PlatformLayout* l = layout_of(platform);
  if (l) place_window(dlog, *l);
  tk::call({"wm", "title", dlog, l ? l->title : "Settings"});

  const std::string tabs = make("ttk::notebook", dlog, "tabs");
  for (const Page& p : pages) {
    const std::string page = make("ttk::frame", tabs, p.name);
    const std::string text =
        std::string_view(p.name) == "alpha_tab" && l ? l->alpha_tab_text : p.text;
    tk::call({tabs, "add", page, "-text", text});
  }
  tk::call({"pack", tabs, "-expand", "1", "-fill", "both"});

  build_pages_page(path_of("gen_tab"));
  build_references_page(path_of("ref_tab"));
  build_alpha_page(path_of("alpha_tab"));
  build_export_page(path_of("fmt_tab"));
  build_spell_page(path_of("spell_tab"));
  build_misc_page(path_of("misc_tab"));

  build_button_row(dlog, l ? l->btn_width : 10);
  bind_keys(dlog);
  // Fitting waits until the pages and the button row are in place. A window that place_window has
  // centred keeps its middle; one without a table size keeps its corner.
  fit::fit_window(dlog, l ? fit::Keep::middle : fit::Keep::corner);
}

void install_options() {
  // Tcl does not create a missing namespace when a variable is set in it, so the temp_ variables
  // need this line as much as the commands do.
  tk::eval("namespace eval ::corvane {}");
  auto simple = [](const std::string& name, void (*fn)()) {
    tk::command("::corvane::" + name, [fn](const tk::Args&) {
      fn();
      return std::string();
    });
  };
  simple("do_options", do_options);
  simple("reset_options", reset_options);
  simple("options_cancel", options_cancel);
  file_services.close_settings = options_cancel;
  simple("refresh_see_sample", refresh_see_sample);
  simple("refresh_also_sample", refresh_also_sample);
  simple("options_fw_rule", fw_rule);
  // Save reads the window handle when it is pressed.
  tk::command("::corvane::options_save", [](const tk::Args&) {
    if (window_exists(options_dlog)) save_options(*options_dlog);
    return std::string();
  });
  tk::command("::corvane::save_options", [](const tk::Args& a) {
    save_options(arg(a, 1, options_dlog.value_or("")));
    return std::string();
  });
  tk::command("::corvane::options_help", [](const tk::Args&) {
    show_options_help(selected_page());
    return std::string();
  });
  tk::command("::corvane::show_options_help", [](const tk::Args& a) {
    // -1 matches no help topic, so a missing or unreadable number reaches the help service with an
    // empty id.
    int n = -1;
    try {
      n = std::stoi(arg(a, 1, "-1"));
    } catch (const std::exception&) {
    }
    show_options_help(n);
    return std::string();
  });
  tk::command("::corvane::options_locator_rule", [](const tk::Args& a) {
    locator_rule(arg(a, 1));
    return std::string();
  });
  // The trace forms take the variable's name, element and operation, and ignore them.
  tk::command("::corvane::refresh_see_sample_trace", [](const tk::Args&) {
    refresh_see_sample();
    return std::string();
  });
  tk::command("::corvane::refresh_also_sample_trace", [](const tk::Args&) {
    refresh_also_sample();
    return std::string();
  });
  tk::command("::corvane::set_ref_sample", [](const tk::Args& a) {
    set_ref_sample(arg(a, 1), arg(a, 2, "bruins"), arg(a, 3, "bears"), arg(a, 4, "see"),
                   options_detail::var_true(arg(a, 5, "1")), arg(a, 6, "parens"));
    return std::string();
  });
  tk::command("::corvane::get_bak_folder", [](const tk::Args& a) {
    std::optional<std::string> initial;
    if (a.size() > 2) initial = a[2];
    get_bak_folder(arg(a, 1, options_dlog.value_or(root)), initial);
    return std::string();
  });
  tk::command("::corvane::options_browse", [](const tk::Args&) {
    // Starts from the folder now in the entry, saved or not. get_bak_folder turns to Documents
    // under HOME when that is empty or contains "AppData".
    get_bak_folder(options_dlog.value_or(root), tk::get_var(options_var("bak_folder")));
    return std::string();
  });
  // The application menu's Preferences item on macOS.
  if (platform == "darwin")
    tk::eval("namespace eval ::tk::mac {proc ShowPreferences {} {::corvane::do_options}}");
  // The page-order shortcut that a save binds on the main window.
  tk::command("::corvane::options_page_order", [](const tk::Args& a) {
    std::optional<std::string> e;
    if (a.size() > 1) e = a[1];
    sort_by_locator(e, false);
    return std::string();
  });
}

}  // namespace corvane
