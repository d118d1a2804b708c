// What the preview's own files share and nobody else calls.
#pragma once
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "corvane/model/entry.h"
#include "corvane/preview/preview.h"

namespace corvane::preview_detail {

// A card line with its omitted heading levels filled in from the cards above linestart, through
// the edit pane's interpolate; no value when they cannot be filled in.
std::optional<std::string> complete_card(const std::string& line, const std::string& linestart);
// The edit pane's text of the whole line that holds linestart, without its line break.
std::string line_at(const std::string& linestart);
// "yes" when the Tk window exists.
bool window_exists(const std::optional<std::string>& path);
// Where a large page written mostly afresh is cut for a first showing: its first screens end at
// byte first_end, at the start of a main entry, and its list of entries at list_end. Both 0 for
// a page the view takes in a moment (small, or mostly what it showed before).
struct FirstScreens {
  std::size_t first_end = 0, list_end = 0;
};
// The page of the first screens: page's beginning up to first_end, with page's own ending.
std::string first_screens_page(std::string_view page, const FirstScreens& cut);

// The page writers, appending to out: a preview page is megabytes, and one buffer kept from
// render to render is not allocated and faulted in afresh each time.
// With a cache, entries equal to ones of its page are copied from it and it is left holding this
// page; a writer that throws leaves it empty. With cut, where the page may be cut goes there.
void append_indented_preview(const std::vector<Entry>& entries, bool by_locator, std::string& out,
                             PageCache* cache = nullptr, FirstScreens* cut = nullptr);
void append_runin_preview(const std::vector<Entry>& entries, std::string& out,
                          PageCache* cache = nullptr, FirstScreens* cut = nullptr);
void write_preview_page(const std::vector<Entry>& entries, bool by_locator, std::string& page,
                        PageCache* cache = nullptr, FirstScreens* cut = nullptr);

// Finds, for the records of a new page in order, the items of the last page written from equal
// records. The new list is mostly the old one with a few entries inserted, removed or changed,
// so it looks a short way ahead of the last match, and a few times a page further; past those,
// through the old records' hashes, so that a long block of changed entries (a Replace All that
// changed every heading of one word) does not leave the rest of the page unmatched.
class CacheMatch {
 public:
  explicit CacheMatch(std::vector<PageCache::Item>& old) : old_(old) {}
  // The item for an equal record (and, for run-in, the same place at the list's end), or nullptr.
  // Items before it are passed over for good.
  PageCache::Item* find(const Entry& e, bool last = false);

 private:
  PageCache::Item* find_hashed(const Entry& e, bool last);
  std::vector<PageCache::Item>& old_;
  std::size_t next_ = 0;
  int far_searched_ = 0;
  // (hash of the record, index) of every old item, sorted; made at the first search past the
  // few linear ones.
  std::vector<std::pair<std::size_t, std::size_t>> hashed_;
};

// do_html_preview in two steps, for a caller that shows the page while it is written: the page
// built and its writing begun, then the writing waited for and reported.
struct PageWrite {
  std::string_view page;  // what the file gets; it stays until the next start
  FirstScreens cut;
  std::future<std::optional<std::string>> failure;  // why the page could not be written
};
PageWrite start_html_preview(const std::vector<Entry>& entries, bool by_locator);
// The same in two steps: the page of a render written into the buffer kept for it (which a
// render worked out ahead does on another thread), then its file begun.
FirstScreens write_render_page(const std::vector<Entry>& entries, bool by_locator);
PageWrite start_page_file(const FirstScreens& cut);
bool finish_html_preview(PageWrite& w);

}  // namespace corvane::preview_detail
