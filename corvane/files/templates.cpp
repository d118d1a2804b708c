// Saving the open index's settings as a template, and applying a template to it.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "corvane/files/internal.h"
#include "corvane/interchange/interchange.h"
#include "corvane/preview/preview.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/log/log.h"
#include "support/re/re.h"
#include "support/text/text.h"

namespace corvane {

using namespace files_detail;
using settings_io::lines_with_ends;

namespace {

std::optional<std::string> read_all(const std::string& path, std::string* err) {
  std::string why;
  std::optional<std::string> bytes = read_regular_file(path, &why);
  if (!bytes) *err = why + ": '" + path + "'";
  return bytes;
}

std::string index_config_file() {
  std::string base = base_of(*cur_path);
  std::string dir = folder_of(*cur_path);
  return (dir.empty() ? "." : dir) + "/" + base + "_configs/" + base + ".cfg";
}

bool has_index_file() { return cur_path && !cur_path->empty(); }

// Why a file is no text of the kind named (settings, a word list), as the end of a sentence that
// begins with its name; none for a file that reads, or that is not there (the copy and the read
// then pass it over).
opt_str no_text_of_kind(const std::string& path, const std::string& kind) {
  if (opt_str why = unreadable_text_file(path))
    return "cannot be read as " + kind + ": " + *why + ".";
  std::string ignored;
  if (opt_str bytes = read_regular_file(path, &ignored)) return not_import_text(*bytes);
  return std::nullopt;
}

// A group edit lends the pane to the group's cards and takes the index's file away for its
// length: without it there is no configuration to store or replace, and the template can wait
// for the merge back.
bool refused_during_group_edit(const std::string& title, const std::string& doing) {
  if (!editing_group) return false;
  inform(title, "Please merge the group back with Groups > Revert to Index before " + doing + ".");
  return true;
}

}  // namespace

opt_str files_detail::unusable_template(const std::string& chosen) {
  // The chosen file is read as the settings, its .lmxt twin copied as the index's configuration.
  std::vector<std::string> files = {chosen};
  if (template_path(chosen) != chosen) files.push_back(template_path(chosen));
  for (const std::string& file : files)
    if (opt_str why = no_text_of_kind(file, "settings")) return "The template " + file + " " + *why;
  // The template's lists replace the index's own: one that the list readers refuse would leave
  // the index without its abbreviations, re-alphabetizations or function words.
  const std::string dir = folder_of(chosen);
  for (const char* ext : {".abbt", ".n2at", ".fwst"}) {
    const std::string list = (dir.empty() ? "." : dir) + "/" + base_of(chosen) + ext;
    if (opt_str why = no_text_of_kind(list, "a word list"))
      return "The template's list " + list + " " + *why;
  }
  return std::nullopt;
}

void save_as_template(const opt_str&) {
  const std::string title = "Save as Template";
  if (refused_during_group_edit(title, "saving a template")) return;
  // Without an index file there is no configuration to store.
  if (!has_index_file()) {
    warn(title, "Lexmora was unable to read the configuration file for this index.");
    return;
  }
  std::string chosen = save_dialog({{"Template Files", "*.lmxt"}, {"All Files", "*.*"}},
                                   "Enter a name for the template");
  if (chosen.empty()) return;
  const std::string tpl = template_path(chosen);
  // An index kept under the templates' suffix would be replaced by its own settings lines.
  if (same_file(tpl, *cur_path)) {
    warn(title, "The template " + tpl +
                    " is the index file itself. Please choose another name for the template.");
    return;
  }
  const std::string cfg = index_config_file();

  std::string err;
  std::optional<std::string> bytes = read_all(cfg, &err);
  if (bytes && !text::is_ascii(*bytes)) {
    lg::error("save_as_template: Could not open file as ASCII: " + cfg +
              " 'ascii' codec can't decode the file");
    // The index opened with such a file read as Windows-1252; the template takes that reading.
    bytes = settings_io::index_config_text(std::move(*bytes), "save_as_template", cfg);
  } else if (!bytes) {
    lg::error("save_as_template: Could not open file as ASCII: " + cfg + " " + err);
  }
  if (!bytes) {
    warn(title, "Lexmora was unable to read the configuration file for this index.");
    return;
  }
  std::string data;
  for (const std::string& line : template_lines(lines_with_ends(*bytes))) data += line;
  if (opt_str werr = write_file_atomic(tpl, platform_line_ends(data))) {
    lg::error("save_as_template: could not write to template file " + tpl + " " + *werr);
    warn(title, "Lexmora was unable to write to the selected template file.");
    return;
  }
  copy_configs(*cur_path, tpl, true, false);
}

void apply_template(const opt_str&) {
  const std::string title = "Apply Template";
  if (refused_during_group_edit(title, "applying a template")) return;
  if (!has_index_file()) {
    save_as();
    // A template needs an index file to belong to.
    if (!has_index_file()) return;
  }
  std::string tpl = open_dialog({{"Template Files", "*.lmxt"}, {"All Files", "*.*"}},
                                "Please select a template (.lmxt) file");
  if (tpl.empty()) return;
  // The template's bytes replace the index's configuration file: one the reader refuses would
  // leave the index with no settings at its next open.
  if (opt_str why = unusable_template(tpl)) {
    lg::error("apply_template: " + *why);
    warn(title, *why + "\nThe index's settings are left as they were.");
    return;
  }
  const std::string cfg = index_config_file();

  // The index's own group and highlight lines outlive the template.
  std::vector<std::string> kept;
  std::error_code ec;
  if (std::filesystem::exists(cfg, ec)) {
    std::string err;
    std::optional<std::string> bytes = read_all(cfg, &err);
    // Kept from the Windows-1252 reading the index opened with, and written back as UTF-8.
    if (bytes) bytes = settings_io::index_config_text(std::move(*bytes), "apply_template", cfg);
    if (!bytes) {
      lg::error("apply_template: Could not read configuration file " + cfg + " " + err);
      warn(title, "Lexmora was unable to read the configuration file for this index.\n" + err);
      return;
    }
    for (const std::string& line : lines_with_ends(*bytes))
      if (re::match("group|highlight", line)) kept.push_back(line);
  }

  // The word-list windows and the Settings dialog hold the lists and settings about to be
  // replaced: saved afterwards, they would quietly put them back over the template's.
  if (file_services.close_wordlists && !file_services.close_wordlists()) return;
  if (file_services.close_settings) file_services.close_settings();

  copy_configs(tpl, *cur_path, false, true);
  read_config(tpl, ConfigOrigin::index);
  set_status();
  read_realphas();
  read_abbrevs();
  read_fws();
  do_preview();

  // The new file: what the copy left (the template's lines, or the old file when the template
  // had no settings twin), without group and highlight lines, so that the kept ones stand once.
  std::string data;
  std::string err;
  if (std::optional<std::string> bytes = read_all(cfg, &err)) {
    for (const std::string& line : lines_with_ends(*bytes))
      if (!re::match("group|highlight", line)) data += line;
  }
  if (!data.empty() && data.back() != '\n') data += '\n';
  for (const std::string& line : kept) data += line;
  if (opt_str werr = write_file_atomic(cfg, platform_line_ends(data))) {
    lg::error("apply_template: Could not write configuration file " + cfg + " " + *werr);
    warn(title, *werr);
  }
  set_locator_style_entries(false);
}

}  // namespace corvane
