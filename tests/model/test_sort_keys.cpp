// Sort keys: the key table, the word steps (roman numerals, numbers, re-alphabetizations,
// function words) and abbreviation expansion.
#include <algorithm>

#include "support/log/log.h"
#include "support/text/text.h"
#include "tests/model/model_test.h"

namespace corvane::testing {
namespace {

// Adds nothing of its own to ModelTest; it groups the tests under one suite name. The tests write
// the model's settings directly and then call the key functions, so a setting has to be in place
// before the call that depends on it.
class ModelSortKeys : public ModelTest {};

// One heading with its four expected keys: main_ is the result of do_alpha and sub_ that of
// do_alpha_sub, while ll and ww are the values of alpha under which each is computed.
struct KeyRow {
  std::string heading, main_ll, main_ww, sub_ll, sub_ww;
};

// Under "ww" the words stay apart by blanks, which "ll" drops. Text in braces leaves the key but
// the blank before it stays, so "Smith, John {Jr.}" becomes "smith john " with a trailing blank.
// Main keys keep a leading symbol such as "#" or "(", sub keys lose it.
TEST_F(ModelSortKeys, KeyTable) {
  const std::vector<KeyRow> rows = {
      {"The Beatles", "beatles", "beatles", "beatles", "beatles"},
      {"New York, state of", "newyorkstateof", "new york state of", "newyorkstateof",
       "new york state of"},
      {"Jean-Paul Sartre", "jeanpaulsartre", "jean paul sartre", "jeanpaulsartre",
       "jean paul sartre"},
      {"3-D printing", "3dprinting", "3 d printing", "3dprinting", "3 d printing"},
      {"[Untitled]", "/[untitled", "/[untitled", "untitled", "untitled"},
      {"(Parenthetical) note", "(parentheticalnote", "(parenthetical note", "parentheticalnote",
       "parenthetical note"},
      {":colon", "/:colon", "/:colon", ":colon", ":colon"},
      {"-dash", "-dash", "-dash", "dash", " dash"},
      {"#hashtag", "#hashtag", "#hashtag", "hashtag", "hashtag"},
      {"$:Appendix", "zzzzzzzzzzz:appendix", "zzzzzzzzzzz:appendix", "zzzzzzzzzzz:appendix",
       "zzzzzzzzzzz:appendix"},
      {"*The Times*", "times", "times", "times", "times"},
      {"Smith, John {Jr.}", "smithjohn", "smith john ", "smithjohn", "smith john "},
      {"^Mac^Donald", "macdonald", "macdonald", "macdonald", "macdonald"},
      {"  Spaced", "spaced", "spaced", "spaced", "  spaced"},
  };
  for (const auto& r : rows) {
    alpha = "ll";
    EXPECT_EQ(do_alpha(r.heading), r.main_ll) << r.heading;
    EXPECT_EQ(do_alpha_sub(r.heading), r.sub_ll) << r.heading;
    alpha = "ww";
    EXPECT_EQ(do_alpha(r.heading), r.main_ww) << r.heading;
    EXPECT_EQ(do_alpha_sub(r.heading), r.sub_ww) << r.heading;
  }
  // Symbols, then the "/" group, then digits, then letters, and "$:" last.
  alpha = "ll";
  // The loop above ends with alpha at "ww", hence the switch back before these keys are built.
  std::vector<std::string> keys;
  for (const auto& r : rows) keys.push_back(do_alpha(r.heading));
  std::sort(keys.begin(), keys.end());
  // Plain byte order produces this sequence: "#", "(", "-" and "/" have lower codes than the
  // digits, and the digits lower ones than the letters. Within the "/" group ":" comes before "[".
  // The run of z's in place of "$" moves the appendix behind "times".
  const std::vector<std::string> order = {
      "#hashtag",   "(parentheticalnote", "-dash",     "/:colon",   "/[untitled",
      "3dprinting", "beatles",            "jeanpaulsartre", "macdonald", "newyorkstateof",
      "smithjohn",  "spaced",             "times",     "zzzzzzzzzzz:appendix"};
  EXPECT_EQ(keys, order);
}

struct SimpleKey {
  std::string heading, key;
};

// An article goes when a word follows it, so "The" alone stays "the", and "Bells, The" keeps its
// last word. "$:" counts at the very start: after a leading blank it gets no run of z's. A heading
// that is all braces gives an empty key.
TEST_F(ModelSortKeys, EdgesOfTheMainKey) {
  const std::vector<SimpleKey> cases = {
      {"\"Quoted\" title", "quotedtitle"},
      {"An apple", "apple"},
      {"The", "the"},
      {"$:The End", "zzzzzzzzzzz:theend"},
      {"{Smith}", ""},
      {" $:Appendix", "$:appendix"},
      {"Bells, The", "bellsthe"},
      {"&", "&"},
      {"~", "/~"},
      {"", ""},
      {"_*bold italic*_", "bolditalic"},
      {"\u0130stanbul", "istanbul"},
  };
  for (const auto& c : cases) EXPECT_EQ(do_alpha(c.heading), c.key) << c.heading;
  EXPECT_EQ(do_alpha_sub("{Smith}"), "");
  // A default opt_text comes back unchanged from both functions, apart from the empty string,
  // which has its own row above.
  EXPECT_EQ(do_alpha(opt_text()), opt_text());
  EXPECT_EQ(do_alpha_sub(opt_text()), opt_text());
}

// Letter by letter the keys are "newyork" and "newark", which first differ at the fourth letter, y
// against a. Word by word "new york" has a blank there, and a blank sorts before any letter.
TEST_F(ModelSortKeys, WordByWordPutsTheBlankFirst) {
  alpha = "ll";
  EXPECT_GT(do_alpha("New York"), do_alpha("Newark"));
  alpha = "ww";
  EXPECT_LT(do_alpha("New York"), do_alpha("Newark"));
}

// Each block switches one setting and checks its effect on the key. "Mc" becomes "mac" at the
// start of the heading, also once an article is gone, but not when written "MC" or after a hyphen.
TEST_F(ModelSortKeys, SettingsOfTheChain) {
  alpha_abbrev = true;
  EXPECT_EQ(do_alpha("McDonald"), "macdonald");
  EXPECT_EQ(do_alpha("the McCoy"), "maccoy");
  EXPECT_EQ(do_alpha("MCDonald"), "mcdonald");
  EXPECT_EQ(do_alpha("Smith-McRae"), "smithmcrae");
  alpha_abbrev = false;
  // Without the conversion the accented letter is lowercased but kept. Its first UTF-8 byte is
  // above the code of z, so the word sorts behind "zebra".
  uni2ascii = false;
  EXPECT_EQ(do_alpha("\u00c9lan"), "\u00e9lan");
  EXPECT_GT(do_alpha("\u00c9lan"), do_alpha("Zebra"));
  uni2ascii = true;
  EXPECT_EQ(do_alpha("\u00c9lan"), "elan");
  ignore_articles = false;
  EXPECT_EQ(do_alpha("The Beatles"), "thebeatles");
}

// alpharom and nums are the settings to apply before the call; want is the rewritten heading, not
// a sort key.
struct RealphaCase {
  std::string heading, alpharom;
  bool nums;
  std::string want;
};

TEST_F(ModelSortKeys, RealphaNumbersAndRomanNumerals) {
  // The expected words come from the number helper itself, so the table checks which words are
  // replaced and does not fix their spelling.
  const std::string eight = text::number_to_words("8");
  const std::string thousand = text::number_to_words("1,000");
  const std::string fourteen = text::number_to_words("14");
  // A word is replaced when the whole of it is a numeral or number, so "I," with its comma,
  // "20th", "1.5" and "2-3" stay. Numerals add up as usual: MIX is 1000 + 9 = 1009. "mix" counts
  // too, "Mix" does not, nor does a lone "i". In "XIV and 14" the digits made from the numeral are
  // not spelled out afterwards.
  const std::vector<RealphaCase> cases = {
      {"Henry VIII", "text", false, "Henry VIII"},
      {"Henry VIII", "dec", false, "Henry 8"},
      {"Henry VIII", "dectext", false, "Henry " + eight},
      {"Louis XIV", "dec", false, "Louis 14"},
      {"Louis IX", "dec", false, "Louis 9"},
      {"Part I", "dec", false, "Part 1"},
      {"part i", "dec", false, "part i"},
      {"DI", "dec", false, "501"},
      {"Vitamin D", "dec", false, "Vitamin 500"},
      {"MIX", "dec", false, "1009"},
      {"mix", "dec", false, "1009"},
      {"Mix", "dec", false, "Mix"},
      {"1,000 Years", "text", true, thousand + " Years"},
      {"20th century", "text", true, "20th century"},
      {"1.5 litres", "text", true, "1.5 litres"},
      {"XIV and 14", "dec", true, "14 and " + fourteen},
      {"Star  Wars", "dec", true, "Star  Wars"},
      {"I, Claudius", "dec", false, "I, Claudius"},
      {"2-3", "text", true, "2-3"},
      {" lead and trail ", "dec", false, " lead and trail "},
      {"", "dec", true, ""},
  };
  for (const auto& c : cases) {
    alpharom = c.alpharom;
    alpha_nums = c.nums;
    EXPECT_EQ(do_realpha(c.heading), c.want) << c.heading << " " << c.alpharom;
  }
  // The keys are compared as text, so "louis14" comes before "louis9". Unconverted, "louisxiv"
  // would come after "louisix", which makes this a check that do_alpha uses the rewritten heading.
  alpharom = "dec";
  alpha_nums = false;
  EXPECT_LT(do_alpha("Louis XIV"), do_alpha("Louis IX"));
}

TEST_F(ModelSortKeys, RealphaList) {
  realpha = true;
  EXPECT_EQ(do_realpha("St. Louis"), "St. Louis");  // no list: every word unchanged
  // The list is matched by whole word, with case and emphasis marks included: "st." and "*St.*"
  // find no entry. An empty replacement removes the word but leaves the blanks on both sides of
  // it.
  realpha_map = word_map({{"St.", "Saint"}, {"8", "eight"}, {"x", ""}});
  EXPECT_EQ(do_realpha("St. Louis"), "Saint Louis");
  EXPECT_EQ(do_alpha("St. Louis"), "saintlouis");
  EXPECT_EQ(do_realpha("st. Louis"), "st. Louis");
  EXPECT_EQ(do_realpha("*St.* Louis"), "*St.* Louis");
  EXPECT_EQ(do_realpha("a x b"), "a  b");
  // The list is consulted after the numeral is converted: VIII turns into 8, and the entry for 8
  // then gives "eight".
  alpharom = "dec";
  EXPECT_EQ(do_realpha("Henry VIII"), "Henry eight");
}

// gen_fw_pat turns the list, in its given order, into one pattern anchored at the start. Each word
// accepts either case for its first letter and needs white space after it, and the outer group
// repeats to take several words in a row.
TEST_F(ModelSortKeys, FunctionWordPattern) {
  fw_map = word_map({{"a", ""}, {"an", ""}, {"of", ""}, {"the", ""}, {"in", ""}, {"on", ""}});
  gen_fw_pat();
  EXPECT_EQ(fw_pat, opt_text(R"(^(([Aa]|[Aa]n|[Oo]f|[Tt]he|[Ii]n|[Oo]n)\s+)+)"));
  // Characters special to a pattern are escaped, also inside the brackets. A first character
  // without case, like "(", simply appears there twice.
  fw_map = word_map({{"l'", ""}, {"(x)", ""}});
  gen_fw_pat();
  EXPECT_EQ(fw_pat, opt_text(R"(^(([Ll]'|[\(\(]x\))\s+)+)"));
  // An empty list leaves no pattern at all, and do_fw then returns its text as it is.
  fw_map = WordMap();
  gen_fw_pat();
  EXPECT_EQ(fw_pat, std::nullopt);
  EXPECT_EQ(do_fw("of the Roman Empire"), "of the Roman Empire");
  // The settings reader rebuilds the pattern through the model's builder.
  EXPECT_EQ(fw_pat_builder, &gen_fw_pat);
}

// Expected results of do_fw with fw_in_emph off (plain) and on (in_emph).
struct FwCase {
  std::string sub, plain, in_emph;
};

TEST_F(ModelSortKeys, FunctionWordRemoval) {
  fw_map = word_map({{"a", ""}, {"an", ""}, {"of", ""}, {"the", ""}, {"in", ""}, {"on", ""}});
  // The words take effect through the generated pattern, so it has to be built again after fw_map
  // changes.
  gen_fw_pat();
  // "On on the" keeps "the" because nothing follows it, and "OF" fails since just the first letter
  // may vary in case. With emphasis on, "_the book" loses the word but keeps its mark.
  const std::vector<FwCase> cases = {
      {"of the Roman Empire", "Roman Empire", "Roman Empire"},
      {"In the beginning", "beginning", "beginning"},
      {"Of course", "course", "course"},
      {"OF the x", "OF the x", "OF the x"},
      {"On on the", "the", "the"},
      {"the", "the", "the"},
      {"*The Odyssey*", "*The Odyssey*", "*The Odyssey*"},
      {"_the book", "_the book", "_book"},
  };
  for (const auto& c : cases) {
    fw_in_emph = false;
    EXPECT_EQ(do_fw(c.sub), c.plain) << c.sub;
    fw_in_emph = true;
    EXPECT_EQ(do_fw(c.sub), c.in_emph) << c.sub << " in emphasis";
  }
  fw_in_emph = false;
  EXPECT_EQ(do_alpha_sub("of the Roman Empire"), "romanempire");
  // With this setting on, function words count in sorting, so both do_fw and the sub key keep
  // them.
  alpha_fw = true;
  EXPECT_EQ(do_fw("of the Roman Empire"), "of the Roman Empire");
  EXPECT_EQ(do_alpha_sub("of the Roman Empire"), "oftheromanempire");
}

struct ExpandCase {
  std::string in, out;
};

// The dot marks an abbreviation and no word boundary is needed on either side, so "x.ab" and
// ".abc" are expanded in place. Case has to match.
TEST_F(ModelSortKeys, AbbreviationExpansion) {
  abbrev_map = word_map({{"ab", "alpha beta"}});
  const std::vector<ExpandCase> cases = {
      {"see .ab", "see alpha beta"},
      {".ab and .ab", "alpha beta and alpha beta"},
      {".abc", "alpha betac"},
      {".AB", ".AB"},
      {"ab", "ab"},
      {"x.ab", "xalpha beta"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(do_expand(c.in), c.out) << c.in;
  EXPECT_EQ(do_expand(opt_text()), opt_text());

  // Abbreviations are applied one after the other in sorted order, whatever the order of the list.
  // "ab" goes before "abc" and turns ".abc" into "Ac". An expansion may itself hold an
  // abbreviation, but that is expanded only if its turn is still to come: .a leads on to .b, not
  // the reverse.
  abbrev_map = word_map({{"abc", "B"}, {"ab", "A"}});
  EXPECT_EQ(do_expand(".abc"), "Ac");
  abbrev_map = word_map({{"a", "see .b"}, {"b", "bee"}});
  EXPECT_EQ(do_expand(".a"), "see bee");
  abbrev_map = word_map({{"b", "see .a"}, {"a", "eh"}});
  EXPECT_EQ(do_expand(".b"), "see .a");
  abbrev_map = word_map({{"x", ""}});
  EXPECT_EQ(do_expand(".x"), ".x");
  // The expansion is read as a replacement template, in which two backslashes stand for one.
  abbrev_map = word_map({{"p", "C:\\\\dir"}});
  EXPECT_EQ(do_expand(".p"), "C:\\dir");
  abbrev_map = WordMap();
  EXPECT_EQ(do_expand(".ab"), ".ab");
}

TEST_F(ModelSortKeys, BadExpansionIsLoggedAndSkipped) {
  // "\1" refers to a group the pattern does not have, so this expansion fails, its text stays and
  // the others still run. The dot in "c.d" is matched literally, which leaves ".cxd" alone.
  abbrev_map = word_map({{"a", "bad\\1"}, {"b", "bee"}, {"c.d", "cd"}});
  lg::capture(true);
  lg::clear_captured();
  EXPECT_EQ(do_expand(".a .b .c.d .cxd"), ".a bee cd .cxd");
  std::string log = lg::captured();
  lg::capture(false);
  // The two lines as they stand: the failure, then the engine's own message.
  const std::string first = "ERROR Error expanding abbreviation a in string .a .b .c.d .cxd.\nERROR ";
  // Only the start is compared, because the wording after the second "ERROR " belongs to the regex
  // library.
  ASSERT_EQ(log.compare(0, first.size(), first), 0) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
}

// Xdo_expand looks up whole words between blanks, so a comma after the abbreviation prevents the
// match. Double blanks survive the splitting and joining.
TEST_F(ModelSortKeys, OlderWordByWordExpansion) {
  abbrev_map = word_map({{"ab", "alpha"}});
  EXPECT_EQ(Xdo_expand("see .ab"), "see alpha");
  EXPECT_EQ(Xdo_expand("see .ab,"), "see .ab,");
  EXPECT_EQ(Xdo_expand("a  b"), "a  b");
}

}  // namespace
}  // namespace corvane::testing
