// What stands between a heading and its locators in each format: comma, blank, tab unit, dot
// leader or nothing; and the tab unit of each format.
#include "corvane/export/export.h"
#include "corvane/export/internal.h"
#include "corvane/settings/settings.h"
#include "support/text/text.h"

namespace corvane {

using xp::has;

namespace {

struct TabUnit {
  std::string_view format;
  const char* tab;
  const char* spaces;  // with spaces_for_tab on
};

// The "text" unit stays a tab character with spaces_for_tab on: the tagged-text writers share
// it, and the plain-text writer puts its own blanks in place of its tabs.
constexpr TabUnit tab_units[] = {
    {"text", "\t", "\t"},
    {"rtfplain", "\\tab ", "\\~\\~\\~\\~"},
    {"html", "&#160;&#160;&#160;&#160;", "&#160;&#160;&#160;&#160;"},
    {"htmlpreview", "&#160;&#160;&#160;&#160;", "&#160;&#160;&#160;&#160;"},
    {"rtf", "\\tab ", "\\tab "},
};

// The formats that write an indented heading as the link to its heading-link target.
constexpr std::string_view linked_heading_formats[] = {"html", "htmlpreview", "rtf"};

bool heading_is_link(std::string_view format) {
  for (std::string_view f : linked_heading_formats)
    if (f == format) return true;
  return false;
}

// The separator of a heading that carries no link, by heading_sep.
std::string locator_sep(const Entry& entry, std::string_view format, std::string_view style) {
  const bool locators = has(entry.pages) || has(entry.rom);
  if (!locators && (heading_sep != "leader" || format == "htmlpreview")) return "";
  if (heading_sep == "comma") return ", ";
  if (heading_sep == "space") return " ";
  // A run-in line draws no dots: the leader is a comma there. Without locators it only has a
  // place before a see phrase, or a see-also placed after the locators, which it introduces in
  // place of the Other mark; anywhere else it would leave "fruit, : apples" or a comma ending
  // the line.
  if (style == "runin" && !locators && !xp::runin_leader_introduces_phrase(entry)) return "";
  if (style == "runin") return ", ";
  if (heading_sep == "tab") return get_tab_or_space(format).value_or("");
  if (heading_sep == "leader") return get_leader(entry, format, style);
  return " ";
}

}  // namespace

std::optional<std::string> get_tab_or_space(std::string_view format, std::string_view) {
  for (const TabUnit& t : tab_units)
    if (t.format == format) return std::string(spaces_for_tab ? t.spaces : t.tab);
  return std::nullopt;
}

std::string put_heading_sep(const Entry& entry, std::string_view format, std::string_view style) {
  if (format == "idxmgr") return " ";
  // Where the indented heading is the link, its target is not written beside it. The other
  // formats have no links: a heading-link target follows its heading as a locator does.
  if (locator_style == "heading" && has(entry.pages) && style == "indented" &&
      heading_is_link(format))
    return "";
  // The tagged-text formats take the plain-text separators.
  return locator_sep(entry, format == "tagged" ? "text" : format, style);
}

std::string get_leader(const Entry& entry, std::string_view format, std::string_view) {
  if (format == "rtf") return "\\tab ";
  if (format != "text" && format != "rtfplain") return ", ";
  std::size_t indent = 0;
  std::optional<std::string> heading = entry.main;
  if (has(entry.subsub)) {
    heading = entry.subsub;
    indent = 8;
  } else if (has(entry.sub)) {
    heading = entry.sub;
    indent = 4;
  }
  const std::size_t heading_len = text::length(text_decorate(heading));
  const bool locators = has(entry.pages) || has(entry.rom);
  const std::size_t page_len = locators ? text::length(do_pages_text(entry)) : 0;
  std::size_t see_len = 0, also_len = 0;
  // The see phrases stand in the locator text only when there are no locators, so they are
  // counted once.
  if ((has(entry.see) || has(entry.under)) && !locators)
    see_len = text::length(do_pages_text(entry));
  if (xp::has_seealso(entry) &&
      (also_pos == "afterpages" || also_pos == "afterheading" || !xp::has_subentries(entry)))
    also_len = text::length(do_reference_text(entry));
  // A see-also after the heading stands before the leader: a leader with nothing after it on
  // the line would lead nowhere.
  const std::size_t after_leader = page_len + see_len + (also_pos == "afterheading" ? 0 : also_len);
  if (after_leader == 0) return "";
  const std::size_t ref_len = see_len + also_len;
  const std::size_t used = indent + heading_len + page_len + ref_len;
  // A heading that reaches the column has no room for dots, but it must not run into its first
  // locator.
  if (used >= leader_column) return " ";
  return std::string(leader_column - used, '.');
}

}  // namespace corvane
