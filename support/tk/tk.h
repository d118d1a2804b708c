// The bridge to the one Tcl/Tk interpreter of the process. Every command is built from separate
// Tcl_Obj words (Tcl_EvalObjv), so user text is always data and never runs as Tcl; eval() is only
// for constant scripts written in our own code.
#pragma once
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

typedef struct Tcl_Interp Tcl_Interp;
typedef struct Tcl_Obj Tcl_Obj;

namespace tk {

struct error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Thrown by a callback to end the event's handling there (Tcl's break: later bind tags of the
// event do not run). It is not an error and is not reported.
struct break_event {};

// Creates the interpreter (Tcl_Init, and Tk_Init when with_tk) once; later calls return it, and
// load Tk into it when with_tk and it was started without.
// Throws tk::error when Tk cannot start (no display).
Tcl_Interp* init(bool with_tk = true);
// The interpreter, or nullptr before init().
Tcl_Interp* interp();
// Deletes the interpreter (tests, exit).
void shutdown();
// Runs Tk's event loop until the last window is gone.
void main_loop();

// Runs one command made of these words; returns its result. Throws tk::error on a Tcl error.
std::string call(const std::vector<std::string>& words);
std::string call(std::initializer_list<std::string_view> words);
// The same, but a Tcl error gives nullopt (and is not thrown).
std::optional<std::string> try_call(const std::vector<std::string>& words);
// A constant script of our own. Never build its text from user data.
std::string eval(const char* script);

// The arguments a Tcl command passes to a callback: args[0] is the command name.
using Args = std::vector<std::string>;
using Callback = std::function<std::string(const Args&)>;
// The event word at position i of a command's words: the event's widget path, or no value when
// the word is missing or empty (the "no event" that a menu entry passes).
std::optional<std::string> event_word(const Args& a, std::size_t i = 1);
// Registers fn as the Tcl command name (replacing one of that name). Exceptions that escape fn
// go to the exception handler and the command returns an empty result.
void command(const std::string& name, Callback fn);
void delete_command(const std::string& name);
// Who is told of exceptions escaping callbacks; default: written to stderr.
void set_exception_handler(std::function<void(const std::exception&)> handler);
void report_exception(const std::exception& e);

// Conversion between standard UTF-8 and Tcl's internal form (NUL and characters above U+FFFF
// are stored differently by Tcl 8.6).
Tcl_Obj* new_obj(std::string_view utf8);
std::string obj_string(Tcl_Obj* obj);

// Tcl list helpers.
std::vector<std::string> split_list(std::string_view list);
std::string make_list(const std::vector<std::string>& items);
// A command of words for `bind`: the list with its "%" doubled, so that bind's substitutions
// leave words that hold one (a group name, a colour) as they are.
std::string bind_script(const std::vector<std::string>& words);

// Binds a constant script of our own (bind's % substitutions apply) to the release of Return in
// window, run only when that Return was also pressed in window: the release of a Return that
// chose a menu entry or acted in another window arrives in the window it opened, and must not act
// there. This takes the window's binding of the press of Return.
void bind_return_release(const std::string& window, const std::string& script);
// The toolkit's check and radio buttons flip on Return. In a window whose Return does the
// window's action, that flip would change the choice the action then reads, so the button keeps
// only the press the window counts. bind_return_release does this for the buttons the window
// holds when it is called; a button made in the window afterwards needs this call.
void keep_return_from_button(const std::string& window, const std::string& button);

// Brings a window above the others, whatever the window manager takes for a request to restack.
// One that the user minimised with its title bar comes back first, as restacking alone leaves it
// minimised and a window asked for again would show nothing.
void bring_forward(const std::string& window);
// Raises a window asked for again, bringing it back first when the user minimised it.
void raise_again(const std::string& window);
// Gives a window that is open already the keyboard focus where the user left it inside it (the
// field being typed in), or, when nothing in it has had the focus yet or that field no longer
// takes keys, its first field that does: the window itself takes no keys, so what the user
// typed next would go nowhere.
void focus_where_left(const std::string& window);
// From now on every standard box and chooser the toolkit shows comes up above every window.
void raise_boxes_when_shown();

// The pixels a text line in this font needs above it for the accents of capitals, which the
// font's ascent may leave out (0 when it holds them).
int accent_room(const std::string& font);

// The lines of a text widget, as `get 1.0 "end -1c"` split at its line breaks gives them, from a
// copy that follows the widget's edits: only the lines an edit touched since the last read are
// read again (a whole read walks every tag toggle and mark of the text). The first call for a
// widget wraps its command; a widget made again under the same name is wrapped again.
const std::vector<std::string>& text_lines(const std::string& widget);
// The same lines joined by line breaks.
std::string text_content(const std::string& widget);
// From now on, text the widget's undo history puts back gets the tags for which keeps is true
// that it had when it was deleted (those that still exist), and no other such tags; the other
// tags are left to the toolkit, which lends the text those both its neighbours have.
void keep_tags_through_history(const std::string& widget,
                               std::function<bool(std::string_view)> keeps);
// An edit whose deletes keep no tags (below) tells the tags of a stretch it deletes, when it
// knows them: the stretch of chars characters at place (as the widget writes it, "12.4") holds
// no line break, and each tag lies over columns from_col..to_col counted from place.
struct TagStretch {
  std::string tag;
  int from_col = 0, to_col = 0;
};
void keep_tags_for_history(const std::string& widget, const std::string& place, int chars,
                           const std::vector<TagStretch>& tags);
// While one lives, deletes outside the history keep no tags: for edits that keep the tags right
// for the history themselves (new text put in before the old leaves), or that reset it after.
struct HistoryTagsPaused {
  HistoryTagsPaused();
  ~HistoryTagsPaused();
  HistoryTagsPaused(const HistoryTagsPaused&) = delete;
  HistoryTagsPaused& operator=(const HistoryTagsPaused&) = delete;
};

// Runs edit with the text widget's undo history off: its edits are not recorded, leave the redo
// stack as it is and keep no tags for the history. The modified flag stays clear if it was clear;
// if it was set, the next undo gives back what the toolkit counted for them, so that the flag still
// clears at the text last saved. The history holds places: text put in this way must be gone again
// before the next undo or redo, and taken into the history (or gone) before any other edit.
void outside_history(const std::string& widget, const std::function<void()>& edit);
// fn runs once, just before the next change of the widget not made by outside_history: an undo or
// a redo (by_history true), or an edit, a reset of the history or the modified flag cleared
// (false), the moment to take such text away or into the history. A later fn (or none) replaces
// the one waiting.
void before_next_change(const std::string& widget, std::function<void(bool by_history)> fn);

// Toolkit variables (global).
void set_var(const std::string& name, const std::string& value);
std::optional<std::string> get_var(const std::string& name);

// Processes pending events ("update"), and idle tasks only ("update idletasks").
void update();
void update_idletasks();

}  // namespace tk
