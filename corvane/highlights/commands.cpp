// Removing, laying again, hiding, showing and finding highlights, and the Group on Highlights
// submenu.
#include <algorithm>
#include <unordered_map>

#include "corvane/editpane/editpane.h"
#include "corvane/highlights/highlights.h"
#include "corvane/highlights/internal.h"
#include "corvane/shell/shell.h"
#include "support/fit/fit.h"
#include "support/log/log.h"
#include "support/re/re.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {

namespace highlights_detail {

std::vector<std::string> pane_tags() { return tk::split_list(tk::call({input_text, "tag", "names"})); }

void info_box(const std::string& title, const std::string& message) {
  tk::call({"tk_messageBox", "-parent", root, "-icon", "info", "-type", "ok", "-title", title,
            "-message", message});
}

}  // namespace highlights_detail

using namespace highlights_detail;

namespace {

// Tools menu entries that hiding switches off.
constexpr int add_entry = 9, remove_entry = 10, find_entry = 12, toggle_entry = 13;

void set_toggle_label(const std::string& label) {
  if (tools_menu.empty()) return;
  tk::call({tools_menu, "entryconfigure", std::to_string(toggle_entry), "-label", label});
}

void set_highlight_entries(bool enabled) {
  for (int pos : {add_entry, remove_entry, find_entry}) set_entry_state(tools_menu, pos, enabled);
}

}  // namespace

std::string delete_highlight(const opt_str&) {
  const std::vector<std::string> names =
      tk::split_list(tk::call({input_text, "tag", "names", "insert"}));
  for (const std::string& name : names) {
    if (!re::fullmatch("highlight[0-9]+", name)) continue;
    const std::string color = tk::call({input_text, "tag", "cget", name, "-background"});
    tk::call({input_text, "tag", "delete", name});
    if (const std::string* gid = highlight_groups.find(color);
        gid && highlights_services.remove_from_group)
      highlights_services.remove_from_group(*gid, true);
    make_dirty();
  }
  std::erase_if(highlights, [&](const HighlightRecord& h) {
    return std::find(names.begin(), names.end(), h.name) != names.end();
  });
  if (platform != "darwin") populate_highlights_menus();
  make_dirty(std::nullopt, false, true);
  return "break";
}

void remove_highlights() {
  const std::string answer = tk::call(
      {"tk_messageBox", "-parent", root, "-icon", "question", "-type", "okcancel", "-title",
       "Delete All Highlights", "-message",
       "This operation will remove all highlights and cannot be undone unless you close the file "
       "without saving it. (You can temporarily hide highlights by clicking Tools > Hide "
       "Highlights.) Do you want to continue?"});
  if (answer != "ok") return;
  std::vector<std::string> words = {input_text, "tag", "delete"};
  for (const std::string& name : pane_tags())
    if (text::starts_with(name, "highlight") && !groups.find(name)) words.push_back(name);
  if (words.size() > 3) {
    tk::call(words);
    make_dirty(std::nullopt, false, true);
  }
  highlight_num = 0;
  highlights.clear();
}

void apply_highlights() {
  // Highlights hidden from the Tools menu stay hidden, as its entry still says, when they are
  // laid again by an index opened or a group edit merged back meanwhile.
  for (const HighlightRecord& h : highlights) {
    // Only a hand-edited configuration line can hold indexes or a colour the widget refuses;
    // such a record is kept for the next save but lays nothing.
    if (!tk::try_call({input_text, "tag", "add", h.name, h.index1, h.index2}) ||
        !tk::try_call({input_text, "tag", "configure", h.name, "-background", h.color}))
      lg::debug("apply_highlights: could not lay " + h.name + " ... skipping");
    else if (!hilites_showing)
      tk::call({input_text, "tag", "configure", h.name, "-background", input_background});
  }
  // Under the other marks, as hiding leaves them, from the top one down to keep their order.
  if (!hilites_showing)
    for (auto h = highlights.rbegin(); h != highlights.rend(); ++h)
      tk::try_call({input_text, "tag", "lower", h->name});
  highlight_num = next_highlight_num(highlights);
  sort_by_start(highlights);
}

void show_hide_highlights(const opt_str&) {
  if (hilites_showing) {
    highlights = highlights_from_tags();
    // A hidden highlight goes under the other marks: in the pane's own colour over them it would
    // cut holes in the current group's band. Lowered from the top one down, the highlights keep
    // their order among themselves, which a save while they are hidden records and showing them
    // restores: where two overlap, the later one still shows.
    for (auto h = highlights.rbegin(); h != highlights.rend(); ++h) {
      tk::call({input_text, "tag", "configure", h->name, "-background", input_background});
      tk::call({input_text, "tag", "lower", h->name});
    }
    set_highlight_entries(false);
    set_toggle_label("Show Highlights");
    hilites_showing = false;
    return;
  }
  // Raised in the order the pane keeps them, lowest first: the records are sorted by start once
  // they are laid again, and raised in that order an earlier highlight would come over a later
  // one that it overlaps.
  std::unordered_map<std::string, std::size_t> rank;
  for (const std::string& name : pane_tags()) rank.emplace(name, rank.size());
  std::vector<const HighlightRecord*> order;
  for (const HighlightRecord& h : highlights) order.push_back(&h);
  auto rank_of = [&](const HighlightRecord* h) {
    const auto it = rank.find(h->name);
    return it == rank.end() ? rank.size() : it->second;
  };
  std::stable_sort(order.begin(), order.end(),
                   [&](const HighlightRecord* a, const HighlightRecord* b) {
                     return rank_of(a) < rank_of(b);
                   });
  for (const HighlightRecord* h : order) {
    if (!tk::try_call({input_text, "tag", "configure", h->name, "-background", h->color}))
      lg::debug("show_hide_highlights: No highlight " + h->name + " ... skipping");
    else
      tk::call({input_text, "tag", "raise", h->name});
  }
  if (highlights.empty()) info_box("Hide Highlights", "There are no highlights to show.");
  set_highlight_entries(true);
  set_toggle_label("Hide Highlights");
  hilites_showing = true;
}

std::string find_highlight_by_color(const std::string& color) {
  // The tags, not the stored records: lines typed or removed above a highlight since it was laid
  // have moved it, and only its tag moved with it.
  const std::vector<HighlightRecord> list =
      highlights_by_color(hilites_showing ? highlights_from_tags() : highlights, color);
  if (list.empty()) return "";
  tk::call({"focus", input_text});
  const long ins = index2dec(tk::call({input_text, "index", "insert"})).value_or(0);
  find_next_highlight(ins, list);
  return "break";
}

void find_next_highlight(long ins, const std::vector<HighlightRecord>& list) {
  const std::optional<std::size_t> target = next_highlight_target(ins, list);
  if (!target) return;
  const HighlightRecord& h = list[*target];
  tk::call({input_text, "see", h.index1});
  tk::call({input_text, "mark", "set", "insert", h.index2});
}

void populate_highlights_menus() {
  if (group_highlights_menu.empty()) return;
  std::vector<std::string> colors;
  for (const std::string& name : pane_tags()) {
    // The Find tag "highlight" and group ids that merely begin with the word carry colours that
    // no highlight has: grouping on them would make a group of the wrong cards, or of none.
    if (!is_numbered_name(name, "highlight")) continue;
    std::string color;
    if (hilites_showing) {
      color = tk::call({input_text, "tag", "cget", name, "-background"});
    } else {
      auto it = std::find_if(highlights.begin(), highlights.end(),
                             [&](const HighlightRecord& h) { return h.name == name; });
      if (it != highlights.end()) color = it->color;
    }
    if (!color.empty() && std::find(colors.begin(), colors.end(), color) == colors.end())
      colors.push_back(color);
  }
  tk::call({group_highlights_menu, "delete", "0", "end"});
  for (const std::string& c : colors)
    tk::call({group_highlights_menu, "add", "command", "-label", "MMMMMMM", "-foreground", c,
              "-background", c, "-activeforeground", c, "-activebackground", c, "-command",
              tk::make_list({"::corvane::group_highlights_color_row", c})});
  if (colors.empty())
    tk::call({group_highlights_menu, "add", "command", "-label", "(No highlights)", "-state",
              "disabled"});
  fit::menu_in_columns(group_highlights_menu);
}

}  // namespace corvane
