// Separator colouring: the tag `syntax` over the ">", "#", "<", "+" and "=" of the cards, so that
// each card's structure stands out while it is typed. Colouring only ever adds the tag.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/editpane/editpane.h"
#include "corvane/editpane/internal.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

bool is_separator(char c) { return c == '>' || c == '#' || c == '<' || c == '+' || c == '='; }

// URL and heading locators may hold any of the separator characters after their "#".
bool stops_at_hash() { return locators_are_links(); }

void configure_syntax_tag() {
  tk::call({input_text, "tag", "configure", "syntax", "-foreground", syntax_color, "-font",
            input_font_description(true)});
}

}  // namespace

std::string input_font_description(bool bold) {
  const std::optional<int> points = font_points(input_size);
  std::vector<std::string> words{
      input_font, points ? std::to_string(*points)
                         : std::string(find_setting("input_size")->default_value.value_or(""))};
  if (bold) words.push_back("bold");
  return tk::make_list(words);
}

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

namespace {

// One read of the block, then one tag command for every separator of it.
void color_lines(int start_line, int last_line) {
  if (start_line > last_line) return;
  const bool stop = stops_at_hash();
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

// The whole pane of a large index takes the toolkit a good part of a second to colour, which
// would hold back the first sight of an opened or imported index. The lines in view are
// coloured at once and the rest a block at a time from the event loop, from a mark that moves
// with the text, so that typing, scrolling and the preview go on in between. A newer colouring
// of the whole pane or a colouring switched off drops the blocks still waiting.
constexpr int lines_at_once = 4096;
constexpr const char* rest_mark = "syntax_rest";
unsigned long whole_pane_passes = 0;

void schedule_rest(unsigned long pass) {
  install_syntax_colouring();
  tk::call({"after", "idle", tk::make_list({"::corvane::color_syntax_rest", std::to_string(pass)})});
}

// The next block from the mark, and the one after it scheduled, while the pass is the latest.
void color_rest(unsigned long pass) {
  if (pass != whole_pane_passes || !color_syntax ||
      tk::call({"winfo", "exists", input_text}) != "1")
    return;
  std::string at;
  try {
    at = tk::call({input_text, "index", rest_mark});
  } catch (const tk::error&) {
    return;  // the pane was emptied of its marks
  }
  const int from = index2line(at);
  const int last = index2line(tk::call({input_text, "index", "end"}));
  const int to = std::min(last, from + lines_at_once - 1);
  color_lines(from, to);
  if (to >= last) {
    tk::call({input_text, "mark", "unset", rest_mark});
  } else {
    tk::call({input_text, "mark", "set", rest_mark, std::to_string(to + 1) + ".0"});
    schedule_rest(pass);
  }
}

}  // namespace

void install_syntax_colouring() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  tk::command("::corvane::color_syntax_rest", [](const tk::Args& a) {
    color_rest(a.size() > 1 ? std::stoul(a[1]) : 0);
    return std::string();
  });
}

void do_color_syntax(int start_line, int last_line) {
  if (!color_syntax) {
    ++whole_pane_passes;
    tk::call({input_text, "tag", "delete", "syntax"});
    return;
  }
  const bool whole_pane = start_line == 1 && last_line == 0;
  if (last_line == 0) last_line = index2line(tk::call({input_text, "index", "end"}));
  if (whole_pane && last_line > lines_at_once) {
    ++whole_pane_passes;
    const int top = index2line(tk::call({input_text, "index", "@0,0"}));
    const int height = std::stoi(tk::call({"winfo", "height", input_text}));
    const int bottom = index2line(tk::call({input_text, "index", "@0," + std::to_string(height)}));
    color_lines(top, bottom);
    tk::call({input_text, "mark", "set", rest_mark, "1.0"});
    // Text put in at the mark is still to be coloured.
    tk::call({input_text, "mark", "gravity", rest_mark, "left"});
    schedule_rest(whole_pane_passes);
  } else {
    color_lines(start_line, last_line);
  }
  configure_syntax_tag();
}

void color_this_line() {
  const int line = index2line("insert");
  do_color_syntax(line, line);
}

namespace editpane_detail {

void color_char_before(const std::string& index) {
  if (!color_syntax) return;
  const std::string p = tk::call({input_text, "index", index});
  const std::string before = tk::call({input_text, "get", p + " linestart", p + " -1c"});
  if (stops_at_hash() && before.find('#') != std::string::npos) return;
  tk::call({input_text, "tag", "add", "syntax", p + " -1c", p});
  configure_syntax_tag();
}

}  // namespace editpane_detail

void color_char() { editpane_detail::color_char_before("insert"); }

}  // namespace corvane
