// The card dialog: the ways into it, its window, fields, buttons and keys, and its closing.
#include <cmath>
#include <string>
#include <vector>

#include "corvane/cards/cards.h"
#include "corvane/cards/internal.h"
#include "corvane/editpane/editpane.h"
#include "corvane/model/model.h"
#include "corvane/preview/preview.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/fit/fit.h"
#include "support/log/log.h"
#include "support/re/re.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

using namespace cards_detail;

const std::string dlog_path = ".edit_dlog";
const std::string nbsp = "\u00a0";

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

struct Placement {
  const char* platform;
  const char* remembered;  // size prefix at the remembered position
  const char* centred;     // size prefix when centred
  int width, height;       // the centred size
};
constexpr Placement placements[] = {
    {"win32", "500x350+", "500x350+", 500, 350},
    {"darwin", "575x350+", "575x365+", 575, 365},
    {"linux", "590x360+", "590x360+", 590, 360},
};

struct TypeRadio {
  const char* name;
  const char* text;
  const char* value;
  int mac_width, width;
};
constexpr TypeRadio type_radios[] = {
    {"pages_radio", "Page(s)", "pages", 9, 7},
    {"see_radio", "See", "see", 6, 5},
    {"under_radio", "See under", "under", 10, 8},
    {"also_radio", "See also", "also", 10, 8},
    {"alsounder_radio", "See also under", "alsounder", 16, 11},
};

bool present(const opt_str& v) { return v && !v->empty(); }
bool mac() { return platform == "darwin"; }

// Gives what is to stay in place when the dialog grows to its widgets.
fit::Keep place_dialog(const std::string& dlog) {
  const int w = std::stoi(tk::call({"winfo", "width", root}));
  const int h = std::stoi(tk::call({"winfo", "height", root}));
  const int x = std::stoi(tk::call({"winfo", "x", root}));
  const int y = fit::inside_top(root);
  for (const Placement& p : placements) {
    if (platform != p.platform) continue;
    if (edit_x && edit_y && *edit_x != 0 && *edit_y != 0) {
      // Where it was closed, but all of it on the screen: a dialog dragged partly off the
      // screen would otherwise come back with its buttons out of reach.
      // The remembered place is the frame's.
      const fit::Place at = fit::on_screen(
          {*edit_x, *edit_y}, p.width + fit::frame_width, p.height + fit::frame_height,
          std::stoi(tk::call({"winfo", "screenwidth", root})),
          std::stoi(tk::call({"winfo", "screenheight", root})));
      tk::call({"wm", "geometry", dlog,
                p.remembered + std::to_string(at.x) + "+" + std::to_string(at.y)});
      return fit::Keep::corner;
    }
    const int cx = static_cast<int>(std::trunc(x + (w - p.width) / 2.0));
    const int cy = static_cast<int>(std::trunc(y + (h - p.height) / 2.0));
    tk::call({"wm", "geometry", dlog, p.centred + std::to_string(cx) + "+" + std::to_string(cy)});
    return fit::Keep::middle;
  }
  return fit::Keep::corner;
}

// One heading row: label and entry; the entry's path is returned.
std::string heading_row(const std::string& parent, const std::string& name,
                        const std::string& label, const std::string& var, const opt_str& value) {
  const std::string frame = parent + "." + name + "_frame";
  tk::call({"frame", frame});
  const std::string label_var = var + "_label";
  tk::set_var(label_var, label);
  tk::call({"label", frame + "." + name + "_label", "-textvariable", label_var, "-height", "2",
            "-justify", "left"});
  tk::call({"pack", frame + "." + name + "_label", "-side", "left"});
  tk::set_var(var, present(value) ? *value : "");
  const std::string entry = frame + "." + name + "_entry";
  tk::call({"entry", entry, "-textvariable", var, "-width", "57"});
  tk::call({"pack", entry, "-side", "left"});
  tk::call({"pack", frame});
  return entry;
}

void build_fields(const std::string& dlog, const CardItem& card, bool new_, bool replaceall) {
  const std::string headings = dlog + ".headings_frame";
  tk::call({"labelframe", headings, "-text", "Headings", "-padx", "28", "-pady", "10", "-width",
            "455"});
  tk::call({"grid", "propagate", headings, "0"});
  main_entry = heading_row(headings, "main", "Main" + repeat(nbsp, 6), main_str, card.main);
  sub_entry = heading_row(headings, "sub", "Sub" + repeat(nbsp, 8), sub_str, card.sub);
  subsub_entry =
      heading_row(headings, "subsub", "Sub-sub" + repeat(nbsp, 1), subsub_str, card.subsub);
  tk::call({"pack", headings});

  const std::string locator = dlog + ".locator_frame";
  tk::call({"labelframe", locator, "-text", "Page/Reference type", "-padx", "20", "-pady", "5",
            "-width", "450"});
  tk::call({"grid", "propagate", locator, "0"});
  if (!tk::get_var(temp_locator_type)) tk::set_var(temp_locator_type, "pages");
  if (!new_) tk::set_var(temp_locator_type, card.type.value_or(""));
  const std::string buttons = locator + ".loc_buttons_frame";
  tk::call({"frame", buttons});
  for (const TypeRadio& r : type_radios) {
    const std::string w = buttons + "." + r.name;
    tk::call({"radiobutton", w, "-text", r.text, "-value", r.value, "-variable",
              temp_locator_type, "-width", std::to_string(mac() ? r.mac_width : r.width)});
    tk::call({"pack", w, "-side", "left"});
  }
  tk::call({"pack", buttons});
  const std::string entry_frame = locator + ".locator_entry_frame";
  tk::call({"frame", entry_frame, "-pady", "10"});
  tk::set_var(locator_str, present(card.locator) ? *card.locator : "");
  locator_entry = entry_frame + ".locator_entry";
  tk::call({"entry", locator_entry, "-textvariable", locator_str, "-width", "55"});
  // Typing replaces a locator that the field shows when it gets the focus.
  tk::call({"bind", locator_entry, "<FocusIn>", "::corvane::select_text %W"});
  tk::call({"pack", locator_entry});
  tk::call({"pack", entry_frame});
  tk::call({"pack", locator});

  if (!tk::get_var(temp_insert_pos)) tk::set_var(temp_insert_pos, "");
  tk::set_var(propagate_var, "0");
  const std::string insert = dlog + ".insert_frame";
  tk::call({"frame", insert, "-pady", "10"});
  if (!new_) {
    tk::set_var(temp_insert_pos, replaceall ? "replaceall" : "replace");
    tk::call({"checkbutton", insert + ".prop_box", "-text", "Propagate heading changes?",
              "-variable", propagate_var, "-width", mac() ? "25" : "50", "-anchor", "s",
              "-justify", "left"});
    tk::call({"pack", insert + ".prop_box"});
  } else {
    const std::string pos = tk::get_var(temp_insert_pos).value_or("");
    const bool bottom_only = editing_group || editing_sorted;
    if (bottom_only || (pos != "bottom" && pos != "current")) tk::set_var(temp_insert_pos, "bottom");
    tk::call({"radiobutton", insert + ".bottom_radio", "-text", "Insert at bottom", "-variable",
              temp_insert_pos, "-value", "bottom", "-width", "17"});
    tk::call({"pack", insert + ".bottom_radio", "-side", "left"});
    tk::call({"radiobutton", insert + ".current_radio", "-text", "Insert after current item",
              "-variable", temp_insert_pos, "-value", "current", "-width", "17"});
    tk::call({"pack", insert + ".current_radio", "-side", "left"});
    // In the group and sorted views a new card can only go to the bottom.
    if (bottom_only) tk::call({insert + ".current_radio", "configure", "-state", "disabled"});
  }
}

const char* help_script = "::corvane::card_help";

void build_buttons(const std::string& dlog) {
  tk::call({"pack", dlog + ".insert_frame"});
  const std::string frame = dlog + ".control_buttons_frame";
  tk::call({"frame", frame, "-pady", "10"});
  struct Button {
    const char* name;
    const char* text;
    const char* command;
    const char* column;
  };
  const Button buttons[] = {{"save_btn", "Save", "::corvane::card_save_action", "1"},
                            {"cancel_btn", "Cancel", "::corvane::close_edit", "2"},
                            {"help_btn", "Help", help_script, "3"}};
  for (const Button& b : buttons) {
    const std::string w = frame + "." + b.name;
    tk::call({"button", w, "-text", b.text, "-width", "10", "-height", "1", "-command",
              b.command});
    tk::call({"grid", w, "-row", "1", "-column", b.column, "-sticky", "ew", "-padx", "5", "-pady",
              "5"});
  }
  tk::call({"pack", frame});
  tk::bind_return_release(dlog, "::corvane::card_save_action");
  tk::call({"bind", dlog, "<End>", "::corvane::card_focus_locator"});
  tk::call({"bind", dlog, "<Escape>", "::corvane::close_edit %W"});
  tk::call({"focus", main_entry});
  tk::call({"bind", dlog, "<F1>", help_script});
  tk::call({"bind", dlog, mac() ? "<Command-Key-8>" : "<Control-Key-8>",
            "::corvane::card_join_entry"});
}

// The typing aids of the edit pane, in the dialog's fields: autocomplete, its Escape, Tab and
// BackSpace (only for a new card: a card being edited is retyped, never completed, and its
// Escape, Tab and BackSpace stay the dialog's and the entry's own), the collapse key and the
// emphasis keys (bold and italic only for the locators).
void bind_field_keys(const std::string& entry, bool heading, bool new_) {
  const std::string event_words = " %W %K %A %s %k";
  const struct {
    const char* sequence;
    const char* command;
  } keys[] = {{"<Any-KeyRelease>", "::corvane::handle_keyrelease_entry"},
              {"<Escape>", "::corvane::handle_esc_entry"},
              {"<Tab>", "::corvane::handle_tab_entry"},
              {"<BackSpace>", "::corvane::handle_backspace_entry"}};
  if (new_) {
    for (const auto& k : keys)
      tk::call({"bind", entry, k.sequence, std::string(k.command) + event_words});
    // A key's release is judged by its press, which the field remembers by the key code.
    remember_key_presses(entry);
  }
  const std::string chord = mac() ? "Command" : "Control";
  tk::call({"bind", entry, "<" + chord + "-Key-5>", "::corvane::collapse_one_entry %W"});
  const std::string emphasis = mac() ? "bigum" : "bighm";
  for (char c : heading ? emphasis : std::string("bi"))
    tk::call({"bind", entry, "<" + chord + "-" + std::string(1, c) + ">",
              "::corvane::do_emph_entry" + event_words});
  if (card_services.bind_field_keys) card_services.bind_field_keys(entry, heading);
}

// The card of the edit pane that the dialog works on: its line is marked, and its text kept,
// so that a save writes over that line only while it still holds that card.
void take_source(bool from_pane) {
  card_source_text.reset();
  if (!from_pane) return;
  tk::call({input_text, "mark", "set", card_source_mark, "insert linestart"});
  tk::call({input_text, "mark", "gravity", card_source_mark, "left"});
  card_source_text = tk::call({input_text, "get", "insert linestart", "insert lineend"});
}

void refill(const CardItem& card) {
  tk::set_var(main_str, card.main.value_or(""));
  tk::set_var(sub_str, card.sub.value_or(""));
  tk::set_var(subsub_str, card.subsub.value_or(""));
  tk::set_var(locator_str, card.locator.value_or(""));
  tk::set_var(temp_locator_type, present(card.type) ? *card.type : "pages");
}

}  // namespace

bool card_dialog_unsaved() {
  if (!edit_dlog_open()) return false;
  const auto field = [](const std::string& var) { return tk::get_var(var).value_or(""); };
  // A saved new card leaves its type and locator for the next one; only headings make a card.
  if (edit_window_new)
    return !text::trim(field(main_str) + field(sub_str) + field(subsub_str)).empty();
  const CardItem& c = current_item;
  return field(main_str) != c.main.value_or("") || field(sub_str) != c.sub.value_or("") ||
         field(subsub_str) != c.subsub.value_or("") ||
         field(locator_str) != c.locator.value_or("") ||
         field(temp_locator_type) != (present(c.type) ? *c.type : "pages");
}

bool edit_dlog_open() {
  return edit_dlog && tk::call({"winfo", "exists", *edit_dlog}) == "1" &&
         tk::call({"winfo", "toplevel", *edit_dlog}) == *edit_dlog;
}

std::string card_dialog(const opt_str& main, const opt_str& sub, const opt_str& subsub,
                        const opt_str& type, const opt_str& locator, bool new_, bool replaceall,
                        bool refresh, bool from_preview) {
  const CardItem card{main, sub, subsub, type, locator};
  // A save follows the order the card was picked in: the preview may be switched to the other
  // order while the dialog is open, and a card of one locator must not be written over every
  // copy, nor a card of every copy looked for as one locator.
  const bool picked_in_page_order = from_preview && preview_style == "page";
  if (edit_dlog_open()) {
    // The window itself takes no keys: what was typed next would be lost. The field left has them.
    tk::focus_where_left(*edit_dlog);
    if (platform == "linux") {
      tk::bring_forward(*edit_dlog);
    }
    // A call that does not refill the dialog leaves current_item with the card the fields
    // show, so that a save rewrites only that card's copies and heading. A refill also takes
    // over where the card came from: a card of the edit pane is written over its own line, a
    // card picked in the preview over every copy of it, never over the cards of the one before.
    if (refresh && !edit_new) {
      current_item = card;
      refill(card);
      tk::set_var(temp_insert_pos, replaceall ? "replaceall" : "replace");
      edit_window_from_page_order = picked_in_page_order;
      take_source(!replaceall && !from_preview);
    }
    return "break";
  }
  current_item = card;
  take_source(!new_ && !replaceall && !from_preview);
  edit_new = new_;
  edit_window_new = new_;
  edit_window_from_page_order = picked_in_page_order;
  const std::string dlog = dlog_path;
  tk::call({"toplevel", dlog});
  edit_dlog = dlog;
  tk::call({"wm", "attributes", dlog, "-topmost", "1"});
  tk::call({"wm", "protocol", dlog, "WM_DELETE_WINDOW", "::corvane::close_edit"});
  if (platform == "linux") tk::call({"wm", "transient", dlog, root});
  const fit::Keep keep = place_dialog(dlog);
  tk::call({"wm", "title", dlog, new_ ? "New Item" : "Edit Item"});
  build_fields(dlog, card, new_, replaceall);
  for (const std::string* entry : {&main_entry, &sub_entry, &subsub_entry})
    bind_field_keys(*entry, true, new_);
  bind_field_keys(locator_entry, false, new_);
  build_buttons(dlog);
  fit::fit_window(dlog, keep);
  return "break";
}

std::string new_card(const opt_str&) {
  card_dialog(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, true);
  return "break";
}

void edit_card(const opt_str&, const opt_str& card, bool refresh, bool from_preview) {
  std::string text = present(card) ? *card
                                   : tk::call({input_text, "get", "insert linestart",
                                               "insert lineend"});
  if (re::match("\\s*$", text)) {
    new_card();
    return;
  }
  const std::string dlog = edit_dlog.value_or("");
  const bool open = edit_dlog_open();
  if (re::match("#", text)) {
    if (open) set_topmost(dlog, false);
    const bool yes = ask_yes("Edit Item",
                             "The current item is commented out. Do you want to remove the "
                             "comment and continue editing?");
    if (open) set_topmost(dlog, true);
    if (!yes) return;
    text = re::sub("^#+", "", text);
  }
  const Card parsed = parse_card(text, false);
  if (!present(parsed.main) && !present(parsed.sub) && !present(parsed.subsub)) {
    if (open) set_topmost(dlog, false);
    warn("Edit Item",
         "The current item is not well-formed. Please make corrections in the Edit pane.");
    if (open) set_topmost(dlog, true);
    return;
  }
  card_dialog(parsed.main, parsed.sub, parsed.subsub, type_word(parsed.sep.value_or("")),
              parsed.target, false, false, refresh, from_preview);
}

void collapse_one_entry(const opt_str&) {
  for (const std::string* entry : {&sub_entry, &subsub_entry})
    if (tk::call({"winfo", "exists", *entry}) == "1") tk::call({*entry, "delete", "0", "end"});
}

void close_edit(const opt_str&) {
  if (!edit_dlog_open()) return;
  take_help_back_from(*edit_dlog);
  // The frame's place, title bar included, so that the next dialog opens exactly here.
  if (const auto place = fit::frame_place(*edit_dlog)) {
    edit_x = place->x;
    edit_y = place->y;
  }
  tk::call({"destroy", *edit_dlog});
}

void select_text(const opt_str& e) {
  if (!e || tk::call({"winfo", "exists", *e}) != "1") return;
  if (tk::call({"winfo", "class", *e}) != "Entry") return;
  if (tk::call({*e, "get"}).empty()) return;
  tk::call({*e, "selection", "range", "0", "end"});
}

void join_entry(const std::string& main_var, const std::string& sub_var,
                const std::string& subsub_var) {
  const std::string joined = tk::get_var(main_var).value_or("") + " " +
                             tk::get_var(sub_var).value_or("") + " " +
                             tk::get_var(subsub_var).value_or("");
  tk::set_var(main_var, text::trim(joined));
  tk::set_var(sub_var, "");
  tk::set_var(subsub_var, "");
}

void edit_from_preview(const opt_str&, bool refresh) {
  if (!text_for_jump) get_text_for_jump();
  if (!text_for_jump) {
    my_beep();
    lg::debug("edit_from_preview: no text for jump found");
    return;
  }
  const std::string heading = *text_for_jump;
  const opt_str type = type_for_edit;
  std::string target = target_for_edit.value_or("");
  if (type && *type == "pages") target = re::sub("\u2013", "-", target);
  text_for_jump.reset();
  type_for_edit.reset();
  target_for_edit.reset();
  std::vector<std::string> parts;
  const std::string joined = re::sub("=", "&", heading);
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = joined.find('|', start);
    parts.push_back(joined.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  const opt_str main = parts[0];
  const opt_str sub = parts.size() >= 2 ? opt_str(parts[1]) : std::nullopt;
  const opt_str subsub = parts.size() == 3 ? opt_str(parts[2]) : std::nullopt;
  card_dialog(main, sub, subsub, type, target, false, true, refresh, true);
}

namespace cards_detail {

void save_action() {
  if (!edit_dlog_open()) return;
  const bool propagate = tk::get_var(propagate_var).value_or("0") == "1";
  save_card(main_str, sub_str, subsub_str, tk::get_var(locator_str).value_or(""),
            tk::get_var(temp_locator_type).value_or(""), tk::get_var(temp_insert_pos).value_or(""),
            *edit_dlog, edit_window_new, current_item, propagate, main_entry,
            edit_window_from_page_order);
}

// Shows the dialog's help topic when the help browser is there to show it. The dialog stays on
// top of the other windows, so its help would open beneath it, unread: while the dialog is open
// the help belongs to it, and the window manager keeps it above the dialog.
void show_help_topic() {
  if (tk::call({"info", "commands", "::corvane::show_help"}).empty()) return;
  tk::call({"::corvane::show_help", "newedit"});
  if (edit_dlog_open()) lend_help_to(*edit_dlog);
}

}  // namespace cards_detail
}  // namespace corvane
