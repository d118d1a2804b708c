// The main window under the toolbar: the preview on the left and the edit pane on the right of a
// paned window, the status bar below them.
#include "corvane/shell/shell.h"
#include "support/htmlview/htmlview.h"
#include "support/tk/tk.h"
#include "widgets/infostrip.h"

namespace corvane {

void layout_main_window() {
  root_frame = ".root_frame";
  tk::call({"frame", root_frame});

  panel_frame = root_frame + ".panel_frame";
  tk::call({"panedwindow", panel_frame, "-background", "white", "-orient", "horizontal"});

  // The view's fixed request of 600 x 650 pixels also turns its grid propagation off, so the
  // page it shows never resizes the pane.
  html_frame = htmlview::create(panel_frame + ".html_frame", 600, 650);
  if (platform != "darwin")
    tk::call({"bind", html_frame, "<<HtmlLoaded>>", "::corvane::schedule_release_lock"});
  tk::call({"grid", "propagate", html_frame, "0"});
  tk::call({panel_frame, "add", html_frame, "-sticky", "nsew"});

  input_frame = panel_frame + ".input_frame";
  tk::call({"frame", input_frame, "-width", "550", "-height", "600", "-highlightcolor", "orange",
            "-highlightthickness", platform == "darwin" ? "1" : "3", "-background", "white"});
  // The frame, not the text's one-character request, decides the pane's size.
  tk::call({"pack", "propagate", input_frame, "0"});
  std::string scroll = input_frame + ".scroll";
  tk::call({"scrollbar", scroll, "-orient", "vertical"});
  tk::call({"pack", scroll, "-side", "right", "-fill", "y"});

  input_text = input_frame + ".input_text";
  tk::call({"text", input_text, "-height", "1", "-width", "1", "-yscrollcommand", scroll + " set",
            "-undo", "1", "-padx", "5", "-inactiveselectbackground", "grey"});
  tk::call({scroll, "configure", "-command", input_text + " yview"});
  tk::call({"pack", input_text, "-expand", "1", "-fill", "both"});
  tk::call({input_text, "configure", "-insertbackground", "black", "-insertwidth", "2"});
  tk::call({panel_frame, "add", input_frame, "-sticky", "nsew"});

  tk::call({"pack", panel_frame, "-expand", "1", "-fill", "both"});
  // The status bar packs itself below what its parent already holds.
  status_bar = std::make_shared<InfoStrip>(root_frame);
  // Placed before the panes in the packing order, so that a window shorter than they ask for
  // takes its height from them and never from the status bar.
  tk::call({"pack", "configure", status_bar->path(), "-side", "bottom", "-before", panel_frame});
  set_status();
  tk::call({"pack", root_frame, "-expand", "1", "-fill", "both"});
}

}  // namespace corvane
