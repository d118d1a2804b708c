// The lines a Replace All leaves, worked out without the text widget.
#include <charconv>
#include <string_view>

#include "corvane/find/find.h"
#include "support/text/text.h"

namespace corvane {
namespace {

std::optional<std::size_t> number(std::string_view s) {
  std::size_t n = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return n;
}

}  // namespace

std::optional<std::vector<std::string>> lines_replaced(std::vector<std::string> lines,
                                                       const std::vector<std::string>& starts,
                                                       const std::vector<std::string>& counts,
                                                       const std::vector<std::string>& texts,
                                                       bool backwards) {
  const std::size_t n = texts.size();
  if (starts.size() < n || counts.size() < n) return std::nullopt;
  // The line being rebuilt (numbered from 1; 0 before the first hit), the column and byte its
  // next hit is looked for from, and its text so far.
  std::size_t line_no = 0, from_col = 0, from_byte = 0;
  std::string out;
  auto end_line = [&] {
    if (line_no == 0) return;
    std::string& line = lines[line_no - 1];
    out.append(line, from_byte);
    line.swap(out);
  };
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t i = backwards ? n - 1 - k : k;
    const std::string_view at = starts[i];
    const std::size_t dot = at.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const auto hit_line = number(at.substr(0, dot)), col = number(at.substr(dot + 1)),
               count = number(counts[i]);
    if (!hit_line || !col || !count || *hit_line == 0 || *hit_line > lines.size() ||
        *hit_line < line_no || (*hit_line == line_no && *col < from_col))
      return std::nullopt;
    if (*hit_line != line_no) {
      end_line();
      line_no = *hit_line;
      from_col = from_byte = 0;
      out.clear();
    }
    const std::string_view line = lines[line_no - 1];
    const std::size_t b = from_byte + text::tcl_byte_offset(line.substr(from_byte), *col - from_col);
    const std::size_t e = b + text::tcl_byte_offset(line.substr(b), *count);
    // A hit must end inside its line.
    if (text::tcl_length(line.substr(b, e - b)) != *count) return std::nullopt;
    out.append(line.substr(from_byte, b - from_byte));
    out += texts[i];
    from_byte = e;
    from_col = *col + *count;
  }
  end_line();
  return lines;
}

}  // namespace corvane
