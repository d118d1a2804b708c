// What the settings window does once it is built: the enabling rules of the locator styles and
// of the function-word check, Reset, Help, the backup-folder chooser and the reference samples.
#include <cstdlib>

#include "corvane/dialogs/dialogs.h"
#include "corvane/dialogs/options_internal.h"
#include "corvane/export/export.h"
#include "corvane/shell/shell.h"
#include "support/re/re.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {

namespace {

using namespace options_detail;

std::string read_var(const std::string& key) {
  return tk::get_var(options_var(key)).value_or("");
}

bool var_exists(const std::string& key) {
  return tk::call({"info", "exists", options_var(key)}) == "1";
}

const std::vector<std::string> section_page_names = {
    "sep_label",       "multi_sep_entry",    "elide_label",       "elide_btn",
    "input_sep_label", "input_hyphen_radio", "input_other_radio", "other_sep_entry"};
const std::vector<std::string> undiff_names = {"undiff_label", "undiff_entry"};
const std::vector<std::string> max_page_names = {"max_page_label", "max_page_entry"};

struct HelpTopic {
  int position;
  const char* id;
};
constexpr HelpTopic help_topics[] = {
    {0, "general"}, {1, "alpha"}, {2, "reference"}, {3, "export"}, {4, "spelling"}, {5, "misc"},
};

// The settings the exporters' phrases read, put back when the sample has its text.
struct PhraseSettings {
  std::string saved[9];
  std::string* fields[9] = {&see_cap,  &see_punct,   &see_other, &also_cap, &also_punct,
                            &also_other, &heading_sep, &style,     &also_pos};
  PhraseSettings() {
    for (int i = 0; i < 9; ++i) saved[i] = *fields[i];
  }
  ~PhraseSettings() {
    for (int i = 0; i < 9; ++i) *fields[i] = saved[i];
  }
};

// A sample reference is the reference of a main heading of its own, without sub-headings or
// pages, set in the indented layout with a comma after the heading.
void refresh_sample(const std::string& widget, const std::string& heading, const char* prefix,
                    const char* upper_tag, const char* lower_tag) {
  const std::string p = prefix;
  // The trace stays on its variable after the window is gone; there is nothing to draw then.
  if (widget.empty() || tk::call({"winfo", "exists", widget}) != "1") return;
  std::string punct = read_var(p + "_punct");
  if (punct == "other") punct = read_var(p + "_other");
  const std::string tag = read_var(p + "_cap") == "uc" ? upper_tag : lower_tag;
  set_ref_sample(widget, heading, "bears", tag, var_true(read_var(p + "_italic")), punct);
}

}  // namespace

namespace options_detail {

void locator_rule(const std::string& style) {
  const auto& widgets = locator_widgets;
  if (style == "single") {
    toggle_widgets(widgets, "normal");
    toggle_widgets(paths_of(section_page_names), "disabled");
    toggle_widgets(paths_of(undiff_names), "normal");
  } else if (style == "multi") {
    toggle_widgets(widgets, "normal");
    toggle_widgets(paths_of(max_page_names), "disabled");
    toggle_widgets(paths_of(undiff_names), "normal");
  } else if (style == "url") {
    toggle_widgets(widgets, "disabled");
    toggle_widgets(paths_of(undiff_names), "normal");
  } else if (style == "heading") {
    toggle_widgets(widgets, "disabled");
    toggle_widgets(paths_of(undiff_names), "disabled");
  }
}

// "Function words in bold/italic" acts only while function words are left out of sorting.
void fw_rule() {
  toggle_widgets({path_of("fw_in_emph_btn")},
                 var_true(read_var("alpha_fw")) ? "disabled" : "normal");
}

void refresh_see_sample() {
  refresh_sample(path_of("see_sample_text"), "bruins", "see", "See", "see");
}

void refresh_also_sample() {
  refresh_sample(path_of("also_sample_text"), "bruins, 25", "also", "See also", "see also");
}

void raise_if_open(const std::string& dialog) {
  if (tk::call({"winfo", "exists", dialog}) == "1") tk::call({"raise", dialog});
}

}  // namespace options_detail

RefPunct ref_sample_punct(const std::string& punct, bool also) {
  PhraseSettings keep;
  std::string& which_punct = also ? also_punct : see_punct;
  std::string& which_other = also ? also_other : see_other;
  (also ? also_cap : see_cap) = "lc";
  heading_sep = "comma";
  style = "indented";
  also_pos = "end";
  if (punct == "parens" || punct == "space") {
    which_punct = punct;
  } else {
    which_punct = "other";
    which_other = punct;
  }
  Entry sample;
  sample.main = "bruins";
  (also ? sample.also : sample.see) = "bears";
  const std::string phrase = also ? do_seealso_text(sample) : do_see_text(sample);
  const std::string core = also ? "see also bears" : "see bears";
  const std::size_t at = phrase.rfind(core);
  if (at == std::string::npos) return {" ", ""};
  return {phrase.substr(0, at), phrase.substr(at + core.size())};
}

void set_ref_sample(const std::string& obj, const std::string& heading, const std::string& ref,
                    const std::string& tag, bool ital_tag, const std::string& punct) {
  tk::call({obj, "configure", "-state", "normal"});
  const std::string my_font =
      text::replace_all(tk::call({obj, "cget", "-font"}), " italic", "");
  tk::call({obj, "delete", "1.0", "end"});
  tk::call({obj, "insert", "1.0", heading});
  std::size_t index = text::tcl_length(heading);
  auto at = [&index] { return "1." + std::to_string(index); };
  const RefPunct p = ref_sample_punct(punct, text::lower(tag).find("also") != std::string::npos);
  tk::call({obj, "insert", at(), p.opening});
  index += text::tcl_length(p.opening);
  tk::call({obj, "tag", "configure", "tagtag", "-font", ital_tag ? my_font + " italic" : ""});
  tk::call({obj, "insert", at(), tag + " ", "tagtag"});
  index += text::tcl_length(tag) + 1;
  tk::call({obj, "insert", at(), ref});
  index += text::tcl_length(ref);
  if (!p.closing.empty()) tk::call({obj, "insert", at(), p.closing});
  tk::call({obj, "configure", "-state", "disabled"});
}

void reset_options() {
  for (const std::string& key : config_names) {
    if (!has_options_var(key) || !var_exists(key)) continue;
    if (auto v = setting_text(key)) {
      const SettingInfo* info = find_setting(key);
      const bool flag = info && std::holds_alternative<bool*>(info->value);
      tk::set_var(options_var(key), flag ? (*v == "yes" ? "1" : "0") : *v);
    }
  }
  // The traces on the Other marks draw the examples while the italics boxes further down the
  // list still hold the abandoned choice; drawn again now, they show what the page shows.
  refresh_see_sample();
  refresh_also_sample();
}

void show_options_help(int n) {
  std::string id;
  for (const HelpTopic& t : help_topics)
    if (t.position == n) id = t.id;
  if (options_services.show_help) options_services.show_help(id);
}

void get_bak_folder(const std::string& dialog, const std::optional<std::string>& initial_dir) {
  std::string start = initial_dir.value_or("");
  if (start.empty() || start.find("AppData") != std::string::npos) {
    const char* home = std::getenv("HOME");
    start = std::string(home ? home : "") + "/Documents";
  }
  std::string chosen = tk::call({"tk_chooseDirectory", "-initialdir", start});
  if (!chosen.empty()) {
    if (!re::search(re::compiled("/\\s*$"), chosen)) chosen += "/";
    tk::set_var(options_var("bak_folder"), chosen);
  }
  raise_if_open(dialog);
}

}  // namespace corvane
