// Copying an index's configuration files, and the line filters of default.cfg and templates.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "corvane/files/internal.h"
#include "corvane/settings/settings.h"
#include "support/log/log.h"
#include "support/re/re.h"
#include "support/text/text.h"

namespace corvane {

namespace fs = std::filesystem;

namespace {

bool is_folder(const std::string& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

bool is_file(const std::string& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// A copy is a safe write of the source's bytes, so a failure never leaves half a target.
opt_str copy_bytes(const std::string& from, const std::string& to) {
  std::error_code ec;
  auto size = fs::file_size(from, ec);
  if (ec) return ec.message() + ": '" + from + "'";
  std::string bytes(size, '\0');
  std::FILE* f = std::fopen(from.c_str(), "rb");
  if (!f) return std::string(std::strerror(errno)) + ": '" + from + "'";
  std::size_t got = std::fread(bytes.data(), 1, size, f);
  bool bad = std::ferror(f);
  std::fclose(f);
  if (bad) return "Input/output error: '" + from + "'";
  bytes.resize(got);
  return write_file_atomic(to, bytes);
}

}  // namespace

void copy_configs(const std::string& old_path, const std::string& new_path, bool to_template,
                  bool from_template) {
  if (old_path == text::replace_all(new_path, "\\", "/")) return;
  const std::string fallback = appdata + "/Configs/";
  const std::string old_base = base_of(old_path);
  const std::string new_base = base_of(new_path);

  auto dir = [](const std::string& p) {
    std::string d = folder_of(p);
    return d.empty() ? std::string(".") : d;
  };
  std::string source = dir(old_path) + "/";
  if (!from_template) source += old_base + "_configs/";
  if (!is_folder(source)) source = fallback;

  std::string target = dir(new_path) + "/";
  if (!to_template) target += new_base + "_configs/";
  if (!is_folder(target)) {
    std::error_code ec;
    fs::create_directory(target, ec);
    if (ec) {
      lg::error("copy_configs: could not create the configurations folder " + target +
                "; using default ... :" + ec.message());
      target = fallback;
    }
  }
  if (!is_folder(source) || !is_folder(target)) return;

  const std::string target_suffix = to_template ? "t" : "";
  const std::string source_suffix = from_template ? "t" : "";
  std::vector<std::pair<std::string, std::string>> copies;
  if (!to_template)
    copies.push_back({source + old_base + (from_template ? ".lmxt" : ".cfg"),
                      target + new_base + ".cfg"});
  for (const char* ext : {".abb", ".n2a", ".fws"})
    copies.push_back({source + old_base + ext + source_suffix,
                      target + new_base + ext + target_suffix});

  for (const auto& [from, to] : copies) {
    if (!is_file(from)) continue;
    if (opt_str err = copy_bytes(from, to)) {
      lg::error("copy_configs: Could not copy file(s). " + *err);
      files_detail::warn("Lexmora",
                         "Lexmora could not copy one or more configuration files.\n" + *err);
      return;
    }
  }
}

namespace {

bool is_recent_key(const std::string& key) {
  for (const char* f : {"file0", "file1", "file2", "file3", "file4"})
    if (key == f) return true;
  return false;
}

bool is_exit_key(const std::string& key) {
  for (const std::string& name : style_names)
    if (key == name) return true;
  return is_recent_key(key) || (platform == "linux" && key == "accepted");
}

bool holds_line_break(const std::string& value) {
  return value.find_first_of("\r\n") != std::string::npos;
}

// One generated line; a value with a line break would write a second line that the next start
// reads as a setting of its own, so it gives none.
void add_line(std::string& out, const std::string& key, const std::string& value) {
  if (holds_line_break(value)) {
    lg::warning("exit: the value of " + key + " holds a line break; not written");
    return;
  }
  out += key + " = " + value + "\n";
}

// The line without its line end.
std::string bare(std::string line) {
  if (!line.empty() && line.back() == '\n') line.pop_back();
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// The key of a "key = value" line, or none for a line with no "=" or more than one.
opt_str pair_key(const std::string& line) {
  auto halves = text::split(line, "=");
  if (halves.size() != 2) return std::nullopt;
  return text::trim(halves[0]);
}

// The lines of the recent files that still name a file.
void add_recent_lines(std::string& out) {
  const std::optional<std::string>* recent[] = {&file0, &file1, &file2, &file3, &file4};
  for (int i = 0; i < 5; ++i) {
    const auto& value = *recent[i];
    if (!value || value->empty()) continue;
    std::error_code ec;
    if (!fs::is_regular_file(text::replace_all(*value, "\\", "/"), ec) &&
        !fs::is_regular_file(*value, ec))
      continue;
    std::string shown = platform == "win32" ? text::replace_all(*value, "/", "\\") : *value;
    add_line(out, "file" + std::to_string(i), shown);
  }
}

}  // namespace

std::string exit_config_text(const std::vector<std::string>& old_lines) {
  std::string out;
  for (const std::string& old : old_lines) {
    const std::string line = bare(old);
    if (re::match("\\s*#", line)) {
      out += line + "\n";
      continue;
    }
    if (re::match("^\\s*$", line)) continue;
    const opt_str key = pair_key(line);
    if (!key || is_exit_key(*key)) continue;
    out += line + "\n";
  }
  add_recent_lines(out);
  for (const std::string& key : style_names) {
    if (key == "color_syntax") {
      add_line(out, key, color_syntax ? "yes" : "no");
      continue;
    }
    opt_str value = setting_text(key);
    if (!value) continue;
    // A cleared indent is the user's choice of no indent, and "sub_indent = " reads back as that.
    // The other styles are never stored empty by Save; an empty line of theirs would only be
    // refused at the next start, or take the place of the default.
    if (value->empty() && key != "sub_indent") continue;
    add_line(out, key, *value);
  }
  if (platform == "linux") add_line(out, "accepted", accepted ? "yes" : "no");
  return out;
}

std::string recent_files_config_text(const std::vector<std::string>& old_lines) {
  std::string out;
  for (const std::string& old : old_lines) {
    const std::string line = bare(old);
    const opt_str key = pair_key(line);
    if (key && is_recent_key(*key)) continue;
    out += line + "\n";
  }
  add_recent_lines(out);
  return out;
}

std::vector<std::string> template_lines(const std::vector<std::string>& cfg_lines) {
  std::vector<std::string> kept;
  for (const std::string& line : cfg_lines)
    if (!re::match("file|highlight|group", line)) kept.push_back(line);
  return kept;
}

}  // namespace corvane
