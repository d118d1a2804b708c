/*
 * These tests pin down a regular-expression layer that behaves much like Python's: anchored,
 * searching and whole-text matching, finding, splitting, substitution, escaping, compile errors
 * and a cache of compiled patterns. Most of them run a table of named cases through one call and
 * compare texts, while offsets are checked in bytes even where characters take several. A seeded
 * random test then ties the calls together by rebuilding each text from its matches and pieces.
 * The last tests use a fixture that captures the log around each test, since a pattern too costly
 * to finish must come back as no match and leave a warning.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "support/log/log.h"
#include "support/re/re.h"

namespace {

using Strings = std::vector<std::string>;

enum class how { match, search, fullmatch };

// One row of the matching table. An expected empty text means a match of no characters, as "a*?"
// gives on "aaa", and is a different result from nullopt.
struct OneCase {
  const char* name;
  how kind;
  std::string pattern;
  unsigned flags;
  std::string subject;
  std::optional<std::string> expected;  // group 0, or nullopt for no match
};

// Compiles the pattern afresh and makes the one call the case names. The Regex ends with this
// function while the Match lives on in the caller, so the Match must hold what it needs without
// it.
re::Match run(const OneCase& c) {
  re::Regex rx(c.pattern, c.flags);
  switch (c.kind) {
    case how::match: return re::match(rx, c.subject);
    case how::search: return re::search(rx, c.subject);
    case how::fullmatch: return re::fullmatch(rx, c.subject);
  }
  // Each enumerator returns above; this keeps a value coming back for a kind outside them.
  return {};
}

TEST(Re, MatchSearchFullmatch) {
  const std::vector<OneCase> cases = {
      {"lazy plus takes one", how::search, "a+?", re::none, "aaa", "a"},
      {"lazy plus stops at first close", how::match, "<.+?>", re::none, "<a><b>", "<a>"},
      {"greedy plus runs on", how::match, "<.+>", re::none, "<a><b>", "<a><b>"},
      {"lazy star may be empty", how::match, "a*?", re::none, "aaa", ""},
      {"dollar before final newline", how::search, "a$", re::none, "a\n", "a"},
      {"dollar not before two newlines", how::search, "a$", re::none, "a\n\n", std::nullopt},
      {"dollar not before inner newline", how::search, "a$", re::none, "a\nb", std::nullopt},
      {"backslash Z is the very end", how::search, "a\\Z", re::none, "a\n", std::nullopt},
      {"backslash Z at the end", how::search, "a\\Z", re::none, "xa", "a"},
      {"escaped backslash before Z", how::search, "\\\\Z", re::none, "\\Z", "\\Z"},
      {"multiline dollar", how::search, "^b$", re::multiline, "a\nb\nc", "b"},
      {"caret without multiline", how::search, "^b", re::none, "a\nb", std::nullopt},
      {"match is anchored", how::match, "b", re::none, "ab", std::nullopt},
      {"search is not", how::search, "b", re::none, "ab", "b"},
      {"fullmatch backtracks to the end", how::fullmatch, "a|ab", re::none, "ab", "ab"},
      {"fullmatch needs all", how::fullmatch, "a", re::none, "ab", std::nullopt},
      {"fullmatch and final newline", how::fullmatch, "a$", re::none, "a\n", std::nullopt},
      {"dot stops at newline", how::match, ".+", re::none, "ab\ncd", "ab"},
      {"dotall", how::match, ".+", re::dotall, "ab\ncd", "ab\ncd"},
      {"unicode word", how::search, "\\w+", re::none, "— Ärger", "Ärger"},
      {"unicode word greek", how::search, "\\w+", re::none, "«λόγος»", "λόγος"},
      {"unicode boundary", how::search, "\\bé\\w*", re::none, "café élan", "élan"},
      {"unicode digit", how::search, "\\d+", re::none, "x٣٤y", "٣٤"},
      {"unicode white space", how::search, "\\s+", re::none, "a\u00a0\u3000b", "\u00a0\u3000"},
      {"icase non-ascii", how::fullmatch, "ärger", re::icase, "ÄRGER", "ÄRGER"},
      {"icase greek", how::fullmatch, "σας", re::icase, "ΣΑΣ", "ΣΑΣ"},
      {"case matters without icase", how::fullmatch, "ärger", re::none, "ÄRGER", std::nullopt},
      {"en dash is one character", how::fullmatch, "a.b", re::none, "a–b", "a–b"},
      {"python u escape", how::search, "\\u00e9", re::none, "café", "é"},
      {"python U escape", how::search, "\\U0001F600", re::none, "x😀", "😀"},
      {"upto quantifier", how::fullmatch, "a{,2}", re::none, "aa", "aa"},
      {"upto quantifier bound", how::fullmatch, "a{,2}", re::none, "aaa", std::nullopt},
      {"brace in class left alone", how::fullmatch, "[{,2}]+", re::none, "{,2}", "{,2}"},
      {"named group", how::match, "(?P<w>\\w+) (?P=w)", re::none, "ab ab", "ab ab"},
      {"verbose", how::fullmatch, "a b # comment", re::verbose, "ab", "ab"},
      {"verbose comment holds a bracket", how::search, "a # [x\n b\\Z", re::verbose, "ab\n",
       std::nullopt},
      {"verbose escaped blank", how::fullmatch, "a\\ b", re::verbose, "a b", "a b"},
      {"class with leading bracket", how::fullmatch, "[]a]+", re::none, "]a]", "]a]"},
      {"posix class inside brackets", how::fullmatch, "[[:alpha:]\\d]+", re::none, "a1b", "a1b"},
  };
  for (const OneCase& c : cases) {
    SCOPED_TRACE(c.name);
    re::Match m = run(c);
    // Presence is settled before any text is read: a wrong answer here ends the whole test, so
    // later rows do not run.
    ASSERT_EQ(static_cast<bool>(m), c.expected.has_value());
    // Dereferencing an empty optional is undefined, so the text is compared only for rows that
    // expect a match.
    if (c.expected) {
      EXPECT_EQ(m.group(), *c.expected);
    }
  }
}

TEST(Re, StringOverloadsUseTheCache) {
  EXPECT_TRUE(re::match("a+", "aa"));
  EXPECT_EQ(re::search("b+", "abba").group(), "bb");
  EXPECT_TRUE(re::fullmatch("A+", "aa", re::icase));
  // Equal addresses show that the second call gave back the stored object and did not compile
  // again.
  EXPECT_EQ(&re::compiled("a+"), &re::compiled("a+"));
  // The flags belong to the cache key: the same pattern with icase must be a second object, or one
  // caller would get the other's case rules.
  EXPECT_NE(&re::compiled("a+"), &re::compiled("a+", re::icase));
  // The flags read back are exactly those asked for, with none added by compiling.
  EXPECT_EQ(re::compiled("x", re::icase).flags(), unsigned(re::icase));
  EXPECT_EQ(re::compiled("x").pattern(), "x");
}

// Tells a group that was not used from one that matched nothing. In "(a)|(b)" on "xb" the second
// branch matches at byte 1, so group 1 is absent and group 2 covers bytes 1 to 2.
TEST(Re, GroupThatTookNoPart) {
  re::Match m = re::search("(a)|(b)", "xb");
  ASSERT_TRUE(m);
  EXPECT_FALSE(m.has(1));
  EXPECT_EQ(m.group(1), "");
  EXPECT_EQ(m.opt(1), std::nullopt);
  // An absent group has npos for its start, since 0 would be a real position.
  EXPECT_EQ(m.start(1), std::string::npos);
  EXPECT_TRUE(m.has(2));
  EXPECT_EQ(m.group(2), "b");
  EXPECT_EQ(m.start(2), 1u);
  EXPECT_EQ(m.end(2), 2u);
  // Group 0, the whole match, has an entry too: 1 + 2 = 3.
  EXPECT_EQ(m.groups.size(), 3u);
  // An optional group at the end of the pattern is absent too, not an empty text.
  re::Match tail = re::match("a(b)?", "a");
  ASSERT_TRUE(tail);
  EXPECT_FALSE(tail.has(1));
  // The size follows the pattern and not the match, so an unused last group still has its entry,
  // next to group 0.
  EXPECT_EQ(tail.groups.size(), 2u);
  // An empty group that did take part is present.
  re::Match empty = re::match("a(b*)", "a");
  EXPECT_TRUE(empty.has(1));
  EXPECT_EQ(empty.opt(1), std::optional<std::string>(""));
  // Groups 0 to 2 exist here. Asking for the text of group 3 throws, whereas asking whether it is
  // there just answers no.
  EXPECT_THROW(m.group(3), re::error);
  EXPECT_FALSE(m.has(3));
}

TEST(Re, OffsetsAndStartPosition) {
  re::Regex b("b");
  re::Match m = re::search(b, "aéb");
  ASSERT_TRUE(m);
  // The "a" is byte 0 and "é" is bytes 1 and 2, so "b" starts at 3.
  EXPECT_EQ(m.start(), 3u);  // bytes, not characters
  EXPECT_EQ(m.end(), 4u);
  // The match is anchored at the given position, not at the start of the text: "b" stands at byte
  // 1, and at byte 0 there is an "a".
  EXPECT_TRUE(re::match(b, "ab", 1));
  EXPECT_FALSE(re::match(b, "ab", 0));
  // ^ is the start of the text, not of the search, as in Python.
  EXPECT_FALSE(re::search(re::Regex("^b"), "ab", 1));
  // A look-behind sees the text before pos.
  EXPECT_TRUE(re::match(re::Regex("(?<=a)b"), "ab", 1));
  // A position inside a character.
  re::Regex dot(".");
  // Byte 1 is the second byte of "é". No character starts there, so an anchored match fails, while
  // the search below moves on to "a" at byte 2.
  EXPECT_FALSE(re::match(dot, "éa", 1));
  EXPECT_EQ(re::search(dot, "éa", 1).group(), "a");
  // Past the end is the end.
  EXPECT_TRUE(re::match(re::Regex(""), "ab", 99));
  // Position 99 is taken as 2, the end of "ab". The empty pattern above can match there, but "b"
  // has nothing left to match.
  EXPECT_FALSE(re::search(b, "ab", 99));
}

TEST(Re, GroupsByName) {
  re::Regex rx("(?P<head>\\w+)-(?P<tail>\\w+)");
  // Group 0 is not counted here, unlike in the size of a Match's groups.
  EXPECT_EQ(rx.group_count(), 2u);
  EXPECT_EQ(rx.group_index("tail"), 2u);
  // An unknown name throws and does not give 0, which would be taken for the whole match.
  EXPECT_THROW(rx.group_index("nope"), re::error);
  EXPECT_EQ(re::Regex("a").group_count(), 0u);
}

// A row for calls that give a list of texts; the tables for findall and split both use it.
struct ListCase {
  const char* name;
  std::string pattern;
  std::string subject;
  Strings expected;
};

// A pattern without groups gives the whole matches, and one with groups gives group 1 alone, even
// where Python would give tuples for two groups. An empty match may directly follow a longer one:
// "a*" on "baaa" gives "" at 0, "aaa" from 1 to 4, then "" at 4.
TEST(Re, Findall) {
  const std::vector<ListCase> cases = {
      {"whole matches", "\\d+", "a1b22c333", {"1", "22", "333"}},
      {"first group", "(\\w)=\\d", "a=1 b=2", {"a", "b"}},
      {"first of two groups", "(\\w)=(\\d)", "a=1 b=2", {"a", "b"}},
      {"group that took no part", "(x)?y", "y xy", {"", "x"}},
      {"empty after non-empty", "a*", "baaa", {"", "aaa", ""}},
      {"empty pattern steps by character", "", "é–", {"", "", ""}},
      {"empty matches between characters", "x*", "éx", {"", "x", ""}},
      {"no match", "z", "abc", {}},
      {"lazy", "<.+?>", "<a><b>", {"<a>", "<b>"}},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(re::findall(c.pattern, c.subject), c.expected);
  }
}

// With "é" two bytes long, "éaé" has its matches at bytes 0 to 2 and 3 to 5.
TEST(Re, FinditerOffsets) {
  std::vector<re::Match> ms = re::finditer(re::Regex("é"), "éaé");
  ASSERT_EQ(ms.size(), 2u);
  EXPECT_EQ(ms[0].start(), 0u);
  EXPECT_EQ(ms[1].start(), 3u);
  EXPECT_EQ(ms[1].end(), 5u);
}

// Group texts go between the pieces, with an empty text for a group that took no part. Empty
// matches cut as well: "x*" on "axbc" matches at 0, 1 to 2, 2, 3 and 4, and those five cuts give
// the six pieces "", "a", "", "b", "c" and "".
TEST(Re, Split) {
  const std::vector<ListCase> cases = {
      {"plain", ",\\s*", "a, b,c", {"a", "b", "c"}},
      {"group kept", "(,)", "a,b", {"a", ",", "b"}},
      {"two groups, one absent", "(-)|(,)", "a-b,c", {"a", "-", "", "b", "", ",", "c"}},
      {"edges give empty texts", "\\s+", " a b ", {"", "a", "b", ""}},
      {"empty matches split", "x*", "axbc", {"", "a", "", "b", "c", ""}},
      {"word boundaries", "\\b", "a b", {"", "a", " ", "b", ""}},
      {"no match", ";", "abc", {"abc"}},
      {"empty subject", ",", "", {""}},
      {"non-ascii separator", "–", "1–2", {"1", "2"}},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(re::split(c.pattern, c.subject), c.expected);
  }
  // The limit counts cuts, not pieces: two cuts give three pieces, and the last keeps its comma.
  EXPECT_EQ(re::split(re::Regex(","), "a,b,c,d", 2), (Strings{"a", "b", "c,d"}));
  // The kept group text does not count towards the limit: one cut gives two pieces with the comma
  // between them.
  EXPECT_EQ(re::split(re::Regex("(,)"), "a,b,c", 1), (Strings{"a", ",", "b,c"}));
}

struct SubCase {
  const char* name;
  std::string pattern;
  std::string repl;
  std::string subject;
  std::string expected;
};

// Each match is replaced by the expanded template and the text between matches is copied. "x*"
// with "-" on "abxd" matches at 0, 1, 2 to 3, 3 and 4, which gives "-a-b--d-". The octal row
// expects a NUL after "A", so its string is built with a length; a plain literal would end at the
// NUL.
TEST(Re, SubTemplate) {
  const std::vector<SubCase> cases = {
      {"swap groups", "(\\w+) (\\w+)", "\\2 \\1", "hello world", "world hello"},
      {"g form", "(\\w+) (\\w+)", "\\g<2>-\\g<1>", "a b", "b-a"},
      {"g zero is the match", "\\d+", "<\\g<0>>", "a12b", "a<12>b"},
      {"g name", "(?P<n>\\d+)", "#\\g<n>", "a1", "a#1"},
      {"group that took no part is empty", "(a)|(b)", "[\\1\\2]", "ab", "[a][b]"},
      {"double backslash is one", "a", "\\\\", "xax", "x\\x"},
      {"newline and tab", "-", "\\n\\t", "a-b", "a\n\tb"},
      {"other punctuation keeps backslash", "a", "\\&", "a", "\\&"},
      {"non-ascii after backslash kept", "a", "\\é", "a", "\\é"},
      {"octal escape", "a", "\\101\\0", "a", std::string("A\0", 2)},
      {"group followed by digit via g", "(a)", "\\g<1>0", "a", "a0"},
      {"empty matches", "x*", "-", "abxd", "-a-b--d-"},
      {"empty pattern", "", "|", "éa", "|é|a|"},
      {"no match leaves text", "(z)", "\\1\\1", "abc", "abc"},
      {"non-ascii text", "ß", "ss", "Straße", "Strasse"},
  };
  for (const SubCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(re::sub(c.pattern, c.repl, c.subject), c.expected);
  }
  // Two-digit group numbers.
  re::Regex ten("(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)");
  // Two digits are read as one group number: "\\10" is group ten, "j", and not group one followed
  // by a 0, which would begin "a0".
  EXPECT_EQ(re::sub(ten, "\\10\\1", "abcdefghij"), "ja");
  EXPECT_EQ(re::sub(re::Regex("a"), "-", "aaaa", 2), "--aa");
}

// Templates that must be refused: unknown letter escapes, a lone final backslash, groups the
// pattern does not have, broken "\\g" forms, and the octal 777, which is 511 and does not fit in a
// byte.
TEST(Re, SubTemplateErrors) {
  struct Bad {
    std::string pattern, repl;
  };
  const std::vector<Bad> cases = {
      {"a", "\\q"},        {"a", "\\"},          {"(a)", "\\2"},       {"(a)", "\\10"},
      {"(a)", "\\g<3>"},   {"(a)", "\\g<nope>"}, {"(a)", "\\g<1"},     {"(a)", "\\g1"},
      {"(a)", "\\g<>"},    {"a", "\\1"},         {"a", "x\\Ay"},       {"a", "\\777"},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.repl);
    // The template is checked even where nothing matches, so a bad one never hides.
    EXPECT_THROW(re::sub(re::Regex(c.pattern), c.repl, "a"), re::error);
    EXPECT_THROW(re::sub(re::Regex(c.pattern), c.repl, "zzz"), re::error);
  }
}

TEST(Re, SubCallback) {
  re::Regex word("\\w+");
  // Holds for a first letter from a to z, as in the texts below. "\\w+" matches at least one
  // character, so s[0] exists.
  auto upper_first = [](const re::Match& m) {
    std::string s = m.group();
    s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
  };
  EXPECT_EQ(re::sub(word, upper_first, "ab cd, ef"), "Ab Cd, Ef");
  EXPECT_EQ(re::sub(word, upper_first, "ab cd", 1), "Ab cd");
  // The callback sees groups and may give back template characters untouched.
  auto backslash_group = [](const re::Match& m) {
    std::string s(1, '\\');
    s += m.group(1);
    return s;
  };
  // The returned text looks like a reference to group 1. If it were expanded as a template, the
  // result would be "a1" again, without the backslash.
  EXPECT_EQ(re::sub(re::Regex("(\\d)"), backslash_group, "a1"), "a\\1");
}

// Builds a bracket expression from escaped text, to test that escape also holds inside brackets,
// where "]", "^" and "-" have a meaning of their own.
std::string bracket(std::string_view s) {
  std::string b(1, '[');
  b += re::escape(s);
  b += ']';
  return b;
}

TEST(Re, Escape) {
  EXPECT_EQ(re::escape("a.b"), "a\\.b");
  // The blank is escaped as well, which is what lets an escaped text keep its blanks under the
  // verbose flag.
  EXPECT_EQ(re::escape("a_b 1"), "a\\_b\\ 1");
  EXPECT_EQ(re::escape("é–"), "é–");
  std::string ascii;
  // Starts at 0, so the subject holds a NUL byte and must be handled by its length.
  for (int c = 0; c < 128; ++c) ascii += static_cast<char>(c);
  // Every ASCII character stands for itself after escaping, outside and inside a bracket.
  EXPECT_TRUE(re::fullmatch(re::Regex(re::escape(ascii)), ascii));
  // Unescaped blanks and "#" would be skipped as layout and comment here, and the text would no
  // longer match itself.
  EXPECT_TRUE(re::fullmatch(re::Regex(re::escape(ascii), re::verbose), ascii));
  re::Regex in_bracket(bracket(ascii) + "+");
  EXPECT_TRUE(re::fullmatch(in_bracket, ascii));
  // A character outside ASCII must not fit, which shows that the set was neither negated nor
  // widened.
  EXPECT_FALSE(re::search(in_bracket, "é"));

  // Texts whose characters would close, negate, escape or span a range in a bracket if left bare,
  // in several orders.
  const std::vector<std::string> specials = {"]", "\\", "^", "-", "]\\^-", "^-]", "a-c"};
  for (const std::string& s : specials) {
    SCOPED_TRACE(s);
    re::Regex set(bracket(s) + "+");
    EXPECT_TRUE(re::fullmatch(set, s));
    EXPECT_TRUE(re::fullmatch(re::Regex(re::escape(s)), s));
  }
  // The dash stays a character, not a range; the caret does not negate.
  EXPECT_FALSE(re::search(re::Regex(bracket("a-c")), "b"));
  // Unescaped, "[^a]" would mean anything but "a" and would find "b".
  EXPECT_FALSE(re::search(re::Regex(bracket("^a")), "b"));
  EXPECT_FALSE(re::search(re::Regex(bracket("]\\^-")), "x"));
}

// A bad pattern throws wherever it is first compiled: by the constructor, by the cache, or inside
// a call that takes the pattern as text.
TEST(Re, CompileErrorsThrow) {
  EXPECT_THROW(re::Regex("(a"), re::error);
  EXPECT_THROW(re::compiled("[a"), re::error);
  EXPECT_THROW(re::search("a{2,1}", "aa"), re::error);
  EXPECT_THROW(re::Regex("\\"), re::error);
  // The message is needed as well as the type, so the error is caught by hand; FAIL stops the test
  // if nothing was thrown.
  try {
    re::Regex("(a");
    FAIL();
  } catch (const re::error& e) {
    EXPECT_NE(std::string(e.what()).find("missing closing parenthesis"), std::string::npos)
        << e.what();
  }
  // A bad pattern is not left in the cache.
  EXPECT_THROW(re::compiled("[a"), re::error);
  // An empty Regex is an error, not a crash.
  re::Regex empty;
  // A default-made Regex can exist and be asked whether it is valid; using it is what throws.
  EXPECT_FALSE(empty.valid());
  EXPECT_THROW(re::search(empty, "a"), re::error);
  // A pattern that is not valid UTF-8 is a compile error.
  EXPECT_THROW(re::Regex("a\xff"), re::error);
}

// Whatever the pattern, splitting and the matches between the pieces give back the text, and
// substituting each match by itself changes nothing: offsets never drift, not even across
// multi-byte characters, empty matches or invalid bytes.
TEST(Re, PiecesReassembleTheText) {
  const std::vector<std::string> alphabet = {"a", "b", " ", ",", "\n", "é", "–", "😀", "\xff"};
  const std::vector<std::string> patterns = {"a*", "", "\\b", "[^a]", ",\\s*", "(?=b)", "\\w+?",
                                             "$", "^", ".", "(a)|(b)|x*", "–|é"};
  // A fixed seed gives the same texts on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  for (const std::string& p : patterns) {
    // With multiline, "^" and "$" also match around the newlines inside a text, which adds many
    // empty matches.
    re::Regex rx(p, re::multiline);
    for (int round = 0; round < 40; ++round) {
      std::string s;
      for (int n = rng() % 12; n > 0; --n) s += alphabet[rng() % alphabet.size()];
      SCOPED_TRACE(p + " on \"" + s + "\"");
      std::vector<re::Match> ms = re::finditer(rx, s);
      std::string joined;
      std::size_t last = 0;
      for (const re::Match& m : ms) {
        // Matches must come in order without overlap. The test stops here otherwise, because the
        // unsigned difference in the next line would wrap round.
        ASSERT_LE(last, m.start());
        joined += s.substr(last, m.start() - last) + m.group();
        last = m.end();
      }
      joined += s.substr(last);
      EXPECT_EQ(joined, s);
      EXPECT_EQ(re::sub(rx, "\\g<0>", s), s);
      EXPECT_EQ(re::sub(rx, [](const re::Match& m) { return m.group(); }, s), s);
      // Patterns with groups are left out, since split adds the group texts and the count of
      // pieces would no longer be matches plus one.
      if (rx.group_count() == 0) {
        std::vector<std::string> pieces = re::split(rx, s);
        // Also guards the loop below, which reads one piece past the index of each match.
        ASSERT_EQ(pieces.size(), ms.size() + 1);
        std::string back = pieces[0];
        for (std::size_t i = 0; i < ms.size(); ++i) back += ms[i].group() + pieces[i + 1];
        EXPECT_EQ(back, s);
      }
    }
  }
}

// Captures the log for one test at a time. It is emptied both before and after, so a warning from
// one test is not counted in another.
class ReLog : public ::testing::Test {
 protected:
  void SetUp() override {
    lg::capture(true);
    lg::clear_captured();
  }
  void TearDown() override {
    lg::capture(false);
    lg::clear_captured();
  }
  // Counts where the text occurs, moving on one character each time, so overlapping places count
  // too: "aa" is in "aaa" twice.
  static std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
  }
};

// The final "b" keeps "$" from matching after the run of 40000 letters, and the nested repeats can
// divide that run in a huge number of ways. Giving up must look like no match in each call:
// nothing found, the text unchanged by sub, and one whole piece from split.
TEST_F(ReLog, CatastrophicPatternIsNoMatch) {
  std::string line(40000, 'a');
  line += 'b';
  // One Regex serves all the calls below, which is what makes the count of a single warning
  // meaningful.
  re::Regex rx("(a+)+$");
  EXPECT_FALSE(re::search(rx, line));
  EXPECT_FALSE(re::match(rx, line));
  EXPECT_FALSE(re::fullmatch(rx, line));
  EXPECT_TRUE(re::findall(rx, line).empty());
  EXPECT_EQ(re::sub(rx, "x", line), line);
  EXPECT_EQ(re::split(rx, line), Strings{line});
  // Logged, and only once for the pattern.
  std::string log = lg::captured();
  EXPECT_EQ(count(log, "WARNING re:"), 1u) << log;
  // The same pattern still matches where it can.
  EXPECT_TRUE(re::search(rx, "aaa"));
}

// Other ways to make a repeat ambiguous: overlapping branches, a starred group that can be empty,
// and a back reference.
TEST_F(ReLog, OtherExplosiveShapesOnLongLine) {
  std::string line(40000, 'x');
  line += '!';
  EXPECT_FALSE(re::search(re::Regex("(?:x|xx)+$"), line));
  EXPECT_FALSE(re::search(re::Regex("(x*)*$"), line.substr(0, 30) + "!"));
  EXPECT_FALSE(re::match(re::Regex("(?:(x+)\\1?)+$"), line));
  // At least one warning is asked for and not one for each pattern, so a shape that is refused
  // cheaply does not fail the test.
  EXPECT_GE(count(lg::captured(), "WARNING re:"), 1u) << lg::captured();
}

TEST_F(ReLog, InvalidUtf8Subject) {
  // The literals are split because a hex escape takes in as many hex digits as follow: "b" and "c"
  // would otherwise become part of the byte before them.
  const std::string bad = "a\xff" "b\xe2\x82" "c";
  re::Match m = re::search("b", bad);
  ASSERT_TRUE(m);
  EXPECT_EQ(m.start(), 2u);
  // An invalid byte is one character; the group gives back the original byte.
  re::Match any = re::search(re::Regex("a(.)b"), bad);
  ASSERT_TRUE(any);
  EXPECT_EQ(any.group(1), "\xff");
  EXPECT_EQ(re::sub("c", "C", bad), "a\xff" "b\xe2\x82" "C");
  // Six characters: "a", the stray byte, "b", the two bytes of the cut-off sequence one by one,
  // and "c".
  EXPECT_EQ(re::findall(".", bad).size(), 6u);
  EXPECT_EQ(re::split("b", bad), (Strings{"a\xff", "\xe2\x82" "c"}));
  // Two invalid bytes are two characters, so the empty pattern matches before, between and after
  // them.
  EXPECT_EQ(re::findall("", "\xff\xfe").size(), 3u);
  // Overlong forms and surrogates are invalid too.
  EXPECT_EQ(re::findall(".", "\xc0\xaf").size(), 2u);
  // These three bytes would encode the surrogate U+D800; each counts as a character of its own.
  EXPECT_EQ(re::findall(".", "\xed\xa0\x80").size(), 3u);
}

}  // namespace
