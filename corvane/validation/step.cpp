// Stepping from mark to mark. The kinds of marks are a priority, not a distance: a later kind is
// searched only when no earlier kind has a stretch in the direction of the step. Neither
// direction wraps round the text.
#include <string>
#include <vector>

#include "corvane/editpane/editpane.h"
#include "corvane/preview/preview.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "corvane/validation/validation.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

constexpr const char* date_mark_shown = "#4df4f0";

// Today's date marks count only while they are shown in their colour.
bool date_mark_visible(const std::string& tag) {
  if (tk::call({input_text, "tag", "ranges", tag}).empty()) return false;
  return tk::try_call({input_text, "tag", "cget", tag, "-background"}).value_or("") ==
         date_mark_shown;
}

std::vector<std::string> candidate_tags() {
  std::vector<std::string> tags;
  if (current_group) tags.push_back(*current_group);
  tags.insert(tags.end(), {"invalid", "spell", "jump"});
  return tags;
}

// The first character of the chosen stretch, or "" when there is none.
std::string find_stretch(bool forward) {
  const std::string start = forward ? "insert lineend" : "insert linestart";
  const std::string range_cmd = forward ? "nextrange" : "prevrange";
  auto first_of = [&](const std::string& tag) {
    const std::vector<std::string> r =
        tk::split_list(tk::try_call({input_text, "tag", range_cmd, tag, start}).value_or(""));
    return r.size() >= 2 ? r[0] : std::string();
  };
  for (const std::string& tag : candidate_tags())
    if (std::string at = first_of(tag); !at.empty()) return at;
  const std::string today = today_stamp();
  for (const std::string& tag : {"created" + today, "modified" + today})
    if (date_mark_visible(tag))
      if (std::string at = first_of(tag); !at.empty()) return at;
  return "";
}

std::string step(bool forward) {
  tk::call({"focus", input_text});
  const std::string at = find_stretch(forward);
  if (at.empty()) {
    if (platform == "win32" || platform == "darwin")
      my_beep();
    else if (platform == "linux")
      tk::call({"tk_messageBox", "-icon", "info", "-title", "Lexmora", "-message",
                "No more hits found."});
    return "break";
  }
  tk::call({input_text, "see", at});
  tk::call({input_text, "mark", "set", "insert", at});
  if (validation_services.highlight_card) validation_services.highlight_card(true);
  return "break";
}

}  // namespace

std::string next_error(const opt_str&) { return step(true); }
std::string prev_error(const opt_str&) { return step(false); }

}  // namespace corvane
