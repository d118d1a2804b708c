/*
 * Fills the floating window's content frame with a column of labels and ties each to a stored
 * action. A row's number is at once its grid row, its index in labs and actions_, and the argument
 * its bindings send, so the three must grow together. Events arrive through a second Tcl command,
 * separate from the base class's drag command, which sorts them into firing a row, moving the mark
 * or firing the marked row.
 */
#include "widgets/picker.h"

#include "support/tk/tk.h"

namespace {

// add() also derives the window's width in pixels from this: 16 * 7 + 22 = 134.
constexpr int row_width = 16;  // characters

std::optional<std::string> value(const std::optional<std::string>& s) {
  if (s && !s->empty()) return s;
  return std::nullopt;
}

// Unreadable text gives -1, which hilite() and fire() reject; 0 would name the first row.
int to_int(const std::string& s) {
  try {
    return std::stoi(s);
  } catch (const std::exception&) {
    return -1;
  }
}

}  // namespace

Picker::Picker(const std::string& master, const std::vector<std::string>& options)
    : HoverFrame(master, options, "picker") {
  picker_command_ = "::lexmora_picker" + path();
  tk::command(picker_command_, [this](const tk::Args& a) {
    if (a.size() < 3) return std::string();
    const std::string& action = a[1];
    int row = to_int(a[2]);
    Event e = event_from(a);
    if (action == "fire") fire(row, e);
    if (action == "hilite") hilite(row);
    if (action == "return") handle_return(e);
    return std::string();
  });
  labs.clear();
  in_focus = 0;
  // The "0" only fills the argument's place, as handle_return() works from in_focus.
  tk::call({"bind", path(), "<Return>", bind_script(picker_command_, "return", "0")});
  top_cell = 0;
}

Picker::~Picker() {
  if (tk::interp()) tk::delete_command(picker_command_);
}

void Picker::add(const std::optional<std::string>& color, Action func,
                 const std::optional<std::string>& text, const std::optional<std::string>& bg,
                 const std::optional<std::string>& fg) {
  std::optional<std::string> c = value(color);
  std::optional<std::string> row_bg = value(bg);
  std::optional<std::string> row_fg = value(fg);
  // An explicit bg or fg wins over color, and black is the last resort for the text. With color
  // "red" alone both become red, so the default "MMMMMM" cannot be seen and the row is a plain
  // swatch.
  if (!row_bg && c) row_bg = c;
  if (!row_fg && c) row_fg = c;
  if (!row_fg) row_fg = "black";
  std::string row_text = value(text).value_or("MMMMMM");

  int r = top_cell;
  std::string row = frame + ".row" + std::to_string(r);
  std::vector<std::string> create = {"label",        row,         "-height", "1",
                                     "-width",       std::to_string(row_width),
                                     "-text",        row_text,    "-fg",     *row_fg,
                                     "-takefocus",   "1",         "-highlightcolor", "black",
                                     "-highlightthickness", "2"};
  if (row_bg) {
    create.push_back("-bg");
    create.push_back(*row_bg);
  }
  tk::call(create);  // an unknown colour fails here, before the row is placed or counted
  tk::call({"grid", row, "-row", std::to_string(r), "-column", "0"});
  // The frame stands where the picker's toplevel would by default. Escape still closes the window
  // through the frame's binding, while Return on a row runs the row's own binding and not the
  // toplevel's as well, so the action fires once.
  tk::call({"bindtags", row, tk::make_list({frame, row, "Label", ".", "all"})});
  std::string r_text = std::to_string(r);
  tk::call({"bind", row, "<Button-1>", tk::make_list({"focus", row})});
  tk::call({"bind", row, "<ButtonRelease-1>", bind_script(picker_command_, "fire", r_text)});
  tk::call({"bind", row, "<Return>", bind_script(picker_command_, "fire", r_text)});
  tk::call({"bind", row, "<Enter>", bind_script(picker_command_, "hilite", r_text)});
  // The neighbours' numbers are not checked here: Up on row 0 sends -1, and Down on the last row
  // sends a number that hilite() ignores until such a row is added.
  tk::call({"bind", row, "<Up>", bind_script(picker_command_, "hilite", std::to_string(r - 1))});
  tk::call({"bind", row, "<Down>", bind_script(picker_command_, "hilite", std::to_string(r + 1))});
  labs.push_back(row);
  actions_.push_back(std::move(func));
  ++top_cell;

  // The full update lets the window take its new height; its handlers may close the picker.
  tk::update();
  if (!exists()) return;
  std::string height = tk::call({"winfo", "height", path()});
  tk::call({"wm", "geometry", path(), std::to_string(row_width * 7 + 22) + "x" + height});
}

void Picker::hilite(int num) {
  if (num < 0 || num >= top_cell) return;
  // Every row is restyled, which clears the old mark without having to remember it. Both styles
  // use the same border width, so rows keep their size as the mark moves.
  for (int i = 0; i < top_cell; ++i) {
    const std::string& row = labs[static_cast<std::size_t>(i)];
    if (i == num) {
      tk::call({row, "configure", "-borderwidth", "2", "-relief", "solid"});
      tk::call({"focus", row});
    } else {
      tk::call({row, "configure", "-borderwidth", "2", "-relief", "flat"});
    }
  }
  in_focus = num;
  marked_ = true;
}

void Picker::handle_return(const Event&) {
  // Before any row is marked in_focus is 0 but names no choice, so Return fires nothing then;
  // once marked, the first row fires like any other.
  if (!marked_ || in_focus < 0 || in_focus >= top_cell) return;
  // Goes through the row's own release binding, so the action receives an event whose widget is
  // the row, as with a real click.
  tk::call({"event", "generate", labs[static_cast<std::size_t>(in_focus)], "<ButtonRelease-1>"});
}

void Picker::fire(int row, const Event& event) {
  if (row < 0 || row >= static_cast<int>(actions_.size())) return;
  // Copied: the action may close the picker and so destroy this object's window.
  Action action = actions_[static_cast<std::size_t>(row)];
  if (action) action(event);
}
