// The validation of all cards (a line pass, then the pipeline's cross-card checks), of the card
// at the cursor, and of the card being typed.
#include <string>
#include <vector>

#include "corvane/editpane/editpane.h"
#include "corvane/model/model.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "corvane/validation/validation.h"
#include "support/re/re.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

int line_of(const std::string& index) {
  const std::string resolved = tk::call({input_text, "index", index});
  return std::stoi(resolved.substr(0, resolved.find('.')));
}

// The first range of a tag from the start of the text, or an empty list.
std::vector<std::string> first_range(const std::string& tag) {
  return tk::split_list(tk::call({input_text, "tag", "nextrange", tag, "1.0"}));
}

bool heading_found(const std::string& line, const std::string& index) {
  std::optional<std::string> full = interpolate(line, index);
  return full && !full->empty();
}

// Takes the error marks on the cursor line's first character off the line; other tags stay.
void clear_cursor_line_marks() {
  for (const std::string& tag :
       tk::split_list(tk::call({input_text, "tag", "names", "insert linestart"})))
    if (is_error_mark_tag(tag))
      tk::call({input_text, "tag", "remove", tag, "insert linestart", "insert lineend"});
}

void mark_cursor_line(const std::string& msg) {
  tk::call({input_text, "tag", "remove", "valid", "insert linestart", "insert lineend"});
  add_error_tag(msg, "insert linestart", "insert lineend");
}

void line_pass(int last_line) {
  for (int n = 1; n <= last_line; ++n) {
    const std::string start = std::to_string(n) + ".0";
    const std::string end = std::to_string(n) + ".end";
    const std::string text = tk::call({input_text, "get", start, end});
    if (re::match(re::compiled("^\\s*$"), text)) continue;
    if (text::starts_with(text, "#")) continue;
    const std::string msg =
        card_problems(text, [&] { return heading_found(text, start); }, CheckWording::all_cards);
    if (!msg.empty()) add_error_tag(msg, start, end, "page");
  }
}

void cross_card_pass() {
  const std::vector<std::string> lines =
      text::split(tk::call({input_text, "get", "1.0", "end"}), "\n");
  check_entries(read_cards(lines), true);
}

// The cursor goes to the end of the upper of two lines: that of the first page mark that still
// covers text, and that of the first cross-card mark that does.
void go_to_first_mark(int last_line) {
  int end1 = last_line + 1, end2 = last_line + 1;
  bool found_page = false;
  std::vector<std::string> pos1, pos2;
  for (int i = 1; i <= error_num; ++i) {
    if (!found_page) {
      pos1 = first_range("page" + std::to_string(i));
      if (pos1.size() >= 2) {
        end1 = line_of(pos1[1]);
        found_page = true;
      }
    }
    pos2 = first_range("invalid" + std::to_string(i));
    if (pos2.size() >= 2) {
      end2 = line_of(pos2[1]);
      break;
    }
  }
  if (pos1.size() < 2 && pos2.size() < 2) return;
  const std::string index = (end1 < end2 && pos1.size() >= 2) || pos2.size() < 2 ? pos1[1] : pos2[1];
  tk::call({input_text, "see", index});
  tk::call({input_text, "mark", "set", "insert", index});
}

}  // namespace

void do_validate(const opt_str&) {
  const int last_line = line_of("end");
  remove_marks();
  error_num = 0;
  line_pass(last_line);
  cross_card_pass();
  if (error_num > 0)
    go_to_first_mark(last_line);
  else
    tk::call({"tk_messageBox", "-icon", "info", "-title", "Validate", "-message",
              "The input is valid."});
  tk::call({"focus", input_text});
  if (groups.find("invalid_xyzzy") && validation_services.group_on_marks)
    validation_services.group_on_marks(current_group && *current_group == "invalid_xyzzy");
}

void validate_card(const opt_str&, bool show_valid) {
  const std::string line = tk::call({input_text, "get", "insert linestart", "insert lineend"});
  if (text::starts_with(line, "#")) return;
  const std::string index = tk::call({input_text, "index", "insert linestart"});
  const std::string msg =
      card_problems(line, [&] { return heading_found(line, index); }, CheckWording::one_card);
  clear_cursor_line_marks();
  if (!msg.empty()) {
    mark_cursor_line(msg);
  } else if (show_valid) {
    tk::call({input_text, "tag", "add", "valid", "insert linestart", "insert lineend"});
    tk::call({input_text, "tag", "configure", "valid", "-background", "LightGreen", "-foreground",
              "black"});
    tk::call({input_text, "tag", "raise", "valid"});
  }
}

void validate_typing(const opt_str&) {
  const std::string line = tk::call({input_text, "get", "insert linestart", "insert lineend"});
  if (text::starts_with(line, "#")) return;
  // A comma that ends a card's locators finishes one locator: the full check runs.
  if (re::search(re::compiled("#.+,$"), line)) {
    validate_card(std::nullopt, false);
    return;
  }
  clear_cursor_line_marks();
  if (!check_syntax(line, false)) mark_cursor_line("Syntax problem");
}

}  // namespace corvane
