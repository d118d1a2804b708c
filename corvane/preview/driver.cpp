// The preview driver: the alphabetical and page-order renders, the load lock that keeps a render
// from handing the view a page while it still loads the previous one, the one deferred render,
// and following an edit.
#include <algorithm>
#include <filesystem>
#include <future>
#include <optional>
#include <system_error>

#include "corvane/model/model.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/preview/internal.h"
#include "corvane/preview/preview.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/htmlview/htmlview.h"
#include "support/parallel/parallel.h"
#include "support/re/re.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

constexpr int first_retry_ms = 250;
constexpr int later_retry_ms = 500;

unsigned long requests = 0;

// The pane's lines; a copy, since reading the pane again can move the mirror's own.
std::vector<std::string> pane_lines() { return tk::text_lines(input_text); }

bool blank(const std::vector<std::string>& lines) {
  return std::all_of(lines.begin(), lines.end(),
                     [](const std::string& l) { return text::is_blank(l); });
}

void warn(const std::string& title, const std::string& message) {
  tk::call({"tk_messageBox", "-parent", root, "-title", title, "-icon", "warning", "-message",
            message});
}

bool uses_lock() { return platform != "darwin"; }

// The build and page of a render worked out ahead, for the lines it was made from.
struct Ahead {
  std::vector<std::string> lines;
  std::future<std::optional<Tree>> tree;
  std::optional<Tree> built;
  preview_detail::FirstScreens cut;
};
std::optional<Ahead> ahead;

// The render ahead's tree, its page written, when it was made from these lines.
std::optional<Tree> take_ahead(const std::vector<std::string>& lines,
                               preview_detail::FirstScreens& cut) {
  if (!ahead) return std::nullopt;
  finish_preview_ahead();
  std::optional<Tree> tree;
  if (ahead->built && ahead->lines == lines) {
    tree = std::move(ahead->built);
    cut = ahead->cut;
  }
  ahead.reset();
  return tree;
}

void load_page(bool force) {
  if (std::filesystem::exists(preview_page_path()))
    htmlview::load(html_frame, preview_page_url(), force);
  else
    htmlview::load(html_frame, blank_page_url(), false);
}

// The page of a render shown while it is written; when it could not be written, the view shows
// the page file as it stands instead (the last page written, or the blank one). Some page load
// follows every render that took the lock: only its finished report releases the lock and
// replays the waiting jump.
bool show_page(const std::vector<Entry>& tree, bool by_locator,
               const std::optional<preview_detail::FirstScreens>& written = std::nullopt) {
  preview_detail::PageWrite page = written ? preview_detail::start_page_file(*written)
                                           : preview_detail::start_html_preview(tree, by_locator);
  tk::update_idletasks();
  if (page.cut.first_end)
    htmlview::load(html_frame, preview_page_url(), true, page.page,
                   preview_detail::first_screens_page(page.page, page.cut));
  else
    htmlview::load(html_frame, preview_page_url(), true, page.page);
  if (preview_detail::finish_html_preview(page)) return true;
  load_page(true);
  return false;
}

// Once a render has drawn, the heap makes room for the next command's changes while the user
// reads.
void keep_room_after_render(std::size_t cards) {
  static std::optional<std::size_t> pending;
  static bool registered = false;
  if (!registered) {
    tk::command("::corvane::keep_room", [](const tk::Args&) {
      if (pending) keep_room_for_cards(*pending);
      pending.reset();
      return std::string();
    });
    registered = true;
  }
  if (!pending) tk::call({"after", "idle", "::corvane::keep_room"});
  pending = cards;
}

// The tree and lines of a render, freed once the window has drawn its page: freeing the
// hundreds of thousands of strings of a large index is a good part of a render after an edit.
// They are freed on a thread of their own, so that the next key is taken at once.
void free_after_render(Tree&& tree, std::vector<std::string>&& lines) {
  static std::vector<Tree> trees;
  static std::vector<std::vector<std::string>> line_lists;
  static bool registered = false;
  if (!registered) {
    tk::command("::corvane::free_rendered", [](const tk::Args&) {
      parallel::in_background(
          [trees = std::move(trees), line_lists = std::move(line_lists)]() mutable {
            trees.clear();
            line_lists.clear();
          });
      trees.clear();
      line_lists.clear();
      return std::string();
    });
    registered = true;
  }
  // Without an event loop (renders one after another) no more than two wait.
  if (trees.size() >= 2) {
    trees.clear();
    line_lists.clear();
  }
  if (trees.empty()) tk::call({"after", "idle", "::corvane::free_rendered"});
  trees.push_back(std::move(tree));
  line_lists.push_back(std::move(lines));
}

// A render begins with the window redrawn, so that the pane shows the change the preview is to
// follow (a Replace All's hits, opened or imported or renumbered cards) while it is built; it is
// redrawn again between its build and its load. At tens of thousands of cards each of the three
// takes up to a second on a slow machine, and together they would keep the screen frozen for
// longer than an indexer should wait.

// The body of an alphabetical render, after the lock test.
void render_alpha(bool load) {
  tk::update_idletasks();
  std::vector<std::string> lines = pane_lines();
  if (blank(lines)) {
    if (uses_lock()) html_lock = false;
    warn("Preview",
         "The input is blank. Please open an index input file or\nenter one or more items in the "
         "edit pane and try again.");
    return;
  }
  preview_detail::FirstScreens cut;
  std::optional<Tree> tree = take_ahead(lines, cut);
  const bool page_written = tree.has_value();
  if (!page_written) tree = go(lines, false, false);
  if (!tree || tree->empty()) {
    // This load's finished report releases the lock.
    htmlview::load(html_frame, blank_page_url(), false);
    return;
  }
  const bool written =
      show_page(*tree, false, page_written ? std::optional(cut) : std::nullopt);
  const bool page_exists = std::filesystem::exists(preview_page_path());
  if (load && !written) {
    // The view shows the previous page (or the blank one): say so instead of reporting a render.
    messages += "\nThe preview could not be updated. " + final_messages;
  } else if (load && page_exists) {
    if (messages.empty()) messages += "No syntax or invalid page(s) problems were found.\n";
    messages += "\nPreview completed at " + export_timestamp() + "\n";
  }
  update_error_report();
  const std::size_t cards = lines.size();
  free_after_render(std::move(*tree), std::move(lines));
  keep_room_after_render(cards);
}

}  // namespace

namespace preview_detail {

std::string line_at(const std::string& linestart) {
  return tk::call({input_text, "get", linestart + " linestart", linestart + " lineend"});
}

std::optional<std::string> complete_card(const std::string& line, const std::string& linestart) {
  const auto& fill = preview_services.interpolate ? preview_services.interpolate
                                                  : pipeline_services.interpolate;
  if (!fill) return std::nullopt;
  return fill(line, tk::call({input_text, "index", linestart}));
}

bool window_exists(const std::optional<std::string>& path) {
  return path && !path->empty() && tk::call({"winfo", "exists", *path}) == "1";
}

}  // namespace preview_detail

using preview_detail::complete_card;
using preview_detail::line_at;

void do_preview(const opt_str& e, bool load, bool suppress, const opt_str& style_word) {
  ++requests;
  if (style_word && (*style_word == "alpha" || *style_word == "page")) preview_style = *style_word;
  if (preview_style == "alpha")
    do_preview_alpha(e, load, suppress);
  else
    sort_by_locator(e, suppress);
}

unsigned long preview_requests() { return requests; }

void do_preview_alpha(const opt_str&, bool load, bool suppress) {
  preview_style = "alpha";
  if (suppress) return;
  if (uses_lock()) {
    if (load && html_lock) {
      if (!preview_queued) {
        tk::call({"after", std::to_string(first_retry_ms), "::corvane::do_queued_preview"});
        preview_queued = true;
      }
      return;
    }
    html_lock = true;
    preview_queued = false;
  }
  try {
    render_alpha(load);
  } catch (...) {
    // No page load follows a failed render, so nothing else would ever free the lock.
    if (uses_lock()) html_lock = false;
    throw;
  }
}

void do_queued_preview() {
  if (html_lock) {
    tk::call({"after", std::to_string(later_retry_ms), "::corvane::do_queued_preview"});
    return;
  }
  // The request waited while a page loaded. A pane emptied since then (select all, Delete) has
  // nothing to follow, and the blank-input warning would come out of the blue.
  if (blank(pane_lines())) {
    preview_queued = false;
    return;
  }
  do_preview(std::nullopt, true, suppress_preview);
}

void drop_queued_preview() {
  tk::call({"after", "cancel", "::corvane::do_queued_preview"});
  preview_queued = false;
}

void start_preview_ahead(std::vector<std::string> lines) {
  drop_preview_ahead();
  if (preview_style != "alpha") return;
  Ahead& a = ahead.emplace();
  a.lines = std::move(lines);
  // The build takes what this thread's builds keep, which this thread leaves alone until the
  // result is in.
  try {
    a.tree = std::async(std::launch::async, [&a, &builds = this_threads_builds()] {
      std::optional<Tree> tree = go_with(builds, a.lines, false, false);
      if (tree && !tree->empty()) a.cut = preview_detail::write_render_page(*tree, false);
      return tree;
    });
  } catch (const std::system_error&) {
    // No thread: the render builds on this one, as without this.
    ahead.reset();
  }
}

void finish_preview_ahead() {
  // Taken once: the future is spent then.
  if (!ahead || !ahead->tree.valid()) return;
  try {
    ahead->built = ahead->tree.get();
    // No page was written for an empty tree: the render builds it again and reports it.
    if (ahead->built && ahead->built->empty()) ahead->built.reset();
  } catch (...) {
    // The render builds afresh, and meets the fault itself.
    ahead->built.reset();
  }
}

void drop_preview_ahead() {
  if (!ahead) return;
  finish_preview_ahead();
  ahead.reset();
}

void preview_from_top() {
  tk::call({htmlview::text_path(html_frame), "yview", "moveto", "0"});
}

bool preview_one(const opt_str&) { return false; }
bool Xpreview_one(const opt_str&) { return false; }

void reload_test(const opt_str&) {
  if (html_lock) {
    if (!preview_queued) {
      tk::call({"after", std::to_string(first_retry_ms), "::corvane::do_queued_preview"});
      preview_queued = true;
    }
    return;
  }
  html_lock = true;
  preview_queued = false;
  do_preview(std::nullopt, true, suppress_preview);
}

void sort_by_locator(const opt_str&, bool suppress) {
  preview_style = "page";
  if (suppress) return;
  tk::update_idletasks();  // the pane first, as for the alphabetical render
  const std::vector<std::string> lines = pane_lines();
  if (blank(lines)) {
    warn("Preview",
         "The input is blank. Please open an index input file or\nenter one or more lines in the "
         "edit pane and try again.");
    return;
  }
  std::optional<std::vector<Entry>> tree = page_order_tree(lines);
  if (!tree) return;
  show_page(*tree, true);
}

bool card_to_follow(const std::string& linestart) {
  std::string line = text::trim(line_at(linestart));
  if (line.empty()) return false;
  if (re::match("^(>|>>)$", line)) return false;
  if (!re::match("\\s*#", line)) {
    if (re::split("<<|<|#|\\+|=", line).size() == 1) return false;
    static const char* omitted = "^>|>>|>[#<\\+=]";
    if (re::search(omitted, line)) {
      std::optional<std::string> full = complete_card(line, linestart);
      if (!full || full->empty() || re::search(omitted, *full)) return false;
    }
  }
  return true;
}

void go_to_change(const opt_str&, const std::string& linestart, bool load, bool reload) {
  if (suppress_preview) return;
  if (!card_to_follow(linestart)) return;
  do_preview(std::nullopt, load, suppress_preview);
  if (html_lock) {
    jump_queue.push_back(linestart);
    ++jumps_queued;
  } else {
    jump_to_preview(std::nullopt, false, linestart, true, reload);
  }
}

void preview_after_step() {
  if (suppress_preview || !type_preview) return;
  // The hub has followed the card at the cursor.
  if (card_to_follow("insert")) return;
  if (blank(pane_lines())) return;
  do_preview(std::nullopt, true, suppress_preview);
}

}  // namespace corvane
