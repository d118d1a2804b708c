// HTML building blocks shared by the HTML and EPUB export and the live preview: the mark-up
// renderer, the heading, locator and cross-reference fragments of one entry, and the anchor ids
// that tie a heading to its element. Pure: text and records in, text out; they read the settings
// at the moment of the call and keep nothing.
//
// `preview` picks the preview form (small caps as upper case at 70 %, no heading anchors, bare
// ids in cross-reference links) over the export form.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/model/entry.h"

namespace re {
struct Match;
}

namespace corvane {

// ---- Anchor ids -------------------------------------------------------------------------------

// The anchor id of a record's heading path: ASCII letters, digits, "-" and "_" only, never
// beginning with a digit; "" without a main heading. Records of one heading path share it.
std::string gen_id(const Entry& entry);
std::string gen_id(const std::optional<Entry>& entry);
// The id gen_id gives a record holding these headings (made through make_entry with a dummy
// locator of the current locator style, or from the headings alone when that style refuses it).
std::string gen_id_from_str(const std::optional<std::string>& main,
                            const std::optional<std::string>& sub = std::nullopt,
                            const std::optional<std::string>& subsub = std::nullopt);

// The anchor of a heading in the export page and the book, which the cross-reference links of
// the phrases point to: "index-" and the id of its heading path, or the one the page's anchors
// give it.
std::string html_anchor_id(const Entry& entry);
// The anchor an export-form cross-reference to `target` leads to: that of the page's heading
// whose path (its levels joined by single blanks) is exactly `target`, else "index-" and the id
// of `target`.
std::string html_link_anchor(const std::string& target);

// The anchors of one page, for the time it is written on this thread. Headings whose paths give
// the same id (they differ only in accents or punctuation) would share one anchor, which a book
// reader refuses and a link cannot tell apart: the first keeps the id, the later ones in
// document order get "-2", "-3" and so on, passing over the ids other headings have. A heading
// with an id of its own keeps it as it stands.
class PageAnchors {
 public:
  explicit PageAnchors(const std::vector<Entry>& tree);
  ~PageAnchors();
  PageAnchors(const PageAnchors&) = delete;
  PageAnchors& operator=(const PageAnchors&) = delete;

  struct Table;

 private:
  std::unique_ptr<Table> table_;
  const Table* outer_;
};

// ---- Attribute values -------------------------------------------------------------------------

// Text made safe inside an attribute value quoted with `quote`: "&", "<", ">" and that quote
// become character references, so the value comes back whole when the page is parsed.
std::string html_attr_escape(std::string_view value, char quote = '"');

// ---- Mark-up rendering ------------------------------------------------------------------------

// In-text mark-up (and the link code " [([{id}text])]") to an HTML fragment; absent gives "".
std::string html_decorate(const std::optional<std::string>& str, bool preview = false);
std::string html_decorate(std::string_view str, bool preview = false);
inline std::string html_decorate(const std::string& str, bool preview = false) {
  return html_decorate(std::string_view(str), preview);
}
inline std::string html_decorate(const char* str, bool preview = false) {
  return html_decorate(std::string_view(str), preview);
}
// The small-caps replacements for one match of %...% (group 1 the text between).
std::string html_scp_preview(const re::Match& match);
std::string html_scp_export(const re::Match& match);
// The locators of the "url" style (comma-separated) as links, or bullet links with glyphlink on.
// Addresses are escaped, so a quote or "<" in one neither ends the attribute nor opens a tag.
std::string html_decorate_urls(std::string_view str);

// ---- Headings and locators --------------------------------------------------------------------

std::string do_heading_html(const Entry& entry, bool preview = false);
std::string do_html_heading_link(const Entry& entry, bool preview = false);
std::string do_html_url_link(const Entry& entry, bool preview = false);
// Locators, or for an entry without locators its see and see-under phrases. after_separator
// says whether the writer put a separator before them: a see phrase that follows no leader keeps
// the Other punctuation mark.
std::string do_pages_html(const Entry& entry, bool preview = false, bool after_separator = true);
// See-also and see-also-under phrases.
std::string do_reference_html(const Entry& entry, bool preview = false);
// The same phrases written in a run-in line right before its terminator: the blank that parts a
// phrase from the heading after it gives way to a "; ".
std::string reference_html_before(const Entry& entry, const std::string& terminator,
                                  bool preview = false);

// ---- Cross-reference phrases (in-text mark-up with link codes; callers render them) ----------

std::string do_see_html(const Entry& entry, bool preview = false, bool after_separator = true);
std::string do_under_html(const Entry& entry, bool preview = false, bool after_separator = true);
std::string do_seealso_html(const Entry& entry, bool preview = false);
std::string do_alsounder_html(const Entry& entry, bool preview = false);

}  // namespace corvane
