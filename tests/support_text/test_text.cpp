// Behaviour of the shared UTF-8 and Unicode helpers: counts in code points, Python-like white
// space and case rules, strict decoding, and safety on bytes that are not UTF-8.
#include "support/text/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include <unicode/translit.h>
#include <unicode/unistr.h>
#include <random>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// Compares two ways of counting. They differ only for code points above U+FFFF, which take two
// positions in the second count: the emoji between "a" and "b" gives 3 and 4. Bytes that form no
// character still count one each in both.
TEST(TextLength, CountsCodePointsAndTclPositions) {
    struct Case {
        std::string s;
        std::size_t cps, tcl;
    };
    const std::vector<Case> cases = {
        {"", 0, 0},
        {"abc", 3, 3},
        {"\u2013", 1, 1},                  // en dash: three bytes, one character
        {"caf\u00e9", 4, 4},
        {"a\U0001F600b", 3, 4},            // above U+FFFF: one code point, two Tk positions
        {"\U00010348\U00010348", 2, 4},
        {"a\xFF" "b", 3, 3},               // an invalid byte counts one
        {"\xE2\x82", 2, 2},                // a cut-off sequence counts one per byte
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::length(c.s), c.cps) << c.s;
        EXPECT_EQ(text::tcl_length(c.s), c.tcl) << c.s;
    }
}

// The limit is the number of characters kept, and the three dots come on top of it. Five
// characters cut to four therefore give seven, and a text is left alone as soon as it fits the
// limit.
TEST(TextLength, ShortenedKeepsWholeCharacters) {
    const std::string s = "h\u00e9\u2013\U0001F600o";  // 5 code points, 11 bytes
    EXPECT_EQ(text::shortened(s, 5), s);
    EXPECT_EQ(text::shortened(s, 9), s);
    EXPECT_EQ(text::shortened(s, 4), "h\u00e9\u2013\U0001F600...");
    EXPECT_EQ(text::shortened(s, 2), "h\u00e9...");
    // Nothing was cut from the empty text, so no dots are added even at a limit of 0.
    EXPECT_EQ(text::shortened("", 0), "");
}

// Positions and counts are in characters, and the results fall on character borders. In Tk columns
// the emoji starts at 3, byte 6; column 4 lies inside it and gives byte 10, just after it, the
// same as column 5.
TEST(TextLength, SliceAndByteOffset) {
    const std::string s = "h\u00e9\u2013\U0001F600o";  // 1 + 2 + 3 + 4 + 1 bytes
    EXPECT_EQ(text::slice(s, 1, 2), "\u00e9\u2013");
    EXPECT_EQ(text::slice(s, 3), "\U0001F600o");
    EXPECT_EQ(text::slice(s, 0), s);
    // A count that reaches past the end is cut to what is left.
    EXPECT_EQ(text::slice(s, 4, 100), "o");
    EXPECT_EQ(text::slice(s, 5), "");
    // A start beyond the end gives an empty text, where std::string::substr would throw.
    EXPECT_EQ(text::slice(s, 99, 1), "");
    EXPECT_EQ(text::slice(s, 1, 0), "");
    EXPECT_EQ(text::byte_offset(s, 0), 0u);
    EXPECT_EQ(text::byte_offset(s, 2), 3u);
    EXPECT_EQ(text::byte_offset(s, 3), 6u);
    // The four characters before it take 1 + 2 + 3 + 4 = 10 bytes.
    EXPECT_EQ(text::byte_offset(s, 4), 10u);
    EXPECT_EQ(text::byte_offset(s, 5), s.size());
    // A position past the last character gives the size in bytes, so the result can be used as an
    // end.
    EXPECT_EQ(text::byte_offset(s, 50), s.size());
    // Tk positions: the emoji takes columns 3 and 4.
    for (const auto& [col, byte] : std::vector<std::pair<std::size_t, std::size_t>>{
             {0, 0}, {2, 3}, {3, 6}, {4, 10}, {5, 10}, {6, s.size()}, {50, s.size()}})
        EXPECT_EQ(text::tcl_byte_offset(s, col), byte) << col;
    EXPECT_EQ(text::tcl_byte_offset("a\xFF" "bc", 2), 2u);
    // The stray byte is character 1 and is copied as it is, not replaced.
    EXPECT_EQ(text::slice("a\xFF" "bc", 1, 2), "\xFF" "b");
}

TEST(TextSpace, PythonWhiteSpaceSet) {
    // Wider than the C locale's isspace: the separators U+001C and U+001F, the next-line control
    // U+0085 and the no-break spaces count too, as in Python.
    for (char32_t c : {U'\t', U'\n', U'\v', U'\f', U'\r', U' ', char32_t(0x1C), char32_t(0x1F), char32_t(0x85),
                       char32_t(0xA0), char32_t(0x1680), char32_t(0x2000), char32_t(0x2009), char32_t(0x200A),
                       char32_t(0x2028), char32_t(0x2029), char32_t(0x202F), char32_t(0x205F), char32_t(0x3000)})
        EXPECT_TRUE(text::is_space(c)) << std::hex << static_cast<uint32_t>(c);
    // Zero-width characters and U+180E are not white space, and a value above the Unicode range is
    // simply answered with no.
    for (char32_t c : {U'a', U'_', char32_t(0), char32_t(0x08), char32_t(0x200B), char32_t(0x180E), char32_t(0xFEFF),
                       char32_t(0x2060), char32_t(0x110000)})
        EXPECT_FALSE(text::is_space(c)) << std::hex << static_cast<uint32_t>(c);
}

// The trims cut whole white space characters from the ends and leave inner runs alone. Collapsing
// also turns each inner run into one plain space, so a tab, "a", mixed wide spaces, "b" and a line
// end become "a b".
TEST(TextSpace, TrimAndCollapse) {
    struct Case {
        std::string in, trim, ltrim, rtrim, collapse;
    };
    const std::vector<Case> cases = {
        {"", "", "", "", ""},
        {"   ", "", "", "", ""},
        {"\u00a0\u3000", "", "", "", ""},
        {"abc", "abc", "abc", "abc", "abc"},
        {" a b ", "a b", "a b ", " a b", "a b"},
        {"\u00a0x\u3000", "x", "x\u3000", "\u00a0x", "x"},
        {"\t a \u00a0\u2003 b\r\n", "a \u00a0\u2003 b", "a \u00a0\u2003 b\r\n", "\t a \u00a0\u2003 b", "a b"},
        {"\u200bx\u200b", "\u200bx\u200b", "\u200bx\u200b", "\u200bx\u200b", "\u200bx\u200b"},  // zero width is not space
        {" \xFF ", "\xFF", "\xFF ", " \xFF", "\xFF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::trim(c.in), c.trim) << c.in;
        EXPECT_EQ(text::ltrim(c.in), c.ltrim) << c.in;
        EXPECT_EQ(text::rtrim(c.in), c.rtrim) << c.in;
        EXPECT_EQ(text::collapse_spaces(c.in), c.collapse) << c.in;
        // Blank means the same as trimming to nothing, so the empty text is blank and a lone
        // invalid byte is not.
        EXPECT_EQ(text::is_blank(c.in), c.trim.empty()) << c.in;
    }
}

// Runs of white space separate words and give no empty pieces, so an empty or blank text gives an
// empty list, unlike splitting on a separator. The en dash is not white space and stays within its
// word.
TEST(TextSplit, SplitWs) {
    struct Case {
        std::string in;
        Strings out;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {" \t\u3000 ", {}},
        {"a", {"a"}},
        {"  a\u3000b\u00a0\u00a0c \n", {"a", "b", "c"}},
        {"\u2013 x\u2013y", {"\u2013", "x\u2013y"}},
    };
    for (const auto& c : cases) EXPECT_EQ(text::split_ws(c.in), c.out) << c.in;
}

// There is at least one piece, even for an empty text. Separators are taken from left to right
// without overlap: in "a--b---c" the last three dashes are one separator and a dash that begins
// the piece "-c".
TEST(TextSplit, SplitOnSeparatorKeepsEmptyPieces) {
    struct Case {
        std::string in, sep;
        Strings out;
    };
    const std::vector<Case> cases = {
        {"", ",", {""}},
        {"a", ",", {"a"}},
        {"a,,b", ",", {"a", "", "b"}},
        {",a,", ",", {"", "a", ""}},
        {"a--b---c", "--", {"a", "b", "-c"}},
        {"x\u2013y", "\u2013", {"x", "y"}},
        {"abc", "", {"abc"}},  // an empty separator splits nothing
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::split(c.in, c.sep), c.out) << c.in;
        if (!c.sep.empty()) {
            // Joining with the same separator undoes the split, which holds because empty pieces
            // are kept.
            EXPECT_EQ(text::join(c.out, c.sep), c.in);
        }
    }
    // No pieces give an empty text, and a single piece gets no separator.
    EXPECT_EQ(text::join({}, ","), "");
    EXPECT_EQ(text::join({"a"}, ", "), "a");
}

// A line end closes a line and does not open another, so "a\n" is one line and the empty text has
// none. CR LF is taken as a pair first: in "a\r\r\nb" the first CR ends "a", the pair ends an
// empty line, and "b" follows.
TEST(TextSplit, LinesEndAtLfCrAndCrlf) {
    struct Case {
        std::string in;
        Strings out;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"\n", {""}},
        {"a\nb", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\r", {"a", ""}},           // LF then a lone CR: two line ends
        {"a\u2028b\x0c" "c", {"a\u2028b\x0c" "c"}},  // other separators do not end a line
    };
    for (const auto& c : cases) EXPECT_EQ(text::split_lines(c.in), c.out) << c.in;
}

// Each CR LF pair or lone CR becomes one LF. Were a pair turned into two, the result would have an
// empty line too many.
TEST(TextSplit, UniversalLineEndsAgreeWithTheLines) {
    const struct { const char* in; const char* out; } cases[] = {
        {"a\r\nb", "a\nb"},
        {"a\rb\r", "a\nb\n"},
        {"a\r\r\nb", "a\n\nb"},   // a lone CR, then a CR LF
        {"a\n\rb", "a\n\nb"},      // LF then a lone CR: two line ends
        {"\r", "\n"},
        {"a\u2028b", "a\u2028b"},     // other separators stay
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::universal_line_ends(c.in), c.out) << c.in;
        // Converting first must not change the lines: "a\n\rb" gives "a", "" and "b" either way.
        EXPECT_EQ(text::split_lines(text::universal_line_ends(c.in)), text::split_lines(c.in)) << c.in;
    }
}

TEST(TextSplit, AffixesAndReplace) {
    EXPECT_TRUE(text::starts_with("\u2013ab", "\u2013"));
    EXPECT_FALSE(text::starts_with("a", "ab"));
    EXPECT_TRUE(text::ends_with("abc", "bc"));
    // The empty text is a suffix of any text.
    EXPECT_TRUE(text::ends_with("abc", ""));
    // A suffix longer than the text is answered with no, without reading before its start.
    EXPECT_FALSE(text::ends_with("c", "bc"));
    EXPECT_EQ(text::replace_all("a.b.c", ".", "--"), "a--b--c");
    // Matches are taken from the left and do not overlap: the first two letters become "b" and the
    // third is left over.
    EXPECT_EQ(text::replace_all("aaa", "aa", "b"), "ba");
    // An empty search text replaces nothing; taken literally it would match at each position.
    EXPECT_EQ(text::replace_all("abc", "", "x"), "abc");
    EXPECT_EQ(text::replace_all("x", "x", ""), "");
    EXPECT_EQ(text::replace_all("aa", "a", "aa"), "aaaa");  // replacements are not rescanned
}

TEST(TextCase, LowerAndUpperUseFullMappings) {
    struct Case {
        std::string in, lower, upper;
    };
    const std::vector<Case> cases = {
        {"", "", ""},
        {"Hello, World 1", "hello, world 1", "HELLO, WORLD 1"},
        {"\u0130", "i\u0307", "\u0130"},                       // capital I with dot: i + combining dot
        {"\u03a3\u0391\u03a3", "\u03c3\u03b1\u03c2", "\u03a3\u0391\u03a3"},  // final sigma
        {"\u03a3\u0391\u03a3 \u03a3\u0391\u03a3.", "\u03c3\u03b1\u03c2 \u03c3\u03b1\u03c2.",
         "\u03a3\u0391\u03a3 \u03a3\u0391\u03a3."},
        {"\u03a3", "\u03c3", "\u03a3"},                         // alone: not final
        {"stra\u00dfe", "stra\u00dfe", "STRASSE"},
        {"\ufb01ne", "\ufb01ne", "FINE"},
        {"\u00c9COLE", "\u00e9cole", "\u00c9COLE"},
        {"I", "i", "I"},                                        // root locale, not Turkish
        {"\U00010400", "\U00010428", "\U00010400"},             // Deseret, above U+FFFF
        {"A\xFF" "B", "a\xFF" "b", "A\xFF" "B"},                 // stray bytes pass through
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::lower(c.in), c.lower) << c.in;
        EXPECT_EQ(text::upper(c.in), c.upper) << c.in;
    }
}

// Title case starts a new word after anything that is not a letter, so an apostrophe, a digit or a
// stray byte makes the next letter a capital: "a1b" becomes "A1B". Capitalize changes the first
// character and lowers all the rest. Both use the title form and not the upper form, so sharp s
// gives "Ss" and not "SS".
TEST(TextCase, TitleAndCapitalizeFollowPython) {
    struct Case {
        std::string in, title, capitalize;
    };
    const std::vector<Case> cases = {
        {"", "", ""},
        {"hello world", "Hello World", "Hello world"},
        {"hELLO wORLD", "Hello World", "Hello world"},
        {"they're bill's", "They'Re Bill'S", "They're bill's"},
        {"a1b 2c", "A1B 2C", "A1b 2c"},
        {"\u03a3\u0391\u03a3", "\u03a3\u03b1\u03c2", "\u03a3\u03b1\u03c2"},
        {"\u00dfa", "Ssa", "Ssa"},
        {"\u01c6emal", "\u01c5emal", "\u01c5emal"},            // digraph takes its title-case form
        {"\u00e9COLE normale", "\u00c9cole Normale", "\u00c9cole normale"},
        {" x", " X", " x"},                                     // capitalize touches only the first character
        {"\u0130stanbul", "\u0130stanbul", "\u0130stanbul"},
        {"ab\xFF" "cd", "Ab\xFF" "Cd", "Ab\xFF" "cd"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::title(c.in), c.title) << c.in;
        EXPECT_EQ(text::capitalize(c.in), c.capitalize) << c.in;
    }
}

// Final sigma looks past case-ignorable characters (accents, apostrophes, soft hyphens) on both sides.
TEST(TextCase, UpperFirstLeavesTheRestAsItStands) {
    // Only the first character changes. Unlike capitalize, this does not lower what follows.
    EXPECT_EQ(text::upper_first("couldn't compile"), "Couldn't compile");
    // The first character is two bytes long here, so it has to be decoded and not changed as a
    // byte.
    EXPECT_EQ(text::upper_first("\u00e9t\u00e9"), "\u00c9t\u00e9");
    EXPECT_EQ(text::upper_first(""), "");
}

// An "e" followed by the combining accent U+0301 becomes the single character U+00E9, so the two
// spellings of a word compare equal. Text already composed comes back the same.
TEST(TextCase, ComposedJoinsAccentsTypedApart) {
  EXPECT_EQ(text::composed("e\u0301cole"), "\u00e9cole");
  EXPECT_EQ(text::composed("\u00e9cole"), "\u00e9cole");
  EXPECT_EQ(text::composed("plain"), "plain");
  EXPECT_EQ(text::composed("\U0001D11E clef"), "\U0001D11E clef");
  const std::string broken = "caf\xe9";  // Latin-1, not UTF-8
  // Text that is not UTF-8 comes back byte for byte, with no replacement characters put in.
  EXPECT_EQ(text::composed(broken), broken);
}

// A sigma is final when a letter stands before it and none after it, with accents, apostrophes and
// soft hyphens skipped on the way. The apostrophe in the second row is skipped, so the letter
// behind it keeps the sigma from being final. A hyphen is not skipped, so both halves of the
// fourth row end in one. With no letter before it, as in the third row, the sigma takes its
// ordinary small form.
TEST(TextCase, FinalSigmaContext) {
    struct Case {
        std::string in, lower, title;
    };
    const std::vector<Case> cases = {
        {"\u0391\u03a3\u0301 x", "\u03b1\u03c2\u0301 x", "\u0391\u03c2\u0301 X"},
        {"\u0391\u03a3'\u0391", "\u03b1\u03c3'\u03b1", "\u0391\u03c3'\u0391"},
        {"\u03a3.", "\u03c3.", "\u03a3."},
        {"\u0391\u03a3-\u0391\u03a3", "\u03b1\u03c2-\u03b1\u03c2", "\u0391\u03c2-\u0391\u03c2"},
        {"\u0391\u03a3\u00ad", "\u03b1\u03c2\u00ad", "\u0391\u03c2\u00ad"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::lower(c.in), c.lower) << c.in;
        EXPECT_EQ(text::title(c.in), c.title) << c.in;
    }
}

TEST(TextCase, CharacterClasses) {
    EXPECT_TRUE(text::is_alpha(U'a'));
    EXPECT_TRUE(text::is_alpha(U'\u00e9'));
    // An ideograph has no case and is still a letter.
    EXPECT_TRUE(text::is_alpha(U'\u65e5'));
    EXPECT_FALSE(text::is_alpha(U'1'));
    EXPECT_FALSE(text::is_alpha(U'\u2013'));
    EXPECT_TRUE(text::is_digit(U'7'));
    EXPECT_TRUE(text::is_digit(U'\u0663'));   // Arabic-Indic three
    EXPECT_FALSE(text::is_digit(U'\u00b2'));  // superscript two is not a decimal digit
    EXPECT_FALSE(text::is_digit(U'x'));
    // One half is neither a letter nor a decimal digit; it counts here as a numeric character.
    EXPECT_TRUE(text::is_alnum(U'\u00bd'));
    EXPECT_TRUE(text::is_alnum(U'z'));
    EXPECT_FALSE(text::is_alnum(U'-'));
    EXPECT_TRUE(text::is_upper(U'\u00c9'));
    EXPECT_FALSE(text::is_upper(U'\u00e9'));
    EXPECT_TRUE(text::is_lower(U'\u00df'));
    EXPECT_FALSE(text::is_lower(U'1'));
    // Values above U+10FFFF belong to no class and must be answered with no, not used as an index.
    for (char32_t bad : {char32_t(0x110000), char32_t(0xFFFFFFFF)}) {
        EXPECT_FALSE(text::is_alpha(bad));
        EXPECT_FALSE(text::is_alnum(bad));
        EXPECT_FALSE(text::is_upper(bad));
    }
}

TEST(TextUtf8, CodePointConversion) {
    EXPECT_EQ(text::to_u32("a\u00e9\U0001F600"), (std::u32string{U'a', U'\u00e9', U'\U0001F600'}));
    EXPECT_EQ(text::from_u32(U"a\u00e9\U0001F600"), "a\u00e9\U0001F600");
    // An invalid byte becomes one U+FFFD, so the result has as many elements as the length counted
    // for the text. The original byte cannot be recovered from it.
    EXPECT_EQ(text::to_u32("a\xFF"), (std::u32string{U'a', U'\uFFFD'}));
    EXPECT_EQ(text::from_cp(U'\u2013'), "\u2013");
    // The expected text is built with a length, since a literal holding just a NUL would make an
    // empty string.
    EXPECT_EQ(text::from_cp(char32_t(0)), std::string(1, '\0'));
    // Surrogates and values above U+10FFFF have no UTF-8 form, so the replacement character is
    // written in their place.
    EXPECT_EQ(text::from_cp(char32_t(0xD800)), "\uFFFD");
    EXPECT_EQ(text::from_cp(char32_t(0x110000)), "\uFFFD");
}

// The rows stand on both sides of each border of well-formed UTF-8: F4 8F BF BF is the last code
// point, U+10FFFF, and F4 90 80 80 is the one after it. An overlong form is refused although its
// bits would decode to an ordinary character.
TEST(TextUtf8, StrictValidation) {
    struct Case {
        std::string s;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"", true},
        {"plain", true},
        {std::string("a\0b", 3), true},
        {"\u00e9\u2013\U0001F600", true},
        {"\xEF\xBF\xBF", true},               // U+FFFF is a noncharacter but valid UTF-8
        {"\xF4\x8F\xBF\xBF", true},           // U+10FFFF
        {"\x80", false},                      // lone continuation byte
        {"\xC3", false},                      // cut off
        {"\xC0\xAF", false},                  // overlong '/'
        {"\xC1\xBF", false},
        {"\xE0\x80\xAF", false},              // overlong
        {"\xF0\x80\x80\xAF", false},          // overlong
        {"\xED\xA0\x80", false},              // surrogate
        {"\xED\xBF\xBF", false},
        {"\xF4\x90\x80\x80", false},          // above U+10FFFF
        {"\xF5\x80\x80\x80", false},
        {"\xFE", false},
        {"caf\xE9", false},                   // Latin-1
        {"\xE2\x80\x93\xE2\x80", false},
    };
    // The bytes are printed through gtest's own printer, as a message holding raw invalid bytes
    // would be hard to read.
    for (const auto& c : cases) EXPECT_EQ(text::is_valid_utf8(c.s), c.valid) << testing::PrintToString(c.s);
}

// Each Latin-1 byte is the code point of the same number, so any input can be converted: E9
// becomes U+00E9, written as two bytes.
TEST(TextUtf8, Latin1AndSanitize) {
    EXPECT_EQ(text::latin1_to_utf8("caf\xE9"), "caf\u00e9");
    // Bytes 80 to 9F become control characters, not the punctuation that Windows code pages have
    // there.
    EXPECT_EQ(text::latin1_to_utf8("\x80\xA0\xFF"), "\u0080\u00a0\u00ff");
    EXPECT_EQ(text::latin1_to_utf8(""), "");
    std::string all;
    // The counter is an int, because an unsigned char could not reach 256 and the loop would not
    // end.
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    const std::string u = text::latin1_to_utf8(all);
    EXPECT_TRUE(text::is_valid_utf8(u));
    // One character for each byte, though the text is now 128 + 2 * 128 = 384 bytes long.
    EXPECT_EQ(text::length(u), 256u);

    struct Case {
        std::string in, out;
    };
    // A sequence that starts well and is cut off gives one replacement, while bytes that cannot
    // follow one another give one each. The count can thus differ from the length of the input: E2
    // 82 has length 2 but becomes a single U+FFFD.
    const std::vector<Case> cases = {
        {"", ""},
        {"ok \u2013", "ok \u2013"},
        {"a\xFF" "b", "a\uFFFDb"},
        {"\xE2\x82" "A", "\uFFFDA"},                // one replacement for a cut-off sequence
        {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},     // surrogate bytes are each ill-formed
        {"\xC0\xAF", "\uFFFD\uFFFD"},
        {"\xF0\x9F\x98", "\uFFFD"},
        {"caf\xE9!", "caf\uFFFD!"},
    };
    for (const auto& c : cases) EXPECT_EQ(text::sanitize_utf8(c.in), c.out) << testing::PrintToString(c.in);
}

// Letters are romanised where a Latin form exists, and what has none is dropped, spaces around it
// staying: the emoji leaves "smile " with its blank.
TEST(TextAscii, Transliteration) {
    struct Case {
        std::string in, out;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"plain ascii", "plain ascii"},
        {"Caf\u00e9 \u0152uvre stra\u00dfe", "Cafe OEuvre strasse"},
        {"\u041c\u043e\u0441\u043a\u0432\u0430", "Moskva"},
        {"1\u20132", "1-2"},
        {"\u00c5ngstr\u00f6m", "Angstrom"},
        {"smile \U0001F600", "smile "},       // nothing Latin to give: dropped
        {"a\xFF" "b", "ab"},                  // not UTF-8: dropped, no crash
    };
    for (const auto& c : cases) EXPECT_EQ(text::to_ascii(c.in), c.out) << c.in;
    const std::string greek = text::to_ascii("\u0391\u03b8\u03ae\u03bd\u03b1");
    EXPECT_EQ(greek, "Athena");
    // Japanese, Arabic and Hebrew words: some ASCII text must come out, but its spelling is left
    // open.
    for (const char* s : {"\u65e5\u672c", "\u0627\u0644\u0639\u0631\u0628\u064a\u0629", "\u05e2\u05d1\u05e8\u05d9\u05ea"}) {
        const std::string a = text::to_ascii(s);
        EXPECT_FALSE(a.empty()) << s;
        // Where char is signed, a byte from 80 up is negative and would pass the comparison
        // without the cast.
        for (char c : a) EXPECT_LT(static_cast<unsigned char>(c), 0x80u) << s;
    }
}

// Headings of Latin letters are put together from each letter's ASCII form; the result must be
// what the engine gives for the whole heading, whatever stands next to what.
TEST(TextAscii, HeadingsOfLatinLettersAsTheEngineGivesThem) {
    // ICU calls do nothing when handed a status that already holds a failure, so it must start as
    // zero.
    UErrorCode status = U_ZERO_ERROR;
    // The caller owns the transliterator that createInstance returns, hence the unique_ptr.
    std::unique_ptr<icu::Transliterator> engine(
        icu::Transliterator::createInstance("Any-Latin; Latin-ASCII", UTRANS_FORWARD, status));
    // On failure there is no engine to call, so the test must stop here.
    ASSERT_TRUE(U_SUCCESS(status));
    // The reference answer: the whole heading goes through the engine at once, and the bytes
    // outside ASCII that remain are dropped.
    auto by_engine = [&](const std::string& s) {
        icu::UnicodeString u = icu::UnicodeString::fromUTF8(s);
        engine->transliterate(u);
        std::string out, ascii;
        u.toUTF8String(out);
        for (char c : out)
            if (static_cast<unsigned char>(c) < 0x80) ascii.push_back(c);
        return ascii;
    };
    // Letters whose form may depend on their neighbours (ligatures, digraphs, sharp s, title
    // case), accents written apart, and other scripts beside the Latin letters.
    for (const char* s : {"Æsop", "ÆSOP", "ǅemal", "ǄEMAL", "ǆak", "straße",
                          "STRAßE", "ẞa", "Œuvre", "ŒUVRE", "Nguyễn", "l·l",
                          "‘a’ “b”", "a–b—c…", "ĳssel", "ĲSSEL",
                          "été", "αé", "éЖ", "ßß", "Ææ"})
        EXPECT_EQ(text::to_ascii(s), by_engine(s)) << s;
    // Random headings of accented letters, ASCII letters, digits, spaces and punctuation.
    std::vector<char32_t> pool;
    // Latin-1 from the no-break space on, with Latin Extended-A and B; the next loop adds Latin
    // Extended Additional, which has the Vietnamese letters.
    for (char32_t c = 0xA0; c < 0x250; ++c) pool.push_back(c);
    for (char32_t c = 0x1E00; c < 0x1F00; ++c) pool.push_back(c);
    // Dashes, curly quotes, the ellipsis and other punctuation, including invisible direction
    // marks.
    for (char32_t c = 0x2010; c < 0x2040; ++c) pool.push_back(c);
    for (char c : std::string("aAzZ09 ,.-'")) pool.push_back(static_cast<unsigned char>(c));
    std::mt19937 rng(2026);
    for (int round = 0; round < 4000; ++round) {
        std::string s;
        // From 1 to 8 characters, short enough that a failing heading is easy to read.
        const int n = 1 + static_cast<int>(rng() % 8);
        for (int k = 0; k < n; ++k) s += text::from_cp(pool[rng() % pool.size()]);
        // Stops at the first heading that differs, where continuing could report thousands.
        ASSERT_EQ(text::to_ascii(s), by_engine(s)) << s;
    }
}

// Commas are dropped wherever they stand and leading zeros do not count, so "1,,0,0,0" is one
// thousand and a long row of zeros before 42 is forty-two. Up to 18 digits are read in groups of
// three, as far as quadrillions. One digit more, as in 1 with 18 zeros, is read digit by digit.
TEST(TextNumbers, NumberToWords) {
    struct Case {
        std::string in, out;
    };
    const std::vector<Case> cases = {
        {"0", "zero"},
        {"7", "seven"},
        {"8", "eight"},
        {"21", "twenty-one"},
        {"1,024", "one thousand twenty-four"},
        {"1024", "one thousand twenty-four"},
        {"1,000", "one thousand"},
        {"1,,0,0,0", "one thousand"},
        {"007", "seven"},
        {"1009", "one thousand nine"},
        {"1000000", "one million"},
        {"999,999,999,999,999,999",
         "nine hundred ninety-nine quadrillion nine hundred ninety-nine trillion nine hundred ninety-nine "
         "billion nine hundred ninety-nine million nine hundred ninety-nine thousand nine hundred ninety-nine"},
        {"1,000,000,000,000,000,000", "one zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero "
                                      "zero zero zero"},
        {"00000000000000000000042", "forty-two"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(text::number_to_words(c.in), c.out) << c.in;
    // The same number always gives the same words: sort keys rely on it.
    EXPECT_EQ(text::number_to_words("3,999"), text::number_to_words("3999"));
    const std::string huge(400, '9');
    const std::string words = text::number_to_words(huge);
    // 400 digits fit no integer type, so the number has to be handled as text: one word for each
    // digit.
    EXPECT_EQ(text::split_ws(words).size(), 400u);
    // Input with letters or invalid bytes has no fixed result here; the call must just not throw.
    EXPECT_NO_THROW(text::number_to_words("12a,x"));
    EXPECT_NO_THROW(text::number_to_words("\xFF"));
}

// Random bytes through every helper: nothing may crash, and the helpers must agree on counts.
TEST(TextUtf8, ArbitraryBytesAreSafe) {
    std::mt19937 rng(12345);
    // Some pieces are the beginnings of longer sequences, so neighbours may complete each other:
    // C3 followed by 80 is a valid character. This puts sound and broken sequences side by side.
    const std::vector<std::string> pieces = {"a", " ", "\n", "\r", "\xFF", "\x80", "\xC3", "\xE2\x80", "\xF0\x9F",
                                             "\u00e9", "\u03a3", "\u0130", "\U0001F600", "\u3000", "\u00a0", ","};
    for (int round = 0; round < 2000; ++round) {
        std::string s;
        // From 0 to 11 pieces, so the empty text comes up as well.
        const int n = static_cast<int>(rng() % 12);
        for (int k = 0; k < n; ++k) {
            // About one piece in three is a random byte, the rest come from the list.
            if (rng() % 3 == 0) s.push_back(static_cast<char>(rng() % 256));
            else s += pieces[rng() % pieces.size()];
        }
        const std::size_t len = text::length(s);
        EXPECT_EQ(text::to_u32(s).size(), len);
        EXPECT_EQ(text::slice(s, 0), s);
        EXPECT_EQ(text::byte_offset(s, len), s.size());
        // With a length of 0 the subtraction would wrap round to a huge count.
        if (len) {
            // Cutting before the last character loses and doubles nothing, even when that
            // character is a stray byte.
            EXPECT_EQ(text::slice(s, 0, len - 1) + text::slice(s, len - 1), s);
        }
        EXPECT_GE(text::tcl_length(s), len);
        const std::string clean = text::sanitize_utf8(s);
        EXPECT_TRUE(text::is_valid_utf8(clean));
        // A text is valid exactly when cleaning leaves it as it was, so the check and the repair
        // must agree on each sequence.
        EXPECT_EQ(text::is_valid_utf8(s), clean == s);
        // The round trip is made on the cleaned text, since invalid bytes turn into U+FFFD and
        // would not come back.
        EXPECT_EQ(text::from_u32(text::to_u32(clean)), clean);
        // Both sides have to share one notion of white space, or the words would differ from the
        // collapsed text.
        EXPECT_EQ(text::collapse_spaces(s), text::join(text::split_ws(s), " "));
        EXPECT_EQ(text::trim(text::trim(s)), text::trim(s));
        std::size_t total = 0;
        for (const auto& line : text::split_lines(s)) total += line.size();
        // Line ends are not part of the lines, so the sum may be smaller than the text but not
        // larger.
        EXPECT_LE(total, s.size());
        EXPECT_EQ(text::join(text::split(s, ","), ","), s);
        // Changing case neither mends nor breaks the encoding: valid text stays valid, and invalid
        // bytes are still there afterwards.
        for (const std::string& mapped : {text::lower(s), text::upper(s), text::title(s), text::capitalize(s)})
            EXPECT_EQ(text::is_valid_utf8(mapped), text::is_valid_utf8(s));
        for (char c : text::to_ascii(s)) EXPECT_LT(static_cast<unsigned char>(c), 0x80u);
        (void)text::number_to_words(s);
    }
}

}  // namespace
