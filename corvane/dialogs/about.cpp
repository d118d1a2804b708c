// The About window.
#include <string>

#include "corvane/dialogs/dialogs.h"
#include "corvane/shell/shell.h"
#include "support/fit/fit.h"
#include "support/tk/tk.h"

namespace corvane {

void do_about(const std::optional<std::string>&) {
  // OK, Escape and Return destroy the window without touching the handle here, so a set handle may
  // name a window that is gone; only winfo decides.
  if (about && tk::call({"winfo", "exists", *about}) == "1") {
    tk::raise_again(*about);
    tk::call({"focus", *about});
    return;
  }
  // The path is fixed, and Tk refuses a second window of the same name, which the early return
  // above prevents.
  const std::string w = ".about";
  tk::call({"toplevel", w});
  about = w;
  tk::call({"wm", "title", w, "About Lexmora"});
  tk::call({"wm", "resizable", w, "0", "0"});
  tk::call({"label", w + ".name", "-text", "Lexmora 2.1", "-font", "TkHeadingFont", "-pady", "10"});
  tk::call({"label", w + ".what", "-text", "Writing back-of-book indexes.", "-padx", "20"});
  tk::call({"button", w + ".ok", "-text", "OK", "-width", "10", "-command", "destroy " + w});
  tk::call({"pack", w + ".name", w + ".what"});
  tk::call({"pack", w + ".ok", "-pady", "10"});
  // A binding on the toplevel also receives keys typed while one of its children has the focus.
  tk::call({"bind", w, "<Escape>", "destroy " + w});
  tk::bind_return_release(w, "destroy " + w);
  fit::grow_to_text(w);
  // Over the main window, as every other window of the application opens.
  fit::centre_over(w, root);
  tk::call({"focus", w});
}

}  // namespace corvane
