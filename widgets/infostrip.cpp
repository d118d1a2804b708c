#include "widgets/infostrip.h"

#include "support/tk/tk.h"

namespace {

int next_strip_number = 0;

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
  tk::call({path_, "configure", "-height", "28"});
  status_lab = path_ + ".status_lab";
  tk::call({"label", status_lab, "-height", "1", "-relief", "sunken", "-anchor", "w", "-bd", "3"});
  tk::call({"pack", status_lab, "-side", "left", "-expand", "1", "-fill", "both"});
  tk::call({"pack", path_, "-side", "top", "-fill", "x", "-pady", "2 0", "-padx", "2 2"});
  // The strip keeps its own height whatever the label asks for.
  tk::call({"pack", "propagate", path_, "0"});
  style.clear();
  alpha.clear();
  export_ = std::string();
  group = std::string();
}

InfoStrip::~InfoStrip() {
  if (!tk::interp()) return;
  if (tk::try_call({"winfo", "exists", path_}).value_or("0") == "1")
    tk::try_call({"destroy", path_});
}

std::string InfoStrip::status_text() const {
  return "Style: " + style + " | Alphabetization: " + alpha + " | Export: " + or_none(export_) +
         " | Group: " + or_none(group);
}

void InfoStrip::update_status() { tk::call({status_lab, "configure", "-text", status_text()}); }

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
