// The six pages of the settings window. Each page makes its dialog variables just before the
// controls that use them; the order of making and packing is the layout.
#include "corvane/dialogs/dialogs.h"
#include "corvane/dialogs/options_internal.h"
#include "corvane/shell/shell.h"
#include "support/tk/tk.h"

namespace corvane::options_detail {

namespace {

using Opts = std::vector<std::string>;

bool mac() { return platform == "darwin"; }
// The macOS width comes first: mac_or(12, 10) is "12" on darwin and "10" elsewhere. The result is
// text because Tk options are passed as words.
std::string mac_or(int on_mac, int elsewhere) { return std::to_string(mac() ? on_mac : elsewhere); }

// Options of a frame by platform; a platform outside the three takes Linux's.
Opts by_platform(const Opts& win, const Opts& darwin, const Opts& linux) {
  if (platform == "win32") return win;
  if (platform == "darwin") return darwin;
  return linux;
}

Opts with(Opts base, const Opts& more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

std::string var(const std::string& key) { return options_var(key); }

// Without options Tk packs against the top, so successive calls stack downwards. Calls with a side
// depend on their order too, which makes the sequence of calls part of the layout.
void pack(const std::string& w, const Opts& opts = {}) {
  Opts words = {"pack", w};
  words.insert(words.end(), opts.begin(), opts.end());
  tk::call(words);
}

void grid(const std::string& w, int column) {
  tk::call({"grid", w, "-row", "0", "-column", std::to_string(column), "-sticky", "w"});
}

void row_done(const std::string& frame) {
  pack(frame, {"-side", "top", "-fill", "both", "-expand", "true"});
}

// The pages call this while building, from the saved setting; later clicks on a style go through
// locator_rule. The widgets must already be made, because paths_of gives an empty path for an
// unknown name.
void set_state(const std::vector<std::string>& names, bool disabled) {
  toggle_widgets(paths_of(names), disabled ? "disabled" : "normal");
}

// Gives w the command of first, read back from first, so the controls share one action.
void share_command(const std::string& first, const std::vector<std::string>& others) {
  // The first control must have its command before this runs. The text is copied once, so a later
  // change to it does not reach the others.
  const std::string command = tk::call({path_of(first), "cget", "-command"});
  for (const std::string& o : others) tk::call({path_of(o), "configure", "-command", command});
}

const std::vector<std::string> section_page_controls = {
    "sep_label",       "multi_sep_entry",    "elide_label",       "elide_btn",
    "input_sep_label", "input_hyphen_radio", "input_other_radio", "other_sep_entry"};

// ---- Pages: locator frame -------------------------------------------------------------------

void build_locator_rows(const std::string& psf) {
  const std::string single_frame = make("frame", psf, "single_frame");
  struct Style {
    const char* name;
    const char* text;
    const char* value;
    // The macOS width stands first here, in the order mac_or takes it; Pos and Radio have the two
    // the other way round.
    int mac_width, width;
  };
  constexpr Style styles[] = {
      {"single_radio", "Single-part", "single", 12, 10},
      {"multi_radio", "Two-part", "multi", 10, 8},
      {"url_radio", "Link", "url", 12, 5},
      {"heading_radio", "Heading Link", "heading", 12, 11},
  };
  int column = 0;
  // The command is a two-word Tcl script such as "::corvane::options_locator_rule url". Tcl splits
  // it when the radio is clicked, and the handler passes "url" on to locator_rule. A value must
  // therefore be one of the words that function tests for; it does nothing for another.
  for (const Style& s : styles) {
    grid(make("radiobutton", single_frame, s.name,
              {"-text", s.text, "-variable", var("locator_style"), "-value", s.value, "-width",
               mac_or(s.mac_width, s.width), "-justify", "left", "-command",
               std::string("::corvane::options_locator_rule ") + s.value}),
         column++);
  }
  row_done(single_frame);

  // Made Hyphen, En dash, "to" (the focus order) but shown En dash first.
  const std::string multi_frame = make("frame", psf, "multi_frame");
  grid(make("label", multi_frame, "range_sep_label", {"-text", "Range separator", "-height", "1"}), 0);
  grid(make("radiobutton", multi_frame, "hyphen_radio",
            {"-text", "Hyphen", "-variable", var("range_sep"), "-value", "hyphen"}), 2);
  grid(make("radiobutton", multi_frame, "endash_radio",
            {"-text", "En dash", "-variable", var("range_sep"), "-value", "endash"}), 1);
  grid(make("radiobutton", multi_frame, "to_radio",
            {"-text", "\"to\"", "-variable", var("range_sep"), "-value", "to"}), 3);
  row_done(multi_frame);

  const std::string other_frame = make("frame", psf, "other_frame");
  grid(make("label", other_frame, "sep_label", {"-text", "Section/page separator", "-height", "1"}), 0);
  grid(make("entry", other_frame, "multi_sep_entry", {"-width", "1", "-textvariable", var("multi_sep")}), 1);
  // The check button carries no text, so its label is a widget of its own. Both names are in
  // section_page_controls, which makes them grey out together.
  grid(make("label", other_frame, "elide_label",
            {"-text", "Elide second section number", "-height", "1"}), 2);
  grid(make("checkbutton", other_frame, "elide_btn", {"-variable", var("elide_sec")}), 3);
  row_done(other_frame);

  const std::string input_frame = make("frame", psf, "input_frame");
  grid(make("label", input_frame, "input_sep_label", {"-text", "Input range separator", "-height", "1"}), 0);
  grid(make("radiobutton", input_frame, "input_hyphen_radio",
            {"-text", "Hyphen", "-variable", var("input_sep"), "-value", "hyphen"}), 1);
  grid(make("radiobutton", input_frame, "input_other_radio",
            {"-text", "Other", "-variable", var("input_sep"), "-value", "other"}), 2);
  grid(make("entry", input_frame, "other_sep_entry", {"-width", "1", "-textvariable", var("input_other")}), 3);
  row_done(input_frame);
}

// ---- Pages: lower half ----------------------------------------------------------------------

void build_limits(const std::string& gen_frame) {
  // The saved setting decides the first states. The locator_style variable has just been filled
  // from the same setting, so the selected radio and the enabled controls start from one value.
  // link covers the two styles under which compression and conflation are switched off.
  const std::string saved = locator_style;
  const bool link = saved == "url" || saved == "heading";

  const std::string sub_order_frame =
      make("labelframe", gen_frame, "sub_order_frame",
           with({"-text", "Sub-heading order"},
                by_platform({"-padx", "10"}, {"-padx", "85"}, {"-padx", "40"})));
  create_var("subhead_order");
  for (auto [name, text, value] : {std::tuple{"alpha_radio", "Alphabetical", "alpha"},
                                   std::tuple{"page_radio", "Page number", "page"}})
    pack(make("radiobutton", sub_order_frame, name,
              {"-text", text, "-variable", var("subhead_order"), "-value", value, "-width",
               mac_or(12, 20), "-justify", "left"}),
         {"-side", "left"});
  // Heading links keep their sub-heading order at opening; only a click on the style turns it off.
  set_state({"alpha_radio", "page_radio"}, saved == "url");
  pack(sub_order_frame, {"-side", "top", "-fill", "both"});

  const std::string compression_frame =
      make("labelframe", gen_frame, "compression_frame",
           with({"-text", "Page range compression"},
                by_platform({"-padx", "40"}, {"-padx", "70"}, {"-padx", "20"})));
  create_var("compression_style");
  pack(make("radiobutton", compression_frame, "cms_radio",
            {"-text", "Chicago", "-variable", var("compression_style"), "-value", "cms", "-width",
             "9", "-justify", "left"}),
       {"-side", "left"});
  pack(make("radiobutton", compression_frame, "oxford_radio",
            {"-text", "Oxford (Hart's)", "-variable", var("compression_style"), "-value",
             "oxford", "-width", mac_or(13, 12), "-justify", "left"}),
       {"-side", "left"});
  pack(make("radiobutton", compression_frame, "off_radio",
            {"-text", "Off", "-variable", var("compression_style"), "-value", "off", "-width",
             "5", "-justify", "left"}),
       {"-side", "left"});
  // Disabled for "url" and "heading", enabled for "single" and "multi", the same split that
  // locator_rule makes on a click.
  set_state({"cms_radio", "oxford_radio", "off_radio"}, link);
  pack(compression_frame, {"-side", "top", "-fill", "both"});

  create_var("compression_in");
  pack(make("checkbutton", gen_frame, "comp_in_btn",
            {"-text", "Allow input page compression", "-variable", var("compression_in"),
             "-width", mac_or(66, 50), "-anchor", "w", "-justify", "left"}));
  create_var("conflate");
  pack(make("checkbutton", gen_frame, "conflate_btn",
            {"-text", "Conflate consecutive page numbers", "-variable", var("conflate"),
             "-width", mac_or(66, 50), "-anchor", "w", "-justify", "left"}));
  set_state({"comp_in_btn", "conflate_btn"}, link);

  const std::string row_width = platform == "win32" ? "375" : "450";
  const std::string undiff_frame =
      make("frame", gen_frame, "undiff_frame", {"-width", row_width, "-height", "25"});
  create_var("max_undiff");
  const std::string undiff_label =
      make("label", undiff_frame, "undiff_label",
           {"-text", "Maximum undifferentiated page locators", "-width", "32", "-height", "1",
            "-anchor", "w"});
  const std::string undiff_entry =
      make("entry", undiff_frame, "undiff_entry",
           {"-width", "2", "-textvariable", var("max_undiff"), "-justify", "right"});
  // Only heading links turn this pair off; "url" keeps it. It is not part of locator_widgets, and
  // locator_rule switches it by a separate call in each branch.
  set_state({"undiff_label", "undiff_entry"}, saved == "heading");
  pack(undiff_label, {"-side", "left"});
  pack(undiff_entry, {"-side", "left"});
  pack(undiff_frame, {"-side", "top"});
  // Without this the frame would shrink to its label and entry, and the width and height given
  // above would have no effect. With it the row is a strip of fixed size, so its label starts at
  // the same left edge as the one in the max_page row.
  tk::call({"pack", "propagate", undiff_frame, "0"});

  const std::string max_page_frame =
      make("frame", gen_frame, "max_page_frame", {"-width", row_width, "-height", "25"});
  create_var("max_page");
  pack(make("label", max_page_frame, "max_page_label",
            {"-text", "Maximum page number", "-width", "20", "-height", "1", "-anchor", "w"}),
       {"-side", "left"});
  pack(make("entry", max_page_frame, "max_page_entry",
            {"-width", "6", "-textvariable", var("max_page"), "-justify", "right"}),
       {"-side", "left"});
  // A largest page number applies to single-part locators alone: for "multi", "url" and "heading"
  // the comparison is true and both widgets are disabled, as locator_rule would leave them.
  set_state({"max_page_label", "max_page_entry"}, saved != "single");
  pack(max_page_frame, {"-side", "top"});
  tk::call({"pack", "propagate", max_page_frame, "0"});
}

// ---- References -----------------------------------------------------------------------------

struct RefGroup {
  const char* prefix;       // "see" or "also": the keys see_cap ... and also_cap ...
  const char* frame_text;
  // The button names are given in full because the two sections do not build them alike: See has
  // "upper_radio" without a prefix, See also has "also_upper_radio".
  const char* upper_name;
  const char* lower_name;
  const char* upper_text;
  const char* lower_text;
  const char* refresh;       // the command of the group's controls
  const char* trace;         // the write trace of its Other variable
};

// The field brings its own underscore here: "see" and "_cap" give "see_cap", the key of the
// setting.
std::string key(const RefGroup& g, const char* field) { return std::string(g.prefix) + field; }
// Here the underscore is added: "also" and "cap_frame" give "also_cap_frame". The prefix keeps the
// two sections apart in widget_paths, where a repeated name would replace the earlier one.
std::string wname(const RefGroup& g, const char* field) {
  return std::string(g.prefix) + "_" + field;
}

}  // namespace

// Builds from the top down: the style, the locator rows, then the lower half from build_limits.
// Variables are created before the controls that attach to them, and the first enabled states come
// from the saved locator style, before the user has clicked anything.
void build_pages_page(const std::string& tab) {
  const std::string gen_frame = make("frame", tab, "gen_frame");
  const std::string style_frame =
      make("labelframe", gen_frame, "style_frame",
           with({"-text", "Style"}, by_platform({}, {"-padx", "120"}, {"-padx", "20"})));
  create_var("style");
  pack(make("radiobutton", style_frame, "ind_radio",
            {"-text", "Indented", "-variable", var("style"), "-value", "indented", "-width",
             mac_or(9, 22), "-justify", "left"}),
       {"-side", "left"});
  pack(make("radiobutton", style_frame, "run_radio",
            {"-text", "Run-in", "-variable", var("style"), "-value", "runin", "-width",
             mac_or(8, 21), "-justify", "left"}),
       {"-side", "left"});
  pack(style_frame, {"-side", "top", "-fill", "both"});

  const std::string psf = make(
      "labelframe", gen_frame, "page_style_frame",
      by_platform({"-text", "Page numbers/locators", "-padx", "6"},
                  {"-text", "Page numbers", "-padx", "18"}, {"-text", "Page numbers", "-padx", "50"}));
  for (const char* k :
       {"locator_style", "multi_sep", "range_sep", "elide_sec", "input_sep", "input_other"})
    create_var(k);
  build_locator_rows(psf);
  const std::string saved = locator_style;
  set_state(section_page_controls, saved != "multi");
  // The range separator stays usable for both numbered styles, "single" and "multi", and is off
  // for the two link styles.
  set_state({"range_sep_label", "hyphen_radio", "endash_radio", "to_radio"},
            saved == "url" || saved == "heading");
  pack(psf, {"-side", "top", "-fill", "both"});

  build_limits(gen_frame);
  // This has to wait until build_locator_rows and build_limits have run, since a widget not yet
  // made would be recorded as an empty path. locator_rule switches the whole list first and then
  // corrects parts of it: for "multi" the two max_page widgets go to normal and straight back to
  // disabled. The undiff pair is left out because it stays on for "url", where the whole list is
  // disabled.
  locator_widgets = paths_of(
      {"sep_label", "multi_sep_entry", "elide_label", "elide_btn", "input_sep_label",
       "input_hyphen_radio", "input_other_radio", "other_sep_entry", "max_page_label",
       "max_page_entry", "range_sep_label", "hyphen_radio", "endash_radio", "to_radio",
       "alpha_radio", "page_radio", "cms_radio", "oxford_radio", "off_radio", "comp_in_btn",
       "conflate_btn"});
  pack(gen_frame, {"-side", "top", "-padx", "14"});
}

namespace {

// One style section of the References page: capitalization, punctuation, italics and a sample.
// The See also section puts its position frame between the punctuation and italic rows.
void build_ref_style(const std::string& ref_frame, const RefGroup& g, bool also) {
  // Runs once for each section. The capitalization, punctuation and italics controls write dialog
  // variables and then call the section's refresh command, which reads the variables back and
  // redraws the sample in the last row.
  const std::string style_frame = make(
      "labelframe", ref_frame, wname(g, "style_frame"),
      with({"-text", g.frame_text},
           by_platform({"-padx", "17", "-pady", "3"},
                       {"-width", also ? "435" : "425", "-padx", "3", "-pady", "3"},
                       {"-padx", "38", "-pady", "3"})));
  // No control on this page shows see_style; its variable is made here, in the first of the two
  // passes only.
  if (!also) create_var("see_style");
  create_var(key(g, "_cap"));

  const std::string cap_frame = make("frame", style_frame, wname(g, "cap_frame"));
  grid(make("label", cap_frame, wname(g, "cap_label"),
            {"-text", "Capitalization:", "-width", "12", "-height", "1", "-anchor", "w"}), 0);
  const int cap_width_mac = also ? 9 : 7, cap_width = also ? 8 : 5;
  grid(make("radiobutton", cap_frame, g.upper_name,
            {"-text", g.upper_text, "-variable", var(key(g, "_cap")), "-value", "uc", "-width",
             mac_or(cap_width_mac, cap_width), "-justify", "left"}), 1);
  grid(make("radiobutton", cap_frame, g.lower_name,
            {"-text", g.lower_text, "-variable", var(key(g, "_cap")), "-value", "lc", "-width",
             mac_or(cap_width_mac, cap_width), "-justify", "left"}), 2);
  row_done(cap_frame);
  // The upper button gets the refresh command first, and share_command copies it from there to the
  // lower button, the three punctuation buttons and the italics box. Tk stores the new value in
  // the variable before it runs the command, so the redraw sees the choice just made.
  tk::call({path_of(g.upper_name), "configure", "-command", g.refresh});
  share_command(g.upper_name, {g.lower_name});

  create_var(key(g, "_punct"));
  create_var(key(g, "_other"));
  const std::string punct_frame = make("frame", style_frame, wname(g, "punct_frame"));
  grid(make("label", punct_frame, wname(g, "punct_label"),
            {"-text", "Punctuation:", "-width", "12", "-height", "1", "-anchor", "w"}), 0);
  grid(make("radiobutton", punct_frame, wname(g, "paren_radio"),
            {"-text", "Parentheses", "-variable", var(key(g, "_punct")), "-value", "parens",
             "-width", mac_or(11, 9), "-justify", "left"}), 1);
  grid(make("radiobutton", punct_frame, wname(g, "space_radio"),
            {"-text", "Space", "-variable", var(key(g, "_punct")), "-value", "space", "-width",
             "7", "-justify", "left"}), 2);
  grid(make("radiobutton", punct_frame, wname(g, "other_radio"),
            {"-text", "Other", "-variable", var(key(g, "_punct")), "-value", "other", "-width",
             mac_or(7, 5), "-justify", "left"}), 3);
  grid(make("entry", punct_frame, wname(g, "other_entry"),
            {"-width", "1", "-textvariable", var(key(g, "_other"))}), 4);
  row_done(punct_frame);
  if (also) pack(style_frame, {"-side", "top", "-fill", "both"});
  share_command(g.upper_name,
                {wname(g, "paren_radio"), wname(g, "space_radio"), wname(g, "other_radio")});
  // An entry has no -command, so typing in it would not redraw the sample; the write trace does
  // that on each change. It must follow create_var, which unsets the variable and would take the
  // trace with it.
  tk::call({"trace", "add", "variable", var(key(g, "_other")), "write", g.trace});

  if (also) {
    const std::string pos_frame = make(
        "labelframe", ref_frame, "also_pos_frame",
        with({"-text", "'See also (under)' position"},
             by_platform({"-pady", "3", "-padx", "2"}, {"-pady", "3", "-width", "425", "-padx", "2"},
                         {"-pady", "3", "-padx", "20"})));
    create_var("also_pos");
    struct Pos {
      const char* name;
      const char* text;
      const char* value;
      // Here the width for other platforms comes first, so the call below swaps the two for
      // mac_or.
      int width, mac_width;
    };
    constexpr Pos positions[] = {
        {"after_heading_radio", "After heading", "afterheading", 10, 12},
        {"after_pages_radio", "After pages", "afterpages", 9, 11},
        {"subhead_radio", "Subheading", "subhead", 9, 11},
        {"end_radio", "At end", "end", 8, 7},
    };
    // These buttons get no refresh command, because the sample does not depend on them:
    // ref_sample_punct sets also_pos to "end" itself while it makes the phrase.
    for (const Pos& p : positions)
      pack(make("radiobutton", pos_frame, p.name,
                {"-text", p.text, "-variable", var("also_pos"), "-value", p.value, "-width",
                 mac_or(p.mac_width, p.width), "-justify", "left"}),
           {"-side", "left"});
  }

  create_var(key(g, "_italic"));
  const std::string italic_frame = make("frame", style_frame, wname(g, "italic_frame"));
  grid(make("label", italic_frame, wname(g, "italic_label"),
            {"-text", "Italicize tag?", "-width", "12", "-height", "1", "-anchor", "w"}), 0);
  grid(make("checkbutton", italic_frame, wname(g, "italic_checkbox"),
            {"-variable", var(key(g, "_italic")), "-anchor", "w"}), 1);
  share_command(g.upper_name, {wname(g, "italic_checkbox")});
  row_done(italic_frame);

  const std::string sample_frame = make("frame", style_frame, wname(g, "sample_frame"));
  grid(make("label", sample_frame, wname(g, "sample_label"), {"-text", "Example: "}), 0);
  // The text widget takes the window's own background, so the sample looks like a label and not
  // like a field to type in. The handle must hold a window here; do_options sets it before it
  // builds the pages.
  const std::string bg = tk::call({*options_dlog, "cget", "-bg"});
  // This is a text widget because set_ref_sample gives a font tag to the "see" or "see also" words
  // alone, while a label has one font throughout. That function also locks the widget against
  // typing once the sample is drawn.
  grid(make("text", sample_frame, wname(g, "sample_text"),
            {"-font", "Times 10", "-height", "1", "-width", "25", "-bg", bg, "-borderwidth", "0"}),
       1);
  // The first drawing has to come after the sample widget is recorded and the capitalization,
  // punctuation and italics variables are filled; refresh_sample returns at once when the widget
  // has no path.
  if (also) refresh_also_sample();
  else refresh_see_sample();
  row_done(sample_frame);
  // The position frame is a child of ref_frame, beside the style frame and not inside it. The
  // style frame of this section was packed earlier, so packing the position frame now places it
  // underneath.
  if (also) pack(path_of("also_pos_frame"), {"-side", "top", "-fill", "both"});
  else pack(style_frame, {"-side", "top", "-fill", "both"});
}

}  // namespace

void build_references_page(const std::string& tab) {
  const std::string ref_frame = make("frame", tab, "ref_frame");
  build_ref_style(ref_frame,
                  {"see", "See (under) style", "upper_radio", "lower_radio", "\u2018See\u2019",
                   "\u2018see\u2019", "::corvane::refresh_see_sample",
                   "::corvane::refresh_see_sample_trace"},
                  false);
  build_ref_style(ref_frame,
                  {"also", "See also (under) style", "also_upper_radio", "also_lower_radio",
                   "\u2018See also\u2019", "\u2018see also\u2019", "::corvane::refresh_also_sample",
                   "::corvane::refresh_also_sample_trace"},
                  true);
  pack(ref_frame, {"-side", "top", "-padx", "14"});
}

// ---- Alphabetization ------------------------------------------------------------------------

namespace {

// One button of a radio group, used by radio_group and by the heading separators of the Export
// page. The width for platforms other than macOS comes first.
struct Radio {
  const char* name;
  const char* text;
  const char* value;
  int width, mac_width;
};

// The group creates its own variable, so the page does not call create_var for this key. Tk
// selects the button whose value equals the variable; a saved value that matches none leaves the
// whole group unselected.
void radio_group(const std::string& parent, const std::string& frame_name, const char* text,
                 const Opts& padx, const std::string& key, const std::vector<Radio>& radios) {
  const std::string frame = make("labelframe", parent, frame_name, with({"-text", text}, padx));
  create_var(key);
  for (const Radio& r : radios)
    pack(make("radiobutton", frame, r.name,
              {"-text", r.text, "-variable", var(key), "-value", r.value, "-width",
               mac_or(r.mac_width, r.width), "-justify", "left"}),
         {"-side", "left"});
  pack(frame, {"-side", "top", "-fill", "both"});
}

}  // namespace

void build_alpha_page(const std::string& tab) {
  const std::string sort_frame = make("frame", tab, "sort_frame");
  // The third field of a row is the word stored in the variable, the second only the text on
  // screen. A text can be reworded freely, but after a change of value a setting that still holds
  // the old word would select no button.
  radio_group(sort_frame, "alpha_frame", "Alphabetization",
              by_platform({}, {"-padx", "70"}, {"-padx", "25"}), "alpha",
              {{"ll_radio", "Letter-by-letter", "ll", 22, 14},
               {"ww_radio", "Word-by-word", "ww", 21, 13}});
  radio_group(sort_frame, "rom_frame", "Roman numeral alphabetization",
              by_platform({}, {"-padx", "70"}, {"-padx", "40"}), "alpharom",
              {{"text_radio", "As-is", "text", 12, 7},
               {"dec_radio", "Numbers", "dec", 12, 10},
               {"dectext_radio", "Spelled-out", "dectext", 12, 11}});
  radio_group(sort_frame, "secsep_frame", "Section separator",
              by_platform({}, {"-padx", "75"}, {"-padx", "40"}), "secsep",
              {{"none_radio", "None", "none", 13, 7},
               {"letter_radio", "First letter", "letter", 13, 10},
               {"line_radio", "Blank line", "line", 13, 10}});

  const std::string other = make("frame", sort_frame, "other_alpha_frame");
  for (const char* k : {"alpha_fw", "fw_in_emph", "alpha_nums", "alpha_abbrev", "realpha",
                        "uni2ascii", "ignore_articles"})
    create_var(k);
  const std::string width = mac_or(76, 50);
  struct Check {
    const char* name;
    const char* text;
    const char* key;
  };
  constexpr Check checks[] = {
      {"fw_btn", "Alphabetize function words", "alpha_fw"},
      {"fw_in_emph_btn", "Alphabetize function words in bold/italic", "fw_in_emph"},
      {"nums_btn", "Alphabetize numbers as words", "alpha_nums"},
      {"abbrev_btn", "Alphabetize 'Mc' as 'mac'", "alpha_abbrev"},
      {"custom_btn", "Use custom alphabetizations", "realpha"},
      {"unicode_btn", "Alphabetize non-ASCII characters as ASCII", "uni2ascii"},
      {"article_btn", "Ignore leading articles", "ignore_articles"},
  };
  for (const Check& c : checks) {
    Opts opts = {"-text", c.text, "-variable", var(c.key), "-width", width, "-anchor", "w",
                 "-justify", "left"};
    // Only this box affects another control. Its command runs after Tk has stored the new value,
    // so fw_rule reads alpha_fw as it now stands: ticked, the bold/italic box is disabled;
    // cleared, it is enabled.
    if (std::string_view(c.name) == "fw_btn")
      opts.insert(opts.end(), {"-command", "::corvane::options_fw_rule"});
    pack(make("checkbutton", other, c.name, opts));
  }
  // Sets the opening state, which no click has caused yet. It must come after the loop, because it
  // looks up fw_in_emph_btn by name.
  fw_rule();
  pack(other, {"-side", "top"});
  pack(sort_frame, {"-side", "top", "-padx", "14"});
}

// ---- Export ---------------------------------------------------------------------------------

void build_export_page(const std::string& tab) {
  const std::string fmt_frame = make("frame", tab, "fmt_frame");
  const std::string export_frame =
      make("labelframe", fmt_frame, "export_frame", {"-text", "Formats to export"});
  // export_ind, export_idxmgr and export_quark have no check button on this page; their variables
  // are filled from the settings all the same.
  for (const char* k : {"export_text", "export_html", "export_rtf", "export_rtfp", "export_cin",
                        "export_sky8", "export_epub", "export_mbk", "export_tabbed", "export_ind",
                        "export_idxmgr", "export_quark", "spaces_for_tab", "double_space",
                        "use_ignored", "glyphlink", "heading_sep"})
    create_var(k);
  const std::string tm = "\u2122";
  const std::string cindex = "Cindex" + tm + " XML (.ixml)";
  const std::string sky = "SKY Index" + tm + " 8.0 (.txtsky8)";
  const std::string mbk = "TOLBRIN" + tm + " MBK (.mbk)";
  const std::string left = make("frame", export_frame, "left_frame");
  const std::string right = make("frame", export_frame, "right_frame");
  // The text is a std::string because some of the labels are put together at run time with the
  // trademark sign, which also rules out constexpr for the table.
  struct Format {
    bool in_left;
    std::string text;
    const char* key;
  };
  const Format formats[] = {
      {true, "Plain text", "export_text"},   {true, "HTML", "export_html"},
      {true, "RTF (styled)", "export_rtf"},  {true, "RTF (plain)", "export_rtfp"},
      {true, "EPUB", "export_epub"},         {false, "Tab-separated", "export_tabbed"},
      {false, cindex, "export_cin"},         {false, sky, "export_sky8"},
      {false, mbk, "export_mbk"},
  };
  // in_left picks the column, and inside a column the boxes follow the table order. The widget
  // name is made from the key: "export_html" gives "export_html_btn".
  for (const Format& f : formats)
    pack(make("checkbutton", f.in_left ? left : right, std::string(f.key) + "_btn",
              {"-text", f.text, "-variable", var(f.key), "-width", "25", "-anchor", "w",
               "-justify", "left"}));
  pack(left, {"-side", "left"});
  pack(right, {"-side", "left"});
  pack(export_frame, {"-side", "top"});

  const std::string head_sep_frame =
      make("labelframe", fmt_frame, "head_sep_frame",
           {"-text", "Separator after headings", "-padx", mac() ? "60" : "3"});
  constexpr Radio seps[] = {
      {"comma_radio", "Comma", "comma", 9, 8},
      {"tab_radio", "Tab", "tab", 10, 6},
      {"space_radio", "Space", "space", 9, 7},
      {"leader_radio", "Leader", "leader", 10, 8},
  };
  // heading_sep already has its variable from the loop at the top of the page, so these buttons
  // are made directly; radio_group would create it a second time.
  for (const Radio& r : seps)
    pack(make("radiobutton", head_sep_frame, r.name,
              {"-text", r.text, "-variable", var("heading_sep"), "-value", r.value, "-width",
               mac_or(r.mac_width, r.width), "-justify", "left"}),
         {"-side", "left"});
  pack(head_sep_frame, {"-side", "top", "-fill", "both"});
  pack(fmt_frame, {"-side", "top", "-padx", "14"});

  const std::string options_frame = make("frame", fmt_frame, "export_options_frame", {"-pady", "5"});
  const std::string width = mac_or(72, 50);
  struct Check {
    const char* text;
    const char* key;
  };
  constexpr Check checks[] = {
      {"Use spaces for tab (plain text / plain RTF only)", "spaces_for_tab"},
      {"Double-space (plain text / plain RTF only)", "double_space"},
      {"Display links as bullets (HTML only)", "glyphlink"},
      {"Include ignored items", "use_ignored"},
  };
  for (const Check& c : checks)
    pack(make("checkbutton", options_frame, std::string(c.key) + "_btn",
              {"-text", c.text, "-variable", var(c.key), "-width", width, "-anchor", "w",
               "-justify", "left"}));
  pack(options_frame, {"-side", "top"});
}

// ---- Spell Checking -------------------------------------------------------------------------

void build_spell_page(const std::string& tab) {
  const std::string lang_frame =
      make("labelframe", tab, "lang_frame", {"-text", "Select language", "-pady", "10"});
  create_var("spell_lang");
  // Two numbers give the space above and below separately: "0 5" puts nothing above a button and 5
  // pixels under it.
  const std::string pady = mac() ? "0 5" : "0 0";
  struct Lang {
    const char* name;
    const char* text;
    const char* value;
  };
  // The rows stand in the order of the English names, and value is the word kept in spell_lang.
  // The loop knows the last row by its value "es", so a language added after it also needs that
  // test changed.
  constexpr Lang langs[] = {
      {"ar_radio", "Arabic", "ar"},  {"nl_radio", "Dutch", "nl"},       {"en_radio", "English", "en"},
      {"fr_radio", "French", "fr"},  {"de_radio", "German", "de"},      {"it_radio", "Italian", "it"},
      {"pt_radio", "Portuguese", "pt"}, {"ru_radio", "Russian", "ru"}, {"es_radio", "Spanish", "es"},
  };
  for (const Lang& l : langs) {
    const std::string w =
        make("radiobutton", lang_frame, l.name,
             {"-text", l.text, "-variable", var("spell_lang"), "-value", l.value, "-width",
              mac_or(80, 50), "-anchor", "w", "-justify", "left"});
    // The last button has no space below it.
    if (std::string_view(l.value) == "es") pack(w);
    else pack(w, {"-pady", pady});
  }
  pack(lang_frame);
}

// ---- Misc -----------------------------------------------------------------------------------

void build_misc_page(const std::string& tab) {
  for (const char* k : {"show_tip", "type_preview", "suppress_preview", "scroll_preview",
                        "scroll_input", "check_typing", "open_last", "use_autocomplete"})
    create_var(k);
  // On macOS the 5 pixels go above each row, the reverse of the Spell Checking page, so the last
  // row needs no special case to end without a gap.
  const std::string pady = mac() ? "5 0" : "0 0";
  struct Check {
    const char* name;
    const char* text;
    const char* key;
  };
  constexpr Check checks[] = {
      {"autocomplete_btn", "Use autocomplete", "use_autocomplete"},
      {"type_preview_btn", "Update preview pane as you type", "type_preview"},
      {"suppress_preview_btn", "Suppress preview updates", "suppress_preview"},
      {"scroll_preview_btn", "Scroll preview pane on clicking edit pane", "scroll_preview"},
      {"scroll_input_btn", "Scroll input pane on clicking preview pane", "scroll_input"},
      {"check_typing_btn", "Check item syntax as you type", "check_typing"},
      {"open_last_btn", "Open last-opened index on startup", "open_last"},
      {"tip_btn", "Show introductory tip", "show_tip"},
  };
  for (const Check& c : checks)
    pack(make("checkbutton", tab, c.name,
              {"-text", c.text, "-variable", var(c.key), "-width", mac_or(80, 50), "-anchor", "w",
               "-justify", "left"}),
         {"-pady", pady});

  const std::string autosave_frame = make(
      "frame", tab, "autosave_frame", {"-width", mac() ? "425" : "375", "-height", "25"});
  create_var("autosave_int");
  const std::string label1 = make("label", autosave_frame, "autosave_label1",
                                  {"-text", "Back up every", "-width", "12", "-height", "1", "-anchor", "w"});
  const std::string entry = make("entry", autosave_frame, "autosave_entry",
                                 {"-width", "4", "-textvariable", var("autosave_int"), "-justify", "right"});
  const std::string label2 =
      make("label", autosave_frame, "autosave_label2",
           {"-text", "minutes (0 to disable)", "-width", "20", "-height", "1", "-anchor", "w"});
  // Packed from the left in this order, the three read as one sentence, with the entry between
  // "Back up every" and "minutes (0 to disable)".
  for (const std::string& w : {label1, entry, label2}) pack(w, {"-side", "left"});
  pack(autosave_frame, {"-side", "top", "-pady", pady});
  tk::call({"pack", "propagate", autosave_frame, "0"});

  create_var("bak_folder");
  // Propagation is left on here, unlike in the autosave row, so the grid sizes the frame to its
  // contents and the 375 by 25 hold only while it is empty.
  const std::string bak_frame = make("frame", tab, "bak_frame", {"-width", "375", "-height", "25"});
  const std::string bak_label = make("label", bak_frame, "bak_label",
                                     {"-text", "Backup folder", "-width", "10", "-height", "1", "-anchor", "w"});
  // The button passes no path. options_browse reads bak_folder for the starting place and writes
  // the chosen folder back to it, and the entry shows the result at once because it is tied to the
  // same variable. A cancelled chooser leaves the variable alone.
  const std::string bak_btn =
      make("button", bak_frame, "bak_btn",
           {"-text", "Browse", "-width", "7", "-height", "1", "-command", "::corvane::options_browse"});
  const std::string bak_entry =
      make("entry", bak_frame, "bak_entry", {"-width", "37", "-textvariable", var("bak_folder")});
  // "0 7" adds 7 pixels on the right only, which spaces the label, button and entry without moving
  // the label off the left edge.
  tk::call({"grid", bak_label, "-row", "0", "-column", "0", "-sticky", "w", "-padx", "0 7"});
  tk::call({"grid", bak_btn, "-row", "0", "-column", "1", "-sticky", "w", "-padx", "0 7"});
  tk::call({"grid", bak_entry, "-row", "0", "-column", "2", "-sticky", "w"});
  pack(bak_frame, {"-pady", "5 0"});
}

}  // namespace corvane::options_detail
