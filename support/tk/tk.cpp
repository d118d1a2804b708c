/*
 * Carries commands, text and callbacks between C++ and one Tcl interpreter. Outgoing words become
 * Tcl objects through new_obj and results return through obj_string, the pair that converts
 * between standard UTF-8 and Tcl's internal form. Calls from Tcl arrive in trampoline, which runs
 * the registered C++ function and stops its exceptions, so none unwinds through Tcl's C frames.
 * Everything shares one interpreter pointer, set by init and cleared by shutdown; commands and
 * variables throw while it is null, but the string and list helpers work without it.
 */
#include "support/tk/tk.h"

#include <tcl.h>
#include <tk.h>

#include <cstdio>
#include <memory>

namespace tk {
namespace {

Tcl_Interp* the_interp = nullptr;
Tcl_Encoding utf8_encoding = nullptr;
std::function<void(const std::exception&)> exception_handler;

// Tcl's object and encoding layers need the library initialised even before an interpreter
// exists (list helpers are used by code that runs without a display).
void ensure_library() {
  static bool done = false;
  if (done) return;
  // Must come first: it sets up the library's subsystems, the encodings among them.
  Tcl_FindExecutable(nullptr);
  utf8_encoding = Tcl_GetEncoding(nullptr, "utf-8");
  done = true;
}

// Plain ASCII without NUL is the same in both forms, and it is most of what we pass.
bool plain_ascii(const char* s, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    // Where char is signed, bytes from 0x80 up would be negative and pass the comparison below as
    // ASCII.
    auto c = static_cast<unsigned char>(s[i]);
    if (c == 0 || c >= 0x80) return false;
  }
  return true;
}

// A range that splits a character above U+FFFF (Tcl counts it as two) leaves half a surrogate
// pair, which the utf-8 encoding writes as a three-byte sequence that is not UTF-8: it becomes
// U+FFFD, so the text stays valid for the regular-expression and Unicode code.
void replace_lone_surrogates(std::string& s) {
  // Written as i + 2 < size because size - 2 would wrap around for a shorter string. ED A0 80
  // becomes EF BF BD, three bytes for three, while ED 9F BF (U+D7FF, a real character) has a
  // second byte below A0 and stays.
  for (std::size_t i = 0; i + 2 < s.size(); ++i) {
    if (static_cast<unsigned char>(s[i]) == 0xED && static_cast<unsigned char>(s[i + 1]) >= 0xA0)
      s.replace(i, 3, "\xEF\xBF\xBD");
  }
}

Tcl_Interp* require_interp(const char* who) {
  if (!the_interp) throw error(std::string(who) + ": no interpreter");
  return the_interp;
}

std::string result_string(Tcl_Interp* in) { return obj_string(Tcl_GetObjResult(in)); }

// Owns the reference counts of the words of one command.
struct Words {
  std::vector<Tcl_Obj*> objs;
  template <class It>
  Words(It first, It last) {
    for (; first != last; ++first) {
      Tcl_Obj* o = new_obj(*first);
      // new_obj returns an object with no references; this one keeps the word alive while the
      // command runs, and the destructor drops it even when run throws.
      Tcl_IncrRefCount(o);
      objs.push_back(o);
    }
  }
  ~Words() {
    for (Tcl_Obj* o : objs) Tcl_DecrRefCount(o);
  }
  Words(const Words&) = delete;
  Words& operator=(const Words&) = delete;
};

// Runs the words; on a Tcl error throws when `throwing`, else gives nullopt.
std::optional<std::string> run(const Words& w, bool throwing) {
  Tcl_Interp* in = require_interp("call");
  if (w.objs.empty()) throw error("call: no words");
  int code = Tcl_EvalObjv(in, static_cast<int>(w.objs.size()), w.objs.data(), TCL_EVAL_GLOBAL);
  // Any other code is a failure, so a break or continue that leaves the command also throws or
  // gives nullopt.
  if (code == TCL_OK || code == TCL_RETURN) return result_string(in);
  if (!throwing) {
    Tcl_ResetResult(in);
    return std::nullopt;
  }
  std::string message = result_string(in);
  Tcl_ResetResult(in);
  throw error(message);
}

struct Registered {
  Callback fn;
};

int trampoline(ClientData data, Tcl_Interp* in, int objc, Tcl_Obj* const objv[]) {
  auto* reg = static_cast<Registered*>(data);
  try {
    Args args;
    args.reserve(static_cast<std::size_t>(objc));
    for (int i = 0; i < objc; ++i) args.push_back(obj_string(objv[i]));
    std::string result = reg->fn(args);
    Tcl_SetObjResult(in, new_obj(result));
    return TCL_OK;
  } catch (const break_event&) {
    // TCL_BREAK is what makes Tk skip the event's remaining bind tags.
    Tcl_ResetResult(in);
    return TCL_BREAK;
  } catch (const std::exception& e) {
    report_exception(e);
  } catch (...) {
    report_exception(error("callback: unknown exception"));
  }
  // The exception is already reported, so the calling script sees success with an empty result and
  // goes on.
  Tcl_ResetResult(in);
  return TCL_OK;
}

// Tcl calls this as soon as the command is deleted or replaced, which destroys the running
// function object if a callback does that to its own command. Such a removal has to wait until the
// callback returns, as ToolTip::forget does with "after idle".
void forget_registered(ClientData data) { delete static_cast<Registered*>(data); }

}  // namespace

Tcl_Interp* init(bool with_tk) {
  if (the_interp) {
    // An interpreter started without Tk gets it when it is first asked for.
    if (with_tk && !Tk_MainWindow(the_interp)) {
      Tcl_ResetResult(the_interp);
      // A failure here leaves the interpreter usable without Tk, and a later init(true) tries
      // again.
      if (Tk_Init(the_interp) != TCL_OK) {
        std::string message = "init: " + result_string(the_interp);
        Tcl_ResetResult(the_interp);
        throw error(message);
      }
    }
    return the_interp;
  }
  ensure_library();
  Tcl_Interp* in = Tcl_CreateInterp();
  if (Tcl_Init(in) != TCL_OK) {
    // Copied first, as the message goes with the interpreter.
    std::string message = "init: " + result_string(in);
    Tcl_DeleteInterp(in);
    throw error(message);
  }
  if (with_tk && Tk_Init(in) != TCL_OK) {
    std::string message = "init: " + result_string(in);
    Tcl_DeleteInterp(in);
    throw error(message);
  }
  // Stored only once everything asked for has started, so a failed init leaves no interpreter and
  // can be repeated.
  the_interp = in;
  return in;
}

Tcl_Interp* interp() { return the_interp; }

void shutdown() {
  if (!the_interp) return;
  Tcl_Interp* in = the_interp;
  // Cleared before the windows go: callbacks run by their destruction find interp() null, and
  // delete_command does nothing.
  the_interp = nullptr;
  if (Tk_MainWindow(in)) Tcl_EvalEx(in, "destroy .", -1, TCL_EVAL_GLOBAL);
  Tcl_DeleteInterp(in);
}

void main_loop() {
  require_interp("main_loop");
  Tk_MainLoop();
}

std::string call(const std::vector<std::string>& words) {
  Words w(words.begin(), words.end());
  return *run(w, true);
}

std::string call(std::initializer_list<std::string_view> words) {
  Words w(words.begin(), words.end());
  return *run(w, true);
}

std::optional<std::string> event_word(const Args& a, std::size_t i) {
  if (i < a.size() && !a[i].empty()) return a[i];
  return std::nullopt;
}

// Only Tcl errors become nullopt; a missing interpreter or an empty word list still throws.
std::optional<std::string> try_call(const std::vector<std::string>& words) {
  Words w(words.begin(), words.end());
  return run(w, false);
}

std::string eval(const char* script) {
  Tcl_Interp* in = require_interp("eval");
  Tcl_Obj* s = new_obj(script);
  Tcl_IncrRefCount(s);
  int code = Tcl_EvalObjEx(in, s, TCL_EVAL_GLOBAL);
  Tcl_DecrRefCount(s);
  std::string result = result_string(in);
  Tcl_ResetResult(in);
  // Unlike run, this lets a break or continue code through as an ordinary result.
  if (code == TCL_ERROR) throw error(result);
  return result;
}

void command(const std::string& name, Callback fn) {
  Tcl_Interp* in = require_interp("command");
  auto reg = std::make_unique<Registered>(Registered{std::move(fn)});
  // Tcl owns the Registered from here on and frees it through forget_registered.
  Tcl_CreateObjCommand(in, name.c_str(), trampoline, reg.release(), forget_registered);
}

void delete_command(const std::string& name) {
  if (the_interp) Tcl_DeleteCommand(the_interp, name.c_str());
}

void set_exception_handler(std::function<void(const std::exception&)> handler) {
  exception_handler = std::move(handler);
}

void report_exception(const std::exception& e) {
  if (exception_handler) {
    // The handler itself must never take the event loop down.
    try {
      exception_handler(e);
      return;
    } catch (...) {
    }
  }
  // Reached without a handler, or when the handler itself threw; the exception printed is the
  // original one.
  std::fprintf(stderr, "exception in callback: %s\n", e.what());
}

// The object comes back with no references: the caller takes one or passes it to something that
// does, such as Tcl_SetObjResult.
Tcl_Obj* new_obj(std::string_view utf8) {
  ensure_library();
  if (plain_ascii(utf8.data(), utf8.size()))
    return Tcl_NewStringObj(utf8.data(), static_cast<int>(utf8.size()));
  Tcl_DString ds;
  Tcl_ExternalToUtfDString(utf8_encoding, utf8.data(), static_cast<int>(utf8.size()), &ds);
  Tcl_Obj* o = Tcl_NewStringObj(Tcl_DStringValue(&ds), Tcl_DStringLength(&ds));
  Tcl_DStringFree(&ds);
  return o;
}

std::string obj_string(Tcl_Obj* obj) {
  ensure_library();
  int n = 0;
  const char* s = Tcl_GetStringFromObj(obj, &n);
  if (plain_ascii(s, static_cast<std::size_t>(n))) return std::string(s, static_cast<std::size_t>(n));
  Tcl_DString ds;
  Tcl_UtfToExternalDString(utf8_encoding, s, n, &ds);
  // Built with its length, since a NUL, stored by Tcl as C0 80, is a single zero byte again here
  // and would cut the text short.
  std::string out(Tcl_DStringValue(&ds), static_cast<std::size_t>(Tcl_DStringLength(&ds)));
  Tcl_DStringFree(&ds);
  replace_lone_surrogates(out);
  return out;
}

std::vector<std::string> split_list(std::string_view list) {
  Tcl_Obj* l = new_obj(list);
  Tcl_IncrRefCount(l);
  int n = 0;
  Tcl_Obj** items = nullptr;
  // The items belong to the list object, so it is released only after they are copied. With no
  // interpreter given, Tcl leaves no message behind.
  if (Tcl_ListObjGetElements(nullptr, l, &n, &items) != TCL_OK) {
    Tcl_DecrRefCount(l);
    throw error("split_list: not a well-formed list");
  }
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) out.push_back(obj_string(items[i]));
  Tcl_DecrRefCount(l);
  return out;
}

// Tcl quotes each item as needed: "a b" and "c" give "{a b} c", which splits, or runs as a
// command, as the same two words.
std::string make_list(const std::vector<std::string>& items) {
  Words w(items.begin(), items.end());
  Tcl_Obj* l = Tcl_NewListObj(static_cast<int>(w.objs.size()), w.objs.data());
  Tcl_IncrRefCount(l);
  std::string out = obj_string(l);
  Tcl_DecrRefCount(l);
  return out;
}

std::string bind_script(const std::vector<std::string>& words) {
  std::string script;
  for (char c : make_list(words)) {
    // A word "50%" goes out as "50%%", which bind turns back into "50%".
    if (c == '%') script += '%';
    script += c;
  }
  return script;
}

void set_var(const std::string& name, const std::string& value) {
  Tcl_Interp* in = require_interp("set_var");
  Tcl_Obj* v = new_obj(value);
  // Held across the call because Tcl frees an unreferenced value when setting fails, and the
  // release below would then touch freed memory.
  Tcl_IncrRefCount(v);
  Tcl_Obj* r = Tcl_SetVar2Ex(in, name.c_str(), nullptr, v, TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG);
  Tcl_DecrRefCount(v);
  if (!r) {
    std::string message = result_string(in);
    Tcl_ResetResult(in);
    throw error("set_var: " + message);
  }
}

std::optional<std::string> get_var(const std::string& name) {
  Tcl_Interp* in = require_interp("get_var");
  Tcl_Obj* v = Tcl_GetVar2Ex(in, name.c_str(), nullptr, TCL_GLOBAL_ONLY);
  // An unset variable gives nullopt; one set to nothing gives an empty string.
  if (!v) return std::nullopt;
  return obj_string(v);
}

// Callbacks for pending events run before this returns, so the caller's windows and state may have
// changed by then.
void update() { call({"update"}); }

void update_idletasks() { call({"update", "idletasks"}); }

}  // namespace tk
