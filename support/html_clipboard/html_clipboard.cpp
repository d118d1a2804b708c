// The clipboard's HTML through the toolkit's selection targets.
#include "support/html_clipboard/html_clipboard.h"

#include <string>

#include "support/re/re.h"
#include "support/tk/tk.h"

namespace html_clipboard {
namespace {

std::optional<std::size_t> offset(std::string_view raw, const char* key) {
  const re::Match m = re::search(std::string("(?m)^") + key + ":([0-9]{1,10})\\r?$", raw);
  if (!m) return std::nullopt;
  return static_cast<std::size_t>(std::stoull(m.group(1)));
}

}  // namespace

std::string fragment_of(std::string_view raw) {
  if (!re::match("Version:", raw)) return std::string(raw);
  const auto start = offset(raw, "StartFragment");
  const auto end = offset(raw, "EndFragment");
  // Offsets that point outside the text or backwards are not trusted: the whole text is
  // better than a cut through the middle of a character.
  if (!start || !end || *start > *end || *end > raw.size()) return std::string(raw);
  return std::string(raw.substr(*start, *end - *start));
}

std::optional<std::string> GetHtml() {
  const auto raw = tk::try_call({"clipboard", "get", "-type", "text/html"});
  if (!raw || raw->empty()) return std::nullopt;
  std::string html = fragment_of(*raw);
  if (html.empty()) return std::nullopt;
  return html;
}

}  // namespace html_clipboard
