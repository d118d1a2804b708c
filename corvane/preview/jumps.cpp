// The jumps between a card and its preview entry, in both directions, and link clicks.
//
// Marks in the preview are CSS rules added to the shown page: of two equally specific rules the
// later wins, so a mark is taken off by adding a later rule with the background colour.
#include <filesystem>
#include <stdexcept>

#include "corvane/model/model.h"
#include "corvane/preview/internal.h"
#include "corvane/preview/preview.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/desktop/desktop.h"
#include "support/htmlview/htmlview.h"
#include "support/log/log.h"
#include "support/re/re.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {

using preview_detail::complete_card;
using preview_detail::line_at;

namespace {

// Absent and empty count alike as no value, so a true result lets the caller dereference.
bool has(const std::optional<std::string>& s) { return s && !s->empty(); }

void mark(const std::string& selector, const std::string& colour) {
  htmlview::add_css(html_frame, selector + " {background-color:" + css_text(colour) + ";}");
}

// Scrolls to the first element matching selector; a miss is logged by the caller's name.
void scroll_or_log(const char* who, const std::string& selector) {
  // An exception from the scroll is logged and goes no further, so the callers still set their
  // highlight when nothing could be scrolled to.
  try {
    if (htmlview::scroll_to(html_frame, selector)) return;
    lg::debug(std::string(who) + ": no element matches " + selector);
  } catch (const std::exception& e) {
    lg::debug(e.what());
  }
  lg::debug(std::string(who) + ": error accessing selector " + selector);
}

// Links leave the preview only for the web and for mail; anything else (a file, a script
// address) is refused rather than handed to the desktop.
void open_in_browser(const std::string& url) {
  using desktop::scheme;
  if (desktop::open_url(url, {scheme::http, scheme::https, scheme::mailto})) return;
  lg::info("load_link: not opened in a browser: " + url);
  tk::call({"tk_messageBox", "-parent", root, "-title", "Lexmora", "-icon", "warning", "-message",
            "Could not open " + url + " in a web browser."});
}

}  // namespace

// Finds the entry by rebuilding its id: the card's heading goes into a record holding only its
// three levels, and gen_id, which also gives the page's spans their ids, is run on that record.
void jump_to_preview(const opt_str&, bool force, const std::string& linestart, bool focus, bool) {
  std::string line = line_at(linestart);
  // A blank line or a bare ">" or ">>" ends the jump silently, with the old mark left in place.
  if (line.empty() || re::match("^(>|>>)$", line)) return;
  // Three forms need completing: a line starting with ">", one with ">>" anywhere, and one with
  // ">" right before a separator, as in "Cats>#12". If completion fails the line becomes empty,
  // which leads to the beep below.
  if (re::search("^>|>>|>[#=\\+<]", line)) line = complete_card(line, linestart).value_or("");
  if (line.empty()) {
    my_beep();
    return;
  }
  // The heading is what stands before the first separator, so "Cats>food#12" gives "Cats>food".
  const std::string heading = re::split("[#<\\+=]", line).front();
  const Headings h = get_headings(heading, true);
  Entry record;
  record.main = h.main;
  record.sub = h.sub;
  record.subsub = h.subsub;
  const std::string id = gen_id(record);

  // This has to come before id_for_preview_jump is overwritten below, as that is the only record
  // of which entry to unmark.
  if (has(id_for_preview_jump)) mark("[id=\"" + *id_for_preview_jump + "\"]", preview_background);
  if (!std::filesystem::exists(preview_page_path())) return;
  if (force) {
    htmlview::load(html_frame, preview_page_url() + "#" + id, true);
  } else if (!id.empty()) {
    // Tk handles its pending events here, before the scroll, and bound scripts may run during the
    // call.
    tk::update();
    scroll_or_log("jump_to_preview", "[id=" + id + "]");
  }
  id_for_preview_jump = id;
  mark("[id=" + id + "]", preview_highlight);
  // With focus false the edit pane takes the keyboard; true leaves the focus alone.
  if (!focus) tk::call({"focus", input_text});
}

void jump_to_heading(const std::string& find_str) {
  const std::optional<std::string> id = heading_path_id(find_str);
  if (!id) {
    tk::call({"tk_messageBox", "-parent", root, "-title", "Find", "-icon", "info", "-message",
              "Could not find the specified heading. Please try a simple text search instead."});
    return;
  }
  // The old mark goes only once the new heading has an id, so a failed lookup leaves the preview
  // as it was.
  if (has(id_for_preview_jump)) mark("[id=" + *id_for_preview_jump + "]", preview_background);
  scroll_or_log("jump_to_heading", "[id=" + *id + "]");
  id_for_preview_jump = *id;
  mark("[id=" + *id + "]", preview_highlight);
}

void callback_on_load(const std::string& url) {
  htmlview::load(html_frame, url, false);
  // A Tk bind without a leading "+" replaces the script the widget already had for this event.
  tk::call({"bind", html_frame, "<<HtmlLoaded>>", "::corvane::no_op"});
}

void no_op() {}

// The "#" decides the route: a url without one goes to the browser, and of a url with one only the
// part from the first "#" on is used, as a selector inside the page.
void load_link(const std::string& url) {
  if (url.find('#') == std::string::npos) {
    open_in_browser(url);
    return;
  }
  re::Match m = re::search("(#.+$)", url);
  if (!m) {
    lg::debug("load_link: couldn't find id in url " + url);
    return;
  }
  const std::string selector = m.group(1);
  scroll_or_log("load_link", selector);
  // "[id]" covers every element with an id, so one rule clears the earlier highlights. It is as
  // specific as the rule after it, so swapping the two would hide the new mark.
  mark("[id]", preview_background);
  mark("[id=" + text::replace_all(selector, "#", "") + "]", preview_highlight);
}

// Climbs from the given or hovered node to the nearest span with an id and copies its attributes
// into the four shared values. They are cleared first, so a pick that finds nothing leaves no data
// from an earlier one.
void get_text_for_jump(std::optional<int> node) {
  text_for_jump.reset();
  ref_text_for_jump.reset();
  type_for_edit.reset();
  target_for_edit.reset();
  htmlview::Node n = node ? *node : htmlview::hovered(html_frame);
  if (n == htmlview::no_node) {
    lg::debug("get_text_for_jump: no node found");
    return;
  }
  try {
    for (;;) {
      if (n == htmlview::no_node) throw std::runtime_error("the node has no parent");
      const std::string tag = htmlview::tag(html_frame, n);
      // Spans without an id, such as those xref_block writes around references, are passed over
      // and the climb goes on.
      if (tag == "span" && !htmlview::attr(html_frame, n, "id").empty()) {
        text_for_jump = htmlview::attr(html_frame, n, "find_text");
        ref_text_for_jump = htmlview::attr(html_frame, n, "find_ref_text");
        type_for_edit = htmlview::attr(html_frame, n, "type");
        target_for_edit = htmlview::attr(html_frame, n, "target");
        return;
      }
      if (tag == "li" || tag == "html") return;
      n = htmlview::parent(html_frame, n);
    }
  } catch (const std::exception& e) {
    lg::debug(std::string("get_text_for_jump: error navigating nodes: ") + e.what());
  }
}

void jump_to_input(const opt_str&, bool focus) {
  if (!has(text_for_jump)) get_text_for_jump();
  // "null" is the find_text the indented layout writes on reference blocks that lead to no card.
  if (!has(text_for_jump) || *text_for_jump == "null") {
    lg::info("No find text detected");
    return;
  }
  const std::string path = *text_for_jump;
  const std::string fallback = fallback_pattern(path);
  // The pick is used up here, so the next call reads the node under the pointer again.
  text_for_jump.reset();
  const std::string pat1 = first_pattern(path);
  std::vector<std::string> patterns = gen_patterns(path, pat1);
  // The cards that leave a level out after their main heading or before their separator have no
  // form of their own among those: they are found by their completion, before the fallback.
  const std::optional<std::string> omitted = omitted_levels_pattern(path);
  if (omitted) patterns.push_back(*omitted);
  // The fallback must stay last because the loop knows it by position. With three generated
  // patterns, the omitted-levels one has index 3 and the fallback index 4.
  const std::size_t omitted_at = omitted ? patterns.size() - 1 : std::string::npos;
  patterns.push_back(fallback);
  const re::Regex first_rx(pat1);

  tk::call({input_text, "tag", "configure", "jump", "-background", "LightGreen", "-foreground",
            "black"});
  // The pane's lines are matched here rather than by the widget's own search, whose dialect
  // differs; every pattern is anchored at a line start, so line by line gives the same matches.
  const std::vector<std::string> lines = tk::text_lines(input_text);
  bool found = false, first = true, fallback_taken = false;
  for (std::size_t p = 0; p < patterns.size(); ++p) {
    const bool is_fallback = p + 1 == patterns.size();
    const re::Regex rx(patterns[p]);
    const bool omits_levels = text::starts_with(patterns[p], "^>") || p == omitted_at;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (!re::search(rx, lines[i])) continue;
      const std::string line_start = std::to_string(i + 1) + ".0";
      if (omits_levels) {
        // Such a line does not show its full heading, so a match counts only if the completed card
        // also fits the first pattern.
        std::optional<std::string> full = complete_card(lines[i], line_start);
        if (!full || !re::search(first_rx, *full)) continue;
      }
      if (is_fallback) {
        // The fallback counts only if no earlier pattern tagged a line. The flag remembers that,
        // because first turns false at its first hit and its later hits must still be tagged.
        if (first) fallback_taken = true;
        if (!fallback_taken) break;
      }
      // Old tags are removed at the first hit, so a search without hits keeps the previous
      // highlight.
      if (first) tk::call({input_text, "tag", "remove", "jump", "1.0", "end"});
      tk::call({input_text, "tag", "add", "jump", line_start, line_start + " lineend"});
      found = true;
      first = false;
    }
  }
  if (!found) {
    my_beep();
    return;
  }
  tk::call({input_text, "tag", "remove", "curcard", "1.0", "end"});
  const std::vector<std::string> range =
      tk::split_list(tk::call({input_text, "tag", "nextrange", "jump", "1.0"}));
  if (range.empty()) return;
  tk::call({input_text, "see", range[0]});
  tk::call({input_text, "mark", "set", "insert", range[0]});
  if (focus) tk::call({"focus", input_text});
}

void handle_mouse_preview(const opt_str&) {
  htmlview::clear_selection(html_frame);
  htmlview::focus(html_frame);
  if (has(id_for_preview_jump)) mark("[id=" + *id_for_preview_jump + "]", preview_background);
  if (scroll_input) jump_to_input(std::nullopt, false);
  if (preview_services.card_dialog_edits_card && preview_services.card_dialog_edits_card() &&
      preview_services.edit_from_preview_refresh) {
    // Without scroll_input no jump has read the clicked entry, so it is read here before the
    // service runs.
    if (!scroll_input) get_text_for_jump();
    preview_services.edit_from_preview_refresh();
  }
  htmlview::focus(html_frame);
  if (preview_detail::window_exists(groups_popup)) {
    const std::string frame = *groups_popup + ".frame";
    if (preview_detail::window_exists(frame)) {
      tk::call({"bind", frame, "<ButtonRelease-1>", "::corvane::my_break"});
      tk::call({"bind", frame, "<Return>", "::corvane::my_break"});
      // make_list quotes the window path so that Tcl reads it as one word.
      tk::call({"bind", frame, "<Escape>", tk::make_list({"destroy", *groups_popup})});
    }
  }
}

// Does not return: the exception is its result, and the Tcl command registered for it relies on
// that, having no return value of its own.
void my_break(const opt_str&) {
  my_beep();
  throw tk::break_event{};
}

}  // namespace corvane
