// The highlight and date-mark lines of the open index's configuration file.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "corvane/editpane/editpane.h"
#include "corvane/files/files.h"
#include "corvane/highlights/highlights.h"
#include "corvane/highlights/internal.h"
#include "corvane/shell/shell.h"
#include "support/log/log.h"
#include "support/re/re.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {

using namespace highlights_detail;

namespace {

namespace fs = std::filesystem;

// The whole file, or the failure's text.
bool read_bytes(const std::string& path, std::string& bytes, std::string& err) {
  std::optional<std::string> read = read_regular_file(path, &err);
  if (!read) return false;
  bytes = std::move(*read);
  return true;
}

}  // namespace

void save_highlights() {
  if (!cur_path || cur_path->empty()) return;
  const opt_str folder = index_config_folder();
  const opt_str base = index_base_name();
  if (!folder || !base) return;
  const std::string path = *folder + *base + ".cfg";

  std::vector<std::string> old_lines;
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) {
    std::string bytes, err;
    const bool ok = read_bytes(path, bytes, err);
    // Read as the configuration reader read it, and written back as UTF-8.
    if (ok) bytes = settings_io::index_config_text(std::move(bytes), "save_highlights", path);
    if (!ok) {
      // Rewriting without the lines that could not be read would lose the index's settings
      // and groups: the file stays as it is until it can be read.
      lg::error("save_highlights: Could not open config file: " + path + " " + err);
      return;
    }
    old_lines = settings_io::lines_with_ends(bytes);
  }

  std::vector<HighlightRecord> new_highlights = highlights_from_tags();
  std::vector<DateTagRecord> new_dates = todays_date_marks();
  const std::string data = highlight_config_text(old_lines, new_highlights, new_dates);
  if (write_file_atomic(path, platform_line_ends(data))) {
    lg::error("save_highlights: Could not open config file: " + path);
    return;
  }
  highlights = std::move(new_highlights);
  date_tags = std::move(new_dates);
}

}  // namespace corvane
