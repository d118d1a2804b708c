// The part of CSS our pages use: rules of simple selectors joined by descendant or child
// combinators, and declarations. What it does not know it skips without complaint, as a
// browser does.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "support/htmlview/page.h"

namespace htmlview::page {
namespace {

// Turns style text into rules, tests those rules against a page's element tree, and normalises
// colour values. parse_css cuts the text into blocks, gives each body to parse_declarations and
// each comma-separated piece of the prelude to parse_selector, which builds its compounds with
// parse_compound and adds up the specificity on the way. Matching runs the other way: matches
// starts at the last compound and match_from climbs the parent links, asking compound_matches at
// each element. Nothing is kept between calls, and input that cannot be used comes back as an
// empty optional or an empty string.
std::string lower_ascii(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

// The result is a view into the caller's buffer, so that buffer must outlive it.
std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string strip_comments(std::string_view css) {
  std::string out;
  out.reserve(css.size());
  for (std::size_t i = 0; i < css.size(); ++i) {
    if (css[i] == '/' && i + 1 < css.size() && css[i + 1] == '*') {
      std::size_t end = css.find("*/", i + 2);
      if (end == std::string_view::npos) break;
      // Leaves i on the closing '/', which the loop's own increment then steps over.
      i = end + 1;
      out += ' ';
      continue;
    }
    out += css[i];
  }
  return out;
}

// Bytes from 0x80 up count as name characters, which keeps UTF-8 names whole. The casts matter
// because isalnum is undefined for negative char values.
bool name_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// Reads an identifier at s[i]; empty when there is none.
std::string read_name(std::string_view s, std::size_t& i) {
  std::size_t b = i;
  while (i < s.size() && name_char(s[i])) ++i;
  return std::string(s.substr(b, i - b));
}

// Adds to spec instead of setting it, so one counter can run through a whole selector: a tag
// counts 1, a class, attribute test or pseudo-class 100, an id 10000. "div#nav a.ext:hover" gives
// 10001 for the first compound and 201 for the second, 10202 in all. On failure spec may already
// have grown, so the caller must discard it too.
std::optional<Compound> parse_compound(std::string_view s, int& spec) {
  Compound c;
  std::size_t i = 0;
  if (i < s.size() && s[i] == '*') {
    c.tag = "*";
    ++i;
  } else if (i < s.size() && name_char(s[i])) {
    c.tag = lower_ascii(read_name(s, i));
    spec += 1;
  }
  while (i < s.size()) {
    char ch = s[i++];
    if (ch == '#') {
      c.id = read_name(s, i);
      if (c.id.empty()) return std::nullopt;
      spec += 10000;
    } else if (ch == '.') {
      std::string cls = read_name(s, i);
      if (cls.empty()) return std::nullopt;
      c.classes.push_back(cls);
      spec += 100;
    } else if (ch == '[') {
      std::size_t close = s.find(']', i);
      if (close == std::string_view::npos) return std::nullopt;
      std::string_view inner = trim(s.substr(i, close - i));
      i = close + 1;
      AttrTest t;
      std::size_t eq = inner.find('=');
      if (eq == std::string_view::npos) {
        t.name = lower_ascii(trim(inner));
      } else {
        std::size_t name_end = eq;
        // The operator's first character sits just before '='. In "href^=http" eq is 5, so op
        // becomes '^' and the name ends at 4, giving "href".
        if (eq > 0 && std::string_view("~^$*|").find(inner[eq - 1]) != std::string_view::npos) {
          t.op = inner[eq - 1];
          name_end = eq - 1;
        }
        t.name = lower_ascii(trim(inner.substr(0, name_end)));
        std::string_view v = trim(inner.substr(eq + 1));
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
          v = v.substr(1, v.size() - 2);
        t.value = std::string(v);
      }
      if (t.name.empty()) return std::nullopt;
      c.attrs.push_back(std::move(t));
      spec += 100;
    } else if (ch == ':') {
      std::string pseudo = lower_ascii(read_name(s, i));
      if (pseudo == "hover") c.hover = true;
      else if (pseudo == "active") c.active = true;
      else if (pseudo == "link") c.link = true;
      else return std::nullopt;  // :visited and the rest never match here
      spec += 100;
    } else {
      return std::nullopt;
    }
  }
  return c;
}

// A test without a value asks only that the attribute be present; one with an empty value still
// compares.
bool attr_matches(const Element& el, const AttrTest& t) {
  const std::string* v = el.attr(t.name);
  if (!v) return false;
  if (!t.value) return true;
  const std::string& want = *t.value;
  switch (t.op) {
    case '=': return *v == want;
    case '^': return !want.empty() && v->compare(0, want.size(), want) == 0;
    // The length check has to come first: with a shorter attribute the subtraction would wrap and
    // compare would throw.
    case '$': return !want.empty() && v->size() >= want.size() &&
                     v->compare(v->size() - want.size(), want.size(), want) == 0;
    case '*': return !want.empty() && v->find(want) != std::string::npos;
    // "en" matches "en" and "en-US" but not "english", because the hyphen is part of the
    // comparison.
    case '|': return *v == want || v->compare(0, want.size() + 1, want + "-") == 0;
    case '~': {
      std::size_t i = 0;
      while (i < v->size()) {
        while (i < v->size() && std::isspace(static_cast<unsigned char>((*v)[i]))) ++i;
        std::size_t b = i;
        while (i < v->size() && !std::isspace(static_cast<unsigned char>((*v)[i]))) ++i;
        if (i > b && v->compare(b, i - b, want) == 0) return true;
      }
      return false;
    }
  }
  return false;
}

// An element counts as hovered or active when the pointed-at element lies anywhere inside it,
// hence the climb from who.
bool is_self_or_ancestor(const Document& doc, int who, int e) {
  for (int a = who; a >= 0; a = doc.elements[a].parent)
    if (a == e) return true;
  return false;
}

bool compound_matches(const Document& doc, int e, const Compound& c, int hover, int active) {
  const Element& el = doc.elements[e];
  if (!c.tag.empty() && c.tag != "*" && c.tag != el.tag) return false;
  if (!c.id.empty() && el.id != c.id) return false;
  for (const std::string& cls : c.classes)
    if (std::find(el.classes.begin(), el.classes.end(), cls) == el.classes.end()) return false;
  for (const AttrTest& t : c.attrs)
    if (!attr_matches(el, t)) return false;
  if (c.link && !(el.tag == "a" && el.attr("href"))) return false;
  // A negative hover or active means no such element, so these compounds then fail.
  // dynamic_options relies on this when it passes -1 for the state it is not asking about.
  if (c.hover && (hover < 0 || !is_self_or_ancestor(doc, hover, e))) return false;
  if (c.active && (active < 0 || !is_self_or_ancestor(doc, active, e))) return false;
  return true;
}

// Matches parts[0..k] with parts[k] at element e.
bool match_from(const Document& doc, int e, const Selector& sel, int k, int hover, int active) {
  if (!compound_matches(doc, e, sel.parts[k], hover, active)) return false;
  if (k == 0) return true;
  char comb = sel.combinators[k - 1];
  int p = doc.elements[e].parent;
  if (comb == '>') return p >= 0 && match_from(doc, p, sel, k - 1, hover, active);
  // Every ancestor may have to be tried, since the nearest fit can fail further left. For ".a > .b
  // i" with two nested .b elements inside .a, the inner .b has the wrong parent, and only the
  // outer one completes the match.
  for (; p >= 0; p = doc.elements[p].parent)
    if (match_from(doc, p, sel, k - 1, hover, active)) return true;
  return false;
}

struct NamedColor {
  const char* name;
  const char* hex;
};
// CSS names whose X11 meaning differs or that X11 lacks; the rest Tk knows by the same name.
const NamedColor css_only_colors[] = {
    {"gray", "#808080"},   {"grey", "#808080"},   {"green", "#008000"},  {"maroon", "#800000"},
    {"purple", "#800080"}, {"silver", "#c0c0c0"}, {"lime", "#00ff00"},   {"olive", "#808000"},
    {"teal", "#008080"},   {"navy", "#000080"},   {"aqua", "#00ffff"},   {"fuchsia", "#ff00ff"},
    {"rebeccapurple", "#663399"},
};

}  // namespace

// The pointer refers into the element's own list. Null means absent, which differs from an empty
// value; with duplicate names the first one counts.
const std::string* Element::attr(std::string_view name) const {
  for (const auto& [k, v] : attrs)
    if (k == name) return &v;
  return nullptr;
}

// Only states that follow the pointer count; :link is fixed by the element itself. add_css uses
// this to keep such rules out of the plain overlays.
bool Selector::dynamic() const {
  for (const Compound& c : parts)
    if (c.hover || c.active) return true;
  return false;
}

std::optional<Selector> parse_selector(std::string_view text) {
  std::string_view s = trim(text);
  if (s.empty()) return std::nullopt;
  Selector sel;
  std::size_t i = 0;
  char pending = 0;
  while (i < s.size()) {
    if (std::isspace(static_cast<unsigned char>(s[i]))) {
      // White space never replaces a waiting '>'. In "ul > li" the first space sets ' ', the '>'
      // overrides it, and the second space changes nothing.
      if (!sel.parts.empty() && pending == 0) pending = ' ';
      ++i;
      continue;
    }
    if (s[i] == '>') {
      if (sel.parts.empty()) return std::nullopt;
      pending = '>';
      ++i;
      continue;
    }
    // Refuses the whole selector, since ignoring a sibling combinator would make it match too
    // much. With these characters handled here, the scan below always takes at least one character
    // and the outer loop moves on.
    if (s[i] == '+' || s[i] == '~' || s[i] == ',') return std::nullopt;
    // One compound: up to white space or '>' outside brackets.
    std::size_t b = i;
    // Inside brackets, white space, '>' and '~' belong to the attribute test, as in [rel~=next],
    // and must not end the compound.
    bool in_bracket = false;
    char quote = 0;
    while (i < s.size()) {
      char ch = s[i];
      if (quote) {
        if (ch == quote) quote = 0;
      } else if (in_bracket) {
        if (ch == '"' || ch == '\'') quote = ch;
        else if (ch == ']') in_bracket = false;
      } else if (ch == '[') {
        in_bracket = true;
      } else if (std::isspace(static_cast<unsigned char>(ch)) || ch == '>' || ch == '+' ||
                 ch == '~' || ch == ',') {
        break;
      }
      ++i;
    }
    std::optional<Compound> c = parse_compound(s.substr(b, i - b), sel.specificity);
    if (!c) return std::nullopt;
    // Keeps combinators one shorter than parts: combinators[k - 1] joins parts[k - 1] to parts[k],
    // as match_from expects.
    if (!sel.parts.empty()) sel.combinators.push_back(pending ? pending : ' ');
    pending = 0;
    sel.parts.push_back(std::move(*c));
  }
  if (sel.parts.empty() || pending == '>') return std::nullopt;
  return sel;
}

std::vector<Decl> parse_declarations(std::string_view text) {
  std::vector<Decl> out;
  std::size_t i = 0;
  while (i < text.size()) {
    // A declaration ends at ';' outside quotes and parentheses.
    std::size_t b = i;
    char quote = 0;
    int depth = 0;
    for (; i < text.size(); ++i) {
      char ch = text[i];
      if (quote) {
        if (ch == quote) quote = 0;
      } else if (ch == '"' || ch == '\'') {
        quote = ch;
      } else if (ch == '(') {
        ++depth;
      } else if (ch == ')') {
        // Depth stops at zero, so a stray ')' cannot keep later semicolons from ending their
        // declarations.
        if (depth) --depth;
      } else if (ch == ';' && depth == 0) {
        break;
      }
    }
    std::string_view d = trim(text.substr(b, i - b));
    if (i < text.size()) ++i;
    // Only the first colon separates, so colons inside a value, as in a URL, stay in it.
    std::size_t colon = d.find(':');
    if (colon == std::string_view::npos) continue;
    Decl decl;
    decl.prop = lower_ascii(trim(d.substr(0, colon)));
    std::string_view v = trim(d.substr(colon + 1));
    // "red ! important" yields the value "red" and the flag; a '!' followed by anything else stays
    // in the value.
    std::size_t bang = v.rfind('!');
    if (bang != std::string_view::npos && lower_ascii(trim(v.substr(bang + 1))) == "important") {
      decl.important = true;
      v = trim(v.substr(0, bang));
    }
    decl.value = std::string(v);
    if (decl.prop.empty() || decl.value.empty()) continue;
    out.push_back(std::move(decl));
  }
  return out;
}

std::vector<Rule> parse_css(std::string_view css_in, int first_order) {
  // Held in a local because the prelude and body views below point into it.
  std::string css = strip_comments(css_in);
  std::vector<Rule> rules;
  int order = first_order;
  std::size_t i = 0;
  while (i < css.size()) {
    std::size_t open = css.find('{', i);
    if (open == std::string::npos) break;
    std::string_view prelude = trim(std::string_view(css).substr(i, open - i));
    // Find the matching close brace (nested blocks belong to @-rules).
    int depth = 1;
    std::size_t j = open + 1;
    for (; j < css.size() && depth > 0; ++j) {
      if (css[j] == '{') ++depth;
      else if (css[j] == '}') --depth;
    }
    // After the scan j is one past the closing brace. For "p{a:b}" open is 1, j ends at 6 and
    // close is 5, so the body is the three characters "a:b". An unclosed block runs to the end of
    // the text.
    std::size_t close = depth == 0 ? j - 1 : css.size();
    i = depth == 0 ? j : css.size();
    // A stray ';' or '}' before a rule (a broken previous rule) is skipped.
    while (!prelude.empty() && (prelude.front() == '}' || prelude.front() == ';')) {
      prelude.remove_prefix(1);
      prelude = trim(prelude);
    }
    if (prelude.empty() || prelude.front() == '@') continue;
    std::vector<Decl> decls =
        parse_declarations(std::string_view(css).substr(open + 1, close - open - 1));
    std::size_t b = 0;
    // Each selector that parses becomes a rule with its own copy of the declarations and the next
    // order number; a refused one is dropped alone and uses no number. "h1, a:visited, h2" gives
    // two rules with consecutive orders.
    while (b <= prelude.size()) {
      std::size_t comma = prelude.find(',', b);
      if (comma == std::string_view::npos) comma = prelude.size();
      if (std::optional<Selector> sel = parse_selector(prelude.substr(b, comma - b))) {
        Rule r;
        r.sel = std::move(*sel);
        r.decls = decls;
        r.order = order++;
        rules.push_back(std::move(r));
      }
      b = comma + 1;
    }
  }
  return rules;
}

bool matches(const Document& doc, int e, const Selector& sel, int hover, int active) {
  // The check for empty parts keeps match_from from starting at index -1.
  if (e < 0 || e >= static_cast<int>(doc.elements.size()) || sel.parts.empty()) return false;
  return match_from(doc, e, sel, static_cast<int>(sel.parts.size()) - 1, hover, active);
}

// An empty result means no colour to apply. A name is returned without checking that it exists, so
// callers still have to ask the toolkit, as overlay_options does with color_ok.
std::string css_color(std::string_view v_in) {
  std::string v = lower_ascii(trim(v_in));
  if (v.empty() || v == "transparent" || v == "inherit" || v == "initial" || v == "none")
    return "";
  if (v[0] == '#') {
    std::string hex = v.substr(1);
    // Drops the alpha digits: 4 becomes 3 and 8 becomes 6, so "#336699cc" ends as "#336699".
    if (hex.size() == 4 || hex.size() == 8) hex.resize(hex.size() - hex.size() / 4);
    if (hex.size() != 3 && hex.size() != 6) return "";
    for (char c : hex)
      if (!std::isxdigit(static_cast<unsigned char>(c))) return "";
    return "#" + hex;
  }
  if (v.rfind("rgb", 0) == 0) {
    std::size_t open = v.find('('), close = v.find(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return "";
    std::string inner = v.substr(open + 1, close - open - 1);
    for (char& c : inner)
      if (c == ',' || c == '/') c = ' ';
    int vals[3];
    int n = 0;
    const char* p = inner.c_str();
    // Reads three numbers and ignores what follows, such as an alpha. "rgb(100%, 0, 50%)" gives
    // 255, 0 and 127.5 rounded to 128, hence "#ff0080".
    while (n < 3) {
      char* end = nullptr;
      double d = std::strtod(p, &end);
      if (end == p) break;
      if (*end == '%') {
        d = d * 255.0 / 100.0;
        ++end;
      }
      vals[n++] = std::clamp(static_cast<int>(d + 0.5), 0, 255);
      p = end;
    }
    if (n < 3) return "";
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", vals[0], vals[1], vals[2]);
    return buf;
  }
  // Must come before names are passed through, or "green" would reach Tk and show as the brighter
  // X11 green.
  for (const NamedColor& c : css_only_colors)
    if (v == c.name) return c.hex;
  for (char c : v)
    if (!std::isalpha(static_cast<unsigned char>(c))) return "";
  return v;
}

}  // namespace htmlview::page
