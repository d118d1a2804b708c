#include "widgets/infostrip.h"

#include <algorithm>

#include "support/tk/tk.h"

namespace {

int next_strip_number = 0;
constexpr int one_line_height = 28;

const std::string& or_none(const std::optional<std::string>& s) {
  static const std::string none = "None";
  return s && !s->empty() ? *s : none;
}

}  // namespace

InfoStrip::InfoStrip(const std::string& parent, const std::vector<std::string>& options) {
  path_ = parent == "." ? std::string() : parent;
  path_ += ".infostrip";
  path_ += std::to_string(++next_strip_number);
  std::vector<std::string> create = {"frame", path_};
  create.insert(create.end(), options.begin(), options.end());
  tk::call(create);
  tk::call({path_, "configure", "-height", std::to_string(one_line_height)});
  status_lab = path_ + ".status_lab";
  tk::call({"label", status_lab, "-height", "1", "-relief", "sunken", "-anchor", "w", "-bd", "3"});
  tk::call({"pack", status_lab, "-side", "left", "-expand", "1", "-fill", "both"});
  tk::call({"pack", path_, "-side", "top", "-fill", "x", "-pady", "2 0", "-padx", "2 2"});
  // The strip keeps its own height whatever the label asks for.
  tk::call({"pack", "propagate", path_, "0"});
  // A status line longer than the window (every export format switched on) wraps, and the strip
  // grows to show it whole rather than cut it at the window's edge.
  tk::command(path_ + "_fit", [this](const tk::Args&) {
    fit();
    return std::string();
  });
  tk::call({"bind", path_, "<Configure>", path_ + "_fit"});
  style.clear();
  alpha.clear();
  export_ = std::string();
  group = std::string();
}

InfoStrip::~InfoStrip() {
  if (!tk::interp()) return;
  if (tk::try_call({"winfo", "exists", path_}).value_or("0") == "1")
    tk::try_call({"destroy", path_});
  tk::delete_command(path_ + "_fit");
}

std::string InfoStrip::status_text() const {
  return "Style: " + style + " | Alphabetization: " + alpha + " | Export: " + or_none(export_) +
         " | Group: " + or_none(group);
}

void InfoStrip::update_status() {
  tk::call({status_lab, "configure", "-text", status_text()});
  fit();
}

void InfoStrip::fit() {
  const int width = std::stoi(tk::call({"winfo", "width", path_}));
  // Before the strip is first laid out its width is 1: nothing to wrap against yet.
  if (width <= 1) return;
  const int border = 2 * 3 + 4;
  // The label's own height then follows its lines, one line's as long as the text fits.
  tk::call({status_lab, "configure", "-wraplength", std::to_string(std::max(width - border, 1)),
            "-height", "0", "-justify", "left"});
  const int wanted = std::max(one_line_height, std::stoi(tk::call({"winfo", "reqheight", status_lab})));
  if (std::to_string(wanted) != tk::call({path_, "cget", "-height"}))
    tk::call({path_, "configure", "-height", std::to_string(wanted)});
}

void InfoStrip::set_style(const std::string& text) {
  style = text;
  update_status();
}

void InfoStrip::set_alpha(const std::string& text) {
  alpha = text;
  update_status();
}

void InfoStrip::set_group(const std::optional<std::string>& text) {
  group = text;
  update_status();
}

void InfoStrip::set_export(const std::optional<std::string>& text) {
  export_ = text;
  update_status();
}
