// The Import command's core: reading the chosen file into lines, refusing the program's own
// index files, and handing the lines to the reader for the file's extension.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "corvane/interchange/interchange.h"
#include "corvane/settings/settings.h"
#include "support/log/log.h"
#include "support/re/re.h"
#include "support/text/text.h"

namespace corvane {

namespace {

// The raw bytes, or the reason they could not be had. Only a regular file is read, and the limit
// holds on the bytes read: a FIFO or a link to a device named like an import must not hang the
// program or fill its memory.
std::optional<std::string> read_bytes(const std::string& path, std::string& error) {
  std::string why;
  std::optional<std::string> bytes = read_regular_file(path, &why, import_size_limit);
  if (bytes) return bytes;
  if (why == too_large_reason(import_size_limit))
    error = text::upper_first(why) + " and cannot be imported.";
  else
    error = why;
  return std::nullopt;
}

enum class Encoding { utf8, latin1 };

// not_text is set when the bytes were refused before any decoding. A Latin-1 reading puts the
// first line that is not UTF-8 into *non_utf8, for the user to check.
std::optional<Lines> read_as(const std::string& path, Encoding enc, std::string& error,
                             std::optional<std::string>& not_text,
                             std::optional<NonUtf8Line>* non_utf8 = nullptr) {
  std::optional<std::string> bytes = read_bytes(path, error);
  if (!bytes) return std::nullopt;
  if ((not_text = not_import_text(*bytes))) return std::nullopt;
  if (enc == Encoding::utf8) {
    if (!text::is_valid_utf8(*bytes)) {
      error = "The file is not valid UTF-8 text.";
      return std::nullopt;
    }
    return split_import_lines(*bytes);
  }
  if (non_utf8) *non_utf8 = first_non_utf8_line(*bytes);
  return split_import_lines(text::latin1_to_utf8(*bytes));
}

struct Reader {
  const char* extension;
  std::function<std::optional<std::string>(const Lines&, const ImportUi&)> read;
};

const std::vector<Reader>& readers() {
  static const std::vector<Reader> table = {
      {".ixml", [](const Lines& l, const ImportUi& ui) { return import_ixml(l, ui); }},
      {".txtsky8", [](const Lines& l, const ImportUi& ui) { return import_sky8(l, false, ui); }},
      {".txt", [](const Lines& l, const ImportUi&) { return import_text(l); }},
      {".mbk", [](const Lines& l, const ImportUi& ui) { return import_mbk(l, ui); }},
      {".tab", [](const Lines& l, const ImportUi& ui) { return import_sky8(l, true, ui); }},
  };
  return table;
}

struct NotText {
  bool (*holds)(std::string_view bytes);
  const char* says;
};
// A byte-order mark opens what Windows saves as "Unicode" text. A NUL byte is in no text the
// readers take: it marks UTF-16 without its mark, or a file that is no text at all.
constexpr NotText not_text_kinds[] = {
    {[](std::string_view b) { return b.starts_with("\xFF\xFE") || b.starts_with("\xFE\xFF"); },
     "is saved as UTF-16 (Unicode) text, not as UTF-8 or Latin-1 text."},
    {[](std::string_view b) { return b.find('\0') != std::string_view::npos; },
     "holds NUL bytes: it is not UTF-8 or Latin-1 text."},
};

}  // namespace

std::optional<std::string> not_import_text(std::string_view bytes) {
  for (const NotText& kind : not_text_kinds)
    if (kind.holds(bytes)) return std::string(kind.says);
  return std::nullopt;
}

std::string restore_range_sections(std::string_view list) {
  // A separator holding the range hyphen leaves no way to tell a section from a range end.
  if (locator_style != "multi" || multi_sep.empty() || multi_sep.find('-') != std::string::npos)
    return std::string(list);
  const std::string sep = re::escape(multi_sep);
  // The writers shorten a range only when both ends name the same section, a run of digits or
  // capitals before the separator; emphasis marks may stand around either end.
  const re::Regex& first = re::compiled("^[\\*_]*([0-9A-Z]+)" + sep + "[\\*_]*[0-9]");
  const re::Regex& has_section = re::compiled("^[\\*_]*[0-9A-Z]+" + sep);
  const re::Regex& bare_last = re::compiled("^([\\*_]*)([0-9].*)$");
  std::vector<std::string> locators = text::split(list, ",");
  for (std::string& loc : locators) {
    const std::size_t dash = loc.find('-');
    if (dash == std::string::npos) continue;
    const std::string from = loc.substr(0, dash), to = loc.substr(dash + 1);
    re::Match start = re::match(first, from);
    if (!start || re::match(has_section, to)) continue;
    if (re::Match last = re::match(bare_last, to))
      loc = from + "-" + last.group(1) + start.group(1) + multi_sep + last.group(2);
  }
  return text::join(locators, ",");
}

Lines split_import_lines(std::string_view text) {
  Lines lines;
  const std::size_t n = text.size();
  for (std::size_t from = 0; from < n;) {
    std::size_t at = from;
    while (at < n && text[at] != '\n' && text[at] != '\r') ++at;
    std::string& line = lines.emplace_back();
    if (at == n) {
      line.assign(text.substr(from));
      break;
    }
    line.reserve(at - from + 1);
    line.assign(text.substr(from, at - from));
    line += '\n';
    from = at + (text[at] == '\r' && at + 1 < n && text[at + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

ImportRead read_import_file(const std::string& path) {
  ImportRead r;
  std::string error;
  if (std::optional<Lines> l = read_as(path, Encoding::utf8, error, r.not_text)) {
    r.lines = std::move(*l);
    return r;
  }
  if (r.not_text) return r;
  r.error1 = error;
  lg::error("do_import: Could not open file: " + path + " " + error);
  error.clear();
  if (std::optional<Lines> l = read_as(path, Encoding::latin1, error, r.not_text, &r.latin1_line)) {
    r.lines = std::move(*l);
    return r;
  }
  if (r.not_text) return r;
  r.error2 = error;
  lg::error("do_import: Could not open file: " + path + " " + error);
  return r;
}

std::string line_for_box(std::string_view line) {
  const bool ended = !line.empty() && line.back() == '\n';
  return text::shortened(line.substr(0, line.size() - (ended ? 1 : 0)), 200) + (ended ? "\n" : "");
}

std::optional<std::string> import_file(const std::string& path, const ImportUi& ui,
                                       const std::function<void(const std::string&)>& open_index) {
  ImportRead r = read_import_file(path);
  if (r.not_text) {
    if (ui.warning)
      ui.warning("Import", path + " " + *r.not_text +
                               " Please save it as UTF-8 text and import it again.");
    return std::nullopt;
  }
  if (r.lines.empty()) {
    std::string msg = "Could not open " + path + "\n";
    if (r.error1) msg += "Error: " + *r.error1;
    // Both readings meet a missing or too large file alike: its reason is given once.
    if (r.error2 && !r.error2->empty() && r.error2 != r.error1) msg += "\nError: " + *r.error2;
    if (ui.warning) ui.warning("Import", msg);
    return std::nullopt;
  }
  // The open index stays attached to its file until an import really replaces the pane (the
  // import finish): a refused file leaves the document exactly as it was.
  if (re::match(re::compiled("!lexmora"), r.lines.front())) {
    const bool open =
        ui.ok_cancel && ui.ok_cancel("Lexmora",
                                     "The file you selected is a Lexmora saved input file. Do you "
                                     "want to open it?");
    if (open && open_index) open_index(path);
    return std::nullopt;
  }
  // Windows programs often open a UTF-8 file with a byte-order mark. It is no text of the first
  // record: left there, the first heading would differ from the same heading further down, and
  // the index would show it twice.
  if (text::starts_with(r.lines.front(), "\xEF\xBB\xBF")) r.lines.front().erase(0, 3);
  const std::string ext = std::filesystem::path(path).extension().string();
  const std::string lower = text::lower(ext);
  for (const Reader& reader : readers()) {
    if (lower != reader.extension) continue;
    std::optional<std::string> cards = reader.read(r.lines, ui);
    // One record of a file can make one card longer than the pane can lay out while keys are
    // typed (a heading with all its pages): such cards stay out, and so does the rest.
    if (std::optional<LongLine> long_line = cards ? first_long_line(*cards) : std::nullopt) {
      if (ui.warning) ui.warning("Import", long_line_message(path, *long_line, "card"));
      return std::nullopt;
    }
    // Cards read from Latin-1 may hold wrong characters (a Windows quote becomes a control
    // character): the user hears of it before the cards replace the pane, as at an open.
    if (cards && r.latin1_line) {
      const std::string note = latin1_reading_message(path, *r.latin1_line);
      lg::warning("do_import: " + note);
      if (ui.warning) ui.warning("Import", note);
    }
    return cards;
  }
  if (ui.warning) ui.warning("Import", "Unknown file type \"" + ext + "\".");
  return std::nullopt;
}

}  // namespace corvane
