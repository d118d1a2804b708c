// The styled and plain RTF layouts, checked piece by piece against the paragraph skeletons.
#include "export_test_util.h"

namespace corvane::testing {
namespace {

// Ends a paragraph (\par), then resets paragraph formatting (\pard) and character formatting
// (\plain), so nothing carries over into the next entry. RTF readers skip the raw newline, but the
// comparisons here are exact. In the styled layouts it stands between paragraphs, not after the
// last one.
const std::string P = "\\par\\pard\\plain\n";

// Builds a leaf heading first, then one with two subheadings. The see-also goes on apples alone,
// and a null pointer leaves it unset. Tests reach apples as tree[1], or as tree[0] after erasing
// aardvark, so the order of the returned list matters.
std::vector<Entry> apples_tree(const char* also = nullptr) {
  E apples = E("apples").pages("3").kids(
      {E("apples", "cooking").pages("12"), E("apples", "storage").pages("15")});
  if (also) apples.also(also);
  return {E("aardvark").pages("1"), apples};
}

using RtfLayouts = ExportTest;

TEST_F(RtfLayouts, IndentedSkeleton) {
  EXPECT_EQ(rtf_indented({}), "");
  // The style prefix depends on whether a heading has subentries: aardvark is a leaf and takes
  // s21, apples has children and takes s21k. The closing brace after the locator ends the group
  // that the prefix opens.
  EXPECT_EQ(rtf_indented(apples_tree()), s21 + "aardvark, 1}\n" + P + s21k + "apples, 3}\n" + P +
                                             s22 + "cooking, 12}\n" + P + s22 + "storage, 15}\n");
  heading_sep = "leader";
  // The leader setting swaps the prefixes for their t forms and puts \tab where the comma stood:
  // "aardvark, 1" becomes "aardvark\tab 1". The space after \tab only ends the control word and
  // does not print.
  EXPECT_EQ(rtf_indented(apples_tree()),
            s21t + "aardvark\\tab 1}\n" + P + s21kt + "apples\\tab 3}\n" + P + s22t +
                "cooking\\tab 12}\n" + P + s22t + "storage\\tab 15}\n");
  // With leaders a heading with nothing after it gets no tab; a sub-subheading always does.
  EXPECT_EQ(rtf_indented({E("fruit").kids({E("fruit", "red").kids({E("fruit", "red", "x")})})}),
            s21kt + "fruit}\n" + P + s22kt + "red}\n" + P + s23t + "x\\tab }\n");
}

TEST_F(RtfLayouts, IndentedSubSubheading) {
  std::vector<Entry> tree = apples_tree();
  // Giving cooking a child moves it from s22 to s22k, while storage, still a leaf, keeps s22. The
  // new third-level entry takes s23.
  tree[1].subentries[0].subentries = {E("apples", "cooking", "baked").pages("4")};
  EXPECT_EQ(rtf_indented(tree), s21 + "aardvark, 1}\n" + P + s21k + "apples, 3}\n" + P + s22k +
                                    "cooking, 12}\n" + P + s23 + "baked, 4}\n" + P + s22 +
                                    "storage, 15}\n");
}

TEST_F(RtfLayouts, IndentedSeeAlso) {
  const std::string R_apart = "({\\cs24 \\i see also} Pears)";
  // Differs from R_apart only by the leading space, which is wanted where the phrase follows text
  // on the same line and not where it opens a paragraph.
  const std::string R_on = " ({\\cs24 \\i see also} Pears)";
  const std::string head = s21 + "aardvark, 1}\n" + P + s21k;
  const std::string subs = P + s22 + "cooking, 12}\n" + P + s22 + "storage, 15}\n";
  also_pos = "afterheading";
  // The phrase comes between heading and locator, so the comma moves behind it: apples (see also
  // Pears), 3.
  EXPECT_EQ(rtf_indented(apples_tree("Pears")), head + "apples" + R_on + ", 3}\n" + subs);
  also_pos = "afterpages";
  EXPECT_EQ(rtf_indented(apples_tree("Pears")), head + "apples, 3" + R_on + "}\n" + subs);
  also_pos = "subhead";
  // The phrase becomes a paragraph of its own at subheading level, ahead of cooking. With "end"
  // the same paragraph moves behind storage.
  EXPECT_EQ(rtf_indented(apples_tree("Pears")),
            head + "apples, 3}\n" + P + s22 + R_apart + "}\n" + subs);
  also_pos = "end";
  EXPECT_EQ(rtf_indented(apples_tree("Pears")),
            head + "apples, 3}\n" + subs + P + s22 + R_apart + "}\n");
  // Without subheadings there is no list to put the phrase after, so "end" opens no paragraph. The
  // phrase follows in its own group with no \par between, and so prints on the same line as
  // "pears, 2".
  EXPECT_EQ(rtf_indented({E("pears").pages("2").also("apples")}),
            s21 + "pears, 2}\n{ ({\\cs24 \\i see also} apples)}\n");
}

TEST_F(RtfLayouts, IndentedLetterGroups) {
  // Starts with a key that has no letter, to show an entry ahead of the first group: 1984 gets no
  // heading, and A appears only before apples.
  const std::vector<Entry> tree = {E("1984").pages("5"), E("apples").pages("3"),
                                   E("bananas").pages("20")};
  secsep = "letter";
  // At a change of group the letter heading replaces P instead of adding to it: \par\pard\plain,
  // the s26 group with the letter, then \par to start the entry's own paragraph.
  EXPECT_EQ(rtf_indented(tree), s21 + "1984, 5}\n" + "\\par\\pard\\plain " + s26 + "A}\\par " +
                                    s21 + "apples, 3}\n" + "\\par\\pard\\plain " + s26 +
                                    "B}\\par " + s21 + "bananas, 20}\n");
  secsep = "line";
  // The second \par leaves an empty paragraph where the group changes. The step from 1984, which
  // has no group, to apples counts as a change.
  EXPECT_EQ(rtf_indented(tree), s21 + "1984, 5}\n" + "\\par\\pard\\plain\\par " + s21 +
                                    "apples, 3}\n" + "\\par\\pard\\plain\\par " + s21 +
                                    "bananas, 20}\n");
  // The blank line only parts groups, so nothing stands ahead of a lettered first entry. A letter
  // heading does open the list, as the next test shows.
  EXPECT_EQ(rtf_indented({E("apples").pages("3"), E("bananas").pages("20")}),
            s21 + "apples, 3}\n" + "\\par\\pard\\plain\\par " + s21 + "bananas, 20}\n");
}

TEST_F(RtfLayouts, IndentedEdgeCases) {
  // A key without ASCII letters or blanks neither opens nor changes a group.
  secsep = "letter";
  // 42 comes between two A entries, and the group is still A when avocado arrives, so avocado
  // follows an ordinary P and no second A heading is written.
  EXPECT_EQ(rtf_indented({E("apples").pages("3"), E("42").pages("1"), E("avocado").pages("2")}),
            "\\par\\pard\\plain " + s26 + "A}\\par " + s21 + "apples, 3}\n" + P + s21 + "42, 1}\n" +
                P + s21 + "avocado, 2}\n");
  // Turns the letter headings off again, so the cases below show only the leader and see-also
  // settings.
  secsep = "none";
  // With leaders a see-also alone on the line gets no leader tab, except on a sub-subheading.
  heading_sep = "leader";
  also_pos = "afterheading";
  const std::string R = " ({\\cs24 \\i see also} x)";
  EXPECT_EQ(rtf_indented({E("m").also("x").kids({E("m", "s").kids({E("m", "s", "t").also("x")})})}),
            s21kt + "m" + R + "}\n" + P + s22kt + "s}\n" + P + s23t + "t" + R + "\\tab }\n");
  heading_sep = "comma";
  also_pos = "subhead";
  // A sub-subheading's see-also runs on in its own paragraph.
  EXPECT_EQ(rtf_indented({E("m").kids({E("m", "s").kids({E("m", "s", "t").pages("4").also("x")})})}),
            s21k + "m}\n" + P + s22k + "s}\n" + P + s23 + "t, 4}\n{" + R + "}\n");
}

TEST_F(RtfLayouts, RunIn) {
  style = "runin";
  const std::vector<Entry> two = {
      E("apples").pages("5").kids({E("apples", "green").pages("7"), E("apples", "red").pages("9")}),
      E("pears").pages("3")};
  EXPECT_EQ(rtf_runin({}), "");
  // Subheadings join their heading's paragraph, parted by "; ", so one s21 group holds apples,
  // green and red. Between main entries an extra newline comes before P.
  EXPECT_EQ(rtf_runin(two), s21 + "apples, 5; green, 7; red, 9}\n" + "\n" + P + s21 + "pears, 3}\n");
  const std::vector<Entry> three = {E("apples").pages("5").kids(
      {E("apples", "green").pages("7").kids({E("apples", "green", "dark").pages("8"),
                                             E("apples", "green", "light").pages("10")}),
       E("apples", "red").pages("9")})};
  // One sub-subheading changes the form of the entire entry: the subheadings get s22 paragraphs
  // and the third level runs on instead. Red has no children, yet it moves to its own paragraph
  // too.
  EXPECT_EQ(rtf_runin(three), s21 + "apples, 5}\n" + P + s22 + "green, 7; dark, 8; light, 10}\n" +
                                  P + s22 + "red, 9}\n");
  std::vector<Entry> three_bare = three;
  // Without a locator ahead of the run-on list, the first separator becomes a colon: "green, 7;
  // dark, 8" turns into "green: dark, 8".
  three_bare[0].subentries[0].pages.reset();
  EXPECT_EQ(rtf_runin(three_bare), s21 + "apples, 5}\n" + P + s22 +
                                       "green: dark, 8; light, 10}\n" + P + s22 + "red, 9}\n");
  std::vector<Entry> two_bare = two;
  // The colon rule one level up: "apples, 5; green, 7" becomes "apples: green, 7".
  two_bare[0].pages.reset();
  EXPECT_EQ(rtf_runin(two_bare), s21 + "apples: green, 7; red, 9}\n" + "\n" + P + s21 + "pears, 3}\n");
}

TEST_F(RtfLayouts, RunInLettersAndSeeAlso) {
  style = "runin";
  secsep = "letter";
  // The first letter heading is ended before the first entry, so the letter stands alone.
  EXPECT_EQ(rtf_runin({E("apples"), E("bananas")}),
            "\\par\\pard\\plain " + s26 + "A}" + "\n" + P + s21 + "apples}\n" +
                "\\par\\pard\\plain " + s26 + "B}" + "\n" + P + s21 + "bananas}\n");
  secsep = "line";
  // Unlike the indented layout, this one puts \par ahead of the first entry as well. Between
  // groups the \par is added to the usual newline and P and does not replace them.
  EXPECT_EQ(rtf_runin({E("apples"), E("bananas")}),
            "\\par " + s21 + "apples}\n" + "\\par " + "\n" + P + s21 + "bananas}\n");
  secsep = "none";
  const std::string R = " ({\\cs24 \\i see also} Pears)";
  // Fruit has no pages, but its subheadings start their own paragraphs because apples has a child.
  // Nothing runs on after fruit, so no colon follows it.
  std::vector<Entry> three = {E("fruit").also("Pears").kids(
      {E("fruit", "apples").pages("3").kids({E("fruit", "apples", "baked").pages("12")}),
       E("fruit", "pears").pages("20")})};
  also_pos = "end";
  // The main heading's phrase gets its own s22 paragraph after the last subheading. R brings the
  // leading space and the layout adds the one before the brace; both are part of the expected
  // text.
  EXPECT_EQ(rtf_runin(three), s21 + "fruit}\n" + P + s22 + "apples, 3; baked, 12}\n" + P + s22 +
                                  "pears, 20}\n" + "\n" + P + s22 + R + " }\n");
  also_pos = "subhead";
  EXPECT_EQ(rtf_runin(three), s21 + "fruit}\n" + "\n" + P + s22 + R + "; }\n" + P + s22 +
                                  "apples, 3; baked, 12}\n" + P + s22 + "pears, 20}\n");
  also_pos = "end";
  std::vector<Entry> two = {E("apples").pages("5").also("Pears").kids({E("apples", "green").pages("7")})};
  // With two levels the entry is a single paragraph, so the phrase runs on after "green, 7"
  // instead of opening its own.
  EXPECT_EQ(rtf_runin(two), s21 + "apples, 5; green, 7" + R + " }\n");
  // With the Other mark a subheading's phrase runs on after its last sub-subheading, parted from
  // it by the mark; the main heading's opens a paragraph of its own.
  also_punct = "other";
  also_other = ";";
  // With see-also phrases on both fruit and its subheading apples, one call shows both placements.
  // The parentheses seen in R are gone under this setting.
  three[0].subentries[0].also = "Salads";
  EXPECT_EQ(rtf_runin(three), s21 + "fruit}\n" + P + s22 + "apples, 3; baked, 12" +
                                  "; {\\cs24 \\i see also} Salads }\n" + P + s22 + "pears, 20}\n" +
                                  "\n" + P + s22 + "{\\cs24 \\i see also} Pears }\n");
}

// A run-in see-also with the Other punctuation is marked once: after the sub-headings it has its
// mark, ahead of them it follows the "; " after the locators.
TEST_F(RtfLayouts, RunInSeeAlsoWithOtherPunctuationIsMarkedOnce) {
  style = "runin";
  also_punct = "other";
  also_other = ";";
  const std::vector<Entry> two = {E("apples").pages("5").also("Pears").kids(
      {E("apples", "green").pages("7"), E("apples", "red").pages("9")})};
  also_pos = "end";
  EXPECT_EQ(rtf_runin(two), s21 + "apples, 5; green, 7; red, 9; {\\cs24 \\i see also} Pears }\n");
  also_pos = "subhead";
  // The "; " after the 5 is the separator the layout writes anyway, so the mark is left out;
  // writing both would give "5; ; see also". Another "; " then leads on to green.
  EXPECT_EQ(rtf_runin(two), s21 + "apples, 5; {\\cs24 \\i see also} Pears; green, 7; red, 9}\n");
}

// A sub-heading's see-also stays with its sub-heading, ahead of the "; " that leads on to the
// next one, in the styled and the plain RTF.
TEST_F(RtfLayouts, RunInSubHeadingSeeAlsoStaysWithItsSubHeading) {
  style = "runin";
  const std::vector<Entry> two = {E("apples").pages("5").kids(
      {E("apples", "green").pages("7").also("Limes"), E("apples", "red").pages("9")})};
  const std::string L = " ({\\cs24 \\i see also} Limes)";
  // Both positions expect the same text, because also_pos does not move the phrase of this
  // childless subheading. Streaming p names the position in a failure message.
  for (const char* p : {"end", "subhead"}) {
    also_pos = p;
    EXPECT_EQ(rtf_runin(two), s21 + "apples, 5; green, 7" + L + "; red, 9}\n") << p;
    EXPECT_EQ(rtf_plain_runin(two), "\\par\\tab apples, 5; green, 7 (see also Limes); red, 9")
        << p;
  }
}

TEST_F(RtfLayouts, PlainIndented) {
  std::vector<Entry> tree = apples_tree();
  tree.erase(tree.begin());
  EXPECT_EQ(rtf_plain_indented({}), "");
  // The plain layout closes its paragraphs with \par, the last one included, whereas the styled
  // one only puts P between them. Depth shows as one \tab per level: none for apples, one for
  // cooking.
  EXPECT_EQ(rtf_plain_indented(tree), "apples, 3\\par \\tab cooking, 12\\par \\tab storage, 15\\par ");
  tree[0].subentries[0].subentries = {E("apples", "cooking", "baked").pages("4")};
  EXPECT_EQ(rtf_plain_indented(tree), "apples, 3\\par \\tab cooking, 12\\par \\tab \\tab baked, 4\\par "
                                      "\\tab storage, 15\\par ");
  double_space = true;
  spaces_for_tab = true;
  // double_space doubles the \par, and spaces_for_tab turns a \tab into four non-breaking spaces
  // (\~). Cooking is one level down and gets 4, baked is two levels down and gets 8.
  EXPECT_EQ(rtf_plain_indented(tree),
            "apples, 3\\par\\par \\~\\~\\~\\~cooking, 12\\par\\par \\~\\~\\~\\~\\~\\~\\~\\~baked, "
            "4\\par\\par \\~\\~\\~\\~storage, 15\\par\\par ");
  double_space = false;
  spaces_for_tab = false;
  secsep = "letter";  // no letter groups in plain RTF
  // Rebuilt because the old tree still has baked under cooking and carries no see-also.
  tree = apples_tree("Pears");
  tree.erase(tree.begin());
  const std::string subs = "\\tab cooking, 12\\par \\tab storage, 15\\par ";
  also_pos = "subhead";
  EXPECT_EQ(rtf_plain_indented(tree), "apples, 3\\par \\tab (see also Pears)\\par " + subs);
  also_pos = "end";
  EXPECT_EQ(rtf_plain_indented(tree), "apples, 3\\par " + subs + "\\tab (see also Pears)\\par ");
  also_pos = "afterheading";
  EXPECT_EQ(rtf_plain_indented(tree), "apples (see also Pears), 3\\par " + subs);
  also_pos = "end";
  // The plain-text phrases reach the file encoded.
  EXPECT_EQ(rtf_plain_indented({E("pears").pages("2").also("Caf\u00e9 {x}")}),
            "pears, 2 (see also Caf\\u233? x)\\par ");
  // A brace without a partner is text and is escaped, since a bare one would close an RTF group.
  // The paired braces around x in the case above are mark-up and vanish.
  EXPECT_EQ(rtf_plain_indented({E("pears").see("b}r")}), "pears (see b\\}r)\\par ");
}

TEST_F(RtfLayouts, PlainRunIn) {
  style = "runin";
  std::vector<Entry> two = apples_tree();
  two.erase(two.begin());
  two.push_back(E("bananas").pages("20"));
  EXPECT_EQ(rtf_plain_runin({}), "");
  // Here \par\tab goes in front of an entry, so the text starts with a paragraph mark and ends
  // without one, the reverse of the plain indented layout.
  EXPECT_EQ(rtf_plain_runin(two),
            "\\par\\tab apples, 3; cooking, 12; storage, 15\\par\\tab bananas, 20");
  std::vector<Entry> three = {E("fruit").kids(
      {E("fruit", "apples").pages("3").kids({E("fruit", "apples", "baked").pages("12"),
                                             E("fruit", "apples", "raw").pages("14")}),
       E("fruit", "pears").pages("20")})};
  EXPECT_EQ(rtf_plain_runin(three),
            "\\par\\tab fruit: \\par\\tab \\tab apples, 3; baked, 12; raw, 14\\par\\tab \\tab pears, 20");
  three[0].also = "Pears";
  // With a see-also on fruit the colon after it is not written, and the phrase takes a paragraph
  // of its own after the last subheading, indented by one tab where the subheadings have two.
  EXPECT_EQ(rtf_plain_runin(three),
            "\\par\\tab fruit\\par\\tab \\tab apples, 3; baked, 12; raw, 14\\par\\tab \\tab pears, 20"
            "\\par\\tab  (see also Pears) ");
  also_pos = "subhead";
  EXPECT_EQ(rtf_plain_runin(three),
            "\\par\\tab fruit\\par\\tab  (see also Pears); "
            "\\par\\tab \\tab apples, 3; baked, 12; raw, 14\\par\\tab \\tab pears, 20");
  double_space = true;
  spaces_for_tab = true;
  // Both settings act on the mark-up ahead of the entry: \par twice, then four \~ in place of
  // \tab.
  EXPECT_EQ(rtf_plain_runin({E("apples").pages("3")}), "\\par\\par\\~\\~\\~\\~apples, 3");
}

}  // namespace
}  // namespace corvane::testing
