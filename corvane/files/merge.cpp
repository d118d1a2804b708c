// Merging the cards of another index file into the edit pane.
#include "corvane/editpane/editpane.h"
#include "corvane/files/internal.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/log/log.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {

using namespace files_detail;

void merge(const opt_str&) {
  if (text::is_blank(pane_text())) {
    if (ask("okcancel", "Merge",
            "There is no content to merge with in the edit pane. Do you want to open an index "
            "instead?") == "ok")
      open_file();
    return;
  }
  std::string filepath =
      open_dialog({{"Index Files", "*.lmx"}, {"Text Files", "*.txt"}, {"All Files", "*.*"}});
  if (filepath.empty()) return;
  InputRead read = read_input_file(filepath);
  if (read.error1) lg::error("merge: Could not open file " + filepath + " " + *read.error1);
  if (read.error2) lg::error("merge: Could not open file " + filepath + " " + *read.error2);
  if (!read.text || read.text->empty()) {
    warn("Merge", could_not_open_message(filepath, read));
    return;
  }
  opt_str cards = input_pane_text(*read.text);
  if (!cards) {
    warn("Merge",
         "This does not appear to be a valid Lexmora input file.\nIf this is a Cindex IXML or SKY "
         "Index 8 text file\nyou can import it into Lexmora using File > Import.");
    return;
  }
  if (std::optional<LongLine> long_line = first_long_line(*read.text)) {
    warn("Merge", long_line_message(filepath, *long_line, "line"));
    return;
  }
  std::string end = tk::call({input_text, "index", "end linestart"});
  // The merged cards are an undo step of their own, apart from what was typed before.
  as_one_edit([&] { tk::call({input_text, "insert", "end", "\n" + *cards}); });
  tk::call({input_text, "mark", "set", "insert", end});
  tk::call({"focus", input_text});
  make_dirty();
  // The Latin-1 reading keeps the merged text, but some of its characters may be wrong: the user
  // hears of it, as at an open, with the cards in place to check before a save writes them.
  if (read.latin1_line) warn("Merge", latin1_fallback_message(filepath, read));
}

}  // namespace corvane
