// The Character Map window, its grid of one Unicode block, and the Insert abbreviation window
// (toolkit). Cells and rows carry their character or abbreviation as their own label text; the
// click handlers read it from the widget, so no user text ever goes into a script.
#include <algorithm>
#include <string>
#include <vector>

#include "corvane/commands/commands.h"
#include "corvane/commands/internal.h"
#include "corvane/editpane/editpane.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/fit/fit.h"
#include "support/tk/tk.h"
#include "support/tooltip/tooltip.h"
#include "tables/tables.h"

namespace corvane {
namespace commands_detail {

void scroll_region_to_contents(const std::string& canvas) {
  if (tk::call({"winfo", "exists", canvas}) != "1") return;
  tk::call({canvas, "configure", "-scrollregion", tk::call({canvas, "bbox", "all"})});
}

}  // namespace commands_detail

using namespace commands_detail;

namespace {

const std::string charmap_path = ".charmap_dlog";

bool window_exists(const std::string& w) { return tk::call({"winfo", "exists", w}) == "1"; }

struct Block {
  const char* name;
  const std::vector<CharRow>& (*rows)();
  std::string* frame;
};
const Block blocks[] = {
    {"latin1", &latin1, &latin1_frame},       {"latin2", &latin2, &latin2_frame},
    {"cyrillic", &cyrillic, &cyrillic_frame}, {"greek", &greek, &greek_frame},
    {"hebrew", &hebrew, &hebrew_frame},       {"arabic", &arabic, &arabic_frame},
    {"devanagari", &devanagari, &devanagari_frame},
};

// A scrollable area: canvas and scroll bar in `window`, `inner` placed in the canvas at (4, 4)
// with the scroll region following its size.
void build_scroll_area(const std::string& window, const std::string& inner,
                       const std::vector<std::string>& inner_options) {
  const std::string canvas = window + ".canvas", vsb = window + ".vsb";
  tk::call({"canvas", canvas, "-borderwidth", "0"});
  std::vector<std::string> frame = {"frame", inner};
  frame.insert(frame.end(), inner_options.begin(), inner_options.end());
  tk::call(frame);
  tk::call({"scrollbar", vsb, "-orient", "vertical", "-command", canvas + " yview"});
  show_scroll_focus(vsb);
  tk::call({canvas, "configure", "-yscrollcommand", vsb + " set"});
  tk::call({"pack", vsb, "-side", "right", "-fill", "y"});
  tk::call({"pack", canvas, "-side", "top", "-fill", "both", "-expand", "1"});
  tk::call({canvas, "create", "window", "4", "4", "-window", inner, "-anchor", "nw"});
  tk::call({"bind", inner, "<Configure>", "::corvane::commands_scroll_region " + canvas});
}

// The canvas of a scrollable area asks for the width of the frame it scrolls (placed at x 4,
// with as much room on the right), so that the window opens wide enough to show all of it in
// the running font; never for more than the screen has beside the scroll bar.
void width_to_contents(const std::string& window, const std::string& inner) {
  tk::update_idletasks();
  const auto number = [](const char* what, const std::string& w) {
    return std::stoi(tk::call({"winfo", what, w}));
  };
  const int most = number("screenwidth", window) - number("reqwidth", window + ".vsb") -
                   fit::frame_width;
  const int wanted = std::min(number("reqwidth", inner) + 8, most);
  tk::call({window + ".canvas", "configure", "-width", std::to_string(wanted)});
}

void attach_tip(const std::string& cell, const std::string& desc) {
  // The hover tooltip of Windows and the plain one elsewhere behave alike here.
  if (platform == "win32" || platform == "darwin" || platform == "linux")
    tooltip::ToolTip::attach(cell, desc);
}

int abbrev_windows = 0;

}  // namespace

const std::vector<std::string>& charmap_labels() {
  static const std::vector<std::string> labels = {
      "ISO/IEC-8859-1 (Western Europe)", "ISO/IEC-8859-2 (Eastern Europe)", "Cyrillic",
      "Greek/Coptic", "Hebrew", "Arabic", "Devanagari"};
  return labels;
}

void copy_str(const std::string& str) {
  tk::call({"clipboard", "clear", "-displayof", root});
  tk::call({"clipboard", "append", "-displayof", root, "--", str});
}

void insert_str(const std::string& str) {
  // A click is an edit of its own: typed on just before, the card's words would otherwise go
  // with the abbreviation at the next Undo.
  const int first = index2line("insert");
  as_one_edit([&] { tk::call({input_text, "insert", "insert", str}); });
  // Put in at either end of a card, the abbreviation is the card's all the same.
  keep_line_marks_whole(first, index2line("insert"));
  make_dirty();
}

void draw_map(const std::string& map_var, const std::vector<std::string>& map_list,
              const std::string& mode, const std::string& dialog) {
  const std::string chosen = tk::get_var(map_var).value_or("");
  std::size_t pos = 0;
  while (pos < map_list.size() && map_list[pos] != chosen) ++pos;
  if (pos >= map_list.size() || pos >= std::size(blocks)) pos = 0;
  const Block& block = blocks[pos];
  const std::string& frame = *block.frame;
  if (frame.empty() || !window_exists(frame)) return;
  // The cells of a block are made the first time it is shown in this window, then kept.
  if (tk::call({"winfo", "children", frame}).empty()) {
    int charnum = 0, row = 0, column = 0;
    for (const CharRow& r : block.rows()) {
      const std::string cell = frame + ".c" + std::to_string(charnum);
      tk::call({"label", cell, "-text", r.char_, "-height", "1", "-width", "3", "-justify",
                "center", "-relief", "ridge"});
      tk::call({"grid", cell, "-row", std::to_string(row), "-column", std::to_string(column)});
      if (mode == "dialog") tk::call({"bind", cell, "<Button-1>", "::corvane::charmap_click %W"});
      attach_tip(cell, r.desc);
      if ((charnum + 1) % 10 == 0) {
        ++row;
        column = 0;
      } else {
        ++column;
      }
      ++charnum;
    }
  }
  for (const Block& b : blocks) {
    if (b.frame->empty() || !window_exists(*b.frame)) continue;
    if (&b == &block) tk::call({"pack", *b.frame});
    else tk::call({"pack", "forget", *b.frame});
  }
  if (dialog.empty() || !window_exists(dialog)) return;
  width_to_contents(dialog, frame);
  // The inner frame reports its new size only while the canvas shows it: scrolled down a long
  // block, a shorter one chosen then lay above the view, out of sight, with the old scroll range
  // kept. A region set anew brings the view back within it.
  scroll_region_to_contents(dialog + ".canvas");
  fit::fit_window(dialog);
}

void show_charmap(const opt_str&) {
  if (charmap_dlog && window_exists(*charmap_dlog)) {
    tk::call({"wm", "attributes", *charmap_dlog, "-topmost", "1"});
    tk::focus_where_left(*charmap_dlog);
    return;
  }
  const std::string d = charmap_path;
  tk::call({"toplevel", d});
  charmap_dlog = d;
  tk::call({"wm", "title", d, "Character Map"});
  if (platform != "linux") tk::call({"wm", "attributes", d, "-topmost", "1"});
  if (platform == "win32" || platform == "linux")
    tk::call({"wm", "geometry", d, place_over_root(300, 375, 4)});
  else if (platform == "darwin")
    tk::call({"wm", "geometry", d, place_over_root(500, 375, 4)});

  const std::vector<std::string>& labels = charmap_labels();
  tk::set_var(map_var_name, labels[0]);
  tk::call({"frame", d + ".choose", "-pady", "5"});
  std::vector<std::string> menu = {"tk_optionMenu", d + ".choose.map", map_var_name};
  menu.insert(menu.end(), labels.begin(), labels.end());
  const std::string options = tk::call(menu);
  // The toolkit leaves option menus out of the Tab order: without this a keyboard user could
  // never leave the first block. Space opens the menu, as on a focused button.
  tk::call({d + ".choose.map", "configure", "-width", "30", "-takefocus", "1"});
  for (std::size_t i = 0; i < labels.size(); ++i)
    tk::call({options, "entryconfigure", std::to_string(i), "-command",
              "::corvane::charmap_choose"});
  tk::call({"pack", d + ".choose.map"});
  tk::call({"pack", d + ".choose"});

  tk::call({"frame", d + ".labels"});
  tk::call({"label", d + ".labels.hint", "-text", "Click to copy a character to the clipboard.",
            "-height", "1"});
  tk::call({"pack", d + ".labels.hint"});
  tk::call({"pack", d + ".labels"});

  const std::string map_frame = d + ".canvas.map";
  build_scroll_area(d, map_frame, {"-height", "20"});
  for (const Block& b : blocks) {
    *b.frame = map_frame + "." + b.name;
    tk::call({"frame", *b.frame});
  }

  tk::call({"frame", d + ".buttons", "-pady", "5"});
  tk::call({"button", d + ".buttons.close", "-text", "Close", "-width", "10", "-height", "1",
            "-command", "::corvane::charmap_close"});
  tk::call({"pack", d + ".buttons.close"});
  tk::call({"pack", d + ".buttons", "-side", "bottom"});

  draw_map(map_var_name, labels, "dialog", d);
  tk::call({"focus", d});
  tk::call({"bind", d, "<Escape>", "::corvane::charmap_close"});
}

void insert_abbrevs(const opt_str&) {
  const std::string d = ".insert_abbrev" + std::to_string(++abbrev_windows);
  tk::call({"toplevel", d});
  tk::call({"wm", "title", d, "Insert abbreviation"});
  struct Size {
    const char* platform;
    int W, H;
  };
  static const Size sizes[] = {{"win32", 425, 325}, {"darwin", 500, 325}, {"linux", 575, 350}};
  for (const Size& s : sizes)
    if (platform == s.platform) tk::call({"wm", "geometry", d, place_over_root(s.W, s.H, 6)});

  const std::string table = d + ".canvas.table";
  build_scroll_area(d, table, {"-pady", "10", "-padx", "5"});
  int row = 0;
  if (abbrev_map) {
    for (const std::string& key : abbrev_map->keys) {
      const WordRecord* rec = abbrev_map->find(key);
      const std::string r = std::to_string(row);
      const std::string abbrev = table + ".a" + r, expansion = table + ".x" + r;
      tk::call({"label", abbrev, "-text", key, "-height", "1", "-width", "10", "-relief", "ridge"});
      tk::call({"grid", abbrev, "-row", r, "-column", "0"});
      tk::call({"bind", abbrev, "<Button-1>", "::corvane::abbrev_click %W"});
      tk::call({"label", expansion, "-text", rec ? rec->text : "", "-height", "1", "-width", "30",
                "-anchor", "w", "-padx", "10"});
      // A long expansion widens its column: the others keep to its left edge.
      tk::call({"grid", expansion, "-row", r, "-column", "1", "-sticky", "w"});
      ++row;
    }
  }
  tk::call({"frame", d + ".buttons", "-pady", "10"});
  tk::call({"button", d + ".buttons.close", "-text", "Close", "-width", "10", "-height", "1",
            "-command", "destroy " + d});
  tk::call({"grid", d + ".buttons.close", "-row", "0", "-column", "3", "-sticky", "ew", "-padx",
            "5", "-pady", "5"});
  tk::call({"pack", d + ".buttons"});
  // A long expansion would otherwise be cut at the window's right edge, out of reach: the
  // area scrolls up and down only. Its label takes its whole width first.
  fit::grow_to_text(d);
  width_to_contents(d, table);
  fit::fit_window(d);
  fit::keep_on_screen(d);
  tk::call({"focus", d});
}

}  // namespace corvane
