// The heading-path search of the preview as the indexer steps through it: Find & Replace on the
// preview, a path typed, Return pressed again and again. Every entry of the path is painted, the
// entries of the path searched before are not, and a path with many entries costs no more at the
// tenth press than at the first.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "corvane/find/find.h"
#include "corvane/shell/shell.h"
#include "support/htmlview/htmlview.h"
#include "support/tk/tk.h"
#include "tests/journeys/journey.h"

namespace {

using journey::Journey;
namespace fs = std::filesystem;

class HeadingSearch : public Journey {
 protected:
  std::string find_entry() const {
    return *corvane::find_dlog + ".entry_frame.find_frame.find_entry";
  }

  // The background the preview shows at the start of the entry with this id: that of the
  // highest tag there that sets one ("" for the page's own).
  std::string background_of(const std::string& id) const {
    const std::vector<htmlview::Node> nodes =
        htmlview::select(corvane::html_frame, "[id=" + id + "]");
    if (nodes.empty()) return "no entry " + id;
    const std::string at = htmlview::node_range(corvane::html_frame, nodes.front()).first;
    const std::string text = htmlview::text_path(corvane::html_frame);
    std::string shown;
    for (const std::string& tag : tk::split_list(tk::call({text, "tag", "names", at}))) {
      const std::string bg = tk::call({text, "tag", "cget", tag, "-background"});
      if (!bg.empty()) shown = bg;
    }
    return shown;
  }

  void search(const std::string& path) {
    focus_on(find_entry());
    press("Control-slash");
    type(path);
    press("Return");
  }
};

TEST_F(HeadingSearch, EachFindNextPaintsOnlyThePathSearched) {
  std::string cards = "!lexmora\ntree>oak#1\n";
  for (int i = 1; i <= 1500; ++i)
    cards += "plant " + std::to_string(i) + ">leaf#" + std::to_string(i % 300 + 1) + "\n";
  const fs::path path = dir / "plants.lmx";
  write(path, cards);
  start({path.string()});
  ASSERT_TRUE(wait_for([&] { return !edit_text().empty(); }, 5000));
  ASSERT_TRUE(preview_idle());
  press("Control-f");
  ASSERT_TRUE(corvane::find_dlog_open());
  push(*corvane::find_dlog + ".entry_frame.pane_frame.preview_radio");

  search("plant>");
  EXPECT_EQ(background_of("plant-1_leaf"), "yellow");
  EXPECT_EQ(background_of("plant-1500_leaf"), "yellow");
  EXPECT_NE(background_of("tree_oak"), "yellow");
  const std::size_t rules = htmlview::added_css_rules(corvane::html_frame);
  // Stepping on through the same path lays no further rules over the page.
  for (int press_number = 2; press_number <= 10; ++press_number) {
    press("Return");
    EXPECT_EQ(htmlview::added_css_rules(corvane::html_frame), rules) << press_number;
  }
  EXPECT_EQ(background_of("plant-750_leaf"), "yellow");

  search("tree>");
  EXPECT_EQ(background_of("tree_oak"), "yellow");
  EXPECT_NE(background_of("plant-1_leaf"), "yellow");
  EXPECT_NE(background_of("plant-1500_leaf"), "yellow");
  EXPECT_LT(htmlview::added_css_rules(corvane::html_frame), rules);
}

}  // namespace
