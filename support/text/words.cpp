// Transliteration to ASCII and English number words. The ICU engines are costly to build, so
// each is made once; ICU does not promise that one instance may be used from two threads at
// the same time, hence the locks.
#include "support/text/text.h"
#include "support/text/utf8_internal.h"

#include <memory>
#include <mutex>

#include <unicode/locid.h>
#include <unicode/rbnf.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

namespace text {
namespace {

std::string drop_non_ascii(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x80) out.push_back(c);
    return out;
}

const char* const kDigitWords[] = {"zero", "one", "two", "three", "four",
                                   "five", "six", "seven", "eight", "nine"};

std::string digit_by_digit(std::string_view digits) {
    std::string out;
    for (char c : digits) {
        if (!out.empty()) out.push_back(' ');
        out += kDigitWords[c - '0'];
    }
    return out;
}

}  // namespace

std::string to_ascii(std::string_view s) {
    if (is_ascii(s)) return std::string(s);
    static std::mutex lock;
    static std::unique_ptr<icu::Transliterator> engine = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> t(
            icu::Transliterator::createInstance("Any-Latin; Latin-ASCII", UTRANS_FORWARD, status));
        if (U_FAILURE(status)) t.reset();
        return t;
    }();
    const std::string clean = sanitize_utf8(s);
    if (!engine) return drop_non_ascii(clean);
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(clean.data(), static_cast<int32_t>(clean.size())));
    {
        std::lock_guard<std::mutex> guard(lock);
        engine->transliterate(u);
    }
    std::string out;
    u.toUTF8String(out);
    return drop_non_ascii(out);
}

std::string number_to_words(std::string_view text) {
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits.push_back(c);
    if (digits.empty()) return std::string(text);  // nothing to read out: hand the text back
    const std::size_t first = digits.find_first_not_of('0');
    const std::string_view value = first == std::string::npos ? std::string_view("0") : std::string_view(digits).substr(first);
    // English spell-out names every number below 10^18; above that ICU writes digits again.
    if (value.size() > 18) return digit_by_digit(digits);

    static std::mutex lock;
    static std::unique_ptr<icu::RuleBasedNumberFormat> engine = [] {
        UErrorCode status = U_ZERO_ERROR;
        auto f = std::make_unique<icu::RuleBasedNumberFormat>(icu::URBNF_SPELLOUT, icu::Locale::getEnglish(), status);
        if (U_FAILURE(status)) f.reset();
        return f;
    }();
    if (!engine) return digit_by_digit(digits);
    int64_t n = 0;
    for (char c : value) n = n * 10 + (c - '0');
    icu::UnicodeString u;
    {
        std::lock_guard<std::mutex> guard(lock);
        engine->format(static_cast<int64_t>(n), u);
    }
    std::string out;
    u.toUTF8String(out);
    if (out.empty() || out.find_first_of("0123456789") != std::string::npos) return digit_by_digit(digits);
    return out;
}

}  // namespace text
