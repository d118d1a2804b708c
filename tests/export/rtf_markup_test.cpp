// RTF character encoding, styled and plain mark-up, hyperlink fields and heading bookmarks.
#include "export_test_util.h"
#include "support/log/log.h"

namespace corvane::testing {
namespace {

using RtfMarkup = ExportTest;

TEST_F(RtfMarkup, Encoding) {
  struct Case {
    const char* in;
    const char* out;
  };
  const std::vector<Case> cases = {
      {"caf\u00e9", "caf\\u233?"},
      {"A", "A"},
      {"", ""},
      {"\u2013", "\\u8211?"},
      {"\uFF01", "\\u-255?"},
      {"\u8000", "\\u-32768?"},
      {"\u7FFF", "\\u32767?"},
      // Index text never opens or closes a group nor starts a control word.
      {"a\\b{c}", "a\\\\b\\{c\\}"},
      // Beyond U+FFFF: a surrogate pair.
      {"\U0001F600", "\\u-10179?\\u-8704?"},
      // A stray byte is kept visible instead of being lost.
      {"x\xffy", "x\\u-3?y"},
  };
  for (const Case& c : cases) EXPECT_EQ(rtf_encode(c.in), c.out) << c.in;
  EXPECT_EQ(rtf_encode_char(U'\u00e9'), "\\u233?");
  EXPECT_EQ(do_special_rtf("\u00e9"), "\\u233?");
  EXPECT_EQ(do_special_rtff("caf\u00e9"), "caf\\'e9");
}

TEST_F(RtfMarkup, StyledRendering) {
  struct Case {
    const char* in;
    const char* out;
  };
  // A space after a control word ends it and is swallowed by the reader, so 6" tall needs two: one
  // for \rdblquote and one for the text. Small caps lowercase the ASCII letters, but É keeps its
  // capital code, 201 and not 233. Markers without a partner stay as text.
  const std::vector<Case> cases = {
      {"_Nature_", "{\\i Nature}"},
      {"*_x_*", "{\\b {\\i x}}"},
      {"_*x*_", "{\\i {\\b x}}"},
      {"%ABC Corp%", "{\\scaps abc corp}"},
      {"%\u00c9lan%", "{\\scaps \\u201?lan}"},
      {"'a' and 'b'", "{\\lquote a\\rquote} and {\\lquote b\\rquote}"},
      {"O'Brien", "O\\rquote Brien"},
      {"\"Quoted\" text", "{\\ldblquote Quoted\\rdblquote} text"},
      {"6\" tall", "6\\rdblquote  tall"},
      {"$:Zeta", "Zeta"},
      {"!12:Alpha", "Alpha"},
      {"^sort^Alpha", "Alpha"},
      {"{shown}x", "shownx"},
      {"@\u05e9\u05dc\u05d5\u05dd@", "{\\rtlch \\u1513?\\u1500?\\u1493?\\u1501?}\\ltrch "},
      {"lone _ and *", "lone _ and *"},
      {"brace } alone", "brace \\} alone"},
      {"back\\slash", "back\\\\slash"},
      // A link wrapper from index text stays text: it can neither make a field nor close groups.
      {"[([[http://x]y])]", "[([[http://x]y])]"},
      {"x])]", "x])]"},
  };
  for (const Case& c : cases) EXPECT_EQ(rtf_decorate(std::string(c.in)), c.out) << c.in;
  EXPECT_EQ(rtf_decorate(std::nullopt), "");
}

TEST_F(RtfMarkup, PlainRendering) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Style markers vanish here instead of becoming control words, but non-ASCII text is still
  // encoded and right-to-left text still gets \rtlch. In the last row the pair around a goes,
  // while the unpaired braces are escaped.
  const std::vector<Case> cases = {
      {"%ABC Corp%", "ABC Corp"},
      {"O'Brien", "O'Brien"},
      {"*_Jazz_* \u00e9", "Jazz \\u233?"},
      {"!3:{The} Hague^x^", "The Hague"},
      {"@\u05e9\u05dc\u05d5\u05dd@", "{\\rtlch \\u1513?\\u1500?\\u1493?\\u1501?}\\ltrch "},
      {"{a} } {", "a \\} \\{"},
  };
  for (const Case& c : cases) EXPECT_EQ(rtf_plain_decorate(std::string(c.in)), c.out) << c.in;
  EXPECT_EQ(rtf_plain_decorate(std::nullopt), "");
}

TEST_F(RtfMarkup, LinksAndBookmarks) {
  lg::capture(true);
  lg::clear_captured();
  // The locator string is split at the comma, and an address serves as both the target and the
  // visible text of its field.
  EXPECT_EQ(do_rtf_link(E("a").pages("A,B")),
            "{\\field{\\*\\fldinst HYPERLINK A}{\\fldrslt{\\ul\\cf3 A}}}, "
            "{\\field{\\*\\fldinst HYPERLINK B}{\\fldrslt{\\ul\\cf3 B}}}");
  // An address cannot close the field early.
  EXPECT_EQ(do_rtf_link(E("a").pages("http://x/}")),
            "{\\field{\\*\\fldinst HYPERLINK http://x/\\}}{\\fldrslt{\\ul\\cf3 http://x/\\}}}}");

  const std::string name = rtf_bookmark_name(E("Alpha"));
  const std::string open = "{\\*\\bkmkstart " + name + "}", close = "{\\*\\bkmkend " + name + "}";
  // A heading can lead to one address only, so the first is used, with the heading as its visible
  // text. The bookmark encloses the field.
  EXPECT_EQ(do_rtf_heading_link(E("Alpha").pages("A,B")),
            open + "{\\field{\\*\\fldinst HYPERLINK A}{\\fldrslt{\\ul\\cf3 Alpha}}}" + close);
  EXPECT_NE(lg::captured().find("do_rtf_heading_link: More than one link found, using first"),
            std::string::npos);

  locator_style = "heading";
  lg::clear_captured();
  const Entry parent = E("Alpha").kids({E("Alpha", "b").pages("X")});
  EXPECT_EQ(do_heading_rtf(parent), open + "Alpha" + close);
  // With neither pages nor children the heading still gets its bookmark, but no field.
  EXPECT_EQ(do_heading_rtf(E("Alpha")), open + "Alpha" + close);
  EXPECT_NE(lg::captured().find("do_rtf_heading_link: No links found"), std::string::npos);
  EXPECT_EQ(do_heading_rtf(E("Caf\u00e9 {x}").pages("U")).find("\u00e9"), std::string::npos);

  // Run-in headings come out bare, with no field or bookmark, although locator_style is still
  // "heading" and a page is given.
  style = "runin";
  EXPECT_EQ(do_heading_rtf(E("Alpha").pages("A")), "Alpha");
  // An empty sub counts as no sub, so the main heading is used.
  Entry empty_sub = E("Alpha");
  empty_sub.sub = "";
  EXPECT_EQ(do_heading_rtf(empty_sub), "Alpha");
  Entry nothing;
  lg::clear_captured();
  EXPECT_EQ(do_heading_rtf(nothing), "");
  EXPECT_NE(lg::captured().find("do_heading_rtf: Couldn't process entry"), std::string::npos);
  // EXPECT macros do not end the test on failure, so this line still runs after a failed check.
  lg::capture(false);
}

TEST_F(RtfMarkup, BookmarkNamesUseThePreviewIds) {
  const HeadingIdFn saved = heading_id_fn;
  // Without this check, two empty ids would pass the comparison below.
  EXPECT_FALSE(gen_id_from_str("Alpha", "beta").empty());
  EXPECT_EQ(rtf_bookmark_name(E("Alpha", "beta")), gen_id_from_str("Alpha", "beta"));
  // A null hook falls back to gen_id_from_str.
  heading_id_fn = nullptr;
  EXPECT_EQ(rtf_bookmark_name(E("Alpha", "beta")), gen_id_from_str("Alpha", "beta"));
  // A hook that returns an empty id leads to a name built with a fixed prefix, limited to letters,
  // digits, hyphen and underscore.
  heading_id_fn = [](const std::optional<std::string>&, const std::optional<std::string>&,
                     const std::optional<std::string>&) { return std::string(); };
  const std::string fallback = rtf_bookmark_name(E("2nd caf\u00e9", "b"));
  for (char c : fallback)
    EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') << fallback;
  EXPECT_EQ(fallback.rfind("xyzzy", 0), 0u);
  heading_id_fn = [](const std::optional<std::string>& m, const std::optional<std::string>&,
                     const std::optional<std::string>&) { return "id-" + m.value_or(""); };
  EXPECT_EQ(rtf_bookmark_name(E("x")), "id-x");
  // The hook outlives this test, so the saved one has to be put back.
  heading_id_fn = saved;
}

}  // namespace
}  // namespace corvane::testing
