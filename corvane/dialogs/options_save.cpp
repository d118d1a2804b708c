// Saving the settings dialog: the value checks, the settings file and the two system-wide lines
// of default.cfg, then the running program brought in line with the new settings.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "corvane/dialogs/dialogs.h"
#include "corvane/dialogs/options_internal.h"
#include "corvane/files/files.h"
#include "corvane/model/model.h"
#include "corvane/preview/preview.h"
#include "corvane/shell/shell.h"
#include "support/log/log.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {

namespace fs = std::filesystem;

namespace {

constexpr const char* save_title = "Save Settings";

// A digit string's number compared with a limit without overflowing: leading zeros go first.
bool digits_above(const std::string& digits, std::string_view limit) {
  std::string d = text::trim(digits);
  std::size_t nz = d.find_first_not_of('0');
  d = nz == std::string::npos ? "0" : d.substr(nz);
  if (d.size() != limit.size()) return d.size() > limit.size();
  return d > limit;
}

std::string line_key(const std::string& line) {
  return text::trim(line.substr(0, line.find('=')));
}

bool is_folder(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  std::error_code ec;
  return fs::is_directory(path, ec);
}

void message_box(const std::string& icon, const std::string& message) {
  tk::call({"tk_messageBox", "-parent", root, "-type", "ok", "-icon", icon, "-title", save_title,
            "-message", message});
}

std::string read_var(const std::string& key) {
  return tk::get_var(options_var(key)).value_or("");
}

// The file's lines as read_config would read them; none (with *error) when it cannot be read.
// A missing file has no lines. An index's own file that is not UTF-8 was read as Windows-1252,
// and is written back from that reading, as its group and highlight saves write it.
std::optional<std::vector<std::string>> read_lines(const std::string& path, std::string* error,
                                                   bool index_file = false) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return std::vector<std::string>{};
  std::string why;
  const std::optional<std::string> read = read_regular_file(path, &why);
  if (!read) {
    *error = "the file cannot be read: " + why;
    return std::nullopt;
  }
  const std::string& bytes = *read;
  if (index_file)
    return text::split_lines(settings_io::index_config_text(bytes, "save_options", path));
  // Windows' own encoding takes every byte; elsewhere the reader takes UTF-8 only, and writing
  // back lines it could not read would garble them.
  if (platform != "win32" && !text::is_valid_utf8(bytes)) {
    *error = "'utf-8' codec can't decode the file: invalid UTF-8";
    return std::nullopt;
  }
  return text::split_lines(bytes);
}

bool has_control_character(std::string_view value) {
  for (unsigned char c : value)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

// What a value of each kind must be, for the warning when the reader would refuse it.
struct KindRule {
  SettingKind kind;
  const char* demand;
};

constexpr KindRule kind_rules[] = {
    {SettingKind::one_char, "must be a single character"},
    {SettingKind::section_sep, "cannot be \"/\" or \",\" alone"},
    {SettingKind::digits, "must be a number"},
    {SettingKind::folder, "must be an existing folder"},
};

std::string demand_of(SettingKind kind) {
  for (const KindRule& r : kind_rules)
    if (r.kind == kind) return r.demand;
  return "is not a value this setting can hold";
}

// Values the reader refuses but that stand for "not set" in the dialog: an unused one-character
// field is left empty.
bool reads_back(const SettingInfo& info, const std::string& value) {
  if (info.kind == SettingKind::one_char && value.empty()) return true;
  return setting_accepts(info.key, value);
}

void open_failure(const std::string& path, const std::string& error) {
  lg::debug("save_options: Could not open the configuration file " + path + ": " + error);
  message_box("error", "Could not open the configuration file " + path + ".\n" + error);
}

// The settings lines of the dialog's values, in config_names order.
std::vector<OptionLine> dialog_lines() {
  std::vector<OptionLine> lines;
  for (const std::string& key : config_names) {
    if (!has_options_var(key)) continue;
    const SettingInfo* info = find_setting(key);
    if (!info) continue;
    const std::string value = read_var(key);
    if (std::holds_alternative<bool*>(info->value))
      lines.push_back({key, options_detail::var_true(value) ? "yes" : "no"});
    else
      lines.push_back({key, value});
  }
  return lines;
}

// Every setting the dialog edits takes its variable's value, unconverted.
void take_dialog_values() {
  for (const std::string& key : config_names) {
    if (!has_options_var(key)) continue;
    const SettingInfo* info = find_setting(key);
    if (!info) continue;
    const std::string value = read_var(key);
    if (auto* flag = std::get_if<bool*>(&info->value)) **flag = options_detail::var_true(value);
    else if (auto* str = std::get_if<std::string*>(&info->value)) **str = value;
  }
}

// Step 4. default.cfg is read in full before it is written: lines that cannot be read would be
// lost, so such a file stays as it is and the failure is reported.
void write_system_lines() {
  const std::string path = default_config_file();
  std::string error;
  auto old_lines = read_lines(path, &error);
  if (!old_lines) return open_failure(path, error);
  const std::string text =
      system_config_text(*old_lines, read_var("bak_folder"),
                         options_detail::var_true(read_var("open_last")));
  if (auto err = write_file_atomic(path, platform_line_ends(text))) open_failure(path, *err);
}

void bind_page_order_key() {
  const std::string sequence =
      platform == "darwin" ? "<Command-Shift-Key-P>" : "<Control-Shift-Key-P>";
  const bool usable = locator_style != "url";
  set_entry_state(tools_menu, 16, usable);
  set_entry_state(view_menu, 1, usable);
  tk::call({"bind", root, sequence, usable ? "::corvane::options_page_order %W" : ""});
}

// Step 5: the running program follows the new settings.
void apply_settings(const std::string& dialog) {
  if (dict_words && dict_words->lang != spell_lang && file_services.load_dictionary) {
    // The dictionary window edits the words of the language being left.
    close_wordlist_windows(true);
    file_services.load_dictionary();
  }
  if (realpha) read_realphas();
  bind_page_order_key();
  autosave();
  set_range_seps();
  do_preview(std::nullopt, true, suppress_preview);
  set_status();
  tk::call({"destroy", dialog});
}

}  // namespace

std::optional<std::string> options_check(const std::string& max_undiff_text,
                                         const std::string& autosave_text,
                                         const std::string& max_page_text,
                                         const std::string& bak_folder_text) {
  if (!is_int(max_undiff_text) || !digits_above(max_undiff_text, "0"))
    return "The Maximum undifferentiated locators value must be a number greater than zero.";
  if (!is_int(autosave_text)) return "The backup interval must be a number 0 or higher.";
  if (!is_int(max_page_text) || digits_above(max_page_text, "99999"))
    return "The Maximum page number value must be a number less than 100000.";
  if (!is_folder(bak_folder_text)) return "The backup folder must be an existing folder.";
  return std::nullopt;
}

std::optional<std::string> options_value_problem(const std::vector<OptionLine>& lines) {
  for (const OptionLine& l : lines) {
    if (has_control_character(l.value))
      return "The value of the setting \"" + l.key +
             "\" holds a line break or another control character, which a settings file cannot "
             "hold. Please remove it.";
    // The file's reader splits each line at "=" and trims both halves: a value with "=" in it
    // would be skipped, and blanks at its ends dropped, so the next open would lose it.
    if (l.value.find('=') != std::string::npos)
      return "The value of the setting \"" + l.key +
             "\" holds \"=\", which a settings file cannot hold. Please choose another.";
    if (text::trim(l.value) != l.value)
      return "The value \"" + l.value + "\" of the setting \"" + l.key +
             "\" begins or ends with a blank, which a settings file does not keep. Please "
             "remove it.";
    const SettingInfo* info = find_setting(l.key);
    if (info && !reads_back(*info, l.value))
      return "The value \"" + l.value + "\" of the setting \"" + l.key + "\" " +
             demand_of(info->kind) + ".";
  }
  return std::nullopt;
}

std::string options_config_text(const std::vector<std::string>& old_lines,
                                 const std::vector<OptionLine>& lines) {
  std::string out;
  for (const std::string& old : old_lines) {
    const std::string key = line_key(old);
    bool written = false;
    for (const OptionLine& l : lines) written = written || l.key == key;
    if (!written) out += old + "\n";
  }
  for (const OptionLine& l : lines) out += l.key + " = " + l.value + "\n";
  return out;
}

std::string system_config_text(const std::vector<std::string>& old_lines,
                               const std::string& bak_folder_text, bool open_last_on) {
  std::string out;
  for (const std::string& old : old_lines) {
    const std::string key = line_key(old);
    if (key == "open_last" || key == "bak_folder") continue;
    out += old + "\n";
  }
  out += "bak_folder = " + bak_folder_text + "\n";
  out += std::string("open_last = ") + (open_last_on ? "yes" : "no") + "\n";
  return out;
}

void save_options(const std::string& dialog) {
  if (auto warning = options_check(read_var("max_undiff"), read_var("autosave_int"),
                                   read_var("max_page"), read_var("bak_folder"))) {
    message_box("warning", *warning);
    options_detail::raise_if_open(dialog);
    return;
  }
  if (auto warning = options_value_problem(dialog_lines())) {
    message_box("warning", *warning);
    options_detail::raise_if_open(dialog);
    return;
  }

  std::string target;
  if (!cur_path) {
    std::string answer = tk::call(
        {"tk_messageBox", "-parent", root, "-type", "yesno", "-icon", "question", "-title",
         save_title, "-message",
         "The current index is untitled, so the settings will be saved to the system "
         "configuration. Continue?"});
    if (answer != "yes") return;
    target = default_config_file();
  } else {
    const std::string folder = *index_config_folder();
    std::error_code ec;
    fs::create_directory(folder, ec);  // a failure shows when the file cannot be written
    target = folder + *index_base_name() + ".cfg";
  }

  std::string error;
  auto old_lines = read_lines(target, &error, cur_path.has_value());
  if (!old_lines) return open_failure(target, error);
  // The new text is made from the variables alone, so a file that cannot be written leaves
  // every setting as it was.
  const std::string text = options_config_text(*old_lines, dialog_lines());
  if (auto err = write_file_atomic(target, platform_line_ends(text)))
    return open_failure(target, *err);
  take_dialog_values();

  write_system_lines();
  apply_settings(dialog);
}

}  // namespace corvane
