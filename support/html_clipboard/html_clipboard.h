// The reader of the clipboard's HTML format. Windows keeps the HTML of a copy under the format
// "HTML Format", a header of byte offsets ("Version:", "StartFragment:", "EndFragment:") before
// the document; the X desktop offers it as the target "text/html". This reader asks the toolkit
// for that target and hands back the copied fragment.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace html_clipboard {

// The HTML on the clipboard, as the copied fragment; no value when the clipboard holds no HTML
// (or only an empty text).
std::optional<std::string> GetHtml();

// The fragment of a clipboard HTML text: the bytes between the StartFragment and EndFragment
// offsets of its header, when it has a header with sound offsets; the whole text otherwise.
std::string fragment_of(std::string_view raw);

}  // namespace html_clipboard
