// The HTML view's own page model: the element tree taken from libxml2, the style sheet, the
// cascade and the layout into runs of text with shared styles. Nothing here touches Tk, so the
// parser and the layout are tested without a display.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace htmlview::page {

// A text-widget position: line from 1, column in Tcl positions (a character above U+FFFF
// counts two, as Tcl 8.6 stores it).
struct Pos {
  int line = 1, col = 0;
  friend bool operator<(Pos a, Pos b) { return a.line != b.line ? a.line < b.line : a.col < b.col; }
  friend bool operator==(Pos a, Pos b) { return a.line == b.line && a.col == b.col; }
  friend bool operator<=(Pos a, Pos b) { return !(b < a); }
};

struct Child {
  bool is_text;
  int index;  // into Document::texts or Document::elements
};

struct Element {
  std::string tag;  // lower case
  std::vector<std::pair<std::string, std::string>> attrs;
  std::string id;
  std::vector<std::string> classes;
  int parent = -1;
  std::vector<Child> children;
  // Filled by the layout: the rendered range [start, end), and whether it lays out as a block.
  Pos start, end;
  bool block = false;
  const std::string* attr(std::string_view name) const;
};

// The elements that carry an id, by id (several may share one). The slots hold a hash of the
// id and the element; the id text stays in the element alone, so lookups are given the
// elements to compare with. Flat slots let a reread drop the ids of the part it reads again and
// renumber those after it in passes over memory: a preview page has tens of thousands of ids,
// and a node-based map would take out and put back every one after the change.
class IdTable {
 public:
  using Elements = std::vector<Element>;
  void reserve(std::size_t ids);
  // Several elements may share an id; an element's id must be elements[element].id by the time
  // it is looked up.
  void add(std::string_view id, int element);
  // The first element with id in document order, or -1.
  int find(const Elements& els, std::string_view id) const;
  // Every element with id, in document order.
  std::vector<int> all(const Elements& els, std::string_view id) const;
  std::size_t count(const Elements& els, std::string_view id) const;
  std::size_t size() const { return size_; }
  // Every element the table holds, in no order.
  std::vector<int> elements() const;
  // A reread of the elements [first, end): their ids go, and those of the elements after them
  // are held apart, out of every lookup, while the reread adds the ids of what it reads (with
  // numbers that the held ones may have now) ...
  void hold_after(int first, int end);
  // ... then the held ones come back, renumbered by the reread's change in the element count.
  void release_held(int by);

 private:
  struct Slot {
    std::uint32_t hash;
    std::int32_t element;  // or a mark: empty, dead, held
  };
  std::vector<Slot> slots_;  // a power of two of them, or none
  int shift_ = 64;           // 64 less the log of the slot count
  std::size_t size_ = 0;     // entries, held ones too
  std::size_t used_ = 0;     // slots not empty, dead ones too
  std::size_t home(std::uint32_t hash) const;
  void rehash(std::size_t capacity);
  void place(Slot s);
  template <class F>
  void each_with(const Elements& els, std::string_view id, F&& f) const;
};

struct Document {
  std::vector<Element> elements;  // document order; 0 is <html> when the page has any element
  std::vector<std::string> texts;
  std::string title;
  std::string style_text;  // the contents of every <style> element, in order
  IdTable by_id;
};

// Where a straight read of a page can be taken up again: every start tag inside the body, with
// how far the tree had got before it and which elements were open. A page changed in one place
// is read again from the start tag before the change to a start tag after it where the same
// elements are open again.
struct OpenEntry {
  int element;  // the open element
  int holder;   // the element that takes what is read inside it (itself, unless a block ended
                // the paragraph it stands in)
  int below;    // the entry of the element open around it, -1 for none
};
struct ReadPoint {
  std::size_t at = 0;           // byte offset of the tag's "<"
  int elements = 0, texts = 0;  // sizes of the tree before the tag's element
  int parent = -1;              // the element that takes the tag's element
  int open = -1;                // the entry of the innermost open element, -1 for none
  int opened = 0;               // entries in the open log before the tag
  bool usable = false;          // its state is all in the log (no element flattened away)
};
struct ReadPoints {
  bool ok = false;  // the page was read straight, as given (nothing repaired)
  std::vector<ReadPoint> points;
  std::vector<OpenEntry> open;  // every state of the open elements, in reading order
};

// Parses HTML (any bytes: invalid UTF-8 is repaired first) into a Document. With points, also
// fills them (ok false when the page went to libxml2 or needed repair).
Document parse_html(std::string_view html, ReadPoints* points = nullptr);
// doc and points as parse_html left them for old_html: makes them what parse_html would give for
// new_html, reading again only the part that changed. False when that cannot be done (points
// not ok, a change outside the body, a changed part the straight reader does not take); doc
// and points are then spoilt and the page must be parsed whole.
// The elements a reread replaced: [first, old_end) of the old tree are [first, new_end) now.
struct Splice {
  int first = 0, old_end = 0, new_end = 0;
};
bool reread_html(Document& doc, ReadPoints& points, std::string_view old_html,
                 std::string_view new_html, Splice* splice = nullptr);
// The same for a page changed in a few places far apart, which are read again one by one:
// splices gets a splice for each, in the order they were made, each in the numbering the one
// before left. Places fewer than join_within lines apart are read as one: each place read on
// its own takes about as long as reading a few thousand lines again, as the elements after it
// are renumbered.
bool reread_html(Document& doc, ReadPoints& points, std::string_view old_html,
                 std::string_view new_html, std::vector<Splice>& splices,
                 std::size_t join_within = 2000);
// The two ways parse_html reads a page: straight, for the plain forms our own pages use
// (nullopt for a page outside them), and through libxml2's forgiving HTML parser, for every
// page. Both give the same tree for a page the first one reads.
std::optional<Document> parse_plain_html(std::string_view html);
Document parse_html_forgiving(std::string_view html);

// ---- CSS ----
struct AttrTest {
  std::string name;
  std::optional<std::string> value;
  char op = '=';  // '=' exact, '~' word in list, '^' prefix, '$' suffix, '*' contains, '|' dash
};
struct Compound {
  std::string tag;  // "" or "*" for any
  std::string id;
  std::vector<std::string> classes;
  std::vector<AttrTest> attrs;
  bool hover = false, active = false, link = false;
};
struct Selector {
  std::vector<Compound> parts;       // left to right
  std::vector<char> combinators;     // between parts: ' ' descendant, '>' child
  int specificity = 0;
  bool dynamic() const;              // has :hover or :active anywhere
};
struct Decl {
  std::string prop, value;
  bool important = false;
};
struct Rule {
  Selector sel;
  std::vector<Decl> decls;
  int order = 0;
};
// Rules of a style sheet; unknown selectors (and @-blocks) are left out, never an error.
std::vector<Rule> parse_css(std::string_view css, int first_order = 0);
std::optional<Selector> parse_selector(std::string_view text);
std::vector<Decl> parse_declarations(std::string_view text);
// Whether element e matches sel. hover/active name the element in that state (and its
// ancestors count as hovered/active too), or -1.
bool matches(const Document& doc, int e, const Selector& sel, int hover = -1, int active = -1);

// ---- Styles ----
enum class Display { inline_, block, none, list_item };
enum class Align { left, center, right, justify };

// The properties a text run is drawn with; equal Looks share one text-widget tag.
struct Look {
  std::string family = "Times";
  int size = 16;  // pixels
  bool bold = false, italic = false, underline = false, strike = false;
  std::string color, background;
  int offset = 0;  // pixels up (sup) or down (sub)
  // Line properties, taken from the block that holds the line.
  int lmargin1 = 0, lmargin2 = 0, spacing1 = 0, spacing3 = 0;
  Align align = Align::left;
  std::string key() const;
};

struct Run {
  std::string text;
  int look;  // into Layout::looks
};

struct Layout {
  std::vector<Run> runs;
  std::vector<Look> looks;
  std::string content;               // all the text, as inserted
  std::vector<std::size_t> line_starts;  // byte offset of each line (index 0 is line 1)
  std::string body_background;
};

// The answers the layout asks of the toolkit: whether a font family exists (lower case name),
// and whether a colour name is one it draws. Without them every family and colour is taken.
struct Toolkit {
  std::function<bool(const std::string&)> has_family;
  std::function<bool(const std::string&)> valid_color;
  // Width in pixels of text drawn with a look's font; without it a block's width is ignored.
  std::function<int(const struct Look&, const std::string&)> measure;
};

// Cascades the page's rules (and then extra, later ones) over doc and lays it out; fills the
// element ranges of doc.
Layout layout(Document& doc, const std::vector<Rule>& rules, const Toolkit& tk);

// What a layout keeps for the next one of the same page: its cascade, and where each block
// element began and ended with the layout's state there. The next layout copies every block
// that did not change and that it reaches in the same state, instead of laying it out again.
class LayoutMemo {
 public:
  LayoutMemo();
  ~LayoutMemo();
  LayoutMemo(LayoutMemo&&) noexcept;
  LayoutMemo& operator=(LayoutMemo&&) noexcept;
  // The tree was read again in part (reread_html): the elements of the splice changed.
  void follow(const Splice& splice);
  // The splices of one reread, as reread_html gives them, in one pass where they come from the
  // last place to the first.
  void follow(const std::vector<Splice>& splices);
  // The tree is another one: the next layout starts afresh.
  void forget();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  friend Layout layout(Document&, const std::vector<Rule>&, const Toolkit&, LayoutMemo&,
                       const Layout*);
};
// The same layout, taking what it can from previous: the layout of the same tree before the
// changes memo has followed (nullptr: none), made with memo. The result is the one layout()
// gives, but for the numbering of its looks: those of previous keep their numbers.
Layout layout(Document& doc, const std::vector<Rule>& rules, const Toolkit& tk, LayoutMemo& memo,
              const Layout* previous);

// ---- Changes between two renderings ----
// Text as the text widget holds it: for each run of the text, its end (byte offset) and its
// style tag.
using StyledRuns = std::vector<std::pair<std::size_t, std::string>>;
// A changed stretch: bytes [old_begin, old_end) of the old text became [new_begin, new_end) of
// the new one. Each bound of a changed stretch is a line start or the text's end; those of a
// narrowed one may lie within lines.
struct Stretch {
  std::size_t old_begin, old_end, new_begin, new_end;
  friend bool operator==(const Stretch&, const Stretch&) = default;
};
// How many bytes [a, a + len) and [b, b + len) share at their start (or, with from_end, at
// their end).
std::size_t equal_bytes(const char* a, const char* b, std::size_t len, bool from_end);
// The stretches, in order, outside which both texts hold the same lines in the same styles.
// Two stretches with fewer than join_within equal lines between them are one.
std::vector<Stretch> changed_stretches(std::string_view old_text, const StyledRuns& old_runs,
                                       std::string_view new_text, const StyledRuns& new_runs,
                                       std::size_t join_within = 0);
// The stretches narrowed to what changed within their lines, where the widget takes that for
// less: a stretch that keeps its number of lines becomes, for each line that changed, the part
// between what the old and the new line share at their start and at their end (the same bytes
// in the same styles). The widget's cost is weighed in style runs to tag: a stretch costs its
// runs and a run for every 30 bytes, each narrowed piece the same for itself and edit_cost more.
// The bounds of a piece may lie inside lines, never inside a character.
std::vector<Stretch> narrowed_stretches(std::string_view old_text, const StyledRuns& old_runs,
                                        std::string_view new_text, const StyledRuns& new_runs,
                                        const std::vector<Stretch>& stretches,
                                        std::size_t edit_cost);

// Parses a CSS colour ("red", "#abc", "rgb(1,2,3)") into what Tk takes, or "" when unknown or
// transparent.
std::string css_color(std::string_view v);

// Tcl positions of UTF-8 text.
int tcl_positions(std::string_view s);
// Byte offset within line text of Tcl position col.
std::size_t byte_at_col(std::string_view line, int col);

}  // namespace htmlview::page
