// Transliteration to ASCII and English number words. The ICU engines are costly to build, so
// each is made once; ICU does not promise that one instance may be used from two threads at
// the same time, hence the locks.
#include "support/text/text.h"
#include "support/text/utf8_internal.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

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

// The code points looked up one by one: Latin letters with accents and the common punctuation.
constexpr char32_t kLatinEnd = 0x250;
constexpr char32_t kExtraBegin = 0x1E00, kExtraEnd = 0x1F00;   // Latin Extended Additional
constexpr char32_t kPunctBegin = 0x2010, kPunctEnd = 0x2040;  // dashes, quotes, ellipsis
constexpr std::size_t kSlots = (kLatinEnd - 0x80) + (kExtraEnd - kExtraBegin) + (kPunctEnd - kPunctBegin);

std::size_t slot_of(char32_t c) {
    if (c >= 0x80 && c < kLatinEnd) return c - 0x80;
    std::size_t base = kLatinEnd - 0x80;
    if (c >= kExtraBegin && c < kExtraEnd) return base + (c - kExtraBegin);
    base += kExtraEnd - kExtraBegin;
    if (c >= kPunctBegin && c < kPunctEnd) return base + (c - kPunctBegin);
    return kSlots;
}

// The engine takes a lock of its own for every string it transliterates, whatever the instance:
// the threads of a large build would wait on each other for every heading with an accent. Most
// of those are Latin letters whose ASCII form is the same wherever they stand, so each is
// transliterated once, alone and between letters of both cases, digits and spaces, and a heading
// made of such letters is put together from them.
struct Engine {
    Engine();
    std::mutex lock;
    std::unique_ptr<icu::Transliterator> icu;
    // For each looked-up code point, its ASCII form where that does not depend on the
    // characters around it; no value where it does or the engine is missing.
    std::vector<std::optional<std::string>> single;

    std::string run(std::string_view utf8) {
        icu::UnicodeString u = icu::UnicodeString::fromUTF8(
            icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
        {
            std::lock_guard<std::mutex> guard(lock);
            icu->transliterate(u);
        }
        std::string out;
        u.toUTF8String(out);
        return drop_non_ascii(out);
    }
};

Engine::Engine() : single(kSlots) {
    UErrorCode status = U_ZERO_ERROR;
    icu.reset(icu::Transliterator::createInstance("Any-Latin; Latin-ASCII", UTRANS_FORWARD, status));
    if (U_FAILURE(status)) icu.reset();
    if (!icu) return;
    auto each = [&](char32_t from, char32_t to) {
        for (char32_t c = from; c < to; ++c) {
            std::string ch;
            detail::append_cp(ch, c);
            const std::string alone = run(ch);
            const std::string around = run("a" + ch + "a A" + ch + "A 1" + ch + " " + ch);
            if (around == "a" + alone + "a A" + alone + "A 1" + alone + " " + alone)
                single[slot_of(c)] = alone;
        }
    };
    each(0x80, kLatinEnd);
    each(kExtraBegin, kExtraEnd);
    each(kPunctBegin, kPunctEnd);
}

std::atomic<bool> engine_made{false};

Engine& engine() {
    static Engine e;
    // Told once, after the engine is made: every thread transliterating would write it otherwise.
    [[maybe_unused]] static const bool told =
        (engine_made.store(true, std::memory_order_release), true);
    return e;
}

// The ASCII form of s put together from its characters, or no value when one of them must be
// transliterated in its context.
std::optional<std::string> by_characters(const Engine& e, std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out.push_back(s[i++]);
            continue;
        }
        const detail::Decoded d = detail::decode(s, i);
        const std::size_t k = d.valid ? slot_of(d.cp) : kSlots;
        if (k == kSlots || !e.single[k]) return std::nullopt;
        out += *e.single[k];
        i += d.len;
    }
    return out;
}

}  // namespace

void set_up_transliteration() { engine(); }
bool transliteration_set_up() { return engine_made.load(std::memory_order_acquire); }

std::string to_ascii(std::string_view s) {
    if (is_ascii(s)) return std::string(s);
    Engine& e = engine();
    const std::string clean = sanitize_utf8(s);
    if (!e.icu) return drop_non_ascii(clean);
    if (std::optional<std::string> quick = by_characters(e, clean)) return *quick;
    return e.run(clean);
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
