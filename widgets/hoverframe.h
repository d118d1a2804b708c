// HoverFrame: a small undecorated top-level window that draws its own title bar (a drag grip and a
// title label) above an empty content frame. Dragging the grip with button 1 moves the window;
// Escape closes it.
//
// The object owns its Tk window: the window's path name is path(), and the fields name the
// widgets inside it. The window may be destroyed first (Escape, or its owner's `destroy`); the
// object then stays usable for exists() and is harmless to destroy. Destroying the object
// destroys a window that still exists, because the window's bindings call into the object.
#pragma once
#include <optional>
#include <string>
#include <vector>

class HoverFrame {
 public:
  // What a binding hands to a handler: the widget and the pointer position (relative to the
  // widget and to the screen), and the key for key events.
  struct Event {
    std::string widget;
    int x = 0;
    int y = 0;
    int x_root = 0;
    int y_root = 0;
    std::string keysym;
  };

  // Creates the window as a new child of master ("." for the main window); options are Tk
  // toplevel options, handed over unchanged ({"-background", "white"}).
  explicit HoverFrame(const std::string& master, const std::vector<std::string>& options = {});
  virtual ~HoverFrame();
  HoverFrame(const HoverFrame&) = delete;
  HoverFrame& operator=(const HoverFrame&) = delete;

  void set_title(const std::string& title);
  void start_move(const Event& event);
  void do_move(const Event& event);
  void stop_move(const Event& event);

  // The toplevel's path name, usable wherever a toplevel is expected.
  const std::string& path() const { return path_; }
  bool exists() const;

  std::string title_frame;
  std::string grip;
  std::string label;
  std::string frame;
  // Where inside the grip the current drag began; no value while no drag is under way.
  std::optional<int> x;
  std::optional<int> y;

 protected:
  // For subclasses: `kind` names the window ("<master>.<kind><n>").
  HoverFrame(const std::string& master, const std::vector<std::string>& options,
             const std::string& kind);
  // A bind script that calls the Tcl command `command` with the action, its argument and the
  // event's fields; event_from() reads those fields back from the command's arguments.
  static std::string bind_script(const std::string& command, const std::string& action,
                                 const std::string& argument = "");
  static Event event_from(const std::vector<std::string>& args);

 private:
  void build(const std::vector<std::string>& options);
  void dispatch(const std::string& action, const Event& event);

  std::string path_;
  std::string command_;
};
