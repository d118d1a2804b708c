// The HTML layouts of the export page and the book: nested lists with letter headings, rows
// with dot leaders, and run-in items. Everything they write is either fixed mark-up or text that
// has passed through the HTML renderer, which escapes the index text.
#include "corvane/export/export.h"
#include "corvane/export/html_export.h"
#include "corvane/export/internal.h"
#include "corvane/model/model.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/settings/settings.h"
#include "support/re/re.h"

namespace corvane {

using xp::has;
using xp::has_seealso;
using xp::has_subentries;

namespace {

// The flex attributes are matched by the page's "[flex]" rule, which stretches the dots over the
// free width. The blanks are numeric references because well_formed_body would escape a named
// "&nbsp;" and show it as text.
constexpr const char* dot_leader =
    "<div class=\"flex-dots-vcenter\" flex=\"flex\">&#160;<span class=\"flex-dots\" "
    "flex=\"flex\"></span>&#160;</div>\n";

// The letter heading before a main entry that opens a new initial-letter group. Until a group
// has begun, only a heading typed with a letter first can open one.
void letter_heading(const Entry& e, std::string& first_letter, std::string& prev_first,
                    TextSink& ifile) {
  const std::string main = e.main.value_or("");
  if (first_letter.empty() && !re::match(re::compiled("[A-Za-z]"), main)) return;
  // Only ASCII letters and blanks of the do_alpha form count. If none are left, the entry stays in
  // the group already open.
  const std::string group = re::sub(re::compiled("[^A-Za-z ]"), "", do_alpha(main));
  if (group.empty()) return;
  char c = group[0];
  // Folding case puts "apple" and "Avocado" under the same letter.
  if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  first_letter = std::string(1, c);
  if (first_letter == prev_first) return;
  // Closes the list the caller has open and starts another below the heading, so the caller's
  // single closing tag still matches. It must therefore run while a list is open but before the
  // entry's own item begins.
  ifile.write("</ul>\n");
  // Both callers have already ruled out "none", so every other value than "letter" gives a blank
  // line between groups.
  if (secsep == "letter")
    ifile.write("<p style=\"text-align:center;width:2in;padding-left:0in\">" + first_letter +
                "</p>\n");
  else
    ifile.write("<p class=\"preview\">&#160;</p>\n");
  prev_first = first_letter;
  ifile.write("<ul class=\"list-column\">\n");
}

// Judges the whole list by its first entry, so the entries must be of one level and the list must
// not be empty; callers return early on an empty one.
bool main_level_list(const std::vector<Entry>& entries) {
  return !has(entries.front().sub) && !has(entries.front().subsub);
}

}  // namespace

void do_html_indented(const std::vector<Entry>& entries, TextSink& ifile,
                      const std::optional<Entry>& first, const std::optional<Entry>& last) {
  if (entries.empty()) return;
  ifile.write(main_level_list(entries) ? "<ul class=\"list-column\">\n"
                                       : "<ul class=\"list-none\">\n");
  if (first) ifile.write("<li class=\"hanging\">\n" + do_reference_html(*first) + "</li>");
  std::string first_letter, prev_first;
  for (const Entry& e : entries) {
    const bool children = has_subentries(e), seealso = has_seealso(e);
    if (secsep != "none" && xp::is_main(e)) letter_heading(e, first_letter, prev_first, ifile);
    ifile.write("<li class=\"hanging\">\n");
    ifile.write(do_heading_html(e));
    if (also_pos == "afterheading" && seealso) ifile.write(do_reference_html(e));
    ifile.write(put_heading_sep(e, "html"));
    ifile.write(do_pages_html(e));
    if (also_pos == "afterpages" && seealso) ifile.write(do_reference_html(e));
    // The item is closed here only if nothing more goes into it. A childless entry with a see-also
    // reference and also_pos "end" is closed below, after its reference; one with children is
    // closed after the nested list.
    if (!children && (also_pos == "afterpages" || also_pos == "afterheading" || !seealso))
      ifile.write("</li>\n");
    // These carry the parent into the recursive call, which writes its see-also reference as the
    // first ("subhead") or last ("end") item of the nested list.
    std::optional<Entry> child_first, child_last;
    if (also_pos == "subhead" && seealso) {
      if (children)
        child_first = e;
      else
        ifile.write(do_reference_html(e) + "</li>\n");
    }
    if (also_pos == "end" && seealso) {
      if (children)
        child_last = e;
      else
        ifile.write(do_reference_html(e) + "</li>\n");
    }
    if (children) {
      do_html_indented(e.subentries, ifile, child_first, child_last);
      ifile.write("</li>\n");
    }
  }
  if (last) ifile.write("<li class=\"hanging\">\n" + do_reference_html(*last) + "</li>");
  ifile.write("</ul>\n");
}

void do_html_indented_leaders(const std::vector<Entry>& entries, TextSink& ifile,
                              const std::optional<Entry>& first,
                              const std::optional<Entry>& last) {
  if (entries.empty()) return;
  ifile.write(main_level_list(entries) ? "<div class=\"index\">\n" : "<div>\n");
  auto loc = [](const std::string& s) { return "<span class=\"loc\">" + s + "</span>\n"; };
  if (first) ifile.write("<div class=\"row sub\">\n" + loc(do_reference_html(*first)) + "</div>");
  for (const Entry& e : entries) {
    const bool children = has_subentries(e), seealso = has_seealso(e);
    // These are what do_pages_html can print: locators, or else see and see-under phrases.
    const bool targets = has(e.pages) || has(e.see) || has(e.under);
    const std::optional<std::string>& heading =
        xp::is_main(e) ? e.main : (xp::is_sub(e) ? e.sub : e.subsub);
    ifile.write(xp::is_main(e) ? "<div class=\"row main\">\n" : "<div class=\"row sub\">\n");
    // The heading carries its anchor, so the links of cross-references reach it.
    ifile.write("<span class=\"heading\" id=\"" + html_anchor_id(e) + "\">" +
                html_decorate(heading) + "</span>\n");
    if (also_pos == "afterheading" && seealso) ifile.write(loc(do_reference_html(e)));
    // Dots are drawn only when something follows them in this row. With also_pos "end", an entry
    // with children has its reference placed after the child rows, so on its own that reference
    // brings no dots here.
    if (targets || (also_pos == "afterpages" && seealso) ||
        (also_pos == "end" && seealso && !children))
      ifile.write(dot_leader);
    if (targets) ifile.write("<span class=\"loc\">" + do_pages_html(e) + "</span>");
    if (also_pos == "afterpages" && seealso) ifile.write(loc(do_reference_html(e)));
    std::optional<Entry> child_first, child_last;
    if (also_pos == "subhead" && seealso) {
      if (children)
        child_first = e;
      else
        ifile.write(loc(do_reference_html(e)));
    }
    if (also_pos == "end" && seealso) {
      if (children)
        child_last = e;
      else
        ifile.write(loc(do_reference_html(e)));
    }
    // The row is a flex container, so it must be closed before the children are written; inside it
    // they would stand beside the heading instead of below it.
    ifile.write("</div>\n");
    if (children) do_html_indented_leaders(e.subentries, ifile, child_first, child_last);
  }
  if (last) ifile.write("<div class=\"row sub\">\n" + loc(do_reference_html(*last)) + "</div>");
  ifile.write("</div>\n");
}

void do_html_runin(const std::vector<Entry>& entries, TextSink& ifile) {
  if (entries.empty()) return;
  const Entry& front = entries.front();
  if (!has(front.sub)) ifile.write("\n<table>\n<tr>\n<td>\n");
  // Sub-entries get a list of their own only under a main entry with three levels; otherwise they
  // continue the text of the main entry's item.
  if (!has(front.sub) || (num_levels == 3 && !has(front.subsub)))
    ifile.write("\n<ul class=\"list-none list-indent\">\n");
  std::string first_letter, prev_first;
  const std::size_t n = entries.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Entry& e = entries[i];
    const bool main_level = xp::is_main(e), sub_level = xp::is_sub(e);
    const bool children = has_subentries(e), seealso = has_seealso(e);
    if (main_level && secsep != "none") letter_heading(e, first_letter, prev_first, ifile);
    if (main_level) {
      // The recursive call for the children reads this shared setting to choose between separate
      // items and one running line, so it must be set before that call.
      num_levels = xp::run_in_levels(e);
      ifile.write("<li class=\"runin-item\">");
    } else if (sub_level && num_levels == 3) {
      ifile.write("<li class=\"runin-item\">");
    }
    ifile.write(do_heading_html(e));
    if (also_pos == "afterheading" && seealso) ifile.write(do_reference_html(e));
    ifile.write(put_heading_sep(e, "html", "runin"));
    ifile.write(do_pages_html(e));
    if (also_pos == "afterpages" && seealso) ifile.write(do_reference_html(e));

    const bool pages = has(e.pages);
    // The order of the tests matters, as the first match wins. In a two-level entry, a main
    // heading with children but no locators or see-also gets ": ", and with locators it falls
    // through to "; ". The last childless sub-entry gets nothing, since no text follows it in the
    // run.
    std::string terminator;
    if (main_level && !pages && children && num_levels != 3 &&
        (!has(e.also) || has(e.alsounder) || also_pos == "end"))
      terminator = ": ";
    else if (sub_level && !pages && children && !has(e.also) && !has(e.alsounder))
      terminator = ": ";
    else if (main_level && num_levels == 3)
      terminator = "";
    else if (main_level && !children)
      terminator = "";
    else if (sub_level && !children && num_levels == 3)
      terminator = "";
    else if (i + 1 < n || children)
      terminator = "; ";
    // When the reference goes before the terminator, the "subhead" and "end" branches below are
    // skipped, so it is not written twice.
    const bool before_terminator = xp::runin_also_before_terminator(e, also_pos, terminator);
    if (before_terminator) ifile.write(reference_html_before(e, terminator));
    ifile.write(terminator);

    if (also_pos == "subhead" && seealso && !before_terminator) {
      ifile.write(do_reference_html(e));
      // As in the text and RTF run-in layouts: without it the reference runs into the first
      // subheading ("(see also fruit)green").
      if (children) ifile.write("; ");
    }
    if (children) do_html_runin(e.subentries, ifile);
    if (also_pos == "end" && seealso && !before_terminator) ifile.write(do_reference_html(e) + " ");
    // Mirrors the conditions under which an item was opened above. Two-level sub-entries opened
    // neither item nor list, so they close neither; the last entry of a level that did also closes
    // the list, and at main level the table.
    const bool own_item = main_level || (num_levels == 3 && sub_level);
    if (own_item) ifile.write("</li>\n");
    if (i + 1 == n) {
      if (own_item) ifile.write("</ul>\n");
      if (main_level) ifile.write("</td>\n</tr>\n</table>\n");
    }
  }
}

void do_html_body(const std::vector<Entry>& entries, TextSink& ifile) {
  // Must be a named local that outlives the layout calls: the anchors they write and the links to
  // them depend on this table, and a temporary would be destroyed before the first entry.
  const PageAnchors anchors(entries);
  if (style == "indented") {
    // Dot leaders exist only for the indented style; any style other than "indented" takes the
    // run-in layout.
    if (heading_sep == "leader")
      do_html_indented_leaders(entries, ifile);
    else
      do_html_indented(entries, ifile);
  } else {
    do_html_runin(entries, ifile);
  }
}

}  // namespace corvane
