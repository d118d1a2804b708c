// The per-card checks and their wording, shared by the validation of all cards and the check of
// the card at the cursor.
#include <string>

#include "corvane/model/model.h"
#include "corvane/settings/settings.h"
#include "corvane/validation/validation.h"
#include "support/re/re.h"

namespace corvane {
namespace {

void append(std::string& msg, const std::string& text) {
  if (!msg.empty()) msg += "; ";
  msg += text;
}

std::string locator_word() {
  return locators_are_links() ? "URL(s)" : "page number(s)";
}

}  // namespace

bool target_adds_levels(const std::string& line) {
  if (!locators_are_links()) return false;
  const Card card = parse_card(line);
  return card.target && card.target->find('>') != std::string::npos;
}

std::string card_problems(const std::string& line, const std::function<bool()>& heading_found,
                          CheckWording wording, bool built) {
  std::string msg;
  if (!check_syntax(line)) append(msg, "Syntax problem");
  // A leading ">", a ">>" or a ">" right before the separator leaves a level out. The index's
  // reading counts levels over the whole line, a link's address included, and takes them from
  // the card read before: a card it skips for a level it cannot fill is marked too.
  if ((re::search(re::compiled("^>|>>|>[#=\\+<]"), line) && !heading_found()) || !built)
    append(msg, wording == CheckWording::all_cards ? "Cannot infer missing heading"
                                                   : "Could not infer missing heading");
  const Card card = parse_card(line);
  if (card.sep && *card.sep == "#") {
    const std::string target = card.target.value_or("");
    if (target.empty() || !check_all_pages(target, true)) append(msg, "Invalid " + locator_word());
    if (target.empty() || !check_all_formatting(target)) append(msg, "Invalid formatting");
  }
  return msg;
}

}  // namespace corvane
