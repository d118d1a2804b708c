// The TOLBRIN MBK reader: one card per comma-separated record line, TOLBRIN's toggles and
// character codes turned back into in-text mark-up.
#include <exception>

#include "corvane/interchange/interchange.h"
#include "corvane/model/model.h"
#include "support/log/log.h"
#include "support/re/re.h"
#include "support/text/text.h"
#include "tables/tables.h"

namespace corvane {

namespace {

// A comma next to a brace or bracket belongs to an escape or a character code.
std::vector<std::string> record_fields(const std::string& line) {
  std::vector<std::string> fields;
  std::string cur;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    const bool separator = c == ',' && !(i > 0 && (line[i - 1] == '{' || line[i - 1] == '[')) &&
                           !(i + 1 < line.size() && (line[i + 1] == '}' || line[i + 1] == ']'));
    if (!separator) {
      cur += c;
      continue;
    }
    fields.push_back(text::trim(cur));
    cur.clear();
  }
  fields.push_back(text::trim(cur));
  return fields;
}

// The export writes a roman page range as two numerals joined by "-", perhaps inside the
// toggles or the small-capitals code of its style and followed by a note ("\iv-vi\", "iv-vin").
bool roman_range(const std::string& field) {
  re::Match m = re::match(
      re::compiled(R"(^(?:\{\[A\]\})?[\\\^]*([ivxlcdm]+)[\\\^]*-[\\\^]*([ivxlcdm]+))"), field);
  return m && is_rom(m.group(1)) && is_rom(m.group(2));
}

bool locator_like(const std::string& field) {
  return re::match(re::compiled(R"(^[\\\^]*?[0-9])"), field) || is_rom(field) ||
         roman_range(field);
}

std::vector<std::string> columns_of(const std::vector<std::string>& fields) {
  std::vector<std::string> cols;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // A record opens with its heading, whatever it looks like ("mix", "vi", "3M"): taken for a
    // locator, the whole record would become both the heading and its pages.
    const bool heading = i == 0 && fields.size() > 1;
    if (heading || !locator_like(fields[i])) {
      cols.push_back(fields[i]);
      continue;
    }
    std::vector<std::string> rest(fields.begin() + static_cast<long>(i), fields.end());
    cols.push_back(text::join(rest, ","));
    break;
  }
  return cols;
}

std::string locator_list(const std::string& column) {
  std::string s = mbk2lexmora(column);
  s = re::sub(re::compiled("\u2013|\\s*to\\s*"), "-", s);
  s = re::sub(re::compiled(R"(,\s+)"), ",", s);
  std::vector<std::string> parts = text::split(text::trim(s), ",");
  static const re::Regex& range = re::compiled(
      R"(^([\*_]*)([0-9]+)([\*_]*)\.([\*_]*)([0-9]+)([\*_]*)\-([\*_]*)([0-9]+)([\*_]*)([^0-9_\*].*)?$)");
  for (std::string& p : parts) {
    re::Match m = re::match(range, p);
    // A tail of "." and a digit means the last page names its own section already.
    if (m && !re::match(re::compiled(R"(^\.[0-9])"), m.group(10)))
      p = m.group(1) + m.group(2) + m.group(3) + "." + m.group(4) + m.group(5) + m.group(6) + "-" +
          m.group(2) + "." + m.group(7) + m.group(8) + m.group(9) + m.group(10);
    if (text::starts_with(p, "*"))
      p = "*" + text::replace_all(p, "*", "") + "*";
    else if (text::starts_with(p, "_"))
      p = "_" + text::replace_all(p, "_", "") + "_";
  }
  return text::join(parts, ",");
}

std::string card_of(const std::string& line) {
  const std::vector<std::string> cols = columns_of(record_fields(text::trim(line)));
  std::string card = mbk2lexmora(cols[0]);
  if (cols.size() >= 3) card.append(">").append(mbk2lexmora(cols[1]));
  if (cols.size() >= 4) card.append(">").append(mbk2lexmora(cols[2]));
  const std::string& ref = cols.back();
  if (re::Match m = re::match(re::compiled(R"(^[\^]?[Ss]ee also[\^]? (.+))"), ref))
    card.append("+").append(mbk2lexmora(m.group(1)));
  else if (re::Match s = re::match(re::compiled(R"(^[\^]?[Ss]ee[\^]? (.+))"), ref))
    card.append("=").append(mbk2lexmora(s.group(1)));
  else
    card.append("#").append(locator_list(ref));
  return card + "\n";
}

}  // namespace

std::string mbk_special(const re::Match& match) {
  const std::string code = match.group(0);
  const auto& table = tolbrin_codes();
  auto it = table.find(code);
  return it != table.end() ? it->second : code;
}

std::string mbk2lexmora(std::string_view str) {
  struct Step {
    const char* pattern;
    const char* repl;
  };
  static const Step toggles[] = {
      // The writer's sort hint for a heading that opens with a number (its digits sorted behind
      // "aaa", the number printed only) is the number again: read as mark-up, the card would
      // sort and read as "aaa1984".
      {R"(^~aaa([0-9]+)~\{(\1[0-9.,]*)\})", "\\2"},
      {"~!~", ""},
      {R"(\{\.\})", "."},
      {R"(\{,\})", ","},
      {R"(\\\^(.+?)\^\\)", "*_\\1_*"},
      {R"(\^\\(.+?)\\\^)", "_*\\1*_"},
      {R"(\\(.+?)\\)", "*\\1*"},
      {R"(\^(.+?)\^)", "_\\1_"},
      {R"(~(.+?)~)", "^\\1^"},
  };
  static const Step pairs[] = {
      {R"(\{\[A\]\}(.+?)\{\[a\]\})", "%\\1%"},
      {R"(\{\[S\]\}(.+?)\{\[s\]\})", "^\\1^"},
      {R"(\{\[U\]\}(.+?)\{\[u\]\})", "{\\1}"},
  };
  std::string s(str);
  for (const Step& st : toggles) s = re::sub(re::compiled(st.pattern), st.repl, s);
  s = re::sub(re::compiled(R"(\[[A-Z]+\])", re::icase), mbk_special, s);
  // A letter code has one or two base letters ("e{[']}", "ae{[ae]}"): two that make no code
  // are a letter of the text and a one-letter code.
  s = re::sub(re::compiled(R"([A-Z]{1,2}\{\[[^\]]+\]\})", re::icase),
              [](const re::Match& m) {
                const std::string code = m.group(0);
                const auto& table = tolbrin_codes();
                if (auto it = table.find(code); it != table.end()) return it->second;
                if (code.size() > 1 && code[1] != '{')
                  if (auto it = table.find(code.substr(1)); it != table.end())
                    return code.substr(0, 1) + it->second;
                return code;
              },
              s);
  for (const Step& st : pairs) s = re::sub(re::compiled(st.pattern), st.repl, s);
  return s;
}

std::optional<std::string> import_mbk(const Lines& lines, const ImportUi& ui) {
  const std::string* first = nullptr;
  for (const std::string& l : lines)
    if (!text::trim(l).empty()) {
      first = &l;
      break;
    }
  if (!first) {
    if (ui.warning)
      ui.warning("Lexmora",
                 "The selected file is blank. Please select a TOLBRIN MBK (.mbk) file and try again.");
    return std::nullopt;
  }
  if (re::split(re::compiled(R"((?<!\{),(?!\}))"), text::trim(*first)).size() < 2) {
    if (ui.warning) ui.warning("Lexmora", "Did not detect comma-separated fields in the input.");
    return std::nullopt;
  }
  std::string cards;
  for (const std::string& line : lines) {
    if (re::match(re::compiled(R"(^\s*$)"), line)) continue;
    try {
      cards += card_of(line);
    } catch (const std::exception& e) {
      lg::info(e.what());
      if (ui.ok_cancel &&
          !ui.ok_cancel("Lexmora",
                        "Could not import the following line:\n\n" + line_for_box(line) +
                            "\nSkip and continue?"))
        return std::nullopt;
    }
  }
  if (cards.empty()) {
    if (ui.info)
      ui.info("Lexmora",
              "The selected file does not contain any index records. Please verify that this is a "
              "TOLBRIN MBK (.mbk) file, and that the default Lexmora page settings match this "
              "input.");
    return std::nullopt;
  }
  return cards;
}

}  // namespace corvane
