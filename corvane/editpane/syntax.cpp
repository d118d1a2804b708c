// Separator colouring: the tag `syntax` over the ">", "#", "<", "+" and "=" of the cards, so that
// each card's structure stands out while it is typed. Colouring only ever adds the tag.
#include <string>
#include <string_view>
#include <vector>

#include "corvane/editpane/editpane.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

bool is_separator(char c) { return c == '>' || c == '#' || c == '<' || c == '+' || c == '='; }

// URL and heading locators may hold any of the separator characters after their "#".
bool stops_at_hash() { return locator_style == "url" || locator_style == "heading"; }

void configure_syntax_tag() {
  tk::call({input_text, "tag", "configure", "syntax", "-foreground", syntax_color, "-font",
            tk::make_list({input_font, input_size, "bold"})});
}

}  // namespace

std::vector<int> separator_columns(std::string_view line, bool stop_at_hash) {
  std::vector<int> columns;
  int column = 0;
  std::size_t run_start = 0;  // bytes since the last separator are counted in one go
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (!is_separator(line[i])) continue;
    column += static_cast<int>(text::tcl_length(line.substr(run_start, i - run_start)));
    columns.push_back(column);
    ++column;
    run_start = i + 1;
    if (stop_at_hash && line[i] == '#') break;
  }
  return columns;
}

void do_color_syntax(int start_line, int last_line) {
  if (!color_syntax) {
    tk::call({input_text, "tag", "delete", "syntax"});
    return;
  }
  if (last_line == 0) last_line = index2line(tk::call({input_text, "index", "end"}));
  const bool stop = stops_at_hash();
  if (start_line <= last_line) {
    // One read of the whole block, then one tag command for every separator of it.
    const std::string first = std::to_string(start_line) + ".0";
    const std::string block =
        tk::call({input_text, "get", first, std::to_string(last_line) + ".0 lineend"});
    std::vector<std::string> words = {input_text, "tag", "add", "syntax"};
    int line = start_line;
    std::size_t pos = 0;
    while (pos <= block.size()) {
      std::size_t end = block.find('\n', pos);
      if (end == std::string::npos) end = block.size();
      for (int col : separator_columns(std::string_view(block).substr(pos, end - pos), stop)) {
        // Plain line.column indices: the toolkit reads them without parsing a modifier.
        const std::string l = std::to_string(line) + ".";
        words.push_back(l + std::to_string(col));
        words.push_back(l + std::to_string(col + 1));
      }
      pos = end + 1;
      ++line;
    }
    if (words.size() > 4) tk::call(words);
  }
  configure_syntax_tag();
}

void color_this_line() {
  const int line = index2line("insert");
  do_color_syntax(line, line);
}

void color_char() {
  if (!color_syntax) return;
  const std::string p = tk::call({input_text, "index", "insert"});
  const std::string before = tk::call({input_text, "get", p + " linestart", p + " -1c"});
  if (stops_at_hash() && before.find('#') != std::string::npos) return;
  tk::call({input_text, "tag", "add", "syntax", p + " -1c", p});
  configure_syntax_tag();
}

}  // namespace corvane
