// The small rules of the Find & Replace window that are not searches: enabling a group of
// controls, the Find entry's key check and the direction box, which keep the two preview match
// counters in step with what the user changes.
#include <string>
#include <vector>

#include "corvane/find/find.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

bool preview_scope() { return tk::get_var(temp_pane).value_or("") == "preview"; }

}  // namespace

void toggle_widgets(const std::vector<std::string>& widgets, const std::string& state) {
  for (const std::string& w : widgets) tk::call({w, "configure", "-state", state});
}

bool do_entry_changed(const std::string&, const std::string&, const std::string& P,
                      const std::string&, const std::string&, const std::string&,
                      const std::string&, const std::string&) {
  if (preview_scope()) {
    preview_match_num = 0;
    heading_match_num = -1;
    // A heading path is never a regular expression. The check must never fail: a validation
    // command that raises an error switches the entry's key check off for good.
    if (!regex_btn.empty() && tk::call({"winfo", "exists", regex_btn}) == "1")
      toggle_widgets({regex_btn}, P.find('>') != std::string::npos ? "disabled" : "active");
  }
  return true;
}

void do_backward_changed(bool bwd) {
  if (!preview_scope()) return;
  const int step = bwd ? -2 : 2;
  if (preview_match_num > 0) preview_match_num += step;
  if (heading_match_num >= 0) heading_match_num += step;
}

}  // namespace corvane
