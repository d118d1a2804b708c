// The Styles window: two notebook pages over copies of the style settings, its colour choosers,
// and its commands.
#include <algorithm>
#include <string>
#include <vector>

#include "corvane/dialogs/dialogs.h"
#include "corvane/preview/preview.h"
#include "corvane/shell/shell.h"
#include "support/fit/fit.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

using Words = std::vector<std::string>;

// Lets the user edit copies of the style settings, held in Tcl variables named "::temp_" plus the
// setting's key, so that typing or choosing a colour changes no setting before Save. styles_dialog
// raises an open window or makes the copies, builds the two pages over them and lists the
// variables in style_vars. Save passes that list to save_styles, which reads it by position; Reset
// writes the settings back into the copies, and Cancel destroys the window. The widgets name their
// commands as text, so install_styles must have registered them before a button is pressed.
std::string var(const std::string& key) { return "::temp_" + key; }

// A dialog variable made anew and set to its setting's value.
void fresh_var(const std::string& key, const std::string& value) {
  // Unsetting removes the old variable together with its traces; -nocomplain covers the first
  // opening, when there is nothing to unset.
  tk::call({"unset", "-nocomplain", var(key)});
  tk::set_var(var(key), value);
}

void widget(const Words& words) { tk::call(words); }

void grid(const std::string& w, int row, int column, const Words& extra = {}) {
  Words words{"grid", w, "-row", std::to_string(row), "-column", std::to_string(column)};
  words.insert(words.end(), extra.begin(), extra.end());
  tk::call(words);
}

void label(const std::string& w, const std::string& text, int width) {
  widget({"label", w, "-text", text, "-width", std::to_string(width), "-height", "1"});
}

// Call fresh_var for the variable first: tk_optionMenu gives a variable that does not exist its
// first value, and the menu would then show that instead of the setting.
void option_menu(const std::string& w, const std::string& variable,
                 const std::vector<std::string>& values, int width) {
  Words words{"tk_optionMenu", w, variable};
  // An option menu needs one value; with no font family known the current one stands alone.
  if (values.empty())
    words.push_back(tk::get_var(variable).value_or(""));
  else
    words.insert(words.end(), values.begin(), values.end());
  tk::call(words);
  // The toolkit leaves its option menus out of the Tab order: without this a keyboard user could
  // not change the font or the unit at all. Space then opens the menu, as on a focused button.
  tk::call({w, "configure", "-width", std::to_string(width), "-takefocus", "1"});
}

// Wide enough for the longest default colour name ("OliveDrab1") to show whole.
constexpr const char* colour_entry_width = "11";

// "Select..." and its entry, in one row of a colour frame.
void colour_row(const std::string& frame, const std::string& name, const std::string& text,
                int label_width, const std::string& chooser, const std::string& key, int row,
                int column) {
  // The row fills three grid columns from the given one, so a second row of widgets beside it
  // starts at column + 3, as the edit pane's background does. The suffixes _label, _btn and _ent
  // are also spelled out in toggle_separator_widgets.
  label(frame + "." + name + "_label", text, label_width);
  grid(frame + "." + name + "_label", row, column);
  widget({"button", frame + "." + name + "_btn", "-text", "Select...", "-width", "8", "-command",
          "::corvane::" + chooser});
  grid(frame + "." + name + "_btn", row, column + 1, {"-padx", "3"});
  widget({"entry", frame + "." + name + "_ent", "-width", colour_entry_width, "-textvariable",
          var(key)});
  grid(frame + "." + name + "_ent", row, column + 2, {"-padx", "3"});
}

// Serves both pages: the prefix keeps the edit pane's button names apart, and dlog is the window
// that Cancel destroys.
void button_row(const std::string& frame, const std::string& prefix,
                const std::string& dlog) {
  widget({"frame", frame, "-pady", "10"});
  struct Button {
    const char* name;
    const char* text;
    std::string command;
  };
  // Save and Reset leave the window open, so a style can be tried and changed again.
  const Button buttons[] = {{"save_btn", "Save", "::corvane::save_styles_window"},
                            {"reset_btn", "Reset", "::corvane::reset_styles"},
                            {"cancel_btn", "Cancel", "destroy " + dlog},
                            {"help_btn", "Help", "::corvane::show_help styles"}};
  // The preview page's help button is named for its page; the edit pane's has the prefix.
  int column = 1;
  for (const Button& b : buttons) {
    const std::string name =
        prefix.empty() && std::string(b.name) == "help_btn" ? "preview_help_btn" : b.name;
    // With the prefix "input_" the Save button becomes input_save_btn, the path to which
    // styles_dialog binds Return; with an empty prefix it is plain save_btn.
    const std::string w = frame + "." + prefix + name;
    widget({"button", w, "-text", b.text, "-width", "10", "-height", "1", "-command", b.command});
    grid(w, 1, column++, {"-sticky", "ew", "-padx", "5", "-pady", "5"});
  }
  tk::call({"pack", frame, "-side", "bottom"});
}

// The copies of this page's colours must exist already; styles_dialog makes them. The font, size
// and indent copies are made here, each before its widget. Inside a frame the widgets are gridded,
// while the page's two outer frames are packed: Tk does not allow both managers in one master.
void preview_page(const std::string& tab, const std::vector<std::string>& fonts,
                  const std::string& dlog) {
  const std::string pf = tab + ".preview_frame";
  widget({"frame", pf, "-pady", "1", "-padx", "5"});

  const std::string ff = pf + ".font_frame";
  widget({"frame", ff, "-pady", "10"});
  label(ff + ".font_label", "Font:", 6);
  grid(ff + ".font_label", 0, 0, {"-sticky", "e"});
  fresh_var("preview_font", preview_font);
  option_menu(ff + ".choose_font", var("preview_font"), fonts, 30);
  grid(ff + ".choose_font", 0, 1, {"-sticky", "e"});
  label(ff + ".size_label", "Size:", 7);
  grid(ff + ".size_label", 0, 2, {"-sticky", "e"});
  fresh_var("preview_size", preview_size);
  widget({"entry", ff + ".choose_size", "-width", "4", "-textvariable", var("preview_size")});
  grid(ff + ".choose_size", 0, 3, {"-sticky", "e"});
  label(ff + ".pts_label", "pts", 3);
  grid(ff + ".pts_label", 0, 4, {"-sticky", "e"});
  grid(ff, 0, 0, {"-sticky", "w"});

  const std::string inf = pf + ".indent_frame";
  widget({"frame", inf, "-pady", "10"});
  label(inf + ".indent_label", "Subheading indent: ", 15);
  grid(inf + ".indent_label", 1, 0, {"-sticky", "e"});
  // Amount and unit are separate copies, and gen_styles joins them: 0.5 and "in" give a margin of
  // 0.5in. If either is empty, that rule is left out.
  fresh_var("sub_indent", sub_indent);
  widget({"entry", inf + ".indent_entry", "-width", "6", "-textvariable", var("sub_indent")});
  grid(inf + ".indent_entry", 1, 1, {"-padx", "3", "-sticky", "e"});
  fresh_var("indent_unit", indent_unit);
  option_menu(inf + ".choose_units", var("indent_unit"), {"in", "cm", "em"},
              platform == "darwin" ? 5 : 3);
  grid(inf + ".choose_units", 1, 2, {"-sticky", "e"});
  grid(inf, 1, 0, {"-sticky", "w"});

  const std::string cf = pf + ".color_frame";
  widget({"frame", cf, "-pady", "10"});
  colour_row(cf, "pvw_fgd_color", "Text color: ", 8, "choose_pvw_fgd_color", "preview_fgd", 2, 0);
  // Written out rather than made by colour_row because the names have no common stem: the label
  // and button start with bkg_color, the entry with pvw_bkg_color.
  label(cf + ".bkg_color_label", "Background color: ", 14);
  grid(cf + ".bkg_color_label", 2, 3);
  widget({"button", cf + ".bkg_color_btn", "-text", "Select...", "-width", "8", "-command",
          "::corvane::choose_bkg_color"});
  grid(cf + ".bkg_color_btn", 2, 4, {"-padx", "3"});
  widget({"entry", cf + ".pvw_bkg_color_ent", "-width", colour_entry_width, "-textvariable",
          var("preview_background")});
  grid(cf + ".pvw_bkg_color_ent", 2, 5, {"-padx", "3"});
  grid(cf, 2, 0, {"-sticky", "w"});

  const std::string hf = pf + ".pvw_highlight_frame";
  widget({"frame", hf, "-pady", "10"});
  colour_row(hf, "pvw_hlt_color", "Highlight color: ", 14, "choose_pvw_hlt_color",
             "preview_highlight", 3, 0);
  grid(hf, 3, 0, {"-sticky", "w"});

  // The frame with the settings is packed from the top and the button row from the bottom, so the
  // buttons stay at the lower edge when the window has spare height.
  tk::call({"pack", pf});
  button_row(tab + ".button_frame1", "", dlog);
}

// Built like the preview page, with the same need for colour copies made beforehand, except that
// the separators' switch and colour get theirs here.
void input_page(const std::string& tab, const std::vector<std::string>& fonts,
                const std::string& dlog) {
  const std::string pf = tab + ".input_frame";
  widget({"frame", pf, "-pady", "5", "-padx", "5"});

  const std::string ff = pf + ".input_font_frame";
  widget({"frame", ff, "-pady", "10"});
  label(ff + ".input_font_label", "Font:", 6);
  grid(ff + ".input_font_label", 0, 0, {"-sticky", "w"});
  fresh_var("input_font", input_font);
  option_menu(ff + ".input_choose_font", var("input_font"), fonts, 30);
  grid(ff + ".input_choose_font", 0, 1);
  label(ff + ".input_size_label", "Size:", 7);
  // Column 2 is skipped; an empty grid column takes no room.
  grid(ff + ".input_size_label", 0, 3);
  fresh_var("input_size", input_size);
  widget({"entry", ff + ".input_choose_size", "-width", "4", "-textvariable", var("input_size")});
  grid(ff + ".input_choose_size", 0, 4);
  label(ff + ".input_pts_label", "pts", 3);
  grid(ff + ".input_pts_label", 0, 5);
  grid(ff, 0, 0, {"-sticky", "w"});

  const std::string cf = pf + ".input_color_frame";
  widget({"frame", cf, "-pady", "10"});
  colour_row(cf, "input_fgd_color", "Text color: ", 8, "choose_input_fgd_color", "input_fgd", 2,
             0);
  // Starts at column 3, just after the three columns of the text colour.
  colour_row(cf, "input_bkg_color", "Background color: ", 14, "choose_input_bkg_color",
             "input_background", 2, 3);
  grid(cf, 1, 0, {"-sticky", "w"});

  const std::string hf = pf + ".input_highlight_frame";
  widget({"frame", hf, "-pady", "10"});
  colour_row(hf, "input_hlt_color", "Highlight color: ", 14, "choose_input_hlt_color",
             "input_highlight", 3, 0);
  grid(hf, 2, 0, {"-sticky", "w"});

  // Written as 1 or 0 because those are the values a checkbutton uses for on and off unless told
  // otherwise.
  fresh_var("color_syntax", color_syntax ? "1" : "0");
  fresh_var("syntax_color", syntax_color);
  const std::string sf = pf + ".input_syntax_frame";
  widget({"frame", sf, "-pady", "10"});
  widget({"checkbutton", sf + ".color_separators", "-text", "Color separators?", "-width",
          platform == "darwin" ? "16" : "13", "-anchor", "w", "-variable", var("color_syntax"),
          "-command", "::corvane::toggle_separator_widgets"});
  grid(sf + ".color_separators", 4, 0);
  colour_row(sf, "input_syntax_color", "Color: ", 7, "choose_input_syntax_color", "syntax_color",
             4, 1);
  grid(sf, 3, 0, {"-sticky", "w"});

  tk::call({"pack", pf});
  button_row(tab + ".input_button_frame1", "input_", dlog);
}

// The path in styles_dlog outlives the window, so Tk has the last word. Code that uses
// *styles_dlog relies on this check.
bool styles_open() {
  return styles_dlog && tk::call({"winfo", "exists", *styles_dlog}) == "1";
}

// Runs the toolkit's colour chooser and puts the answer into the copy for this key. The entry
// shows it at once through its textvariable; the setting waits for Save.
void choose_into(const std::string& key) {
  // Started at its own default the chooser showed white for black text, and OK pressed to keep
  // the colour made the text white. A text the toolkit cannot read leaves the default.
  tk::Args chooser{"tk_chooseColor", "-title", "Choose Color"};
  const std::string current = tk::get_var(var(key)).value_or("");
  if (!current.empty() && is_known_colour(current))
    chooser.insert(chooser.end(), {"-initialcolor", current});
  const std::string colour = tk::call(chooser);
  // The window manager can close the Styles window while the chooser waits for its answer.
  if (!styles_open()) return;
  // The chooser answers with empty text when it is cancelled, and the copy then keeps what it had.
  if (!colour.empty()) tk::set_var(var(key), colour);
  tk::bring_forward(*styles_dlog);
}

}  // namespace

// Centres the window on the main one. On linux, with a main window of 1000 by 700 at 100, 50, x is
// (200 + 1000 - 585) / 2 = 307 and y is (100 + 700 - 365) / 2 = 217, giving "585x365+307+217". A
// platform without a row gives nullopt, and the caller lets the window find its own size.
std::optional<std::string> styles_geometry(const std::string& platform, int root_w, int root_h,
                                           int root_x, int root_y) {
  struct Size {
    const char* platform;
    int w, h;
  };
  static constexpr Size sizes[] = {{"win32", 470, 280}, {"darwin", 650, 350}, {"linux", 585, 365}};
  for (const Size& s : sizes) {
    if (platform != s.platform) continue;
    // Halves are dropped toward zero, as integer division does.
    const int x = (2 * root_x + root_w - s.w) / 2;
    const int y = (2 * root_y + root_h - s.h) / 2;
    // The plus signs stay even before a negative number: on win32 a main window of 400 by 260 at
    // 0, 0 gives "470x280+-35+-10". Tk reads +-35 as 35 pixels beyond the left edge, whereas -35
    // would count from the right edge.
    return std::to_string(s.w) + "x" + std::to_string(s.h) + "+" + std::to_string(x) + "+" +
           std::to_string(y);
  }
  return std::nullopt;
}

// Sorts by character code, so capitals come before small letters, and drops names starting with @,
// which on Windows are the faces turned for vertical writing. "Courier", "@Arial", "Arial" become
// "Arial", "Courier". The list is taken by value, so its strings can be moved out.
std::vector<std::string> font_choices(std::vector<std::string> raw_fonts) {
  std::sort(raw_fonts.begin(), raw_fonts.end());
  std::vector<std::string> fonts;
  for (std::string& f : raw_fonts)
    if (f.empty() || f[0] != '@') fonts.push_back(std::move(f));
  return fonts;
}

void styles_dialog(const std::optional<std::string>&) {
  // Returns before any copy is made anew, so edits not yet saved survive a second call.
  if (styles_open()) {
    tk::bring_forward(*styles_dlog);
    tk::focus_where_left(*styles_dlog);
    return;
  }
  // Both pages' colour entries are tied to these copies, so they are made before the pages. The
  // remaining copies are made inside the page functions.
  fresh_var("preview_background", preview_background);
  fresh_var("input_background", input_background);
  fresh_var("preview_fgd", preview_fgd);
  fresh_var("preview_highlight", preview_highlight);
  fresh_var("input_highlight", input_highlight);
  fresh_var("input_fgd", input_fgd);

  const std::string dlog = ".styles_dlog";
  tk::call({"toplevel", dlog});
  // Set as soon as the window exists, because styles_open and the choosers find it through this
  // path.
  styles_dlog = dlog;
  tk::call({"wm", "title", dlog, "Styles"});
  const int root_w = std::stoi(tk::call({"winfo", "width", root}));
  const int root_h = std::stoi(tk::call({"winfo", "height", root}));
  const int root_x = std::stoi(tk::call({"winfo", "x", root}));
  const int root_y = fit::inside_top(root);
  const auto geometry = styles_geometry(platform, root_w, root_h, root_x, root_y);
  if (geometry) tk::call({"wm", "geometry", dlog, *geometry});

  const std::vector<std::string> fonts =
      font_choices(tk::split_list(tk::call({"font", "families", "-displayof", root})));

  const std::string tabs = dlog + ".tabs";
  tk::call({"ttk::notebook", tabs});
  tk::call({"ttk::frame", tabs + ".preview_tab"});
  tk::call({"ttk::frame", tabs + ".input_tab"});
  tk::call({tabs, "add", tabs + ".preview_tab", "-text", "Preview Pane"});
  tk::call({tabs, "add", tabs + ".input_tab", "-text", "Edit Pane"});
  tk::call({"pack", tabs, "-expand", "1", "-fill", "both"});
  preview_page(tabs + ".preview_tab", fonts, dlog);
  input_page(tabs + ".input_tab", fonts, dlog);

  // The order is a contract with style_slots in styles_apply.cpp: save_styles takes position 4 for
  // the preview's background whatever the variable is called. A new setting goes into both lists
  // at the same position. Clearing keeps the list from growing with each opening.
  style_vars.clear();
  for (const char* key : {"preview_font", "preview_size", "sub_indent", "indent_unit",
                          "preview_background", "preview_fgd", "input_font", "input_size",
                          "input_background", "input_fgd", "color_syntax", "syntax_color",
                          "preview_highlight", "input_highlight"})
    style_vars.push_back(var(key));

  // Bound to this one button, by a path that must match the names given in input_page and
  // button_row.
  tk::bind_return_release(tabs + ".input_tab.input_button_frame1.input_save_btn",
                          "::corvane::save_styles_window");
  tk::call({"focus", dlog});
  tk::call({"bind", dlog, "<Escape>", "::corvane::close_styles"});
  tk::call({"bind", dlog, "<F1>", "::corvane::show_help styles"});
  // A window placed by styles_geometry is adjusted about its middle, to stay centred; one without
  // a geometry keeps its corner.
  fit::fit_window(dlog, geometry ? fit::Keep::middle : fit::Keep::corner);
}

// These functions take no arguments so that the table in install_styles can hold them as plain
// pointers. Each passes the key of the setting whose copy it fills.
void choose_bkg_color() { choose_into("preview_background"); }
void choose_pvw_fgd_color() { choose_into("preview_fgd"); }
void choose_pvw_hlt_color() { choose_into("preview_highlight"); }
void choose_input_hlt_color() { choose_into("input_highlight"); }
void choose_input_bkg_color() { choose_into("input_background"); }
void choose_input_fgd_color() { choose_into("input_fgd"); }
void choose_input_syntax_color() { choose_into("syntax_color"); }

// Publishes gen_styles through a function pointer and registers the commands. Tk looks a command
// up when the button is pressed, not when it is built, so a misspelt name shows itself only then.
void install_styles() {
  gen_styles_fn = &gen_styles;
  tk::command("::corvane::styles_dialog", [](const tk::Args& a) {
    styles_dialog(a.size() > 1 ? std::optional<std::string>(a[1]) : std::nullopt);
    return std::string();
  });
  // The Save buttons and Return read the list of the window built last.
  tk::command("::corvane::save_styles_window", [](const tk::Args&) {
    save_styles(style_vars);
    return std::string();
  });
  tk::command("::corvane::save_styles", [](const tk::Args& a) {
    // A list given by the caller is matched by position too: two names save the preview's font and
    // size, and the other settings stay as they are.
    save_styles(a.size() > 1 ? tk::split_list(a[1]) : style_vars);
    return std::string();
  });
  tk::command("::corvane::reset_styles", [](const tk::Args&) {
    reset_styles();
    return std::string();
  });
  tk::command("::corvane::close_styles", [](const tk::Args&) {
    if (styles_open()) tk::call({"destroy", *styles_dlog});
    return std::string();
  });
  // Greys out the separators' colour widgets while their checkbutton is off. The window must be
  // open, and the path has to follow the frame names of styles_dialog and input_page.
  tk::command("::corvane::toggle_separator_widgets", [](const tk::Args&) {
    const std::string sf = ".styles_dlog.tabs.input_tab.input_frame.input_syntax_frame";
    // Without -strict Tcl would count empty text as true; with it a missing variable switches the
    // widgets off.
    const bool on =
        tk::call({"string", "is", "true", "-strict", tk::get_var(var("color_syntax")).value_or("")}) ==
        "1";
    for (const char* w : {".input_syntax_color_label", ".input_syntax_color_btn",
                          ".input_syntax_color_ent"})
      tk::call({sf + w, "configure", "-state", on ? "normal" : "disabled"});
    return std::string();
  });
  // Pairs a command name with its function. The name must equal the one given to the button, so a
  // further colour needs a row here as well as its widgets.
  struct Chooser {
    const char* name;
    void (*fn)();
  };
  static constexpr Chooser choosers[] = {
      {"choose_bkg_color", &choose_bkg_color},
      {"choose_pvw_fgd_color", &choose_pvw_fgd_color},
      {"choose_pvw_hlt_color", &choose_pvw_hlt_color},
      {"choose_input_hlt_color", &choose_input_hlt_color},
      {"choose_input_bkg_color", &choose_input_bkg_color},
      {"choose_input_fgd_color", &choose_input_fgd_color},
      {"choose_input_syntax_color", &choose_input_syntax_color},
  };
  for (const Chooser& c : choosers)
    tk::command(std::string("::corvane::") + c.name, [fn = c.fn](const tk::Args&) {
      fn();
      return std::string();
    });
}

}  // namespace corvane
