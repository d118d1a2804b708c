// Page-range compression and expansion.
#include <random>

#include "tests/model/model_test.h"

namespace corvane::testing {
namespace {

// Tests how page ranges are shortened for output and written out again from shortened input. The
// three compressors are called directly and through compress_pages, which picks one by the global
// compression_style and does so only for the "single" style. expand works the other way and
// depends on compression_in, which also changes what check_pages accepts. Changes of range_sep are
// followed by set_range_seps before the compressors run.
class ModelRanges : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    range_sep = "endash";
    set_range_seps();
  }
};

struct CompressRow {
  std::string pages;
  const char* cms;     // nullptr: unchanged
  const char* oxford;
  // This column keeps the plain hyphen, whereas cms and oxford write the separator chosen by
  // range_sep, here an en dash.
  const char* lexmora;
};

TEST_F(ModelRanges, CompressionTable) {
  // 112-115 and 123-128 set the rules apart. lexmora drops all leading digits the two ends share:
  // 112-5 and 123-8. oxford does too, but keeps the ten of a number in the teens: 15 and 8. cms
  // keeps two digits here: 15 and 28. Ends of equal length that share no leading digit, like
  // 198-210, only get the new dash, while 96-117, with ends of unequal length, comes back
  // untouched.
  const std::vector<CompressRow> rows = {
      {"5-7", nullptr, "5\u20137", nullptr},
      {"10-12", nullptr, "10\u201312", "10-2"},
      {"21-24", nullptr, "21\u20134", "21-4"},
      {"71-72", nullptr, "71\u20132", "71-2"},
      {"96-117", nullptr, nullptr, nullptr},
      {"98-99", nullptr, "98\u20139", "98-9"},
      {"99-101", nullptr, nullptr, nullptr},
      {"100-104", nullptr, "100\u20134", "100-4"},
      {"101-108", "101\u20138", "101\u20138", "101-8"},
      {"109-110", "109\u201310", "109\u201310", "109-10"},
      {"110-112", "110\u201312", "110\u201312", "110-2"},
      {"112-115", "112\u201315", "112\u201315", "112-5"},
      {"120-125", "120\u201325", "120\u20135", "120-5"},
      {"123-128", "123\u201328", "123\u20138", "123-8"},
      {"198-210", "198\u2013210", "198\u2013210", "198-210"},
      {"321-328", "321\u201328", "321\u20138", "321-8"},
      {"498-532", "498\u2013532", "498\u2013532", "498-532"},
      {"808-833", "808\u201333", "808\u201333", "808-33"},
      {"1087-1089", "1087\u201389", "1087\u20139", "1087-9"},
      {"1103-1104", "1103\u20134", "1103\u20134", "1103-4"},
      {"1200-1210", nullptr, "1200\u201310", "1200-10"},
      {"1234-1236", "1234\u201336", "1234\u20136", "1234-6"},
      {"1496-1504", nullptr, "1496\u2013504", "1496-504"},
      {"2787-2816", nullptr, "2787\u2013816", "2787-816"},
      {"11564-11615", "11564\u2013615", "11564\u2013615", "11564-615"},
      {"12991-13001", nullptr, nullptr, "12991-3001"},
      {"123456-123460", "123456\u201360", "123456\u201360", "123456-60"},
      {"123-128n", "123\u201328n", "123\u20138n", nullptr},
      {"123-128 passim", "123\u201328 passim", "123\u20138 passim", nullptr},
      {"123\u2013128", "123\u201328", "123\u20138", "123-8"},
      {" 123-128 ", "123\u201328", "123\u20138", "123-8"},
      {"_123-128_", nullptr, nullptr, nullptr},
      {"123 to 128", nullptr, nullptr, nullptr},
      {"xii-xv", nullptr, nullptr, nullptr},
  };
  for (const auto& r : rows) {
    // A null column expects the input itself, with its hyphen and its blanks.
    auto want = [&](const char* w) { return w ? std::string(w) : r.pages; };
    EXPECT_EQ(compress_pages_cms(r.pages), want(r.cms)) << "cms " << r.pages;
    EXPECT_EQ(compress_pages_oxford(r.pages), want(r.oxford)) << "oxford " << r.pages;
    EXPECT_EQ(compress_pages_lexmora(r.pages), want(r.lexmora)) << "lexmora " << r.pages;
    compression_style = "cms";
    EXPECT_EQ(compress_pages(r.pages), want(r.cms)) << "dispatch cms " << r.pages;
    compression_style = "oxford";
    EXPECT_EQ(compress_pages(r.pages), want(r.oxford)) << "dispatch oxford " << r.pages;
    // From the second row on, the direct calls above also run with this setting left over, so
    // their results must not depend on compression_style.
    compression_style = "off";
    EXPECT_EQ(compress_pages(r.pages), r.pages);
  }
}

TEST_F(ModelRanges, CompressionEdges) {
  EXPECT_EQ(compress_pages_cms("123-123"), "123\u201323");
  EXPECT_EQ(compress_pages_oxford("123-123"), "123-123");
  EXPECT_EQ(compress_pages_lexmora("123-123"), "123-123");
  EXPECT_EQ(compress_pages_oxford("112-112"), "112\u201312");
  EXPECT_EQ(compress_pages_cms("123-8"), "123-8");
  // The second end is already shorter than the first; oxford only changes the dash, and cms
  // changes nothing.
  EXPECT_EQ(compress_pages_oxford("123-8"), "123\u20138");
  EXPECT_EQ(compress_pages_cms("12"), "12");
  EXPECT_EQ(compress_pages_cms(""), "");
  // Page numbers of any length.
  const std::string big = std::string(30, '9');
  // The ends have 31 digits, more than 64 bits can hold, so the digits have to be handled as text.
  EXPECT_EQ(compress_pages_cms(big + "1-" + big + "5"), big + "1\u201395");

  range_sep = "hyphen";
  set_range_seps();
  EXPECT_EQ(compress_pages_cms("123-128"), "123-28");
  EXPECT_EQ(compress_pages_oxford("123-128"), "123-8");
  range_sep = "to";
  set_range_seps();
  // "to" is an output separator only; a range typed with it is not recognised as one.
  EXPECT_EQ(compress_pages_cms("123 to 128"), "123 to 128");

  for (const char* style : {"multi", "url", "heading"}) {
    locator_style = style;
    compression_style = "cms";
    EXPECT_EQ(compress_pages("123-128"), "123-128") << style;
    compression_style = "oxford";
    EXPECT_EQ(compress_pages("123-128"), "123-128") << style;
  }
  // In this style the compressors refuse to act even when called directly, not just through
  // compress_pages.
  locator_style = "multi";
  EXPECT_EQ(compress_pages_oxford("123-128"), "123-128");
  EXPECT_EQ(compress_pages_lexmora("123-128"), "123-128");
}

struct ExpandRow {
  std::string pages, on, off;
};

TEST_F(ModelRanges, ExpandTable) {
  // A second end with fewer digits takes the missing leading ones from the first: in 123-28 one
  // digit is missing, giving 1 + 28 = 128. 128-23 becomes 128-123 in the same way, since expand
  // does not judge the order. An en dash or a spaced hyphen stops the expansion. Blanks around a
  // range are cut even with compression off, but those around a single page stay.
  const std::vector<ExpandRow> rows = {
      {"123-8", "123-128", "123-8"},     {"123-28", "123-128", "123-28"},
      {"1234-5", "1234-1235", "1234-5"}, {"99-101", "99-101", "99-101"},
      {"128-23", "128-123", "128-23"},   {"123-8n", "123-128n", "123-8n"},
      {"_123-8_", "_123-128_", "_123-8_"}, {" 123-8 ", "123-128", "123-8"},
      {"123\u20138", "123\u20138", "123\u20138"}, {"123 - 8", "123 - 8", "123 - 8"},
      {"12", "12", "12"},                {"12n", "12n", "12n"},
      {"xii-xv", "xii-xv", "xii-xv"},    {"3.12-3.15", "3.12-3.15", "3.12-3.15"},
      {" 12 ", " 12 ", " 12 "},
  };
  for (const auto& r : rows) {
    compression_in = true;
    EXPECT_EQ(expand(r.pages), r.on) << r.pages;
    compression_in = false;
    EXPECT_EQ(expand(r.pages), r.off) << r.pages;
  }
  compression_in = true;
  // lexmora's shortening keeps the hyphen that expand needs: 1496-504 lacks one digit, takes the 1
  // from 1496 and is 1496-1504 again.
  EXPECT_EQ(expand(compress_pages_lexmora("1496-1504")), "1496-1504");
}

TEST_F(ModelRanges, ShortenedRangesExpandBackAndValidate) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<long long> page(1, 2000000);
  for (int i = 0; i < 3000; ++i) {
    const std::string first = std::to_string(page(rng)), second = std::to_string(page(rng));
    const std::string range = first + "-" + second;
    compression_in = false;
    // The first page must be truly lower than the second; equal ends are refused.
    EXPECT_EQ(check_pages(range), compare_digits(first, second) < 0) << range;
    // With input compression, validation judges the range written out in full.
    compression_in = true;
    const std::string full = expand(range);
    // The end is taken from the expanded text: 123-8 is valid because it stands for 123-128, while
    // 128-23 stands for 128-123 and fails.
    EXPECT_EQ(check_pages(range), compare_digits(first, full.substr(full.find('-') + 1)) < 0)
        << range;
    // A shorter second end, as in 123-45, is itself read as a shortened 123-145, so only ascending
    // ends of equal length can be expected to come back.
    if (first.size() == second.size() && compare_digits(first, second) < 0)
      EXPECT_EQ(expand(compress_pages_lexmora(range)), range);
  }
}

TEST_F(ModelRanges, CompareDigits) {
  // Leading zeros do not count, and only the sign of the result carries meaning.
  EXPECT_EQ(compare_digits("007", "7"), 0);
  EXPECT_LT(compare_digits("99", "100"), 0);
  EXPECT_GT(compare_digits(std::string(50, '9'), "99999"), 0);
  EXPECT_EQ(compare_digits("", "0"), 0);
}

}  // namespace
}  // namespace corvane::testing
