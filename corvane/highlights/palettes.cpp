// The three floating colour palettes: Add Highlight, Find Highlights and (macOS) Group
// Highlights, with adding a highlight from the selection.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "corvane/editpane/editpane.h"
#include "corvane/highlights/highlights.h"
#include "corvane/highlights/internal.h"
#include "corvane/shell/shell.h"
#include "support/fit/fit.h"
#include "support/log/log.h"
#include "support/tk/tk.h"
#include "widgets/picker.h"

namespace corvane {

using namespace highlights_detail;

namespace {

const std::string nbsp = "\u00a0";

// The Windows palettes are Picker objects. A palette may be closed and rebuilt from inside one
// of its own row actions, so a replaced Picker is kept until the event loop is idle again.
std::unique_ptr<Picker> add_picker, find_picker;
std::vector<std::unique_ptr<Picker>> retired_pickers;
// Shared by the add, find and group palettes and only ever counted up, so a new toplevel never
// takes the path of an earlier one: ".hl_add1", then ".hl_find2".
int palette_counter = 0;

// Moves the Picker out, leaving p null for its successor, and asks Tk to run highlights_retire
// when idle, which frees it. An empty p schedules nothing.
void retire(std::unique_ptr<Picker>& p) {
  if (!p) return;
  retired_pickers.push_back(std::move(p));
  tk::call({"after", "idle", "::corvane::highlights_retire"});
}

// For winfo queries that answer with a whole number; std::stoi throws on any other answer.
int winfo(const std::string& what, const std::string& w) {
  return std::stoi(tk::call({"winfo", what, w}));
}

// Runs on every <Configure> of a palette and once more before it is closed. A palette that is not
// open leaves x and y alone, so the last place outlives the window.
void record_position(const opt_str& handle, std::optional<int>& x, std::optional<int>& y) {
  if (!palette_open(handle)) return;
  // The frame's place, title bar included: the place that the next opening's geometry gives back.
  if (const auto place = fit::frame_place(*handle)) {
    x = place->x;
    y = place->y;
  }
}

void set_topmost(const opt_str& handle, const char* on) {
  if (palette_open(handle)) tk::call({"wm", "attributes", *handle, "-topmost", on});
}

// A plain toplevel of the main window with its title.
std::string new_toplevel(const std::string& kind, const std::string& title) {
  // The main window "." becomes an empty prefix, since "." + ".hl_add1" would give "..hl_add1",
  // which is no valid Tk path.
  const std::string path = (root == "." ? "" : root) + ".hl_" + kind + std::to_string(++palette_counter);
  tk::call({"toplevel", path});
  tk::call({"wm", "title", path, title});
  return path;
}

// Elsewhere than on Windows: a frame of labels gridded in one column.
std::string row_container(const std::string& palette) {
  const std::string frame = palette + ".colors";
  tk::call({"frame", frame});
  tk::call({"pack", frame});
  tk::call({frame, "configure", "-padx", "5", "-pady", "2"});
  return frame;
}

// The action runs on release of the button, while the press only gives the palette the focus. The
// same action words also go to palette_row_keys for the keyboard.
void add_label_row(const std::string& palette, const std::string& frame, int row,
                   const opt_str& color, const std::string& text,
                   const std::vector<std::string>& action) {
  const std::string lab = frame + ".r" + std::to_string(row);
  std::vector<std::string> words = {"label", lab, "-text", text, "-height", "1", "-width", "14"};
  // Text in the colour of its background cannot be seen, so the row shows as a plain block of
  // colour. Without a colour the label keeps its default look and its text is readable.
  if (color) words.insert(words.end(), {"-background", *color, "-foreground", *color});
  tk::call(words);
  tk::call({"grid", lab, "-row", std::to_string(row), "-column", "0", "-pady", "2"});
  tk::call({"bind", lab, "<ButtonRelease-1>", tk::bind_script(action)});
  tk::call({"bind", lab, "<Button-1>", tk::bind_script({"focus", palette})});
  palette_row_keys(lab, action);
}

// Escape destroys the window directly, not through a close function, so the place remembered then
// is the one the last <Configure> recorded. Tk also delivers a toplevel's bindings for its child
// widgets; the extra calls do no harm because record_position asks about the palette itself, not
// the event's widget.
void bind_window(const std::string& palette, const std::string& move_command) {
  if (platform != "win32") {
    tk::call({"bind", palette, "<Escape>", tk::bind_script({"destroy", palette})});
    tk::call({"bind", palette, "<Enter>", tk::bind_script({"focus", palette})});
  }
  tk::call({"bind", palette, "<Configure>", tk::bind_script({move_command})});
}

// The words are captured by value, as the action outlives the call that made it.
Picker::Action picker_action(std::vector<std::string> words) {
  return [words](const HoverFrame::Event&) { tk::call(words); };
}

// True on any platform other than Windows and Linux, not on "darwin" alone.
bool mac_form() { return platform != "win32" && platform != "linux"; }

}  // namespace

// Closing a palette does not reset its handle, so a handle that is set proves nothing; Tk is asked
// whether the window still exists.
bool palette_open(const opt_str& handle) {
  return handle && !handle->empty() && tk::call({"winfo", "exists", *handle}) == "1";
}

// Where a palette's remembered place must keep it.
std::pair<int, int> screen_size() { return {winfo("screenwidth", root), winfo("screenheight", root)}; }

// ---- Add Highlight ------------------------------------------------------------------------------

void do_add_highlights_popup(const opt_str&) {
  if (palette_open(add_highlights_popup)) {
    // On Linux an open palette is closed and built afresh; elsewhere it stays as it is, so a
    // caller that wants new rows there must close it first.
    if (platform != "linux") return;
    close_add_highlights();
  }
  // Colours of the current highlights join the ones already offered, each once by exact
  // comparison. Nothing is taken out here, so a colour stays on offer after its last highlight is
  // gone.
  for (const HighlightRecord& h : highlights)
    if (std::find(highlight_colors_used.begin(), highlight_colors_used.end(), h.color) ==
        highlight_colors_used.end())
      highlight_colors_used.push_back(h.color);

  std::string palette;
  if (platform == "win32") {
    // Must come before the assignment below: assigning over add_picker would destroy the old
    // Picker at once, perhaps while its own row action is still running.
    retire(add_picker);
    add_picker = std::make_unique<Picker>(root);
    palette = add_picker->path();
    add_highlights_popup = palette;
    add_picker->set_title("Add Highlight" + nbsp + nbsp + nbsp + nbsp + nbsp);
  } else {
    palette = new_toplevel("add", "Add Highlight");
    add_highlights_popup = palette;
  }
  const int root_x = winfo("x", root), root_y = fit::inside_top(root);
  int others = palette_open(find_highlights_popup) ? 1 : 0;
  if (mac_form() && palette_open(group_highlights_popup)) ++others;
  // add_hi_x and add_hi_y are passed by reference and may be changed here. The "Choose Color..."
  // row is not in the count. With no geometry returned, the placing is left to the window manager.
  const opt_str geometry =
      palette_geometry(Palette::add, platform, static_cast<int>(highlight_colors_used.size()),
                       others, root_x, root_y, add_hi_x, add_hi_y, screen_size());
  if (geometry) tk::call({"wm", "geometry", palette, *geometry});
  if (platform == "win32" || platform == "darwin")
    tk::call({"wm", "attributes", palette, "-topmost", "1"});

  if (platform == "win32") {
    tk::call({add_picker->frame, "configure", "-padx", "5", "-pady", "2"});
    // The empty word holds the event's place, so that a colour is read from the third word. This
    // row gives no colour, which makes add_highlight open the chooser.
    add_picker->add(std::nullopt, picker_action({"::corvane::add_highlight", ""}),
                    std::string("Choose Color..."));
    for (const std::string& c : highlight_colors_used)
      add_picker->add(c, picker_action({"::corvane::add_highlight", "", c}));
  } else {
    const std::string frame = row_container(palette);
    add_label_row(palette, frame, 0, std::nullopt, "Choose Color...", {"::corvane::add_highlight", ""});
    // Row 0 is taken by "Choose Color...", so the colours start at 1.
    int row = 1;
    for (const std::string& c : highlight_colors_used)
      add_label_row(palette, frame, row++, c, "MMMMMM", {"::corvane::add_highlight", "", c});
  }
  bind_window(palette, "::corvane::add_highlights_move");
  fit::fit_window(palette);
}

void add_highlights_move(const opt_str&) { record_position(add_highlights_popup, add_hi_x, add_hi_y); }

void close_add_highlights(const opt_str&) {
  // Before the destroy, since record_position does nothing once the window is gone.
  add_highlights_move();
  if (palette_open(add_highlights_popup)) tk::call({"destroy", *add_highlights_popup});
}

std::string add_highlight(const opt_str&, const opt_str& color_in) {
  // The chooser's own fields take the selection of the screen when the user selects or edits a
  // value in them, and the pane then loses its selection: the stretch chosen before it opened is
  // the one to highlight. The chooser holds every other window still, so the stretch stays put.
  const std::vector<std::string> chosen_stretch =
      tk::split_list(tk::call({input_text, "tag", "ranges", "sel"}));
  if (chosen_stretch.empty()) {
    info_box("Add Highlight", "Please select text to highlight.");
    return "break";
  }
  opt_str color = color_in;
  // An empty colour counts as none and leads to the chooser.
  if (color && color->empty()) color.reset();
  if (!color) {
    // A topmost palette could cover the chooser. Both are made topmost again at the end, also when
    // the user cancels.
    if (platform != "linux") {
      set_topmost(add_highlights_popup, "0");
      set_topmost(find_highlights_popup, "0");
    }
    const std::string chosen =
        tk::call({"tk_chooseColor", "-parent", root, "-title", "Choose Highlight Color"});
    if (!chosen.empty()) color = chosen;
    // A cancelled chooser returns "" and leaves color without a value. The stretch is a flat list
    // of start and end pairs, which "tag add" takes as it is.
    if (color && tk::call({input_text, "tag", "ranges", "sel"}).empty()) {
      std::vector<std::string> again = {input_text, "tag", "add", "sel"};
      again.insert(again.end(), chosen_stretch.begin(), chosen_stretch.end());
      tk::call(again);
    }
  }
  if (color) {
    // The number must be unused, or configuring the tag would recolour an older highlight. With
    // highlight_num at 3 this makes "highlight3" and leaves 4 for the next; apply_highlights moves
    // the counter past the highest number it lays.
    const std::string name = "highlight" + std::to_string(highlight_num);
    tk::call({input_text, "tag", "add", name, "sel.first", "sel.last"});
    tk::call({input_text, "tag", "configure", name, "-background", *color});
    ++highlight_num;
    // Adding a tag does not set the text widget's modified flag, so it is set by hand.
    tk::call({input_text, "edit", "modified", "1"});
    make_dirty();
    // The selection marks are resolved to "line.column" here, because "sel.first" would mean
    // another place as soon as the selection changes.
    highlights.push_back({name, tk::call({input_text, "index", "sel.first"}),
                          tk::call({input_text, "index", "sel.last"}), *color});
    if (platform != "darwin") populate_highlights_menus();
    // A colour tied to a group also puts the card at the insertion cursor into that group,
    // silently and without making the group current.
    if (const std::string* gid = highlight_groups.find(*color);
        gid && highlights_services.add_to_group)
      highlights_services.add_to_group(*gid, tk::call({input_text, "index", "insert"}), true,
                                       false);
  }
  // A cancelled chooser counts as not offered too, so an open Add palette is then rebuilt as well.
  const bool offered = color && std::find(highlight_colors_used.begin(), highlight_colors_used.end(),
                                          *color) != highlight_colors_used.end();
  if (!offered && palette_open(add_highlights_popup)) {
    // Both palettes are closed before either is reopened, as an open one is not rebuilt outside
    // Linux. The new record is already in highlights, which is where the rebuilt palettes find the
    // new colour.
    close_add_highlights();
    const bool find_was_open = palette_open(find_highlights_popup);
    if (find_was_open) close_find_highlights();
    do_add_highlights_popup();
    if (find_was_open) do_find_highlights_popup();
  }
  if (platform != "linux") {
    set_topmost(add_highlights_popup, "1");
    set_topmost(find_highlights_popup, "1");
  }
  return "break";
}

// ---- Find Highlights ----------------------------------------------------------------------------

void do_find_highlights_popup(const opt_str&) {
  if (highlights.empty()) {
    info_box("Find Highlights", "There are no highlights to find.");
    return;
  }
  if (palette_open(find_highlights_popup)) {
    if (platform != "linux") return;
    close_find_highlights();
  }
  // Only colours now in use, unlike the Add palette's longer-lived list: records of #ffff00,
  // #00ff00 and #ffff00 give two rows.
  const std::vector<std::string> colors = distinct_colors(highlights);

  std::string palette;
  if (platform == "win32") {
    retire(find_picker);
    find_picker = std::make_unique<Picker>(root);
    palette = find_picker->path();
    find_highlights_popup = palette;
    find_picker->set_title("Find Highlights" + nbsp + nbsp + nbsp + nbsp);
  } else {
    palette = new_toplevel("find", "Find Highlights");
    find_highlights_popup = palette;
  }
  const int root_x = winfo("x", root), root_y = fit::inside_top(root);
  int others = palette_open(add_highlights_popup) ? 1 : 0;
  if (mac_form() && palette_open(group_highlights_popup)) ++others;
  const opt_str geometry = palette_geometry(Palette::find, platform, static_cast<int>(colors.size()),
                                            others, root_x, root_y, find_hi_x, find_hi_y, screen_size());
  if (geometry) tk::call({"wm", "geometry", palette, *geometry});
  tk::call({"wm", "attributes", palette, "-topmost", "1"});

  if (platform == "win32") {
    tk::call({find_picker->frame, "configure", "-padx", "5", "-pady", "2"});
    // The colour follows the command name directly; this command has no event word.
    for (const std::string& c : colors)
      find_picker->add(c, picker_action({"::corvane::find_highlight_by_color", c}));
  } else {
    const std::string frame = row_container(palette);
    int row = 0;
    for (const std::string& c : colors)
      add_label_row(palette, frame, row++, c, "MMMMMM", {"::corvane::find_highlight_by_color", c});
  }
  bind_window(palette, "::corvane::find_highlights_move");
  fit::fit_window(palette);
}

void find_highlights_move(const opt_str&) {
  record_position(find_highlights_popup, find_hi_x, find_hi_y);
}

void close_find_highlights(const opt_str&) {
  find_highlights_move();
  if (palette_open(find_highlights_popup)) tk::call({"destroy", *find_highlights_popup});
}

// ---- Group Highlights (the macOS form of Groups > Group on Highlights) --------------------------

void do_group_highlights_popup(const opt_str&) {
  if (highlights.empty()) {
    info_box("Group Highlights", "There are no highlights to group on.");
    return;
  }
  // Left as it is on every platform, so colours added since it opened appear only after it is
  // closed and opened again.
  if (palette_open(group_highlights_popup)) return;
  const std::vector<std::string> colors = distinct_colors(highlights);
  const std::string palette = new_toplevel("group", "Group Highlights");
  group_highlights_popup = palette;
  const int root_x = winfo("x", root), root_y = fit::inside_top(root);
  const int others =
      (palette_open(add_highlights_popup) ? 1 : 0) + (palette_open(find_highlights_popup) ? 1 : 0);
  const opt_str geometry = palette_geometry(Palette::group, platform, static_cast<int>(colors.size()),
                                            others, root_x, root_y, group_hi_x, group_hi_y, screen_size());
  if (geometry) tk::call({"wm", "geometry", palette, *geometry});
  tk::call({"wm", "attributes", palette, "-topmost", "1"});
  const std::string frame = row_container(palette);
  int row = 0;
  for (const std::string& c : colors)
    add_label_row(palette, frame, row++, c, "MMMMMM", {"::corvane::group_highlights_color_row", c});
  // Bound here and not through bind_window, which leaves out Escape and Enter on Windows.
  tk::call({"bind", palette, "<Escape>", tk::bind_script({"destroy", palette})});
  tk::call({"bind", palette, "<Enter>", tk::bind_script({"focus", palette})});
  tk::call({"bind", palette, "<Configure>", tk::bind_script({"::corvane::group_highlights_move"})});
  fit::fit_window(palette);
}

// With no close function for this palette, its place is recorded only through <Configure>.
void group_highlights_move(const opt_str&) {
  record_position(group_highlights_popup, group_hi_x, group_hi_y);
}

namespace highlights_detail {
// Frees all the replaced Pickers together, so it must not be called from inside a row action. When
// several idle calls were scheduled, the later ones find the list empty.
void drop_retired_pickers() { retired_pickers.clear(); }
}  // namespace highlights_detail

}  // namespace corvane
