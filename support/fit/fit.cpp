#include "support/fit/fit.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "support/tk/tk.h"

namespace fit {
namespace {

// Classic widgets whose -width counts characters of their text (an image makes it pixels).
const std::set<std::string> text_classes = {"Label", "Button", "Checkbutton", "Radiobutton",
                                            "Menubutton"};
// Themed widgets: a negative -width is a least width, so they grow to their text by themselves.
const std::set<std::string> themed_classes = {"TLabel", "TButton", "TCheckbutton",
                                              "TRadiobutton", "TMenubutton"};

std::string cget(const std::string& w, const char* option) {
  return tk::try_call({w, "cget", option}).value_or("");
}

int to_int(const std::string& s) { return s.empty() ? 0 : std::atoi(s.c_str()); }

// The texts a widget may show: its text (or its variable's value), and for an option menu
// every choice of its menu.
std::vector<std::string> texts_of(const std::string& w, const std::string& cls) {
  std::vector<std::string> out = {cget(w, "-text")};
  const std::string var = cget(w, "-textvariable");
  if (!var.empty()) out.push_back(tk::get_var(var).value_or(""));
  if (cls != "Menubutton") return out;
  const std::string menu = cget(w, "-menu");
  if (menu.empty() || tk::call({"winfo", "exists", menu}) != "1") return out;
  const std::string last = tk::call({menu, "index", "end"});
  if (last == "none") return out;
  for (int i = 0; i <= std::stoi(last); ++i) {
    const std::string pos = std::to_string(i);
    const std::string type = tk::call({menu, "type", pos});
    if (type != "separator" && type != "tearoff")
      out.push_back(tk::call({menu, "entrycget", pos, "-label"}));
  }
  return out;
}

int measure(const std::string& font, const std::string& text) {
  // -displayof before the text, so that a text beginning with a dash stays text.
  return to_int(tk::call({"font", "measure", font, "-displayof", ".", text}));
}

// The characters of text that an option menu has room for on the screen beside the rest of its
// window: widened to a choice longer than that, the window would run off the screen and take
// its buttons with it. A choice that long shows cut, as it does in the menu itself.
int option_menu_room(const std::string& w, const std::string& font) {
  tk::update_idletasks();
  const auto number = [](const char* what, const std::string& of) {
    return to_int(tk::call({"winfo", what, of}));
  };
  const std::string var = cget(w, "-textvariable");
  const std::string shown = var.empty() ? cget(w, "-text") : tk::get_var(var).value_or("");
  const std::string top = tk::call({"winfo", "toplevel", w});
  const int beside = number("reqwidth", top) - number("reqwidth", w);
  const int indicator = number("reqwidth", w) - measure(font, shown);
  const int room = number("screenwidth", w) - 2 * frame_width - beside - indicator;
  return std::max(1, room / std::max(1, measure(font, "0")));
}

void grow_one(const std::string& w) {
  const std::string cls = tk::call({"winfo", "class", w});
  if (themed_classes.count(cls)) {
    const int width = to_int(cget(w, "-width"));
    if (width > 0) tk::call({w, "configure", "-width", std::to_string(-width)});
    return;
  }
  if (!text_classes.count(cls)) return;
  const int width = to_int(cget(w, "-width"));
  // An option menu of no set width is as wide as its current choice, and a longer one picked
  // later would outgrow the window: it takes the width of its widest choice from the start.
  const bool option_menu = cls == "Menubutton" && width == 0 && !cget(w, "-menu").empty();
  if ((width <= 0 && !option_menu) || !cget(w, "-image").empty() || !cget(w, "-bitmap").empty())
    return;
  const std::string font = cget(w, "-font");
  int need = 0;
  for (const std::string& t : texts_of(w, cls)) need = std::max(need, text_chars(font, t));
  if (option_menu) {
    const int room = option_menu_room(w, font);
    // A choice cut to the room shows its start, as the menu's entries do: centred, it lost both
    // its ends, and the start is what tells one long name from another.
    if (need > room) tk::call({w, "configure", "-anchor", "w"});
    need = std::min(need, room);
  }
  // A wrapped text is never wider than its wrap length.
  const int wrap =
      to_int(tk::try_call({"winfo", "pixels", w, cget(w, "-wraplength")}).value_or("0"));
  if (wrap > 0) {
    const int zero = std::max(1, measure(font, "0"));
    need = std::min(need, (wrap + zero - 1) / zero);
  }
  if (need > width) tk::call({w, "configure", "-width", std::to_string(need)});
}

int winfo(const char* what, const std::string& w) {
  return to_int(tk::call({"winfo", what, w}));
}

// The menu bar that Tk shows for a toplevel's -menu: a clone of that menu, of type menubar,
// among the toplevel's children.
int menubar_height(const std::string& top) {
  for (const std::string& child : tk::split_list(tk::call({"winfo", "children", top}))) {
    if (tk::call({"winfo", "class", child}) != "Menu" || cget(child, "-type") != "menubar")
      continue;
    if (tk::call({"winfo", "ismapped", child}) == "1") return winfo("height", child);
  }
  return 0;
}

// The main window of a dialog: the toplevel of its master; "" for the main window itself.
std::string main_of(const std::string& toplevel) {
  const std::string parent = tk::call({"winfo", "parent", toplevel});
  return parent.empty() ? "" : tk::call({"winfo", "toplevel", parent});
}

// The border at the main window's left, right and bottom edges: how far its inside lies right of
// the place that "wm geometry" gives.
int side_border(const std::string& main) {
  if (main.empty() || tk::call({"winfo", "ismapped", main}) != "1") return 0;
  const std::optional<Place> at = frame_place(main);
  return at ? std::max(0, winfo("rootx", main) - at->x) : 0;
}

void walk(const std::string& w, const std::string& top) {
  grow_one(w);
  for (const std::string& child : tk::split_list(tk::call({"winfo", "children", w}))) {
    if (tk::call({"winfo", "toplevel", child}) != top) continue;
    walk(child, top);
  }
}

}  // namespace

int text_chars(const std::string& font, const std::string& text) {
  const int zero = std::max(1, measure(font, "0"));
  int widest = 0;
  std::size_t from = 0;
  while (from <= text.size()) {
    std::size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    widest = std::max(widest, measure(font, text.substr(from, end - from)));
    from = end + 1;
  }
  return (widest + zero - 1) / zero;
}

int widest_text_chars(const std::string& font, const std::vector<std::string>& texts) {
  if (texts.empty()) return 0;
  // The texts go in as one list word; -displayof before each keeps a text that begins with a
  // dash a text.
  tk::eval(
      "proc ::fit_widest_text {font texts} {\n"
      "  set widest 0\n"
      "  foreach t $texts {\n"
      "    set w [font measure $font -displayof . $t]\n"
      "    if {$w > $widest} {set widest $w}\n"
      "  }\n"
      "  return $widest\n"
      "}");
  const int widest = to_int(tk::call({"::fit_widest_text", font, tk::make_list(texts)}));
  const int zero = std::max(1, measure(font, "0"));
  return (widest + zero - 1) / zero;
}

void grow_to_text(const std::string& window) {
  if (tk::call({"winfo", "exists", window}) != "1") return;
  walk(window, tk::call({"winfo", "toplevel", window}));
}

void hold_contents(const std::string& toplevel, Keep keep) {
  if (tk::call({"winfo", "exists", toplevel}) != "1") return;
  tk::update_idletasks();
  const int want_w = to_int(tk::call({"winfo", "reqwidth", toplevel}));
  const int want_h = to_int(tk::call({"winfo", "reqheight", toplevel}));
  // "WxH+X+Y" (offsets may be negative: "-0"); the place is kept as it is written.
  const std::string geometry = tk::call({"wm", "geometry", toplevel});
  const std::size_t x = geometry.find('x');
  const std::size_t place = geometry.find_first_of("+-", x == std::string::npos ? 0 : x);
  if (x == std::string::npos || place == std::string::npos) return;
  const int w = to_int(geometry.substr(0, x));
  const int h = to_int(geometry.substr(x + 1, place - x - 1));
  if (want_w > w || want_h > h) {
    const int new_w = std::max(w, want_w), new_h = std::max(h, want_h);
    std::string new_place = geometry.substr(place);
    // A place counted from the right or bottom edge has no corner to move from; it stays.
    const std::optional<Place> at = frame_place(toplevel);
    if (keep != Keep::corner && at) {
      const int left = at->x - (new_w - w) / 2;
      const int top = keep == Keep::middle ? at->y - (new_h - h) / 2 : at->y;
      new_place = "+" + std::to_string(left) + "+" + std::to_string(top);
    }
    tk::call({"wm", "geometry", toplevel,
              std::to_string(new_w) + "x" + std::to_string(new_h) + new_place});
  }
  // Placed by the main window, which may stand near an edge of the screen: the buttons at the
  // bottom of a window centred on it must not lie below the screen.
  if (keep != Keep::corner) keep_on_screen(toplevel);
}

int title_bar(const std::string& main) {
  if (tk::call({"winfo", "exists", main}) != "1" || tk::call({"winfo", "ismapped", main}) != "1")
    return 0;
  const std::optional<Place> at = frame_place(main);
  if (!at) return 0;
  return std::max(0, winfo("rooty", main) - menubar_height(main) - at->y);
}

int inside_top(const std::string& main) { return winfo("y", main) - title_bar(main); }

void keep_on_screen(const std::string& toplevel) {
  if (tk::call({"winfo", "exists", toplevel}) != "1") return;
  tk::update_idletasks();
  const std::optional<Place> at = frame_place(toplevel);
  if (!at) return;
  // The size given, or what the widgets ask for where no size was given.
  const std::string geometry = tk::call({"wm", "geometry", toplevel});
  const int w = std::max(to_int(geometry), winfo("reqwidth", toplevel));
  const int h = std::max(to_int(geometry.substr(geometry.find('x') + 1)), winfo("reqheight", toplevel));
  const std::string main = main_of(toplevel);
  const int side = side_border(main), top = main.empty() ? 0 : title_bar(main);
  const Place p = on_screen(*at, w + 2 * side, h + top + side, winfo("screenwidth", toplevel),
                            winfo("screenheight", toplevel));
  if (p.x == at->x && p.y == at->y) return;
  tk::call({"wm", "geometry", toplevel, "+" + std::to_string(p.x) + "+" + std::to_string(p.y)});
}

void fit_window(const std::string& toplevel, Keep keep) {
  grow_to_text(toplevel);
  hold_contents(toplevel, keep);
}

void centre_over(const std::string& toplevel, const std::string& over) {
  tk::update_idletasks();
  auto info = [](const char* what, const std::string& w) {
    return to_int(tk::call({"winfo", what, w}));
  };
  const int w = info("reqwidth", toplevel), h = info("reqheight", toplevel);
  const int x = info("rootx", over) + (info("width", over) - w) / 2;
  const int y = inside_top(over) + (info("height", over) - h) / 2;
  tk::call({"wm", "geometry", toplevel, "+" + std::to_string(x) + "+" + std::to_string(y)});
  keep_on_screen(toplevel);
}

std::optional<Place> frame_place(const std::string& toplevel) {
  if (tk::call({"winfo", "exists", toplevel}) != "1") return std::nullopt;
  // "WxH+X+Y"; an offset beyond the left or top edge is written "+-12". A "-" in place of a "+"
  // counts from the right or bottom edge, which "+X+Y" would not give back.
  const std::string geometry = tk::call({"wm", "geometry", toplevel});
  const std::size_t size_end = geometry.find('x');
  if (size_end == std::string::npos) return std::nullopt;
  const std::size_t sign_x = geometry.find_first_of("+-", size_end);
  if (sign_x == std::string::npos || geometry[sign_x] != '+') return std::nullopt;
  const std::size_t sign_y = geometry.find_first_of("+-", sign_x + 2);
  if (sign_y == std::string::npos || geometry[sign_y] != '+') return std::nullopt;
  return Place{to_int(geometry.substr(sign_x + 1, sign_y - sign_x - 1)),
               to_int(geometry.substr(sign_y + 1))};
}

Place on_screen(Place at, int width, int height, int screen_width, int screen_height) {
  auto within = [](int v, int size, int screen) { return std::max(0, std::min(v, screen - size)); };
  return {within(at.x, width, screen_width), within(at.y, height, screen_height)};
}

void menu_in_columns(const std::string& menu) {
  const std::string last = tk::call({menu, "index", "end"});
  if (last == "none" || last.empty()) return;
  const int count = to_int(last) + 1;
  for (int i = 0; i < count; ++i)
    tk::call({menu, "entryconfigure", std::to_string(i), "-columnbreak", "0"});
  if (count < 2) return;
  const int top = to_int(tk::call({menu, "yposition", "0"}));
  const int entry = to_int(tk::call({menu, "yposition", "1"})) - top;
  if (entry <= 0) return;
  const int rows = std::max(1, (winfo("screenheight", menu) - 2 * top) / entry);
  for (int i = rows; i < count; i += rows)
    tk::call({menu, "entryconfigure", std::to_string(i), "-columnbreak", "1"});
}

}  // namespace fit
