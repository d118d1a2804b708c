// The readers of the re-alphabetization, abbreviation and function-word lists: the default
// list of the data folder, then the open index's own list, merged into one map each.
#include <filesystem>
#include <functional>

#include "corvane/settings/file_io.h"
#include "corvane/settings/settings.h"
#include "support/log/log.h"
#include "support/text/text.h"

namespace fs = std::filesystem;

namespace corvane {

namespace {

// The folder part and the file name of cur_path.
struct PathParts {
  std::string dir, name;
};

PathParts split_path(const std::string& path) {
  auto cut = path.find_last_of(platform == "win32" ? "/\\" : "/");
  if (cut == std::string::npos) return {".", path};
  return {path.substr(0, cut), path.substr(cut + 1)};
}

// The file name without its last extension; a leading dot starts no extension.
std::string strip_extension(const std::string& name) {
  auto dot = name.find_last_of('.');
  if (dot == std::string::npos || name.find_first_not_of('.') > dot) return name;
  return name.substr(0, dot);
}

struct Source {
  std::string path;
  bool local;
};

// How one list differs from the others.
struct ListSpec {
  std::string type;        // "n2a", "abb", "fws"
  bool pairs;              // "key = value" lines, or one word a line
  std::optional<WordMap>* map;
  // A source that could not be read (exists: the file is still there): logs it and gives the
  // Error Report's line, if any.
  std::function<std::string(const std::string& path, const std::string& why, bool exists)> unreadable;
  // An entry line (exactly as read, line end included) that does not parse.
  // Gives the Error Report's line for it (after logging it).
  std::function<std::string(const std::string& line, const std::string& path)> invalid;
};

bool is_comment(const std::string& line) { return !line.empty() && line[0] == '#'; }

std::vector<Source> sources(const ListSpec& spec) {
  std::vector<Source> found;
  std::string def = default_configs_folder() + "/default." + spec.type;
  if (settings_io::is_file(def)) found.push_back({def, false});
  auto folder = index_config_folder();
  auto base = index_base_name();
  if (!folder || !base) return found;
  std::string own = *folder + *base + "." + spec.type;
  if (!settings_io::is_file(own)) {
    // This read takes the legacy list itself; later reads find the copy.
    own = appdata + "/Configs/" + *base + "." + spec.type;
    copy_config(*base, spec.type);
  }
  if (settings_io::is_file(own)) found.push_back({own, true});
  return found;
}

// What one read of a list found wrong, kept in file_problems as well as in messages.
void report(const std::string& text, std::string& found) {
  messages += text;
  found += text;
}

void read_source(const ListSpec& spec, const Source& src, WordMap& map, std::string& found) {
  std::string why;
  std::optional<std::string> bytes = settings_io::read_bytes(src.path, &why);
  if (bytes && !text::is_valid_utf8(*bytes)) {
    why = "not valid UTF-8";
    bytes.reset();
  }
  if (!bytes) {
    std::error_code ec;
    report(spec.unreadable(src.path, why + ": " + src.path, fs::exists(src.path, ec)), found);
    return;
  }
  for (const auto& line : settings_io::lines_with_ends(*bytes)) {
    if (is_comment(line) || text::trim(line).empty()) continue;
    if (!spec.pairs) {
      map.put(text::trim(line), {"", src.local});
      continue;
    }
    auto halves = text::split(line, "=");
    if (halves.size() != 2) {
      report(spec.invalid(line, src.path), found);
      continue;
    }
    map.put(text::trim(halves[0]), {text::trim(halves[1]), src.local});
  }
}

void read_list(const ListSpec& spec) {
  WordMap map;
  std::string found;
  for (const auto& src : sources(spec)) read_source(spec, src, map, found);
  if (found.empty())
    file_problems.erase(spec.type);
  else
    file_problems.put(spec.type, found);
  if (map.empty())
    spec.map->reset();
  else
    *spec.map = std::move(map);
}

std::string quoted_entry(const char* what, const std::string& line, const std::string& path) {
  // The line keeps its own line end, which ends the message's line too.
  return std::string("Invalid ") + what + " entry \"" + line + "\" in " + path + " - skipping ...";
}

}  // namespace

std::optional<std::string> index_base_name() {
  if (!cur_path) return std::nullopt;
  return strip_extension(split_path(*cur_path).name);
}

std::optional<std::string> index_config_folder() {
  if (!cur_path) return std::nullopt;
  auto parts = split_path(*cur_path);
  return parts.dir + "/" + strip_extension(parts.name) + "_configs/";
}

void copy_config(const std::string& base, const std::string& type) {
  if (type != "cfg" && type != "n2a" && type != "abb" && type != "fws") return;
  if (!cur_path) return;
  std::string legacy = appdata + "/Configs/" + base + "." + type;
  if (!settings_io::is_file(legacy)) return;
  std::string folder = split_path(*cur_path).dir + "/" + base + "_configs/";
  std::string target = folder + base + "." + type;
  std::error_code ec;
  if (!settings_io::is_folder(folder)) fs::create_directory(folder, ec);
  if (!ec) fs::copy_file(legacy, target, fs::copy_options::overwrite_existing, ec);
  if (ec)
    lg::debug("copy_config: could not create the new configuration file " + target + ": " +
              ec.message());
}

std::string file_problem_text() {
  std::string out;
  for (const std::string& key : file_problems.keys) out += *file_problems.find(key);
  return out;
}

void read_realphas() {
  realpha_map.reset();
  if (!realpha) {
    file_problems.erase("n2a");
    return;
  }
  read_list({"n2a", true, &realpha_map,
             [](const std::string& path, const std::string& why, bool exists) {
               lg::error("read_realphas: could not open file: " + why);
               if (!exists) return std::string();
               return "Found realphabetization file " + path +
                      " but could not open it - skipping ...\n";
             },
             [](const std::string& line, const std::string& path) {
               std::string m = quoted_entry("realphabetization", line, path);
               lg::error(m);
               return m;
             }});
}

void read_abbrevs() {
  read_list({"abb", true, &abbrev_map,
             [](const std::string& path, const std::string& why, bool exists) {
               if (!exists) return std::string();
               lg::error("read_abbrevs: Found abbreviations file " + path +
                         " but could not open it - skipping: " + why);
               return "Found abbreviations file " + path + " but could not open it - skipping ...\n";
             },
             [](const std::string& line, const std::string& path) {
               std::string m = quoted_entry("abbreviation", line, path);
               lg::error(m);
               return m;
             }});
}

void read_fws() {
  read_list({"fws", false, &fw_map,
             [](const std::string& path, const std::string& why, bool exists) {
               if (!exists) return std::string();
               lg::error("read_fws: Found function words file " + path +
                         " but could not open it. " + why);
               return "Found function words file " + path + " but could not open it - skipping ...\n";
             },
             [](const std::string&, const std::string&) { return std::string(); }});
  fw_pat.reset();
  if (fw_map && fw_pat_builder) fw_pat_builder();
}

}  // namespace corvane
