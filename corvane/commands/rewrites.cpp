// The card rewrites of the editing commands, on line texts alone.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "corvane/commands/commands.h"
#include "corvane/editpane/editpane.h"
#include "corvane/model/model.h"
#include "corvane/settings/settings.h"
#include "support/re/re.h"
#include "support/text/text.h"

namespace corvane {
namespace {

int columns(const std::string& s) { return static_cast<int>(text::tcl_length(s)); }

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Whether the text after a heading path begins a new level or the separator: a heading matches
// only whole.
bool ends_heading(std::string_view rest) {
  const std::size_t k = rest.find_first_not_of(' ');
  return k == std::string_view::npos || std::string_view(">#=+<").find(rest[k]) != std::string_view::npos;
}

}  // namespace

FlipResult flip_line(const std::string& line, int x_pos) {
  // An ignored card is flipped behind its run of "#", which stays at the start of the line.
  const std::string hashes = re::match(re::compiled("^#*"), line).group(0);
  const std::string card = line.substr(hashes.size());
  x_pos -= columns(hashes);
  const re::Match m = re::match(
      re::compiled(R"(^([^>]+)>([^>#=+<]+)(?:>([^>#=+<]+))?([#=+<].+)$)"), card);
  if (!m) return {std::nullopt, std::string("Cannot flip headings for this item.")};
  const std::string main = m.group(1), sub = m.group(2), rest = m.group(4);
  const bool has_subsub = m.has(3);
  const std::string subsub = m.group(3);
  const int main_end = columns(main);
  const int sub_end = main_end + 1 + columns(sub);
  const int at = columns(hashes);
  if (x_pos <= main_end || (x_pos <= sub_end && !has_subsub))
    return {hashes + sub + ">" + main + (has_subsub ? ">" + subsub : "") + rest, std::nullopt, at,
            main_end, columns(sub)};
  if (has_subsub)
    return {hashes + main + ">" + subsub + ">" + sub + rest, std::nullopt, at + main_end + 1,
            columns(sub), columns(subsub)};
  return {std::nullopt, std::string("Cannot flip the current heading.")};
}

std::vector<std::pair<int, int>> flipped_runs(const std::vector<std::pair<int, int>>& runs,
                                              const FlipResult& flip) {
  const int first_from = flip.swap_at;
  const int arrow = first_from + flip.first_len;
  const int second_end = flip.swap_end();
  auto moved = [&](int col) {
    if (col < first_from || col >= second_end) return col;
    if (col < arrow) return col + flip.second_len + 1;
    if (col == arrow) return first_from + flip.second_len;
    return col - flip.first_len - 1;
  };
  std::vector<int> cols;
  for (const auto& [from, to] : runs)
    for (int col = from; col < to; ++col) cols.push_back(moved(col));
  std::sort(cols.begin(), cols.end());
  cols.erase(std::unique(cols.begin(), cols.end()), cols.end());
  std::vector<std::pair<int, int>> out;
  for (int col : cols) {
    if (!out.empty() && out.back().second == col) ++out.back().second;
    else out.push_back({col, col + 1});
  }
  return out;
}

opt_str flip_parens_line(const std::string& line, bool names) {
  static const re::Regex plain(R"(([^\(<>#\+=]+) \(([^\)<>#\+=]+)\))");
  static const re::Regex pair(
      R"(([^\(<>#\+=]+), ([^\(<>#\+=]+) \(([^\)<>#\+=]+) ([^\)<>#\+=]+)\))");
  const re::Regex& rx = names ? pair : plain;
  if (!re::search(rx, line)) return std::nullopt;
  if (re::search(re::compiled(R"(\([^<>#\+=]*\()"), line)) return std::nullopt;
  return re::sub(rx, names ? R"(\4, \3 (\2 \1))" : R"(\2 (\1))", line);
}

DoublePost double_post_lines(const std::vector<std::string>& lines, int line_no) {
  DoublePost out;
  const std::string card =
      line_no >= 1 && line_no <= static_cast<int>(lines.size()) ? lines[line_no - 1] : "";
  const Card c = parse_card(card, false);
  if (!c.main || c.main->empty() || c.sep != "=" || !c.target) {
    out.refused = true;
    return out;
  }
  std::string orig = *c.main;
  if (c.sub && !c.sub->empty()) {
    orig += ">" + *c.sub;
    if (c.subsub && !c.subsub->empty()) orig += ">" + *c.subsub;
  }
  out.target = do_expand(*c.target);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    const std::string expanded = do_expand(lines[i]);
    const opt_str full = interpolate_in(lines, static_cast<int>(i) + 1, expanded);
    if (!full || full->empty()) continue;
    // Filed under the target, case-sensitively: the target is a whole heading (or heading path)
    // of the card, so "cats" takes in "cats>care" but not "catsup".
    if (!text::starts_with(*full, out.target) ||
        !ends_heading(std::string_view(*full).substr(out.target.size())))
      continue;
    const std::string post = orig + full->substr(out.target.size());
    if (std::count(post.begin(), post.end(), '>') > 2) continue;
    out.posts.push_back(post);
  }
  return out;
}

std::optional<CaseChange> case_change(const std::string& line, bool refs, bool upper) {
  std::size_t at = 0;
  if (refs) {
    // The card's own separator decides, the first on the line as the index reads it (after the
    // run of "#" of an ignored card): a "=" or "+" inside a locator is part of the locator, and
    // locators are never recased.
    const std::size_t hashes = line.find_first_not_of('#');
    if (hashes == std::string::npos) return std::nullopt;
    const std::size_t sep = line.find_first_of("#=+<", hashes);
    if (sep == std::string::npos || line[sep] == '#') return std::nullopt;
    at = sep + (line.compare(sep, 2, "<<") == 0 ? 2 : 1);
  }
  if (at >= line.size() || !is_ascii_letter(line[at])) return std::nullopt;
  const char c = line[at];
  const char changed = upper ? static_cast<char>(c & ~0x20) : static_cast<char>(c | 0x20);
  if (changed == c) return std::nullopt;
  return CaseChange{columns(line.substr(0, at)), std::string(1, changed), at};
}

std::vector<FormatPass> heading_format_passes(const std::string& format) {
  if (format == "bold") return {{R"(^([^>#<\+\*=]+)([>#<\+=]))", R"(*\1*\2)"}};
  if (format == "italic") return {{R"(^([^>#<\+_=]+)([>#<\+=]))", R"(_\1_\2)"}};
  if (format == "plain")
    return {{R"(^\*([^>#<\+\*=]+)\*([>#<\+=]))", R"(\1\2)"},
            {R"(^_([^>#<\+_=]+)_([>#<\+=]))", R"(\1\2)"},
            {R"(^\*([^>#<\+\*=]+)\*([>#<\+=]))", R"(\1\2)"}};
  return {};
}

int apply_format_pass(std::vector<std::string>& lines, const FormatPass& pass) {
  const re::Regex& rx = re::compiled(pass.find, re::icase);
  int changed = 0;
  for (std::string& line : lines) {
    const std::string next = re::sub(rx, pass.replace, line, 1);
    if (next != line) {
      line = next;
      ++changed;
    }
  }
  return changed;
}

std::string undifferentiated_pattern() {
  const int adjust = heading_sep == "comma" ? 1 : 0;
  int max = 6;
  if (is_int(max_undiff) && max_undiff.size() <= 4) max = std::stoi(max_undiff);
  // The repetition may not start above its bound of 50; a larger setting asks for 50.
  const int n = std::min(max + adjust, 50);
  // Each displayed line of the preview is searched on its own.
  return "(?m)^.*([^,\\s]+, ){" + std::to_string(n) + ",50}[^\\s]*\\s";
}

opt_str unicode_from_hex(const std::string& four) {
  if (four.size() != 4) return std::nullopt;
  for (char c : four)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
  const char32_t cp = static_cast<char32_t>(std::stoul(four, nullptr, 16));
  if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  return text::from_cp(cp);
}

}  // namespace corvane
