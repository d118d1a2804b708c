// Case mapping and character classes through ICU. lower/upper map whole runs so that ICU sees
// the context it needs (final sigma); title/capitalize decide per code point as Python does.
#include "support/text/text.h"
#include "support/text/utf8_internal.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/stringoptions.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace text {
namespace {

enum class Map { lower, upper };

void map_run(std::string& out, std::string_view run, Map m) {
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(run.data(), static_cast<int32_t>(run.size())));
    if (m == Map::lower) u.toLower(icu::Locale::getRoot());
    else u.toUpper(icu::Locale::getRoot());
    u.toUTF8String(out);
}

// Maps the valid stretches of s; bytes that are not UTF-8 pass through as they are.
std::string map_string(std::string_view s, Map m) {
    std::string out;
    out.reserve(s.size());
    if (is_ascii(s)) {
        for (char c : s) {
            if (m == Map::lower && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
            else if (m == Map::upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
            out.push_back(c);
        }
        return out;
    }
    std::size_t b = 0, i = 0;
    while (i < s.size()) {
        detail::Decoded d = detail::decode(s, i);
        if (d.valid) {
            i += d.len;
            continue;
        }
        if (i > b) map_run(out, s.substr(b, i - b), m);
        out.push_back(s[i]);
        b = ++i;
    }
    if (i > b) map_run(out, s.substr(b, i - b), m);
    return out;
}

bool cased(char32_t c) { return c < detail::kRawBase && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_CASED); }

bool case_ignorable(char32_t c) {
    return c < detail::kRawBase && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_CASE_IGNORABLE);
}

// Capital sigma at position i lowers to final sigma when a cased letter comes before it and none
// after it (case-ignorable characters skipped on both sides).
bool final_sigma(const std::u32string& cps, std::size_t i) {
    std::size_t j = i;
    while (j > 0 && case_ignorable(cps[j - 1])) --j;
    if (j == 0 || !cased(cps[j - 1])) return false;
    std::size_t k = i + 1;
    while (k < cps.size() && case_ignorable(cps[k])) ++k;
    return k == cps.size() || !cased(cps[k]);
}

void append_lower(std::string& out, const std::u32string& cps, std::size_t i) {
    const char32_t c = cps[i];
    if (c < 0x80) {
        out.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c));
    } else if (c >= detail::kRawBase) {
        detail::append_raw(out, c);
    } else if (c == 0x03A3) {
        detail::append_cp(out, final_sigma(cps, i) ? 0x03C2 : 0x03C3);
    } else {
        icu::UnicodeString u(static_cast<UChar32>(c));
        u.toLower(icu::Locale::getRoot());
        u.toUTF8String(out);
    }
}

void append_title(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c));
    } else if (c >= detail::kRawBase) {
        detail::append_raw(out, c);
    } else {
        // Whole-string titlecasing of a single code point: its full titlecase mapping ("ß" -> "Ss").
        icu::UnicodeString u(static_cast<UChar32>(c));
        u.toTitle(nullptr, icu::Locale::getRoot(),
                  U_TITLECASE_WHOLE_STRING | U_TITLECASE_NO_BREAK_ADJUSTMENT | U_TITLECASE_NO_LOWERCASE);
        u.toUTF8String(out);
    }
}

}  // namespace

std::string lower(std::string_view s) { return map_string(s, Map::lower); }

std::string upper(std::string_view s) { return map_string(s, Map::upper); }

std::string title(std::string_view s) {
    const std::u32string cps = detail::decode_raw(s);
    std::string out;
    out.reserve(s.size());
    bool previous_cased = false;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        if (previous_cased) append_lower(out, cps, i);
        else append_title(out, cps[i]);
        previous_cased = cased(cps[i]);
    }
    return out;
}

std::string capitalize(std::string_view s) {
    const std::u32string cps = detail::decode_raw(s);
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < cps.size(); ++i) {
        if (i == 0) append_title(out, cps[i]);
        else append_lower(out, cps, i);
    }
    return out;
}

std::string upper_first(std::string_view s) {
    const std::string first = slice(s, 0, 1);
    return upper(first) + std::string(s.substr(first.size()));
}

bool is_alpha(char32_t c) { return c <= 0x10FFFF && u_isalpha(static_cast<UChar32>(c)); }

bool is_digit(char32_t c) { return c <= 0x10FFFF && u_charType(static_cast<UChar32>(c)) == U_DECIMAL_DIGIT_NUMBER; }

bool is_alnum(char32_t c) {
    // Python's isalnum: letters and anything with a numeric value (digits, "½", roman numeral signs).
    return c <= 0x10FFFF && (u_isalpha(static_cast<UChar32>(c)) ||
                             u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE);
}

bool is_upper(char32_t c) { return c <= 0x10FFFF && u_isUUppercase(static_cast<UChar32>(c)); }

bool is_lower(char32_t c) { return c <= 0x10FFFF && u_isULowercase(static_cast<UChar32>(c)); }

std::string composed(std::string_view s) {
    if (is_ascii(s)) return std::string(s);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status) || !nfc) return std::string(s);
    const icu::UnicodeString u =
        icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
    const icu::UnicodeString n = nfc->normalize(u, status);
    if (U_FAILURE(status)) return std::string(s);
    std::string out;
    n.toUTF8String(out);
    // ICU puts U+FFFD in place of bytes that are not UTF-8; such text is left alone.
    std::string back;
    u.toUTF8String(back);
    return back == s ? out : std::string(s);
}

}  // namespace text
