// The SKY Index 8 and tab-separated reader: one card per data line of tab-separated cells.
#include <exception>

#include "corvane/interchange/interchange.h"
#include "support/re/re.h"
#include "support/text/text.h"

namespace corvane {

namespace {

std::vector<std::string> cells_of(std::string_view line) {
  return text::split(text::trim(line), "\t");
}

// Without an ok_cancel callback the answer is yes, so unreadable lines are skipped and extra
// levels dropped unprompted.
bool ask(const ImportUi& ui, const std::string& text) {
  return !ui.ok_cancel || ui.ok_cancel("Lexmora", text);
}

struct Reference {
  const char* pattern;
  const char* separator;
  bool tabbed_only;
};
// The tab-separated writer spells see-under and see-also-under references out; reading them
// back as those kinds keeps its files round-tripping.
constexpr Reference references[] = {
    {"^[Ss]ee also under (.+)", "<<", true},
    {"^[Ss]ee under (.+)", "<", true},
    {"^[Ss]ee also (.+)", "+", false},
    {"^[Ss]ee (.+)", "=", false},
};

// The first matching phrase wins, so the longer ones stand first: were "see " tried before "see
// also ", the cell "see also Pears" would give "=also Pears". A cell that opens with no phrase is
// taken as locators.
std::string target_of(const std::string& cell, bool tabbed) {
  for (const Reference& r : references) {
    // SKY Index writes no under forms; its "see under X" is a see reference to "under X".
    if (r.tabbed_only && !tabbed) continue;
    if (re::Match m = re::match(re::compiled(r.pattern), cell))
      return r.separator + sky2lexmora(m.group(1), tabbed);
  }
  std::string s = sky2lexmora(cell, false);
  // "iv–vi, 10 to 12" becomes "iv-vi, 10-12" here, and the last step closes the gap after the
  // comma: "#iv-vi,10-12".
  s = re::sub(re::compiled("\u2013|\\s*to\\s*"), "-", s);
  return "#" + re::sub(re::compiled(R"(,\s+)"), ",", s);
}

// The caller must pass n of at least 2 and exactly n cells. The last cell is the target: with n =
// 3 the cells are main, sub and target; with n = 5 the fourth is dropped. A sub-sub-heading is
// used only under a non-empty sub-heading.
std::string card_of(const std::vector<std::string>& cells, std::size_t n, bool tabbed) {
  const std::string& main = cells[0];
  const std::string sub = n > 2 ? cells[1] : "";
  const std::string subsub = n > 3 ? cells[2] : "";
  std::string card = sky2lexmora(main, tabbed);
  if (!sub.empty()) {
    card += ">" + sky2lexmora(sub, tabbed);
    if (!subsub.empty()) card += ">" + sky2lexmora(subsub, tabbed);
  }
  return card + target_of(cells[n - 1], tabbed) + "\n";
}

}  // namespace

std::string sky2lexmora(std::string_view str, bool tabbed) {
  if (tabbed) return std::string(str);
  struct Step {
    const char* pattern;
    const char* repl;
  };
  // The nested pairs go first and turn "/b1/i1x/i0/b0" into "*_x_*" in one step. The codes /u1 and
  // /i1 both end as "_", so the difference between them is not kept.
  static const Step steps[] = {
      {"/b1/i1(.+?)/i0/b0", "*_\\1_*"}, {"/i1/b1(.+?)/b0/i0", "_*\\1*_"},
      {"/b1(.+?)/b0", "*\\1*"},         {"/i1(.+?)/i0", "_\\1_"},
      {"/u1(.+?)/u0", "_\\1_"},         {"/k1(.+?)/k0", "%\\1%"},
      {"/z1(.+?)/z0", "^\\1^"},         {"/y1(.+?)/y0", "{\\1}"},
      {"/f\"[^\"]*\"", ""},
  };
  std::string s(str);
  for (const Step& st : steps) s = re::sub(re::compiled(st.pattern), st.repl, s);
  return s;
}

// An empty optional stands for a blank file, a single column, a cancelled question or no cards at
// all. The ui callbacks may be unset, so each is tested before its call.
std::optional<std::string> import_sky8(const Lines& lines, bool tabbed, const ImportUi& ui) {
  const std::string label = tabbed ? "tab-separated" : "SKY Index 8.0 (.txtsky8)";
  const std::string* first = nullptr;
  for (const std::string& l : lines)
    if (!text::trim(l).empty()) {
      first = &l;
      break;
    }
  if (!first) {
    if (ui.warning)
      ui.warning("Lexmora", "The selected file is blank. Please select a " + label +
                                " file and try again.");
    return std::nullopt;
  }
  // The first non-blank line sets the column count for the whole file; lines with another count
  // are put to the user below.
  const std::size_t n = cells_of(*first).size();
  if (n <= 1) {
    if (ui.warning)
      ui.warning("Lexmora",
                 tabbed ? "Did not detect tab-separated columns in the input. Please select a "
                          "tab-separated input file."
                        : "Did not detect tab-separated columns in the input. Please export the "
                          "index from SKY using the tab character as the field delimiter.");
    return std::nullopt;
  }
  // The target takes one column, so n = 5 is reported as 4 levels.
  if (n > 4 && !ask(ui, "Detected " + std::to_string(n - 1) +
                            " levels of headings. If you continue, only the first three levels "
                            "will be imported. Continue?"))
    return std::nullopt;
  std::string cards;
  for (const std::string& line : lines) {
    if (re::match(re::compiled(R"(^\s*$)"), line)) continue;
    // Joined to the result only after the try block, so a line that throws midway leaves no
    // partial card.
    std::string card;
    try {
      const std::vector<std::string> cells = cells_of(line);
      if (cells.size() != n) {
        if (ask(ui, "Line:\n\n" + line_for_box(text::replace_all(line, "\t", "<tab>")) +
                        "\ndoes not have the expected number of columns.\n\nSkip and continue?"))
          continue;
        // Cancelling gives up the cards already built, not just this line.
        return std::nullopt;
      }
      card = card_of(cells, n, tabbed);
    } catch (const std::exception&) {
      if (ask(ui, "Could not import the following line:\n\n" + line_for_box(line) +
                      "\nSkip and continue?"))
        continue;
      return std::nullopt;
    }
    cards += card;
  }
  // Each card ends in a newline, so this is empty only when no line gave a card.
  if (cards.empty()) {
    if (ui.info)
      ui.info("Lexmora", "The selected file does not contain any index records. Please verify "
                         "that this is a " +
                             label +
                             " file, and that the default Lexmora page settings match this input.");
    return std::nullopt;
  }
  return cards;
}

}  // namespace corvane
