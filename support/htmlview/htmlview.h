// A small HTML view for Tk: libxml2's HTML parser reads a page and the elements render into a Tk
// text widget. It serves pages written by our own code (the index preview, the HTML export, the
// help manual), so it knows the elements and CSS those use and ignores everything else. It never
// touches the network and runs no scripts.
//
// Widget tree made by create(view):
//   view            a Tk frame: the path to pack, grid, add to a paned window and bind on
//   view.text       the Tk text widget showing the page (read-only for the user)
//   view.sb         its vertical scroll bar
// The text widget has the view's path among its bindtags, so `bind <view> <Button-3> ...` also
// fires for events over the page; %W is then the text widget, %x/%y are relative to it.
//
// Loading is synchronous (there is no loading thread to switch off, and no diagnostic output);
// the load-finished report still arrives later, from the event loop, so a caller can rely on it
// coming after load() has returned, once for every load request.
//
// For Tcl scripts and bindings the same operations are the command
//   ::htmlview::cmd load|hovered|node_at|tag|attr|parent|text|find|add_css|remove_css|
//                   scroll_to|select_all|clear_selection|copy|focus  view ?args?
// (node_at view x y; attr view node name; find view pattern ?occurrence? ?nocase? ?literal?;
// nodes are numbers, -1 for none). It exists once the first view has been created.
//
// Nodes are element handles, valid until the next load of the view (a re-render after add_css
// keeps them). no_node stands for "none".
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace htmlview {

using Node = int;
inline constexpr Node no_node = -1;

// Makes the view as the Tk path `view` (its parent must exist) and returns `view`. A width or
// height above 0 (pixels) fixes the frame's requested size (grid propagation off), as a pane
// that does not follow its content. Throws tk::error when Tk refuses the widgets.
std::string create(const std::string& view, int width = 0, int height = 0);
// The text widget inside the view.
std::string text_path(const std::string& view);
// True while the view exists. The view's state goes when its frame is destroyed.
bool exists(const std::string& view);

// Load-finished: called from the event loop (an `after 0` timer) after every load() and
// load_html(), whether the page was read, kept (same page, not forced) or could not be read.
// url is the address as given to load(); ok is false when nothing was read (see load()).
// Besides the callback, the view frame gets the
// virtual event <<HtmlLoaded>> (-data the url), for `bind view <<HtmlLoaded>> ...`.
using LoadFinished = std::function<void(const std::string& url, bool ok)>;
void on_load_finished(const std::string& view, LoadFinished fn);   // replaces the earlier one
// Link clicks: called with the link's href exactly as the page writes it ("#top", "page.html#x",
// "https://..."). Without a callback the view follows "#..." links and file links itself and
// ignores the rest; it never fetches anything from the network.
using LinkClicked = std::function<void(const std::string& href)>;
void on_link(const std::string& view, LinkClicked fn);

// A file path as the path part of a "file:" URL: "%", "#", "?", blanks, control characters and
// bytes above ASCII percent-encoded, so that a folder named "a#b" or "x%41" is still that folder
// when load() decodes the URL. Other characters stay as they are.
std::string url_path(std::string_view path);

// Loads a page: a file path, or a "file:" URL ("file:///a/b.html", also "file:////a/b.html" and
// %XX escapes), with an optional "#fragment" that is scrolled to (an element with that id, or
// <a name=...>). The file is read as UTF-8 (invalid bytes shown as U+FFFD). When the view
// already shows that file and force is false, the file is not read again: only the fragment is
// scrolled to. A forced reload of the shown file keeps the scroll position when no fragment is
// given. Other URL schemes are never fetched: the page shown stays and the load reports ok
// false. A file that cannot be read (missing, a folder) shows a short message naming it.
// Returns whether the page could be read.
bool load(const std::string& view, const std::string& url, bool force = false);
// The same for a file whose bytes the caller holds (and may still be writing): page is taken as
// the file's content, which is not read.
bool load(const std::string& view, const std::string& url, bool force, std::string_view page);
// The same, with the page drawn in two steps when the view is to show its top: first first_part
// (a page in itself: the beginning of page with page's own ending), then page. A page of
// megabytes takes the view a second and more, and its reader sees the first screens meanwhile.
// A view that keeps a position below the top, or a fragment to scroll to, takes page at once.
// Either way there is one load-finished report.
bool load(const std::string& view, const std::string& url, bool force, std::string_view page,
          std::string_view first_part);
// Shows the given HTML text (samples, messages); base_dir resolves relative file links.
// Reports load-finished with the url "about:html".
void load_html(const std::string& view, const std::string& html, const std::string& base_dir = "");
// The URL given to the last load (with its fragment), and the path of the file shown ("" none).
std::string url(const std::string& view);
std::string file(const std::string& view);
// The page's <title> text.
std::string title(const std::string& view);
// All text of the page as shown (UTF-8, blocks on lines of their own).
std::string page_text(const std::string& view);

// Find: counts the matches of pattern in the page's text (a PCRE2 regular expression unless
// literal is true; case-insensitive when nocase), marks all of them (tag "find") and shows match
// number `occurrence` (from 1; tag "findcur", scrolled into view) when there is such a match.
// Returns the number of matches; 0 also for an empty or invalid pattern. A new find, a load and
// clear_find() take the old marks away.
int find(const std::string& view, const std::string& pattern, int occurrence = 1,
         bool nocase = false, bool literal = false);
void clear_find(const std::string& view);
// The element holding the start of the match shown by the last find, or no_node.
Node find_node(const std::string& view);

// Extra CSS for the loaded page (e.g. "[id=apple] {background-color:yellow;}"), on top of the
// page's own style sheet, without reading the file again. Rules added later win over earlier
// ones. Returns a handle for remove_css; the rules last until the next load that reads a page.
// Colours and text decoration are laid over the page at once; other properties re-render it.
int add_css(const std::string& view, const std::string& css);
void remove_css(const std::string& view, int handle);
// How many rules add_css has laid over the loaded page and remove_css has not taken away.
std::size_t added_css_rules(const std::string& view);

// The elements matching a CSS selector ("#id", "[id=X]", "span[find_text=a|b]", "p.preview"),
// in document order; an unknown selector gives none.
std::vector<Node> select(const std::string& view, const std::string& selector);
// Scrolls the first element matching selector to the top of the view. False when none matches.
bool scroll_to(const std::string& view, const std::string& selector);

// The innermost element under the mouse pointer at its last position over the view (over the
// empty part of a line: the block holding the line), or no_node.
Node hovered(const std::string& view);
// The innermost element at a text-widget index ("3.5", "insert", "@x,y"), or at pixel x/y of
// the text widget.
Node node_at_index(const std::string& view, const std::string& index);
Node node_at_xy(const std::string& view, int x, int y);
// Element facts: tag name ("span"; "" for no_node), an attribute ("" when absent), whether it
// has an attribute, the parent element (no_node above <html>), the text it holds as shown, and
// its text-widget range (start index, end index; empty strings for no_node).
std::string tag(const std::string& view, Node n);
std::string attr(const std::string& view, Node n, const std::string& name);
bool has_attr(const std::string& view, Node n, const std::string& name);
std::vector<std::pair<std::string, std::string>> attrs(const std::string& view, Node n);
Node parent(const std::string& view, Node n);
std::string node_text(const std::string& view, Node n);
std::pair<std::string, std::string> node_range(const std::string& view, Node n);
// The nearest element from n upward (n included) with this tag, or no_node.
Node closest(const std::string& view, Node n, const std::string& tag_name);

// Selection and focus.
void select_all(const std::string& view);
void clear_selection(const std::string& view);
std::string selected_text(const std::string& view);
// Puts the selected text on the clipboard (nothing when no text is selected).
void copy_selection(const std::string& view);
void focus(const std::string& view);

}  // namespace htmlview
