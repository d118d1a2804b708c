// The heading, locator and reference fragments of one entry in HTML.
#include "corvane/export/export.h"
#include "corvane/export/html.h"
#include "corvane/settings/settings.h"
#include "support/log/log.h"
#include "support/text/text.h"

namespace corvane {
namespace {

bool has(const std::optional<std::string>& s) { return s && !s->empty(); }

const std::optional<std::string>& deepest_heading(const Entry& e) {
  if (has(e.subsub)) return e.subsub;
  if (has(e.sub)) return e.sub;
  return e.main;
}

// Two phrases of one pair, each rendered, joined by ";" when both exist.
std::string join_phrases(std::string first, const std::string& second) {
  if (second.empty()) return first;
  if (!first.empty()) first += ";";
  return first + second;
}

}  // namespace

std::string do_heading_html(const Entry& entry, bool preview) {
  if (locator_style == "heading" && style == "indented") return do_html_heading_link(entry, preview);
  return do_html_url_link(entry, preview);
}

std::string do_html_heading_link(const Entry& entry, bool preview) {
  const std::optional<std::string>& heading = deepest_heading(entry);
  if (!has(heading)) {
    lg::debug("do_html_heading_link: Couldn't process entry--no heading found");
    return "";
  }
  // The exported heading carries its anchor as in the other styles, or the link of a
  // cross-reference to it would lead nowhere.
  auto anchored = [&](const std::string& shown) {
    return preview ? shown : "<span id=\"" + html_anchor_id(entry) + "\">" + shown + "</span>";
  };
  if (!entry.subentries.empty()) return anchored(html_decorate(heading, preview));
  if (has(entry.pages)) {
    const std::vector<std::string> links = text::split(*entry.pages, ",");
    if (links.size() > 1) lg::info("do_html_heading_link: More than one link found, using first");
    // The heading goes out as the card holds it, mark-up codes included; only the characters
    // that would end the attribute or open a tag are escaped, so the page stays whole.
    return anchored("<a href=\"" + html_attr_escape(links.front()) + "\">" +
                    html_attr_escape(*heading, '\0') + "</a>");
  }
  return anchored(html_decorate(heading, preview));
}

std::string do_html_url_link(const Entry& entry, bool preview) {
  const std::optional<std::string>& heading = deepest_heading(entry);
  if (!has(heading)) {
    lg::debug("do_html_url_link: Couldn't process entry--no heading found");
    return "";
  }
  if (preview) return html_decorate(heading, true);
  return "<span id=\"" + html_anchor_id(entry) + "\">" + html_decorate(heading, false) + "</span>";
}

std::string do_pages_html(const Entry& entry, bool preview, bool after_separator) {
  if (has(entry.pages)) {
    if (locator_style == "url") return html_decorate_urls(*entry.pages);
    if (locator_style == "heading")
      return style == "indented" ? std::string() : html_decorate_urls(*entry.pages);
    std::string pages = text::replace_all(*entry.pages, ",", ", ");
    pages = html_decorate(elide(pages), preview);
    if (!range_sep_str.empty()) pages = text::replace_all(pages, range_sep_str, range_sep_html);
    return pages;
  }
  std::string see =
      has(entry.see) ? html_decorate(do_see_html(entry, preview, after_separator), preview) : "";
  std::string under =
      has(entry.under) ? html_decorate(do_under_html(entry, preview, after_separator), preview)
                       : "";
  return join_phrases(see, under);
}

std::string do_reference_html(const Entry& entry, bool preview) {
  std::string also = has(entry.also) ? html_decorate(do_seealso_html(entry, preview), preview) : "";
  std::string alsounder =
      has(entry.alsounder) ? html_decorate(do_alsounder_html(entry, preview), preview) : "";
  return join_phrases(also, alsounder);
}

std::string reference_html_before(const Entry& entry, const std::string& terminator,
                                  bool preview) {
  std::string phrase = do_reference_html(entry, preview);
  if (!terminator.empty() && !phrase.empty() && phrase.back() == ' ') phrase.pop_back();
  return phrase;
}

}  // namespace corvane
