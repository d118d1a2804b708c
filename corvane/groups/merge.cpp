// The group text of group editing and its merge back into the document: lines in, lines out.
// The merge writes one line for every line saved at entry, so no card outside the group can be
// lost and every position recorded at entry still names the same line.
#include <string>
#include <vector>

#include "corvane/groups/groups.h"
#include "support/text/text.h"

namespace corvane {

std::vector<std::string> text_lines(std::string_view pane_text) {
  std::vector<std::string> lines = text::split(pane_text, "\n");
  // The piece after the widget's final line break is no line of its own.
  if (!lines.empty() && lines.back().empty() && text::ends_with(pane_text, "\n")) lines.pop_back();
  return lines;
}

GroupText build_group_text(const std::vector<std::string>& lines,
                           const std::vector<int>& member_lines) {
  GroupText out;
  int position = 0;
  for (int line : member_lines) {
    if (line < 1 || std::size_t(line) > lines.size()) continue;
    if (position > 0) out.text += "\n";
    out.text += lines[std::size_t(line) - 1];
    out.range_map[line] = position++;
  }
  return out;
}

MergedIndex merge_group_edits(std::string_view saved_index, const std::map<int, int>& range_map,
                              std::string_view group_text) {
  const std::vector<std::string> saved_lines = text_lines(saved_index);
  const std::vector<std::string> group_lines = text_lines(group_text);
  MergedIndex out;
  std::vector<std::string> written;
  written.reserve(saved_lines.size());
  for (std::size_t i = 0; i < saved_lines.size(); ++i) {
    const int line_num = int(i) + 1;
    const std::string& saved = saved_lines[i];
    auto it = range_map.find(line_num);
    if (it == range_map.end()) {
      written.push_back(saved);
      continue;
    }
    const std::size_t pos = std::size_t(it->second);
    const std::string edited = pos < group_lines.size() ? group_lines[pos] : std::string();
    const std::string stripped = text::trim(edited);
    if (!stripped.empty()) {
      written.push_back(edited);
      if (stripped != text::trim(saved)) out.modified.push_back(line_num);
    } else if (text::trim(saved).empty()) {
      // A blank line that stayed blank: nothing to keep out of the index.
      written.push_back(saved);
    } else {
      // An emptied card is kept as an ignored card, so the indexer can still get it back.
      written.push_back("#" + saved);
      out.modified.push_back(line_num);
    }
  }
  for (std::size_t pos = range_map.size(); pos < group_lines.size(); ++pos) {
    if (group_lines[pos].empty()) continue;
    written.push_back(group_lines[pos]);
    out.added.push_back(int(written.size()));
  }
  out.text = text::join(written, "\n");
  return out;
}

}  // namespace corvane
