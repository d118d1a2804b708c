// Code-point walking, white space, splitting and UTF-8 validation. These run on every card
// of an index, so they work on the bytes directly and leave ICU to the case and script code.
#include "support/text/text.h"
#include "support/text/utf8_internal.h"

#include <algorithm>

namespace text {
namespace detail {

// Walks UTF-8 text by code point and builds the measuring, slicing, trimming, splitting and
// repairing functions on that walk. decode reads s[i] unchecked, so callers must keep i below
// s.size(); it reports malformed input through its valid flag rather than failing. Most walkers
// then advance one byte past bad input, which keeps lengths, offsets and slices in agreement,
// while sanitize_utf8 skips the whole length that decode reports. append_cp is the way back from
// code points to bytes.
Decoded decode(std::string_view s, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    if (b < 0x80) return {b, 1, true};
    std::size_t need;
    char32_t cp;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the first continuation byte
    // Lead bytes C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (b >= 0xC2 && b <= 0xDF) {
        need = 1;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        need = 2;
        cp = b & 0x0F;
        if (b == 0xE0) lo = 0xA0;        // overlong
        else if (b == 0xED) hi = 0x9F;   // surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        need = 3;
        cp = b & 0x07;
        if (b == 0xF0) lo = 0x90;        // overlong
        else if (b == 0xF4) hi = 0x8F;   // above U+10FFFF
    } else {
        // Covers stray continuation bytes as well as bytes that can never lead a sequence.
        return {0xFFFD, 1, false};
    }
    std::size_t k = 1;
    // k counts the bytes accepted so far and becomes the length on failure, so the offending byte
    // is not consumed: E2 82 41 gives an invalid length of 2 and leaves 41 to be read next.
    for (; k <= need; ++k) {
        if (i + k >= s.size()) return {0xFFFD, k, false};
        const unsigned char c = byte(i + k);
        const unsigned char l = k == 1 ? lo : 0x80, h = k == 1 ? hi : 0xBF;
        if (c < l || c > h) return {0xFFFD, k, false};
        // Each continuation byte adds six bits. For E2 82 AC, cp goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (c & 0x3F);
    }
    return {cp, need + 1, true};
}

// Never returns 0, so loops that advance by it always end.
std::size_t step(std::string_view s, std::size_t i) {
    Decoded d = decode(s, i);
    return d.valid ? d.len : 1;
}

void append_raw(std::string& out, char32_t c) {
    // Undoes decode_raw: a value in the 256 places from kRawBase is an invalid input byte and is
    // written back as that byte.
    if (c >= kRawBase && c < kRawBase + 0x100) out.push_back(static_cast<char>(c - kRawBase));
    else append_cp(out, c);
}

void append_cp(std::string& out, char32_t c) {
    // Surrogates and values above U+10FFFF have no UTF-8 form, so they are replaced and the output
    // stays valid.
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // Example: U+20AC is split into 0x2, 0x02 and 0x2C and written as E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Keeps invalid bytes recoverable by giving each its own value above kRawBase, so append_raw can
// restore the text byte for byte.
std::u32string decode_raw(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        Decoded d = decode(s, i);
        if (d.valid) {
            out.push_back(d.cp);
            i += d.len;
        } else {
            // Takes one byte even when decode reports a longer bad sequence; the bytes after it
            // are decoded afresh.
            out.push_back(kRawBase + static_cast<unsigned char>(s[i]));
            ++i;
        }
    }
    return out;
}

}  // namespace detail

using detail::Decoded;
using detail::decode;
using detail::step;

bool is_ascii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::size_t length(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); i += step(s, i)) ++n;
    return n;
}

std::size_t byte_offset(std::string_view s, std::size_t cp) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < cp && i < s.size(); ++n) i += step(s, i);
    return std::min(i, s.size());
}

std::string slice(std::string_view s, std::size_t start, std::size_t count) {
    const std::size_t b = byte_offset(s, start);
    // A start at or past the end gives an empty string. A count of npos needs no special case,
    // because the loop below stops at the end of s.
    if (b >= s.size() || count == 0) return {};
    std::size_t e = b;
    for (std::size_t n = 0; n < count && e < s.size(); ++n) e += step(s, e);
    return std::string(s.substr(b, e - b));
}

std::string shortened(std::string_view s, std::size_t count) {
    // Only the code points kept are walked: the rest of a long text is never read.
    const std::size_t b = byte_offset(s, count);
    // Reaching the end means that s has at most count code points. "abcd" with count 4 comes back
    // whole, with count 3 it becomes "abc...".
    if (b >= s.size()) return std::string(s);
    return std::string(s.substr(0, b)) + "...";
}

std::size_t tcl_byte_offset(std::string_view s, std::size_t column) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < column && i < s.size();) {
        Decoded d = decode(s, i);
        // n may jump over column. With a character above U+FFFF at the start and column 1, n goes
        // from 0 to 2 and the result is 4, the byte after the character.
        n += d.valid && d.cp > 0xFFFF ? 2 : 1;
        i += d.valid ? d.len : 1;
    }
    return i;
}

std::size_t tcl_length(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size();) {
        Decoded d = decode(s, i);
        if (d.valid) {
            n += d.cp > 0xFFFF ? 2 : 1;
            i += d.len;
        } else {
            ++n;
            ++i;
        }
    }
    return n;
}

bool is_space(char32_t c) {
    // The fixed set of Python's str.isspace: bidi classes WS, B, S and category Zs.
    switch (c) {
        case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D:
        case 0x1C: case 0x1D: case 0x1E: case 0x1F: case 0x20:
        case 0x85: case 0xA0: case 0x1680:
        case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
            return true;
        default:
            // U+200B, the zero-width space, lies just outside this range and does not count as
            // white space.
            return c >= 0x2000 && c <= 0x200A;
    }
}

namespace {

// Length in bytes of the white-space code point at i, or 0 when there is none.
std::size_t space_at(std::string_view s, std::size_t i) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    // ASCII is settled without a call to decode. Invalid bytes count as non-space, so trimming
    // never removes them.
    if (b < 0x80) return is_space(b) ? 1 : 0;
    Decoded d = decode(s, i);
    return d.valid && is_space(d.cp) ? d.len : 0;
}

std::size_t first_non_space(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t n = space_at(s, i);
        if (n == 0) break;
        i += n;
    }
    return i;
}

// End of the last code point that is not white space.
std::size_t end_non_space(std::string_view s) {
    // Scans forward from the start and remembers where the last non-space ended; for "a b " end
    // becomes 1, then 3. All-blank text leaves it at 0.
    std::size_t end = 0;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = space_at(s, i);
        if (n) {
            i += n;
        } else {
            i += step(s, i);
            end = i;
        }
    }
    return end;
}

}  // namespace

bool is_blank(std::string_view s) { return first_non_space(s) == s.size(); }

std::string ltrim(std::string_view s) { return std::string(s.substr(first_non_space(s))); }

std::string rtrim(std::string_view s) { return std::string(s.substr(0, end_non_space(s))); }

std::string trim(std::string_view s) {
    const std::size_t b = first_non_space(s), e = end_non_space(s);
    // For blank text b is s.size() and e is 0, so e - b would wrap around; the test returns an
    // empty string instead.
    return e > b ? std::string(s.substr(b, e - b)) : std::string();
}

std::vector<std::string> split_ws(std::string_view s) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t n = space_at(s, i);
        if (n) {
            i += n;
            continue;
        }
        const std::size_t b = i;
        while (i < s.size() && space_at(s, i) == 0) i += step(s, i);
        out.emplace_back(s.substr(b, i - b));
    }
    return out;
}

std::string collapse_spaces(std::string_view s) { return join(split_ws(s), " "); }

std::vector<std::string> split(std::string_view s, std::string_view sep) {
    std::vector<std::string> out;
    // An empty separator would be found at b every time without moving it, and the loop would not
    // end.
    if (sep.empty()) {
        out.emplace_back(s);
        return out;
    }
    std::size_t b = 0;
    for (;;) {
        const std::size_t p = s.find(sep, b);
        if (p == std::string_view::npos) break;
        out.emplace_back(s.substr(b, p - b));
        b = p + sep.size();
    }
    // The rest is added even when empty, so there is one piece more than there are separators, and
    // empty text gives one empty piece.
    out.emplace_back(s.substr(b));
    return out;
}

std::string join(const std::vector<std::string>& parts, std::string_view sep) {
    std::string out;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (k) out += sep;
        out += parts[k];
    }
    return out;
}

std::vector<std::string> split_lines(std::string_view s) {
    std::vector<std::string> out;
    std::size_t b = 0, i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '\n' || c == '\r') {
            out.emplace_back(s.substr(b, i - b));
            // CRLF is passed in one go, or it would yield an extra empty line. "a\r\n\nb" gives
            // "a", "" and "b".
            i += (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ? 2 : 1;
            b = i;
        } else {
            ++i;
        }
    }
    // Text after the last line end is a line only if there is some, so "a\n" gives just "a".
    if (b < s.size()) out.emplace_back(s.substr(b));
    return out;
}

std::string universal_line_ends(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\r') {
            out += s[i];
            continue;
        }
        out += '\n';
        // Skips the LF of a CRLF, whose line end has already been written for the CR.
        if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    }
    return out;
}

bool starts_with(std::string_view s, std::string_view prefix) { return s.starts_with(prefix); }

bool ends_with(std::string_view s, std::string_view suffix) { return s.ends_with(suffix); }

std::string replace_all(std::string_view s, std::string_view from, std::string_view to) {
    if (from.empty()) return std::string(s);
    std::string out;
    out.reserve(s.size());
    std::size_t b = 0;
    for (;;) {
        const std::size_t p = s.find(from, b);
        if (p == std::string_view::npos) break;
        out.append(s.substr(b, p - b));
        out.append(to);
        // The search resumes after the match in s, so inserted text is never searched again and
        // replacing "a" with "aa" ends.
        b = p + from.size();
    }
    out.append(s.substr(b));
    return out;
}

std::u32string to_u32(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        Decoded d = decode(s, i);
        // One U+FFFD per invalid byte, so that positions agree with length().
        out.push_back(d.valid ? d.cp : 0xFFFD);
        i += d.valid ? d.len : 1;
    }
    return out;
}

std::string from_u32(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) detail::append_cp(out, c);
    return out;
}

std::string from_cp(char32_t c) {
    std::string out;
    detail::append_cp(out, c);
    return out;
}

bool is_valid_utf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        // ASCII bytes are accepted without the cost of a decode call.
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        Decoded d = decode(s, i);
        if (!d.valid) return false;
        i += d.len;
    }
    return true;
}

std::string latin1_to_utf8(std::string_view s) {
    std::string out;
    out.reserve(s.size() + s.size() / 4);
    for (char ch : s) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out.push_back(ch);
        } else {
            // Every byte from 0x80 up needs exactly two bytes: E9 becomes C3 A9.
            out.push_back(static_cast<char>(0xC0 | (b >> 6)));
            out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        }
    }
    return out;
}

std::string sanitize_utf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        Decoded d = decode(s, i);
        // A maximal ill-formed subpart becomes one U+FFFD, as ICU and Python decode it.
        if (d.valid) out.append(s.substr(i, d.len));
        else out.append("\xEF\xBF\xBD");
        // Uses d.len for invalid input too, unlike to_u32: E2 82 41 gives one U+FFFD and "A" here,
        // but two U+FFFD and "A" there. Code point positions can therefore differ between the
        // original text and the result.
        i += d.len;
    }
    return out;
}

}  // namespace text
