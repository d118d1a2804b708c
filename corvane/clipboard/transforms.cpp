// The text transforms of the clipboard commands: inversion, splitting, right-to-left marks,
// smart paste, plurals and the key chord that returns to the previous application.
#include <string>
#include <vector>

#include "corvane/clipboard/clipboard.h"
#include "support/re/re.h"
#include "support/text/text.h"

namespace corvane {
namespace {

// PCRE2's \s leaves out U+001C to U+001F and U+0085, which count as white space here as they do
// in the trimming of support/text.
#define WS "[\\s\\x{1c}-\\x{1f}\\x{85}]"

std::string first_upper(const std::string& word) {
  return text::upper(text::slice(word, 0, 1));
}

}  // namespace

bool too_long(std::string_view txt, std::size_t limit) {
  return text::length(text::trim(txt)) > limit;
}

bool has_space(std::string_view txt) {
  for (char32_t c : text::to_u32(txt))
    if (text::is_space(c)) return true;
  return false;
}

std::string invert_name(std::string_view txt, given_names style) {
  const std::vector<std::string> tokens = text::split_ws(txt);
  if (tokens.size() < 2) return text::trim(txt);
  std::string out = tokens.back() + ", ";
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    switch (style) {
      case given_names::whole:
        if (i) out += " ";
        out += tokens[i];
        break;
      case given_names::initials:
        if (i) out += " ";
        out += first_upper(tokens[i]) + ".";
        break;
      case given_names::initials_no_dots:
        out += first_upper(tokens[i]);
        break;
    }
  }
  return out;
}

std::vector<std::string> split_list_items(std::string_view txt) {
  static const re::Regex separator(",|" WS "+and" WS "+");
  return re::split(separator, txt);
}

std::string split_card_block(std::string_view txt, bool invert, std::string_view page) {
  std::string block;
  for (const std::string& piece : split_list_items(txt)) {
    const std::string item = text::trim(piece);
    if (item.empty()) continue;
    block += invert ? invert_name(item) : item;
    block += "#";
    block += page;
    block += "\n";
  }
  return block;
}

std::string rtl_text(std::string_view txt) {
  return "@\u202B" + std::string(txt) + "\u202C@";
}

std::string rtl_name(std::string_view txt) {
  const std::vector<std::string> tokens = text::split_ws(txt);
  if (tokens.size() < 2) return text::trim(txt);
  const std::vector<std::string> given(tokens.begin(), tokens.end() - 1);
  return "@" + tokens.back() + "@, @" + text::join(given, " ") + "@";
}

std::string smarten_up(std::string_view in) {
  if (in.empty()) return "";
  std::string s = text::lower(text::slice(in, 0, 1)) + text::slice(in, 1);
  static const re::Regex end_punctuation("[,\\.;:!\\?]+$");
  s = re::sub(end_punctuation, "", s);
  return text::collapse_spaces(s);
}

std::string plural_suffix(std::string_view txt) {
  static const re::Regex sibilant("(s|z|sh|ch)$");
  return re::search(sibilant, txt) ? "es" : "s";
}

std::vector<KeyStep> return_to_prev_keys(std::string_view platform) {
  // The release of the shortcut's modifier comes first, so the chord is not read as
  // Control+Alt+Tab; the held key is released again when its scope ends.
  if (platform == "win32")
    return {{"Control", false}, {"Alt", true},   {"Tab", true},
            {"Tab", false},     {"Alt", false},  {"Alt", false}};
  if (platform == "darwin")
    return {{"Command", false}, {"Command", true},  {"Tab", true},
            {"Tab", false},     {"Command", false}, {"Command", false}};
  return {};
}

}  // namespace corvane
