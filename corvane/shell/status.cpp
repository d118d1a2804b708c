// The status line: the settings shown in the status bar.
#include <stdexcept>
#include <string>

#include "corvane/shell/shell.h"
#include "widgets/infostrip.h"

namespace corvane {
namespace {

// Holds a pointer to the switch, not a copy of its value, so export_names sees each setting as it
// stands at the call.
struct ExportName {
  const bool* on;
  const char* name;
};

// In the order the status bar lists them.
const ExportName export_table[] = {
    {&export_text, "Text"},        {&export_html, "HTML"},     {&export_rtf, "RTF"},
    {&export_rtfp, "Plain RTF"},   {&export_cin, "Cindex"},    {&export_sky8, "SKY"},
    {&export_epub, "EPUB"},        {&export_mbk, "MBK"},       {&export_tabbed, "Tabbed"},
    {&export_ind, "InDesign"},     {&export_idxmgr, "Index-Manager"},
    {&export_quark, "QuarkXPress"},
};

}  // namespace

// With only export_text and export_rtf on, this gives "Text, RTF": the separator goes in only once
// a name is there.
std::string export_names() {
  std::string names;
  for (const auto& e : export_table) {
    if (!*e.on) continue;
    if (!names.empty()) names += ", ";
    names += e.name;
  }
  return names.empty() ? "None" : names;
}

void set_status(bool nogroup) {
  // status_bar is a null pointer until the bar is built, so a call that comes too early throws
  // here instead of dereferencing it.
  if (!status_bar) throw std::logic_error("set_status: the status bar does not exist yet");
  // Any style but "indented" shows as Run-in.
  status_bar->set_style(style == "indented" ? "Indented" : "Run-in");
  status_bar->set_alpha(alpha == "ww" ? "Word-by-word" : "Letter-by-letter");
  if (nogroup) {
    status_bar->set_group("None");
  } else {
    auto group = status_bar->get_group();
    if (!group || group->empty()) status_bar->set_group("None");
  }
  status_bar->set_export(export_names());
}

}  // namespace corvane
