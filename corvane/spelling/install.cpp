// The spelling commands' place in the running program.
#include "corvane/files/files.h"
#include "corvane/spelling/spelling.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {


}  // namespace

// Makes the spelling commands callable from Tcl and gives the index files' code its hook for
// reloading the dictionary, then loads the user dictionary once. The handlers unpack their Tcl
// words and pass them on to the functions of spelling.h.
void install_spelling() {
  tk::eval("namespace eval ::corvane {}");
  tk::command("::corvane::check_spelling", [](const tk::Args& a) {
    check_spelling(tk::event_word(a));
    return std::string();
  });
  tk::command("::corvane::add_to_dictionary", [](const tk::Args& a) {
    const opt_str e = tk::event_word(a);
    add_to_dictionary(e);
    // With an event word the break leaves as an exception; without one the caller gets it as a
    // plain result.
    if (e) throw tk::break_event{};
    return std::string("break");
  });
  tk::command("::corvane::scan_for_dict", [](const tk::Args& a) {
    scan_for_dict(tk::event_word(a));
    return std::string();
  });
  tk::command("::corvane::load_dictionary", [](const tk::Args&) {
    load_dictionary();
    return std::string();
  });
  tk::command("::corvane::show_correction", [](const tk::Args& a) {
    if (a.size() > 1) show_correction(a[1]);
    return std::string();
  });
  file_services.load_dictionary = [] { load_dictionary(); };
  load_dictionary();
}

}  // namespace corvane
