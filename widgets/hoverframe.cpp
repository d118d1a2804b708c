/*
 * Builds a borderless Tk toplevel with a drag grip, a title label and an empty content frame, and
 * routes its mouse events back into the C++ object. Bindings call a Tcl command named after the
 * window's unique path, passing an action word and the event's fields; event_from() unpacks these
 * and dispatch() picks the drag handler. Press, motion and release share the optional x and y. The
 * command captures the object's address, so it must not outlive the object.
 */
#include "widgets/hoverframe.h"

#include "support/tk/tk.h"

namespace {

int next_window_number = 0;

// The main window "." becomes an empty prefix, giving ".hoverframe1" and not "..hoverframe1". All
// kinds and masters share the counter, so a picker created next under ".a" is ".a.picker2".
std::string child_path(const std::string& master, const std::string& kind) {
  std::string path = master == "." ? std::string() : master;
  path += '.';
  path += kind;
  path += std::to_string(++next_window_number);
  return path;
}

int to_int(const std::string& s) {
  try {
    return std::stoi(s);
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

std::string HoverFrame::bind_script(const std::string& command, const std::string& action,
                                    const std::string& argument) {
  return tk::make_list({command, action, argument, "%W", "%x", "%y", "%X", "%Y", "%K"});
}

// The arguments are those of bind_script(): command, action, argument, then the event's fields.
HoverFrame::Event HoverFrame::event_from(const std::vector<std::string>& args) {
  Event e;
  // Three leading words plus six event fields make nine; a shorter call yields an event of zeros
  // and empty strings.
  if (args.size() < 9) return e;
  e.widget = args[3];
  e.x = to_int(args[4]);
  e.y = to_int(args[5]);
  e.x_root = to_int(args[6]);
  e.y_root = to_int(args[7]);
  e.keysym = args[8];
  return e;
}

HoverFrame::HoverFrame(const std::string& master, const std::vector<std::string>& options)
    : HoverFrame(master, options, "hoverframe") {}

HoverFrame::HoverFrame(const std::string& master, const std::vector<std::string>& options,
                       const std::string& kind)
    : path_(child_path(master, kind)) {
  command_ = "::lexmora_widget" + path_;
  build(options);
}

HoverFrame::~HoverFrame() {
  if (!tk::interp()) return;
  if (exists()) tk::try_call({"destroy", path_});
  tk::delete_command(command_);
}

void HoverFrame::build(const std::vector<std::string>& options) {
  std::vector<std::string> create = {"toplevel", path_};
  create.insert(create.end(), options.begin(), options.end());
  tk::call(create);
  // From here on the window exists: a failure must not leave it behind without its owner.
  try {
    tk::command(command_, [this](const tk::Args& a) {
      if (a.size() > 1) dispatch(a[1], event_from(a));
      return std::string();
    });
    tk::call({"wm", "overrideredirect", path_, "1"});
    tk::call({path_, "configure", "-borderwidth", "2", "-relief", "ridge", "-pady", "2"});
    title_frame = path_ + ".title_frame";
    label = title_frame + ".label";
    grip = title_frame + ".grip";
    frame = path_ + ".frame";
    tk::call({"frame", title_frame});
    tk::call({"label", label});
    tk::call({"label", grip, "-bitmap", "gray25"});
    tk::call({"pack", grip, "-side", "left", "-fill", "y", "-anchor", "w"});
    tk::call({"pack", label, "-side", "left", "-fill", "both", "-expand", "1"});
    tk::call({"pack", title_frame, "-side", "top", "-anchor", "w"});
    tk::call({"bind", grip, "<ButtonPress-1>", bind_script(command_, "start_move")});
    tk::call({"bind", grip, "<ButtonRelease-1>", bind_script(command_, "stop_move")});
    tk::call({"bind", grip, "<B1-Motion>", bind_script(command_, "do_move")});
    tk::call({"frame", frame});
    tk::call({"pack", frame, "-side", "top"});
    std::string close = tk::make_list({"destroy", path_});
    tk::call({"bind", path_, "<Escape>", close});
    // Widgets whose binding tags name this frame but not the toplevel, as Picker's rows do, get
    // their Escape from here.
    tk::call({"bind", frame, "<Escape>", close});
  } catch (...) {
    // The destructor does not run when build() throws out of the constructor, so the window and
    // the command are removed here.
    tk::try_call({"destroy", path_});
    tk::delete_command(command_);
    throw;
  }
}

void HoverFrame::dispatch(const std::string& action, const Event& event) {
  if (action == "start_move") start_move(event);
  if (action == "do_move") do_move(event);
  if (action == "stop_move") stop_move(event);
}

bool HoverFrame::exists() const {
  if (!tk::interp()) return false;
  return tk::try_call({"winfo", "exists", path_}).value_or("0") == "1";
}

void HoverFrame::set_title(const std::string& title) {
  tk::call({label, "configure", "-text", title});
}

void HoverFrame::start_move(const Event& event) {
  x = event.x;
  y = event.y;
}

void HoverFrame::do_move(const Event& event) {
  // A motion without a press on the grip (the press went to another window) moves nothing.
  if (!x || !y) return;
  // Offsets are relative to the grip, which travels with the window, so the starting point holds
  // for the whole drag. Pressed at x 5 and now at 12, with the window at 100, the left edge
  // becomes 100 + (12 - 5) = 107.
  int left = std::stoi(tk::call({"winfo", "x", path_})) + (event.x - *x);
  int top = std::stoi(tk::call({"winfo", "y", path_})) + (event.y - *y);
  // "+-12" keeps the minus sign after the plus: 12 pixels beyond the left screen edge.
  std::string position = "+";
  position += std::to_string(left);
  position += '+';
  position += std::to_string(top);
  tk::call({"wm", "geometry", path_, position});
}

void HoverFrame::stop_move(const Event&) {
  x.reset();
  y.reset();
}
