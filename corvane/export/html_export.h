// HTML and EPUB export: the three HTML layouts (nested lists, dot-leader rows, run-in), the HTML
// page and the EPUB book. The layouts are pure: they append to a TextSink, so tests read the
// exact text and the writers write it whole.
#pragma once
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/model/entry.h"

namespace corvane {

struct TextSink;

// ---- Layouts ----------------------------------------------------------------------------------

// Nested lists; `first` and `last` are the parent whose see-also references open or close the
// nested list (given only by the layout's own recursive calls).
void do_html_indented(const std::vector<Entry>& entries, TextSink& ifile,
                      const std::optional<Entry>& first = std::nullopt,
                      const std::optional<Entry>& last = std::nullopt);
// Rows with a dot leader between heading and locators.
void do_html_indented_leaders(const std::vector<Entry>& entries, TextSink& ifile,
                              const std::optional<Entry>& first = std::nullopt,
                              const std::optional<Entry>& last = std::nullopt);
// Sub-entries run into their main entry's item; sets num_levels per main entry.
void do_html_runin(const std::vector<Entry>& entries, TextSink& ifile);

// The body of the HTML page and of the book's index document, by style and heading_sep; its
// anchors are unique over the body (PageAnchors).
void do_html_body(const std::vector<Entry>& entries, TextSink& ifile);

// ---- Documents --------------------------------------------------------------------------------

// The whole HTML export page ("\n" line ends; it ends in "</html>" with no line end).
std::string html_document(const std::vector<Entry>& entries);
// The book's index document: an XHTML page with the book's own style sheet.
std::string epub_index_document(const std::vector<Entry>& entries);
// The "%Y-%m-%dT%H:%M:%S" date text of the book's package document.
std::string epub_date_text(const std::tm& now);
// A template with "__TITLE__" (and, for the package document, then "__DATE__") filled in. The
// title is escaped for XML, so a base name with "&" or "<" keeps the documents well-formed.
std::string fill_epub_template(const std::string& templ, const std::string& title,
                               const std::optional<std::string>& date = std::nullopt);

// ---- Export files -----------------------------------------------------------------------------

// export_path/<basename>.html and .epub; each appends its result line to final_messages.
void do_html(const std::vector<Entry>& entries);
void do_epub(const std::vector<Entry>& entries);

// Puts do_html and do_epub into the export driver's writer table; start-up calls it.
void register_html_epub_writers();

namespace xp {
// The body as an XML reader takes it: the characters XML forbids are left out, every "&"
// that does not begin a well-formed reference to a character XML admits becomes "&amp;", and
// the elements are nested (balanced_tags), so the page stays well-formed whatever the index
// text holds.
std::string well_formed_body(std::string_view html);
// The body with its elements nested: tags that cross are closed and opened again, an end tag
// that closes nothing is left out, and what is still open at the end is closed there.
std::string balanced_tags(std::string_view html);
}  // namespace xp

}  // namespace corvane
