// The configuration file reader: settings lines into the settings, highlight, date-mark and
// group lines into their containers.
#include <array>
#include <cstdint>

#include "corvane/settings/file_io.h"
#include "corvane/settings/settings.h"
#include "support/log/log.h"
#include "support/text/text.h"

namespace corvane {

namespace {

// Windows-1252 characters of the bytes 0x80 to 0x9F; 0 marks the five bytes it leaves undefined.
constexpr std::array<char32_t, 32> cp1252_high = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::optional<std::string> decode_cp1252(std::string_view bytes, std::string* error) {
  std::u32string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    auto b = static_cast<unsigned char>(bytes[i]);
    char32_t c = b;
    if (b >= 0x80 && b <= 0x9F) {
      c = cp1252_high[b - 0x80];
      if (c == 0) {
        *error = "byte " + std::to_string(b) + " at position " + std::to_string(i) +
                 " has no character in Windows-1252";
        return std::nullopt;
      }
    }
    out.push_back(c);
  }
  return text::from_u32(out);
}

std::optional<std::string> decode_utf8(std::string_view bytes, std::string* error) {
  if (text::is_valid_utf8(bytes)) return std::string(bytes);
  // Name the first byte that breaks the encoding, as a reader would want to find it.
  std::size_t good = 0;
  while (good < bytes.size()) {
    std::size_t len = 1;
    auto b = static_cast<unsigned char>(bytes[good]);
    if (b >= 0xF0) len = 4;
    else if (b >= 0xE0) len = 3;
    else if (b >= 0xC0) len = 2;
    if (good + len > bytes.size() || !text::is_valid_utf8(bytes.substr(good, len))) break;
    good += len;
  }
  *error = "invalid UTF-8 at position " + std::to_string(good);
  return std::nullopt;
}

// The platform's default text encoding: Windows-1252 on Windows, UTF-8 elsewhere.
std::optional<std::string> decode_default(std::string_view bytes, std::string* error) {
  if (platform == "win32") return decode_cp1252(bytes, error);
  return decode_utf8(bytes, error);
}

bool is_comment(const std::string& line) { return text::starts_with(text::ltrim(line), "#"); }

bool starts_with_digit_after(const std::string& key, std::string_view prefix) {
  return key.size() > prefix.size() && text::starts_with(key, prefix) &&
         key[prefix.size()] >= '0' && key[prefix.size()] <= '9';
}

// Values of the highlight, date-mark and group lines: parts separated by single spaces.
std::vector<std::string> parts(const std::string& value) { return text::split(value, " "); }

// A highlight colour goes into the toolkit's tags and palettes; a bad one would make them fail
// long after the file was read.
bool usable_highlight_colour(const std::string& key, const std::string& colour) {
  if (is_known_colour(colour)) return true;
  lg::warning("read_config: refused colour for " + settings_io::printable(key) + ": " +
              settings_io::printable(colour));
  return false;
}

void read_highlight(const std::string& key, const std::string& value) {
  auto p = parts(value);
  if (p.size() != 3) return;
  if (!usable_highlight_colour(key, p[2])) return;
  highlights.push_back({key, p[0], p[1], p[2]});
}

void read_date_tag(const std::string& key, const std::string& value) {
  auto p = parts(value);
  if (p.size() != 2) return;
  date_tags.push_back({key, p[0], p[1]});
}

void read_group_name(const std::string& value) {
  auto p = text::split(value, "^");
  if (p.size() != 2) return;
  groups.put(text::trim(p[0]), text::trim(p[1]));
}

void read_group_range(const std::string& value) {
  auto p = parts(value);
  if (p.size() != 3) return;
  group_ranges.push_back({p[0], p[1], p[2]});
}

void read_group_highlight(const std::string& value) {
  auto p = parts(value);
  if (p.size() != 2) return;
  if (!usable_highlight_colour("group_highlights", text::trim(p[0]))) return;
  highlight_groups.put(text::trim(p[0]), text::trim(p[1]));
}

// Style values are the ones a hostile file would use to reach the preview's style sheet, so a
// refused one leaves a trace; other refused values are skipped silently.
void read_setting(const SettingInfo& s, const std::string& value, ConfigOrigin origin) {
  if (origin != ConfigOrigin::machine && machine_only_setting(s.key)) return;
  if (origin == ConfigOrigin::index && default_cfg_only_setting(s.key)) return;
  if (set_setting(s.key, value)) return;
  if (s.kind == SettingKind::colour || s.kind == SettingKind::font)
    lg::warning("read_config: unknown value for configuration key " + std::string(s.key) + ": " +
                settings_io::printable(value));
}

void read_pair(const std::string& key, const std::string& value, ConfigOrigin origin) {
  if (const SettingInfo* s = find_setting(key)) return read_setting(*s, value, origin);
  if (starts_with_digit_after(key, "highlight")) return read_highlight(key, value);
  if (text::starts_with(key, "created") || text::starts_with(key, "modified"))
    return read_date_tag(key, value);
  if (text::starts_with(key, "group_name")) return read_group_name(value);
  if (text::starts_with(key, "group_range")) return read_group_range(value);
  if (text::starts_with(key, "group_highlights")) return read_group_highlight(value);
  lg::warning("read_config: unknown configuration key " + settings_io::printable(key));
}

void read_line(const std::string& line, ConfigOrigin origin) {
  if (is_comment(line) || text::trim(line).empty()) return;
  auto halves = text::split(line, "=");
  if (halves.size() != 2) return;
  read_pair(text::trim(halves[0]), text::trim(halves[1]), origin);
}

// The file's text, or absent after the failure has been logged and reported.
std::optional<std::string> read_text(const std::string& filename, ConfigOrigin origin) {
  std::string first_error;
  std::optional<std::string> bytes = settings_io::read_bytes(filename, &first_error);
  std::optional<std::string> text;
  if (bytes) text = decode_default(*bytes, &first_error);
  if (text) return text;

  lg::error("read_config: Could not open file as ASCII: " + filename + " " + first_error);
  std::string problems = "Problem: " + first_error + "\n";
  if (bytes) {
    // Only a decoding failure is worth a second try.
    std::string second_error;
    text = decode_utf8(*bytes, &second_error);
    if (text) return text;
    lg::error("read_config: Could not open file as UTF-8: " + filename + " " + second_error);
    // Where UTF-8 is the default encoding both tries fail alike: the user hears of it once.
    if (second_error != first_error) problems += "Problem: " + second_error + "\n";
    // An index's own file holds its groups, highlights and date marks, which its saves write
    // back: refused, they would be lost at every save.
    if (origin == ConfigOrigin::index) {
      lg::warning("read_config: read as Windows-1252, to be saved as UTF-8: " + filename);
      const std::string note = "The configuration file " + filename +
                               " is not valid UTF-8 text. It was read as Windows-1252 and is "
                               "saved as UTF-8.\n";
      messages += note;
      // The Error Report keeps it for as long as the index stays open.
      file_problems.put("cfg", note);
      return settings_io::non_utf8_config_text(*bytes);
    }
  }
  messages += "Could not read the configuration file " + filename + "\n" + problems;
  return std::nullopt;
}

}  // namespace

std::string settings_io::non_utf8_config_text(std::string_view bytes) {
  std::string unused;
  if (std::optional<std::string> text = decode_cp1252(bytes, &unused)) return *text;
  return text::latin1_to_utf8(bytes);
}

std::string settings_io::index_config_text(std::string bytes, std::string_view reader,
                                           const std::string& path) {
  if (text::is_valid_utf8(bytes)) return bytes;
  lg::warning(std::string(reader) + ": config file not UTF-8, read as Windows-1252: " + path);
  return non_utf8_config_text(bytes);
}

void read_config(const std::string& filename, ConfigOrigin origin) {
  std::optional<std::string> content = read_text(filename, origin);
  if (!content) return;
  highlights.clear();
  for (const auto& line : text::split_lines(*content)) read_line(line, origin);
  set_range_seps();
}

}  // namespace corvane
