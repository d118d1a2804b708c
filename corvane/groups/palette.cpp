// The Add to Group palette: a small window on top of the others that lists every group; a row
// puts the card at the insertion cursor into that group. On Windows it is a picker.
#include <memory>
#include <string>

#include "corvane/groups/internal.h"
#include "corvane/preview/preview.h"
#include "corvane/shell/shell.h"
#include "support/fit/fit.h"
#include "support/tk/tk.h"
#include "widgets/picker.h"

namespace corvane {

using namespace groups_detail;

namespace {

// The palette's picker on Windows; it lives until the next palette replaces it.
std::unique_ptr<Picker> picker;

constexpr const char* palette_path = ".groups_popup";

}  // namespace

void do_groups_popup(const opt_str&, bool silent) {
  if (groups.empty()) {
    if (!silent)
      inform("Add to Group", "There are no groups. Click Groups > New Group to create a group.");
    return;
  }
  // Asked for again, the palette comes back as it was left: a minimised one stays out of sight
  // otherwise, and the menu entry seems to do nothing.
  if (window_open(groups_popup)) return tk::raise_again(*groups_popup);

  const bool windows = platform == "win32";
  std::string path;
  if (windows) {
    picker = std::make_unique<Picker>(root);
    picker->set_title("Add to Group");
    path = picker->path();
  } else {
    path = palette_path;
    tk::call({"toplevel", path});
    tk::call({"wm", "title", path, "Add to Group"});
  }
  groups_popup = path;

  const WindowSize size = groups_palette_size(platform, int(groups.size()));
  if (!groups_x || !groups_y || *groups_x == 0 || *groups_y == 0) {
    const RootPlace main = root_place();
    groups_x = main.x + 50;
    groups_y = main.y + 110;
  }
  tk::call({"wm", "geometry", path,
            std::to_string(size.width) + "x" + std::to_string(size.height) + "+" +
                std::to_string(*groups_x) + "+" + std::to_string(*groups_y)});
  tk::call({"wm", "attributes", path, "-topmost", "1"});

  std::string frame;
  if (windows) {
    frame = picker->frame;
  } else {
    frame = path + ".frame";
    tk::call({"frame", frame});
    tk::call({"pack", frame});
  }
  tk::call({frame, "configure", "-padx", windows ? "5" : "1", "-pady", "2"});

  int row = 0;
  for (const std::string& id : groups.keys) {
    const std::string& name = *groups.find(id);
    if (windows) {
      picker->add(std::nullopt, [id](const HoverFrame::Event&) { groups_row(id); }, name);
      continue;
    }
    const std::string label = frame + ".row" + std::to_string(row);
    tk::call({"label", label, "-text", name, "-height", "1", "-width", "14"});
    tk::call({"grid", label, "-row", std::to_string(row), "-column", "0", "-pady", "2"});
    tk::call({"bind", label, "<ButtonRelease-1>", tk::bind_script({"::corvane::groups_row", id})});
    tk::call({"bind", label, "<Button-1>", tk::make_list({"focus", path})});
    palette_row_keys(label, {"::corvane::groups_row", id});
    ++row;
  }
  if (!windows) {
    tk::call({"bind", path, "<Escape>", tk::make_list({"destroy", path})});
    tk::call({"bind", path, "<Enter>", tk::make_list({"focus", path})});
  }
  tk::call({"bind", path, "<Configure>", "::corvane::groups_move"});
  fit::fit_window(path);
}

void groups_row(std::string group_id) {
  // A palette left open while another index was opened or started still lists the groups of the
  // one before. Its rows name no group of this index: the card would be tagged and the group made
  // current with nothing to show for it, the membership would be dropped at the next save, and
  // Edit Group would have no group to edit. The row refuses, and the palette shows this index's
  // groups in its place (or stays closed, when this index has none). It is built again once this
  // row's event is over: on Windows the new picker replaces the one whose row is running.
  if (!groups.find(group_id)) {
    my_beep();
    close_groups();
    tk::call({"after", "idle", tk::make_list({"::corvane::do_groups_popup", "", "1"})});
    return;
  }
  add_to_group(std::nullopt, group_id);
}

void groups_move(const opt_str&) {
  if (!window_open(groups_popup)) return;
  // The frame's place, title bar included: the place that the next opening's geometry gives back.
  if (const auto place = fit::frame_place(*groups_popup)) {
    groups_x = place->x;
    groups_y = place->y;
  }
}

void close_groups(const opt_str&) {
  if (!window_open(groups_popup)) return;
  groups_move();
  tk::call({"destroy", *groups_popup});
}

}  // namespace corvane
