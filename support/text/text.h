// UTF-8 and Unicode helpers shared by the whole program. Text is UTF-8 std::string throughout;
// lengths and columns that users see count code points, not bytes.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace text {

// Whether every byte of s is ASCII (nothing to transliterate, case-map or re-encode).
bool is_ascii(std::string_view s);

// Code points in s (invalid bytes count one each).
std::size_t length(std::string_view s);
// Code points [start, start+count) of s; count npos means to the end. Out of range gives "".
std::string slice(std::string_view s, std::size_t start, std::size_t count = std::string::npos);
// s itself when it holds at most count code points, else its first count followed by "...":
// a quote of outside text in a message, which a long text would make unreadable or unshowable.
std::string shortened(std::string_view s, std::size_t count);
// Byte offset of code point number cp in s (s.size() when past the end).
std::size_t byte_offset(std::string_view s, std::size_t cp);
// Number of positions Tcl 8.6's text widget gives s: a code point above U+FFFF counts two.
std::size_t tcl_length(std::string_view s);
// Byte offset of Tcl 8.6 text position `column` in s, counted as tcl_length counts (s.size() when
// past the end; a column inside a character above U+FFFF gives the byte after it).
std::size_t tcl_byte_offset(std::string_view s, std::size_t column);

// Unicode white space (what Python's str.isspace accepts: U+0020, U+00A0, U+3000, tabs, line ends...).
bool is_space(char32_t c);
std::string trim(std::string_view s);
// Whether s is all white space (what trim would leave empty), without a copy of it.
bool is_blank(std::string_view s);
std::string ltrim(std::string_view s);
std::string rtrim(std::string_view s);
// Trims, then turns every run of white space into one blank.
std::string collapse_spaces(std::string_view s);
// Splits at runs of white space, dropping empty pieces (Python's str.split()).
std::vector<std::string> split_ws(std::string_view s);
// Splits at every occurrence of sep, keeping empty pieces (Python's str.split(sep)).
std::vector<std::string> split(std::string_view s, std::string_view sep);
std::string join(const std::vector<std::string>& parts, std::string_view sep);
// Lines of s: LF, CR and CRLF each end a line; a final line end adds no empty line.
std::vector<std::string> split_lines(std::string_view s);
// CRLF and a lone CR each become LF, as a text reader with universal line ends gives them.
std::string universal_line_ends(std::string_view s);
bool starts_with(std::string_view s, std::string_view prefix);
bool ends_with(std::string_view s, std::string_view suffix);
// Replaces every occurrence of from (non-empty) with to.
std::string replace_all(std::string_view s, std::string_view from, std::string_view to);

// Full Unicode case mapping through ICU (root locale).
std::string lower(std::string_view s);
std::string upper(std::string_view s);
// Python's str.title(): first letter of each run of letters upper, the rest lower.
std::string title(std::string_view s);
// Python's str.capitalize(): first character upper, the rest lower.
std::string capitalize(std::string_view s);
// The first character upper, the rest as it stands: a lower-case reason begun as a sentence.
std::string upper_first(std::string_view s);
// Canonical composition (NFC): a letter typed with a separate accent becomes the one character.
// Text that is not valid UTF-8 comes back as it is.
std::string composed(std::string_view s);
bool is_alpha(char32_t c);
bool is_digit(char32_t c);   // Unicode decimal digit
bool is_alnum(char32_t c);
bool is_upper(char32_t c);
bool is_lower(char32_t c);

// Code points of s, and back.
std::u32string to_u32(std::string_view s);
std::string from_u32(std::u32string_view s);
std::string from_cp(char32_t c);

// Strict UTF-8 validation (no overlongs, no surrogates, nothing above U+10FFFF).
bool is_valid_utf8(std::string_view s);
// ISO-8859-1 bytes to UTF-8.
std::string latin1_to_utf8(std::string_view s);
// Invalid sequences become U+FFFD.
std::string sanitize_utf8(std::string_view s);

// ICU "Any-Latin; Latin-ASCII", then any non-ASCII left is dropped. The transliterator is made once.
std::string to_ascii(std::string_view s);
// Makes that transliterator now, where the first call of to_ascii on text beyond ASCII would;
// and whether it is made.
void set_up_transliteration();
bool transliteration_set_up();
// English words for a number written in digits, commas allowed ("1,024" -> "one thousand
// twenty-four"); any length; never fails (falls back to digit-by-digit words).
std::string number_to_words(std::string_view digits);

}  // namespace text
