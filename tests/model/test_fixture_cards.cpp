// A small edit pane read from a file, with the records and the Error Report it must give.
#include <fstream>
#include <sstream>

#include "support/text/text.h"
#include "tests/model/model_test.h"

namespace corvane::testing {
namespace {

// Renders what read_cards makes of a stored card text and compares it, byte for byte, with two
// stored answers: the records as written by show, and the report collected in messages. slurp
// opens in binary mode, so line ends count in the comparison. It returns an empty string for a
// file it cannot open.
std::string slurp(const std::string& name) {
  std::ifstream in(std::string(LEXMORA_SOURCE_DIR) + "/tests/fixtures/model/" + name,
                   std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string show(const Entry& e) {
  auto v = [](const opt_text& t) { return t ? *t : std::string("-"); };
  std::string out = v(e.main) + " | " + v(e.sub) + " | " + v(e.subsub) + " | ";
  const std::pair<const char*, const opt_text*> targets[] = {
      {"pages", &e.pages}, {"rom", &e.rom},     {"see", &e.see},
      {"also", &e.also},   {"under", &e.under}, {"alsounder", &e.alsounder}};
  // An entry for page 12 of apple prints as "apple | - | - | pages 12".
  for (const auto& [key, value] : targets)
    if (*value) out += std::string(key) + " " + **value;
  return out + "\n";
}

class ModelFixtureCards : public ModelTest {};

TEST_F(ModelFixtureCards, SampleEditPane) {
  const std::string cards = slurp("cards.txt");
  // Without this stop, an unreadable card file would go on as empty input.
  ASSERT_FALSE(cards.empty());
  std::string got;
  for (const Entry& e : read_cards(text::split_lines(cards))) got += show(e);
  EXPECT_EQ(got, slurp("records.txt"));
  EXPECT_EQ(messages, slurp("report.txt"));
}

}  // namespace
}  // namespace corvane::testing
