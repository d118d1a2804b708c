// Styles applied: the preview page's rules, the edit pane's look, and Save and Reset of the
// Styles window's variables.
#include <algorithm>
#include <string>
#include <vector>

#include "corvane/dialogs/dialogs.h"
#include "corvane/editpane/editpane.h"
#include "corvane/model/model.h"
#include "corvane/preview/preview.h"
#include "corvane/shell/shell.h"
#include "support/htmlview/htmlview.h"
#include "support/log/log.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

enum class rule { not_empty, digits, always, flag };

// style_vars' positions: the setting each one stands for, when Save may copy it, and for a
// colour, how the warning about a colour the toolkit does not know names its field.
struct StyleSlot {
  const char* key;
  rule copy;
  const char* colour_field = nullptr;
};

constexpr StyleSlot style_slots[] = {
    {"preview_font", rule::not_empty},
    {"preview_size", rule::digits},
    {"sub_indent", rule::always},
    {"indent_unit", rule::always},
    {"preview_background", rule::not_empty, "The preview's background color"},
    {"preview_fgd", rule::not_empty, "The preview's text color"},
    {"input_font", rule::not_empty},
    {"input_size", rule::digits},
    {"input_background", rule::not_empty, "The edit pane's background color"},
    {"input_fgd", rule::not_empty, "The edit pane's text color"},
    {"color_syntax", rule::flag},
    {"syntax_color", rule::not_empty, "The separators' color"},
    {"preview_highlight", rule::not_empty, "The preview's highlight color"},
    {"input_highlight", rule::not_empty, "The edit pane's highlight color"},
};

bool truth(const std::string& v) {
  return tk::call({"string", "is", "true", "-strict", v}) == "1";
}

// A misspelt colour still reads like a colour in its field: without a word the user would take
// it for saved.
void warn_of_refused_colours(const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  const bool window = styles_dlog && tk::call({"winfo", "exists", *styles_dlog}) == "1";
  tk::call({"tk_messageBox", "-parent", window ? *styles_dlog : root, "-type", "ok", "-icon",
            "warning", "-title", "Styles", "-message", text::join(lines, "\n")});
}

}  // namespace

std::vector<std::string> gen_styles() {
  std::vector<std::string> rules;
  auto add = [&](const char* head, const std::string& value, const char* tail = "") {
    if (!value.empty()) rules.push_back(head + css_text(value) + tail + ";}");
  };
  add("body {font-family : ", preview_font);
  add("body {font-size : ", preview_size, "pt");
  if (!sub_indent.empty() && !indent_unit.empty())
    add("div div {margin-left : ", sub_indent + indent_unit);
  add("body { background-color : ", preview_background);
  add("body { color : ", preview_fgd);
  return rules;
}

bool style_value_accepted(std::size_t position, const std::string& value) {
  if (position >= std::size(style_slots)) return false;
  switch (style_slots[position].copy) {
    case rule::not_empty: return !value.empty();
    // A size that no font can have would make the toolkit refuse the pane's whole style.
    case rule::digits: return is_int(value) && font_points(value).has_value();
    case rule::always:
    case rule::flag: return true;
  }
  return false;
}

void configure_input() {
  const std::string before = tk::call({input_text, "cget", "-bg"});
  if (!font_points(input_size))
    lg::warning("configure_input: no font has the size " + input_size +
                "; the edit pane takes the default size");
  const std::string font = input_font_description();
  tk::call({input_text, "configure", "-font", font, "-fg", input_fgd, "-bg", input_background,
            "-spacing1", std::to_string(tk::accent_room(font))});
  // Hidden marks (today's dates, groups not current) are hidden by wearing the pane's own
  // colour; left in the old one they would stand out as stripes on the new.
  if (before != input_background)
    for (const std::string& tag : tk::split_list(tk::call({input_text, "tag", "names"})))
      if (tk::call({input_text, "tag", "cget", tag, "-background"}) == before)
        tk::call({input_text, "tag", "configure", tag, "-background", input_background});
  if (!tk::call({input_text, "tag", "ranges", "curcard"}).empty())
    tk::call({input_text, "tag", "configure", "curcard", "-background", input_highlight});
  do_color_syntax();
}

void apply_input_style() {
  try {
    configure_input();
  } catch (const tk::error& e) {
    lg::error(std::string("configure_input: ") + e.what());
  }
}

void save_styles(const std::vector<std::string>& vars) {
  std::vector<std::string> refused;
  for (std::size_t i = 0; i < vars.size() && i < std::size(style_slots); ++i) {
    const StyleSlot& slot = style_slots[i];
    const std::string value = tk::get_var(vars[i]).value_or("");
    if (slot.copy == rule::flag) {
      color_syntax = truth(value);
      continue;
    }
    if (!style_value_accepted(i, value)) continue;
    const SettingInfo* info = find_setting(slot.key);
    if (!info) continue;
    // The same checks as a configuration file's value meets: a font or colour that could
    // reach the preview's style sheet as more than a value is kept out, and so is a colour the
    // toolkit does not know, which would make every later configure fail (at the next start as
    // well, once exit has written it to default.cfg).
    if (slot.colour_field) {
      if (!set_setting(slot.key, value))
        refused.push_back("\"" + value + "\" is not a color. " + slot.colour_field + " stays " +
                          setting_text(slot.key).value_or("") + ".");
      continue;
    }
    if (info->kind == SettingKind::font) {
      set_setting(slot.key, value);
      continue;
    }
    if (auto* text = std::get_if<std::string*>(&info->value)) **text = value;
  }
  configure_input();
  do_preview(std::nullopt, true, suppress_preview);
  if (id_for_preview_jump && !id_for_preview_jump->empty())
    htmlview::add_css(html_frame, "[id=" + *id_for_preview_jump + "] {background-color:" +
                                      css_text(preview_highlight) + ";}");
  warn_of_refused_colours(refused);
}

void reset_styles() {
  for (const std::string& key : style_names) {
    const SettingInfo* info = find_setting(key);
    if (!info) continue;
    const std::string var = "::temp_" + key;
    if (auto* flag = std::get_if<bool*>(&info->value))
      tk::set_var(var, **flag ? "1" : "0");
    else if (auto* text = std::get_if<std::string*>(&info->value))
      tk::set_var(var, **text);
  }
}

}  // namespace corvane
