// The see, see-under, see-also and see-also-under phrases for HTML. They come back in the in-text
// mark-up, each link carried as the link code " [([{anchor}text])]" that html_decorate renders.
#include "corvane/export/html.h"
#include "corvane/export/internal.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/settings/settings.h"
#include "support/text/text.h"

namespace corvane {
namespace {

bool has(const std::optional<std::string>& s) { return s && !s->empty(); }

constexpr const char* nbsp = "&#160;";

// What differs between the four phrases.
struct PhraseKind {
  std::optional<std::string> Entry::*target;
  std::optional<std::string> Entry::*partner;
  bool second_of_pair;  // continues the parenthesis its partner leaves open
  const char* tag_uc;
  const char* tag_lc;
};

constexpr PhraseKind see_kind{&Entry::see, &Entry::under, false, "See", "see"};
constexpr PhraseKind under_kind{&Entry::under, &Entry::see, true, "See under", "see under"};
constexpr PhraseKind seealso_kind{&Entry::also, &Entry::alsounder, false, "See also", "see also"};
constexpr PhraseKind alsounder_kind{&Entry::alsounder, &Entry::also, true, "See also under",
                                    "see also under"};

std::string links(const std::optional<std::string>& targets, bool preview) {
  std::string out;
  const std::vector<std::string> pieces = text::split(text::trim(targets.value_or("")), ";");
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const std::string t = text::trim(pieces[i]);
    const std::string anchor = preview ? gen_id_from_str(t) : html_link_anchor(t);
    // The link goes to the heading as written; its text leaves out the prefixes that only sort,
    // which the renderer drops only at the start of the whole phrase.
    out += " [([{" + anchor + "}" + xp::printed_targets(t) + "])]";
    if (i + 1 < pieces.size()) out += ";";
  }
  return out;
}

std::string see_opening(const PhraseKind& k, const Entry& e, bool after_separator) {
  if (k.second_of_pair && has(e.*k.partner)) return nbsp;
  if (see_punct == "parens") return " (";
  if (see_punct == "space") return " ";
  // The leader stands in for the mark, where the writer put one before the phrase.
  if (see_punct == "other")
    return heading_sep == "leader" && after_separator ? "" : see_other + " ";
  return "";
}

std::string seealso_opening(const PhraseKind& k, const Entry& e, bool preview) {
  if (k.second_of_pair && has(e.*k.partner)) return nbsp;
  // The record's sub-entries are never an empty list here, so both space tests agree.
  const bool space = style == "runin" || e.subentries.empty() || also_pos == "afterpages" ||
                     also_pos == "afterheading";
  if (also_punct == "parens") return space ? std::string(nbsp) + "(" : "(";
  if (also_punct == "space") return space ? nbsp : "";
  if (also_punct == "other") {
    // Only a main heading's phrase opens a line of its own there; a subheading's runs on after
    // its last sub-subheading and keeps its mark.
    if (style == "runin" && num_levels == 3 && !e.subentries.empty() && also_pos == "end" &&
        !has(e.sub))
      return "";
    // The exported list writes a phrase placed as a subheading after the "; " that closes the
    // heading's own locators, which parts it already; the preview writes it before that "; ".
    const bool three_level_main = num_levels == 3 && !has(e.sub);
    if (!preview && style == "runin" && !e.subentries.empty() && also_pos == "subhead" &&
        !three_level_main)
      return "";
    return space ? also_other + nbsp : "";
  }
  return "";
}

std::string phrase(const PhraseKind& k, const Entry& e, bool preview, bool see_pair,
                   bool after_separator = true) {
  const std::string& cap = see_pair ? see_cap : also_cap;
  const bool italic = see_pair ? see_italic : also_italic;
  const std::string& punct = see_pair ? see_punct : also_punct;
  const std::string marker = italic ? "_" : "";
  std::string out = see_pair ? see_opening(k, e, after_separator) : seealso_opening(k, e, preview);
  out += marker + (cap == "uc" ? k.tag_uc : k.tag_lc) + marker;
  out += links(e.*k.target, preview);
  if (punct == "parens" && (k.second_of_pair || !has(e.*k.partner))) out += ")";
  return out;
}

}  // namespace

std::string do_see_html(const Entry& entry, bool preview, bool after_separator) {
  return phrase(see_kind, entry, preview, true, after_separator);
}

std::string do_under_html(const Entry& entry, bool preview, bool after_separator) {
  return phrase(under_kind, entry, preview, true, after_separator);
}

std::string do_seealso_html(const Entry& entry, bool preview) {
  std::string out = phrase(seealso_kind, entry, preview, false);
  if (style == "runin" && has(entry.sub)) out += " ";
  return out;
}

std::string do_alsounder_html(const Entry& entry, bool preview) {
  return phrase(alsounder_kind, entry, preview, false);
}

}  // namespace corvane
