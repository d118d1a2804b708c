/*
 * Turns typing, clicking and dragging into synthetic Tk events for one shared interpreter, and
 * reads widget state back through plain Tcl commands. Text goes from type() through
 * next_code_point() and keysym_for() to key(), which gives the character a key code where it can
 * before queuing the press and release. The mouse and key helpers finish with an update, so the
 * widget has reacted when they return. Two pieces of state outlive a call: the spare key code,
 * kept for the whole process, and the dialog records, kept until clear().
 */
#include "tests/gui_fixture/gui_fixture.h"

#include <tcl.h>
#include <tk.h>
#include <X11/Xlib.h>

#include <unistd.h>

#include <cstdio>
#include <map>

namespace gui {
namespace {

// X keysym names of the printable ASCII characters that are not letters or digits.
struct PunctName {
  char c;
  const char* name;
};
// Newline and tab are listed too, so that they arrive as the Return and Tab keys; otherwise
// keysym_for() would name them U000A and U0009.
constexpr PunctName punct_names[] = {
    {' ', "space"},       {'!', "exclam"},     {'"', "quotedbl"},   {'#', "numbersign"},
    {'$', "dollar"},      {'%', "percent"},    {'&', "ampersand"},  {'\'', "apostrophe"},
    {'(', "parenleft"},   {')', "parenright"}, {'*', "asterisk"},   {'+', "plus"},
    {',', "comma"},       {'-', "minus"},      {'.', "period"},     {'/', "slash"},
    {':', "colon"},       {';', "semicolon"},  {'<', "less"},       {'=', "equal"},
    {'>', "greater"},     {'?', "question"},   {'@', "at"},         {'[', "bracketleft"},
    {'\\', "backslash"},  {']', "bracketright"}, {'^', "asciicircum"}, {'_', "underscore"},
    {'`', "grave"},       {'{', "braceleft"},  {'|', "bar"},        {'}', "braceright"},
    {'~', "asciitilde"},  {'\n', "Return"},    {'\t', "Tab"},
};

// Decodes one code point; malformed bytes come out one at a time as themselves.
char32_t next_code_point(std::string_view s, std::size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  // The lead byte tells how many bytes follow: 0xC3 gives 1 and 0xF0 gives 3. A stray continuation
  // byte (0x80 to 0xBF) gives 0 and stands for itself.
  int n = b < 0x80 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  // A sequence cut off by the end of the text must not be read past it, so its lead byte is taken
  // alone.
  if (i + n >= s.size()) n = 0;
  // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three following
  // bytes. For C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 is 0xE9.
  char32_t c = n == 0 ? b : b & (0x3F >> n);
  for (int k = 1; k <= n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += n + 1;
  return c;
}

// 0 means that none is picked yet; X key codes start at 8, so it cannot be a real one.
int spare_keycode = 0;

// The dialogs replaced by answer_dialog(), until clear(); the toolkit's own command waits under
// a saved name.
std::string saved_name(const std::string& command) { return "::lexmora_saved_" + command; }

// References into the map stay valid while other dialogs are added, which the replacement commands
// rely on.
std::map<std::string, DialogRecord>& dialog_records() {
  static std::map<std::string, DialogRecord> records;
  return records;
}

// Gives the keysym a key code if the virtual keyboard has none for it, reusing one spare key
// code (every key press is processed before the next character is mapped).
void ensure_keycode(const std::string& keysym_name) {
  Tk_Window main = Tk_MainWindow(tk::interp());
  if (!main) return;
  Display* d = Tk_Display(main);
  KeySym ks = XStringToKeysym(keysym_name.c_str());
  if (ks == NoSymbol || XKeysymToKeycode(d, ks) != 0) return;
  int lo = 0, hi = 0;
  XDisplayKeycodes(d, &lo, &hi);
  if (spare_keycode == 0) {
    int per = 0;
    // The map is one flat array with `per` keysyms for each key code: with lo = 8 and per = 7,
    // code 10 owns entries 14 to 20.
    KeySym* map = XGetKeyboardMapping(d, static_cast<KeyCode>(lo), hi - lo + 1, &per);
    std::vector<int> empty_codes;
    for (int k = lo; k <= hi; ++k) {
      bool empty = true;
      for (int j = 0; j < per; ++j) empty = empty && map[(k - lo) * per + j] == NoSymbol;
      if (empty) empty_codes.push_back(k);
    }
    XFree(map);
    if (empty_codes.empty()) return;
    // The keyboard map belongs to the whole X server, which test processes running side by side
    // share: each process takes a different spare key where it can.
    spare_keycode = empty_codes[static_cast<std::size_t>(::getpid()) % empty_codes.size()];
  }
  KeySym syms[2] = {ks, ks};  // the same with and without Shift
  XChangeKeyboardMapping(d, spare_keycode, 2, syms, 1);
  // Waits until the server has handled the new mapping, so that it is in place before the key
  // event is generated.
  XSync(d, False);
  // Xlib keeps its own copy of the keyboard map. Refreshing it with an event built here takes
  // effect at once, without waiting for the server's notice to pass through the event loop.
  XMappingEvent ev{};
  ev.type = MappingNotify;
  ev.display = d;
  ev.request = MappingKeyboard;
  ev.first_keycode = spare_keycode;
  ev.count = 1;
  XRefreshKeyboardMapping(&ev);
}

void generate(const std::vector<std::string>& words) {
  std::vector<std::string> w = {"event", "generate"};
  w.insert(w.end(), words.begin(), words.end());
  tk::call(w);
}

}  // namespace

Tcl_Interp* ensure() { return tk::init(true); }

void pump() { tk::update(); }

void clear() {
  if (!tk::interp()) return;
  for (const auto& [command, record] : dialog_records()) {
    // The replacement goes first, because rename fails while its target name is taken. A command
    // that did not exist before answer_dialog() has no saved one and is just removed.
    tk::delete_command(command);
    if (!tk::call({"info", "commands", saved_name(command)}).empty())
      tk::call({"rename", saved_name(command), command});
  }
  // Emptied only after the commands are gone, since their callbacks hold references to these
  // records.
  dialog_records().clear();
  tk::eval("foreach id [after info] {after cancel $id}\n"
           "foreach w [winfo children .] {destroy $w}\n"
           "focus .");
  tk::update();
}

void Environment::SetUp() { ensure(); }

void Environment::TearDown() { tk::shutdown(); }

// Letters and digits name themselves, the table covers punctuation, and the rest get X's Unicode
// form with at least four hex digits: 0xE9 becomes U00E9.
std::string keysym_for(char32_t c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
    return std::string(1, static_cast<char>(c));
  for (const auto& p : punct_names)
    if (static_cast<char32_t>(static_cast<unsigned char>(p.c)) == c) return p.name;
  char buf[16];
  std::snprintf(buf, sizeof buf, "U%04X", static_cast<unsigned>(c));
  return buf;
}

void key(const std::string& w, const std::string& keysym, const std::string& modifiers) {
  // The mapping comes before the events, because Tk looks up a key code for -keysym when it
  // generates them.
  ensure_keycode(keysym);
  tk::call({"focus", "-force", w});
  std::string pattern = modifiers.empty() ? "<KeyPress>" : "<" + modifiers + "-KeyPress>";
  generate({w, pattern, "-keysym", keysym, "-when", "tail"});
  std::string release = modifiers.empty() ? "<KeyRelease>" : "<" + modifiers + "-KeyRelease>";
  generate({w, release, "-keysym", keysym, "-when", "tail"});
  tk::update();
}

void key_under_caps_lock(const std::string& w, const std::string& letter,
                         const std::string& modifiers) {
  Tk_Window main = Tk_MainWindow(tk::interp());
  if (!main) return;
  const KeyCode code = XKeysymToKeycode(Tk_Display(main), XStringToKeysym(letter.c_str()));
  static const std::map<std::string, unsigned> masks = {
      {"Shift", ShiftMask}, {"Control", ControlMask}, {"Alt", Mod1Mask}};
  // Starts from the Lock bit and adds one bit for each word between dashes: "Control-Shift" gives
  // 2 | 4 | 1 = 7, and an empty string leaves 2. A word outside the table makes at() throw
  // std::out_of_range.
  unsigned state = LockMask;
  std::size_t start = 0;
  while (start < modifiers.size()) {
    const std::size_t dash = modifiers.find('-', start);
    const std::string word = modifiers.substr(start, dash == std::string::npos ? dash : dash - start);
    state |= masks.at(word);
    start = dash == std::string::npos ? modifiers.size() : dash + 1;
  }
  tk::call({"focus", "-force", w});
  for (const char* type : {"<KeyPress>", "<KeyRelease>"})
    generate({w, type, "-keycode", std::to_string(code), "-state", std::to_string(state), "-when",
              "tail"});
  tk::update();
}

void type(const std::string& w, std::string_view utf8) {
  // next_code_point() moves i past the bytes it read, so the loop has no step of its own.
  for (std::size_t i = 0; i < utf8.size();) key(w, keysym_for(next_code_point(utf8, i)));
}

void click(const std::string& w, int x, int y, int button, const std::string& modifiers) {
  std::string b = std::to_string(button);
  const std::string held = modifiers.empty() ? "" : modifiers + "-";
  generate({w, "<Motion>", "-x", std::to_string(x), "-y", std::to_string(y), "-when", "tail"});
  generate({w, "<" + held + "ButtonPress-" + b + ">", "-x", std::to_string(x), "-y",
            std::to_string(y), "-when", "tail"});
  generate({w, "<" + held + "ButtonRelease-" + b + ">", "-x", std::to_string(x), "-y",
            std::to_string(y), "-when", "tail"});
  tk::update();
}

void click_index(const std::string& text_widget, const std::string& index, int button,
                 const std::string& modifiers) {
  tk::call({text_widget, "see", index});
  tk::update();
  // The list is x, y, width and height, or empty when the character is not on the screen, hence
  // the scroll and update first.
  auto box = tk::split_list(tk::call({text_widget, "bbox", index}));
  if (box.size() != 4) throw tk::error("click_index: index not visible: " + index);
  // The left quarter of the character: Tk puts the cursor in the nearest gap, before it.
  int x = std::stoi(box[0]) + std::stoi(box[2]) / 4;
  // Half the height: a box of 10 20 8 16 is clicked at x = 10 + 8 / 4 = 12 and y = 20 + 16 / 2 =
  // 28.
  int y = std::stoi(box[1]) + std::stoi(box[3]) / 2;
  click(text_widget, x, y, button, modifiers);
}

void drag(const std::string& w, int x0, int y0, int x1, int y1, int steps) {
  if (steps < 1) steps = 1;
  generate({w, "<ButtonPress-1>", "-x", std::to_string(x0), "-y", std::to_string(y0)});
  tk::update();
  // Multiplying before dividing makes the last step land exactly on the end point: from 0 to 10 in
  // 4 steps the positions are 2, 5, 7 and 10.
  for (int k = 1; k <= steps; ++k) {
    int x = x0 + (x1 - x0) * k / steps;
    int y = y0 + (y1 - y0) * k / steps;
    // Button1Mask in the state makes the motion match <B1-Motion> bindings.
    generate({w, "<Motion>", "-x", std::to_string(x), "-y", std::to_string(y), "-state", "256"});
    tk::update();
  }
  generate({w, "<ButtonRelease-1>", "-x", std::to_string(x1), "-y", std::to_string(y1)});
  tk::update();
}

void move(const std::string& w, int x, int y) {
  generate({w, "<Motion>", "-x", std::to_string(x), "-y", std::to_string(y)});
  tk::update();
}

std::string text(const std::string& text_widget) {
  return tk::call({text_widget, "get", "1.0", "end-1c"});
}

std::vector<std::string> tags_at(const std::string& text_widget, const std::string& index) {
  return tk::split_list(tk::call({text_widget, "tag", "names", index}));
}

std::vector<std::string> tag_ranges(const std::string& text_widget, const std::string& tag) {
  return tk::split_list(tk::call({text_widget, "tag", "ranges", tag}));
}

std::string option(const std::string& w, const std::string& name) {
  return tk::call({w, "cget", name});
}

bool exists(const std::string& w) { return tk::call({"winfo", "exists", w}) == "1"; }

std::string focus() { return tk::call({"focus"}); }

std::string title(const std::string& toplevel) { return tk::call({"wm", "title", toplevel}); }

std::string entry_option(const std::string& menu, const std::string& index,
                         const std::string& name) {
  return tk::call({menu, "entrycget", index, name});
}

DialogRecord& answer_dialog(const std::string& command, const std::string& answer) {
  return answer_dialog(command, [answer](const tk::Args&) { return answer; });
}

DialogRecord& answer_dialog(const std::string& command, tk::Callback answer) {
  // Only the first call since clear() can find the toolkit's own command under this name. Later
  // calls find a replacement, which must not be saved in its place.
  bool first = dialog_records().find(command) == dialog_records().end();
  if (first && !tk::call({"info", "commands", command}).empty())
    tk::call({"rename", command, saved_name(command)});
  DialogRecord& record = dialog_records()[command];
  // A repeated call empties the record but keeps the same object, so references returned earlier
  // stay valid.
  record.calls.clear();
  tk::command(command, [&record, answer = std::move(answer)](const tk::Args& args) {
    record.calls.push_back(args);
    return answer(args);
  });
  return record;
}

}  // namespace gui
