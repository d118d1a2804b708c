// Sort keys of headings: mark-up unwrapped, alphabetizing settings applied, then cleaned and
// lower-cased. Keys compare by code point, so a key that begins another sorts first.
#include <mutex>
#include <unordered_map>

#include "corvane/model/internal.h"
#include "corvane/model/model.h"
#include "corvane/settings/settings.h"
#include "support/text/text.h"

namespace corvane {
using namespace model_detail;

namespace {

// The characters both cleanings delete; all are ASCII, so a byte scan is exact on UTF-8.
bool key_punct(char c) {
  switch (c) {
    case '.': case ',': case '#': case '(': case ')': case '[': case ']': case '<': case '>':
    case '{': case '}': case '\'': case '"': case '!': case '?': case '_': case '*':
      return true;
    default:
      return false;
  }
}

// Most headings carry no mark-up; a pass runs only when its marker is there.
std::string unwrap_emphasis(std::string s) {
  if (s.find('_') != std::string::npos) s = rx_sub(rx<R"(_([^_]+)_)">(), R"(\1)", s);
  if (s.find('*') != std::string::npos) s = rx_sub(rx<R"(\*([^\*]+)\*)">(), R"(\1)", s);
  if (s.find('%') != std::string::npos) s = rx_sub(rx<R"(%([^%]+)%)">(), R"(\1)", s);
  if (s.find('@') != std::string::npos) s = rx_sub(rx<R"(@([^@]+)@)">(), R"(\1)", s);
  return s;
}

std::string clean(std::string_view s) { return alpha == "ww" ? ww(s) : ll(s); }

// Symbols that code below "0" keep their place; those between digits and letters, and after
// letters, go behind "/" so that symbols sort before digits and digits before letters.
bool slash_group(char32_t c) {
  return (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126);
}

// Every single blank splits, so runs of blanks give empty words and come back unchanged.
std::vector<std::string> split_blanks(std::string_view s) { return text::split(s, " "); }

bool is_upper_form(const std::string& w) { return text::upper(w) == w; }
bool is_lower_form(const std::string& w) { return text::lower(w) == w; }

// A backslash before each character with a meaning in the pattern syntax and before no other,
// so that the stored pattern stays readable (an apostrophe stays bare).
std::string escape_special(std::string_view s) {
  static constexpr std::string_view special = "()[]{}?*+-|^$\\.&~# \t\n\r\v\f";
  std::string out;
  for (char c : s) {
    if (special.find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

std::string ll(std::string_view str) {
  std::string out;
  out.reserve(str.size());
  for (char c : str)
    if (c != '-' && c != '/' && c != ' ' && !key_punct(c)) out += c;
  return out;
}

std::string ww(std::string_view str) {
  std::string out;
  out.reserve(str.size());
  for (char c : str) {
    if (c == '-' || c == '/') out += ' ';
    else if (!key_punct(c)) out += c;
  }
  return out;
}

std::string to_end(std::string_view str) {
  if (str.empty()) return std::string();
  if (text::starts_with(str, "$:")) return "zzzzzzzzzzz:" + std::string(str.substr(2));
  return std::string(str);
}

std::string do_ignore(std::string_view str) {
  std::string s(str);
  if (s.find('^') != std::string::npos) s = rx_sub(rx<R"(\^([^\^]+)\^)">(), R"(\1)", s);
  if (s.find('{') != std::string::npos) s = rx_sub(rx<R"(\{[^\}]+\})">(), "", s);
  return s;
}

std::string do_articles(std::string_view str) {
  if (!ignore_articles) return std::string(str);
  return rx_sub(rx<R"(^(_|\*|%|\*_|_\*)?(a|an|the)\s)", re::icase>(), R"(\1)", str, 1);
}

std::string do_unicode(std::string_view str) {
  if (!uni2ascii) return std::string(str);
  // Transliteration depends on the text alone and is by far the costliest step of a key; every
  // render of the same index asks again for the same headings, so the answers are kept. The
  // table is emptied when it grows large, which bounds its memory whatever is typed.
  // What the transliteration gives back for ASCII.
  if (text::is_ascii(str)) return std::string(str);
  static std::mutex lock;
  static std::unordered_map<std::string, std::string> known;
  std::string key(str);
  {
    std::lock_guard<std::mutex> hold(lock);
    auto it = known.find(key);
    if (it != known.end()) return it->second;
  }
  std::string value = text::to_ascii(str);
  std::lock_guard<std::mutex> hold(lock);
  if (known.size() >= 100000) known.clear();
  known.emplace(std::move(key), value);
  return value;
}

std::string do_abbrev(std::string_view str) {
  if (!alpha_abbrev || str.find("Mc") == std::string_view::npos) return std::string(str);
  return rx_sub(rx<R"((^| )Mc)">(), R"(\1mac)", str);
}

std::string do_realpha(std::string_view strg) {
  if (!alpha_nums && !realpha && alpharom == "text") return std::string(strg);
  const bool use_list = realpha && realpha_map && !realpha_map->empty();
  std::vector<std::string> words = split_blanks(strg);
  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::string w = words[i];
    const char* sep = i + 1 < words.size() ? " " : "";
    bool converted = false;
    if (alpharom != "text" && !w.empty() && w != "d" && w != "i" && w != "di") {
      std::string lw = text::lower(w);
      if (is_rom(lw) && (is_upper_form(w) || is_lower_form(w))) {
        w = std::to_string(rom2dec(lw));
        converted = true;
      }
    }
    if (use_list) {
      if (const WordRecord* rec = realpha_map->find(w)) {
        out += rec->text;
        out += sep;
        continue;
      }
    }
    bool spell = converted ? alpharom == "dectext"
                           : alpha_nums && rx_match(rx<R"(^[0-9][0-9,]*$)">(), w);
    out += spell ? text::number_to_words(w) : w;
    out += sep;
  }
  return out;
}

void gen_fw_pat() {
  fw_pat = std::nullopt;
  if (!fw_map || fw_map->empty()) return;
  std::string alts;
  for (const std::string& key : fw_map->keys) {
    if (key.empty()) continue;  // an empty word would match nothing useful
    std::u32string cps = text::to_u32(key);
    std::string first = text::from_cp(cps[0]);
    std::string rest = text::from_u32(std::u32string_view(cps).substr(1));
    if (!alts.empty()) alts += "|";
    alts += '[';
    alts += escape_special(text::upper(first));
    alts += escape_special(text::lower(first));
    alts += ']';
    alts += escape_special(rest);
  }
  if (alts.empty()) return;
  fw_pat = "^((" + alts + R"()\s+)+)";
}

std::string do_fw(std::string_view str) {
  if (alpha_fw || !fw_pat || fw_pat->empty()) return std::string(str);
  const std::string& pat = *fw_pat;
  if (!fw_in_emph) return rx_sub(pat, "", str, re::none, 1);
  // Emphasized spans stay whole; function words go only from the text between them.
  std::string out;
  try {
    const re::Regex& pieces = re::compiled(R"(_[^_]+_|\*[^\*]+\*|%[^%]+%|_|\*|%|[^[\*_%]+)");
    for (const re::Match& m : re::finditer(pieces, str)) {
      std::string piece = m.group(0);
      if (rx_match(rx<R"(^_[^_]+_$|^\*[^\*]+\*$|^%[^%]+%$)">(), piece))
        out += piece;
      else
        out += rx_sub(pat, "", piece, re::none, 1);
    }
  } catch (const std::exception&) {
    return std::string(str);
  }
  return out;
}

std::string do_alpha(std::string_view str) {
  if (str.empty()) return std::string();
  std::string s = to_end(do_articles(do_unicode(do_abbrev(do_realpha(do_ignore(str))))));
  s = text::ltrim(s);
  s = unwrap_emphasis(std::move(s));
  if (s.empty()) return s;

  std::u32string cps = text::to_u32(s);
  std::string lead = text::lower(text::from_cp(cps[0]));
  char32_t l = text::to_u32(lead).empty() ? cps[0] : text::to_u32(lead)[0];
  std::string prefix, rest;
  if (l == U'"' || l == U'\'' || (l >= U'a' && l <= U'z')) {
    rest = s;
  } else {
    prefix = slash_group(l) ? "/" + lead : lead;
    rest = text::from_u32(std::u32string_view(cps).substr(1));
  }
  return prefix + text::lower(clean(rest));
}

std::string do_alpha_sub(std::string_view str) {
  if (str.empty()) return std::string();
  std::string s =
      to_end(do_articles(do_unicode(do_fw(do_abbrev(do_realpha(do_ignore(str)))))));
  s = unwrap_emphasis(std::move(s));
  return text::lower(clean(s));
}

opt_text do_alpha(const opt_text& str) {
  if (!str) return str;
  return do_alpha(std::string_view(*str));
}

opt_text do_alpha_sub(const opt_text& str) {
  if (!str) return str;
  return do_alpha_sub(std::string_view(*str));
}

}  // namespace corvane

namespace corvane {
namespace {
// The function-word reader rebuilds fw_pat through this hook once it has read the lists.
const bool fw_builder_installed = (fw_pat_builder = &gen_fw_pat, true);
}  // namespace
}  // namespace corvane
