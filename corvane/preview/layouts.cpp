// The two layouts of the preview page's body. Every entry stands in a span that carries the
// attributes by which the rest of the program finds its card again.
#include "corvane/export/export.h"
#include "corvane/model/model.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/preview/internal.h"
#include "corvane/preview/preview.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/parallel/parallel.h"
#include "support/text/text.h"

namespace corvane {
namespace {

using preview_detail::FirstScreens;

bool has(const std::optional<std::string>& s) { return s && !s->empty(); }

enum class Level { main, sub, subsub };

Level level_of(const Entry& e) {
  if (!has(e.sub)) return Level::main;
  if (has(e.subsub)) return Level::subsub;
  return Level::sub;
}

bool has_seealso(const Entry& e) { return has(e.also) || has(e.alsounder); }

// The values of one entry's element, computed once before anything of it is written.
struct Attrs {
  std::string find_text, find_ref_text, id, type, target;
  char q = '"';  // the quote of every attribute: an apostrophe when find_text holds a '"'
  std::string value(const std::string& v) const { return q + html_attr_escape(v, q) + q; }
};

Attrs attrs_of(const Entry& e, bool with_ref) {
  Attrs a;
  a.find_text = gen_find(e);
  if (with_ref) a.find_ref_text = gen_find_reference(e);
  a.id = gen_id(e);
  a.type = get_type(e);
  a.target = get_target(e);
  if (a.find_text.find('"') != std::string::npos) a.q = '\'';
  return a;
}

// Letter headings between the letter groups of main entries; one state per page.
struct LetterGroups {
  std::string first_letter, prev_first;

  // The letter heading or separator due before a main entry, or "".
  std::string before(const Entry& e) {
    if (secsep == "none") return "";
    const std::string key = do_alpha(e.main.value_or(""));
    const bool letter_start =
        !key.empty() && ((key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= 'a' && key[0] <= 'z'));
    if (first_letter.empty() && !letter_start) return "";
    std::string letters;
    for (char c : key)
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ') letters += c;
    if (letters.empty()) return "";
    first_letter = text::upper(letters.substr(0, 1));
    if (first_letter == prev_first) return "";
    prev_first = first_letter;
    if (secsep == "letter")
      return "<p style=\"text-align:center;width:2in;padding-left:0in\">" + first_letter + "</p>\n";
    return "<p class=\"preview\">&#160</p>\n";
  }
};

// ---- Indented -----------------------------------------------------------------------------

void indented_list(const std::vector<Entry>& entries, bool by_locator, std::string& out);

void xref_block(const Entry& e, const Attrs& a, bool subhead, std::string& out) {
  out += "<div>\n<p class=\"preview\"><span ";
  if (subhead) out += "find_text=\"null\" ";
  out += "find_ref_text=\"" + html_attr_escape(a.find_ref_text) + "\">\n";
  out += do_reference_html(e, true);
  out += "</span></p>\n</div>\n";
}

// The see-also references placed before ("subhead") or after ("end") the sub-entries.
void positioned_refs(const Entry& e, const Attrs& a, const char* position, std::string& out) {
  if (hide_locs || also_pos != position || !has_seealso(e)) return;
  if (!e.subentries.empty()) {
    xref_block(e, a, also_pos == "subhead", out);
  } else {
    out += do_reference_html(e, true);
    out += "</span></p>\n";
  }
}

// Everything an entry writes after its letter heading: a function of the record, by_locator and
// the settings alone, which is what lets a page cache keep it.
void indented_body(const Entry& e, bool by_locator, std::string& out) {
  const Attrs a = attrs_of(e, true);
  const Level level = level_of(e);
  out += "<p class=\"preview\"><span\tid=" + a.value(a.id) + " find_text=" + a.value(a.find_text) +
         " find_ref_text=" + a.q + "null" + a.q + " type=" + a.value(a.type);
  if (!a.target.empty()) out += " target=" + a.value(a.target);
  out += ">\n";
  out += do_heading_html(e, true);

  const bool subs = !e.subentries.empty();
  const bool refs = has_seealso(e);
  if (!hide_locs) {
    if (also_pos == "afterheading" && refs) out += do_reference_html(e, true);
    // This layout writes no separator before an entry without locators, even under "leader".
    const std::string sep = put_heading_sep(e, "htmlpreview");
    out += sep;
    out += do_pages_html(e, true, !sep.empty());
    if (also_pos == "afterpages" && refs) out += do_reference_html(e, true);
  }
  if (!subs && (also_pos == "afterheading" || also_pos == "afterpages" || !refs))
    out += "</span></p>\n";
  else if (subs && !has(e.pages) && !refs)
    out += "</span>\n";
  else if (!subs && hide_locs)
    // The references that would have closed it are hidden; close it here rather than leave
    // the parser to guess.
    out += "</span></p>\n";

  positioned_refs(e, a, "subhead", out);
  if (subs && ((level == Level::main && !hide_subs) || (level != Level::main && !hide_subsubs)))
    indented_list(e.subentries, by_locator, out);
  positioned_refs(e, a, "end", out);
}

void indented_entry(const Entry& e, bool by_locator, LetterGroups& letters, std::string& out) {
  if (level_of(e) == Level::main && !by_locator) out += letters.before(e);
  indented_body(e, by_locator, out);
}

void indented_list(const std::vector<Entry>& entries, bool by_locator, std::string& out) {
  out += "<div>\n";
  LetterGroups letters;
  for (const Entry& e : entries) indented_entry(e, by_locator, letters, out);
  out += "</div>\n";
}

// The bodies of the entries the cache did not hold, shared out to the cores: at tens of
// thousands of entries (a page opened or imported) they are most of a page's build. Each body is
// a function of its record and the settings alone, so the threads share nothing they write.
void write_fresh_bodies(std::vector<PageCache::Item>& items, const std::vector<std::size_t>& fresh,
                        bool by_locator) {
  constexpr std::size_t min_bodies_per_thread = 1500;
  parallel::for_stretches(fresh.size(), min_bodies_per_thread, [&](std::size_t b, std::size_t e) {
    for (std::size_t k = b; k < e; ++k) {
      PageCache::Item& item = items[fresh[k]];
      indented_body(item.entry, by_locator, item.text);
    }
  });
}

// The cut for a first showing, found while a top-level list is written: a few screens' worth of
// entries, of a page large enough to take the view a good part of a second.
class CutFinder {
 public:
  CutFinder(FirstScreens* cut, const std::string& out) : cut_(cut), start_(out.size()) {}
  // Before a main entry, with its letter heading, is written.
  void at_main(const std::string& out) {
    if (cut_ && !first_end_ && out.size() - start_ >= first_screens_bytes) first_end_ = out.size();
  }
  // Where the list of entries ends, with how many of them the cache gave.
  void at_end(const std::string& out, std::size_t entries, std::size_t reused) {
    if (cut_ && first_end_ && out.size() - start_ >= split_page_bytes && reused * 4 < entries)
      *cut_ = {first_end_, out.size()};
  }

 private:
  // Enough for a few tall screens in either layout, whose every heading's span carries its type
  // and locators.
  static constexpr std::size_t first_screens_bytes = 80 * 1024;
  static constexpr std::size_t split_page_bytes = 1024 * 1024;
  FirstScreens* cut_;
  std::size_t start_, first_end_ = 0;
};

// The top-level list with each entry's body taken from the cache when it holds one for an equal
// record. The letter headings are worked out afresh for every entry: they depend on the entries
// above, not on the entry alone.
void cached_indented_list(const std::vector<Entry>& entries, bool by_locator, PageCache& cache,
                          std::string& out, FirstScreens* cut) {
  std::vector<PageCache::Item> items;
  items.reserve(entries.size());
  std::vector<std::size_t> fresh;
  preview_detail::CacheMatch match(cache.items);
  std::size_t reused = 0;
  for (const Entry& e : entries) {
    if (PageCache::Item* old = match.find(e)) {
      items.push_back(std::move(*old));
      ++reused;
    } else {
      fresh.push_back(items.size());
      items.push_back(PageCache::Item{e, {}, false});
    }
  }
  write_fresh_bodies(items, fresh, by_locator);
  std::size_t bytes = out.size() + 16;
  for (const PageCache::Item& item : items) bytes += item.text.size();
  out.reserve(bytes + bytes / 16);
  out += "<div>\n";
  LetterGroups letters;
  CutFinder cuts(cut, out);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (level_of(entries[i]) == Level::main) {
      cuts.at_main(out);
      if (!by_locator) out += letters.before(entries[i]);
    }
    out += items[i].text;
  }
  cuts.at_end(out, items.size(), reused);
  out += "</div>\n";
  cache.items = std::move(items);
  cache.reused = reused;
}

// ---- Run-in -------------------------------------------------------------------------------

int runin_levels(const Entry& main) {
  int levels = 2;
  for (const Entry& sub : main.subentries)
    if (!sub.subentries.empty()) {
      levels = 3;
      break;
    }
  if (levels == 3 && hide_subsubs) levels = 2;
  return levels;
}

// What follows a record's own heading, locators and placed references, before its nested list.
std::string terminator(const Entry& e, Level level, bool last) {
  const bool subs = !e.subentries.empty();
  const bool pages = has(e.pages);
  const bool refs = has_seealso(e);
  const bool is_main = level == Level::main;
  const bool is_sub = level == Level::sub;
  if (!hide_subs && is_main && !pages && subs && !refs && num_levels != 3) return ": ";
  if (!hide_subs && is_main && !pages && subs && (!refs || also_pos == "end") && num_levels != 3)
    return ": ";
  if (!hide_subsubs && !hide_subs && is_sub && !pages && subs && !refs) return ": ";
  if (hide_subs && !hide_locs) return " ";
  if (num_levels == 3 && is_main) return "";
  if (is_main && !subs) return "";
  if (num_levels == 3 && is_sub && !subs) return "";
  if (!last && (!hide_subsubs || has(e.sub))) return "; ";
  if (subs && !(hide_subsubs && has(e.sub))) return "; ";
  return "";
}

void runin_list_start(const std::vector<Entry>& entries, std::string& out) {
  const Level first = level_of(entries.front());
  if (first == Level::main) out += "\n<table>\n<tr>\n<td>\n\n<div>\n";
  if (first == Level::main || (num_levels == 3 && first == Level::sub)) out += "\n<div>\n";
}

void runin_list_end(const std::vector<Entry>& entries, std::string& out) {
  const Level last = level_of(entries.back());
  if (last == Level::main || (num_levels == 3 && last == Level::sub)) out += "</div>\n";
  if (last == Level::main) out += "</div></td>\n</tr>\n</table>\n";
}

void runin_list(const std::vector<Entry>& entries, LetterGroups& letters, std::string& out);

// A record after its letter heading: its element, locators, references and nested list. For a
// main entry whose nested lists hold no record of the main level, a function of the record,
// `last` and the settings (num_levels set from the record) alone.
void runin_body(const Entry& e, bool last, LetterGroups& letters, std::string& out) {
  const Attrs a = attrs_of(e, false);
  const Level level = level_of(e);
  const bool refs = has_seealso(e);
  if (level == Level::main) {
    out += "<p class=\"preview\"><span id=" + a.value(a.id) + " find_text=" + a.value(a.find_text) +
           " type=" + a.value(a.type) + " target=" + a.value(a.target) + ">\n";
  } else {
    if (level == Level::sub && num_levels == 3) out += "<p class=\"preview\">";
    // The type and target go on every heading's span, as in the indented layout: the card dialog
    // opened on a pick rewrites all cards of the heading with the type and locators it shows.
    out += "<span id=" + a.value(a.id) + " find_text=" + a.value(a.find_text) +
           " type=" + a.value(a.type) + " target=" + a.value(a.target) + ">";
  }
  out += do_heading_html(e, true);
  out += "</span>";
  const std::string term = terminator(e, level, last);
  // A record without sub-headings closes with its see-also before the "; " that leads on to the
  // next one, or the phrase would run into that record's heading.
  const bool end_before_term =
      !hide_locs && also_pos == "end" && refs && e.subentries.empty() && !term.empty();
  if (!hide_locs) {
    if (also_pos == "afterheading" && refs) out += do_reference_html(e, true);
    out += put_heading_sep(e, "html", "runin");
    out += do_pages_html(e, true);
    if ((also_pos == "afterpages" || also_pos == "subhead" || end_before_term) && refs)
      out += reference_html_before(e, term, true);
  }
  out += term;
  if (!e.subentries.empty() && ((level == Level::main && !hide_subs) ||
                                (level == Level::sub && !hide_subsubs)))
    runin_list(e.subentries, letters, out);
  if (!hide_locs && also_pos == "end" && refs && !end_before_term)
    out += do_reference_html(e, true);
  if (level == Level::main || (num_levels == 3 && level == Level::sub)) out += "</p>\n";
}

// A main entry first writes its letter heading and sets num_levels.
void runin_record(const Entry& e, bool last, LetterGroups& letters, std::string& out) {
  if (level_of(e) == Level::main) {
    out += letters.before(e);
    num_levels = runin_levels(e);
  }
  runin_body(e, last, letters, out);
}

void runin_list(const std::vector<Entry>& entries, LetterGroups& letters, std::string& out) {
  if (entries.empty()) return;
  runin_list_start(entries, out);
  for (std::size_t i = 0; i < entries.size(); ++i)
    runin_record(entries[i], i + 1 == entries.size(), letters, out);
  runin_list_end(entries, out);
}

// Whether a record of the main level stands anywhere in the nested lists: it would write a
// letter heading and reset num_levels from inside its parent, state that runs on past the
// parent, so such a parent is never cached.
bool nests_main_level(const std::vector<Entry>& entries) {
  for (const Entry& e : entries)
    if (level_of(e) == Level::main || nests_main_level(e.subentries)) return true;
  return false;
}

// The top-level list with the bodies of main entries taken from the cache when it holds one for
// an equal record at the same place (last or not). Letter headings and num_levels are worked
// out afresh for every entry; a top-level record below the main level, which reads the
// num_levels of the entries above, is always written afresh.
void cached_runin_list(const std::vector<Entry>& entries, PageCache& cache, std::string& out,
                       FirstScreens* cut) {
  std::vector<PageCache::Item> items;
  std::size_t reused = 0;
  if (!entries.empty()) {
    LetterGroups letters;
    items.reserve(entries.size());
    preview_detail::CacheMatch match(cache.items);
    runin_list_start(entries, out);
    CutFinder cuts(cut, out);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const Entry& e = entries[i];
      const bool last = i + 1 == entries.size();
      if (level_of(e) != Level::main) {
        runin_record(e, last, letters, out);
        continue;
      }
      cuts.at_main(out);
      out += letters.before(e);
      num_levels = runin_levels(e);
      if (PageCache::Item* old = match.find(e, last)) {
        out += old->text;
        items.push_back(std::move(*old));
        ++reused;
        continue;
      }
      if (nests_main_level(e.subentries)) {
        runin_body(e, last, letters, out);
        continue;
      }
      PageCache::Item item{e, {}, last};
      runin_body(e, last, letters, item.text);
      out += item.text;
      items.push_back(std::move(item));
    }
    cuts.at_end(out, items.size(), reused);
    runin_list_end(entries, out);
  }
  cache.items = std::move(items);
  cache.reused = reused;
}

}  // namespace

namespace preview_detail {

// A writer that throws has moved some items out already; the cache is dropped rather than left
// with holes.
void append_indented_preview(const std::vector<Entry>& entries, bool by_locator, std::string& out,
                             PageCache* cache, FirstScreens* cut) {
  if (!cache) return indented_list(entries, by_locator, out);
  try {
    cached_indented_list(entries, by_locator, *cache, out, cut);
  } catch (...) {
    cache->clear();
    throw;
  }
}

void append_runin_preview(const std::vector<Entry>& entries, std::string& out, PageCache* cache,
                          FirstScreens* cut) {
  if (!cache) {
    LetterGroups letters;
    return runin_list(entries, letters, out);
  }
  try {
    cached_runin_list(entries, *cache, out, cut);
  } catch (...) {
    cache->clear();
    throw;
  }
}

}  // namespace preview_detail

std::string do_html_indented_preview(const std::vector<Entry>& entries, bool by_locator) {
  std::string out;
  out.reserve(entries.size() * 256);
  preview_detail::append_indented_preview(entries, by_locator, out);
  return out;
}

std::string do_html_runin_preview(const std::vector<Entry>& entries) {
  std::string out;
  out.reserve(entries.size() * 256);
  preview_detail::append_runin_preview(entries, out);
  return out;
}

}  // namespace corvane
