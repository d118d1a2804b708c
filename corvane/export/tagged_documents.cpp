// The QuarkXPress tags and InDesign tagged-text files: their heads of paragraph styles, the
// layout chosen by style, and the writers that the export driver calls.
#include "corvane/export/export.h"
#include "corvane/export/html_export.h"
#include "corvane/export/tagged.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/settings/settings.h"

namespace corvane {

namespace {

// Written in array order, file head first. The style names must match the @Main:, @Sub:, @Subsub:
// and @Section: tags that the layouts put before each paragraph.
constexpr const char* xtg_head[] = {
    "<v4.0><e1>\n",
    "@Main=[S\"\",\"Main\"]<*L*h\"Standard\"*kn0*kt0*ra0*rb0*d0*p(45,-45,0,0,0,0,g,\"U.S. "
    "English\")*t(468,2,\"2  \")Ps100t0h100z12k0b0c\"Black\"f\"Arial\">\n",
    "@Sub=[S\"\",\"Sub\"]<*L*h\"Standard\"*kn0*kt0*ra0*rb0*d0*p(63,-45,0,0,0,0,g,\"U.S. "
    "English\")*t(468,2,\"2  \")Ps100t0h100z12k0b0c\"Black\"f\"Arial\">\n",
    "@Subsub=[S\"\",\"Subsub\"]<*L*h\"Standard\"*kn0*kt0*ra0*rb0*d0*p(81,-45,0,0,0,0,g,\"U.S. "
    "English\")*t(468,2,\"2  \")Ps100t0h100z12k0b0c\"Black\"f\"Arial\">\n",
    "@Section=[S\"\",\"Section\"]<*L*h\"Standard\"*kn0*kt0*ra0*rb0*d0*p(27,-27,0,0,12,0,g,\"U.S. "
    "English\")Ps100t0h100z12k0b0c\"Black\"f\"Arial\">\n",
};

// Kept apart from the styles because the platform line has to come before it in the file.
constexpr const char* ind_version =
    "<Version:5><FeatureSet:InDesign-Roman><ColorTable:=<Black:COLOR:CMYK:Process:0,0,0,1>>\n";

// The negative first-line indent makes a hanging indent: first lines start at 45 - 45 = 0, 63 - 45
// = 18 and 81 - 45 = 36, while turned lines start at 45, 63 and 81. Section starts at 27 - 27 = 0
// with 12 of space above. The names must match the <ParaStyle:...> tags of the layouts.
constexpr const char* ind_styles[] = {
    "<DefineParaStyle:Main=<pHyphenationLadderLimit:0><pLeftIndent:45.0000>"
    "<pFirstLineIndent:-45.0000><pHyphenation:0><pHyphenationZone:0.0><pSpaceBefore:0.0000>"
    "<cLeading:><pTabRuler:468\\,Right\\,.\\,0\\,\\;><cFont:><cSize:12><pKeepWithNext:1>>\n",
    "<DefineParaStyle:Sub=<pHyphenationLadderLimit:0><pLeftIndent:63.0000>"
    "<pFirstLineIndent:-45.0000><pHyphenation:0><pHyphenationZone:0.0><pSpaceBefore:0.0000>"
    "<cLeading:><pTabRuler:468\\,Right\\,.\\,0\\,\\;><cFont:><cSize:12><pKeepWithNext:1>>\n",
    "<DefineParaStyle:Subsub=<pHyphenationLadderLimit:0><pLeftIndent:81.0000>"
    "<pFirstLineIndent:-45.0000><pHyphenation:0><pHyphenationZone:0.0><pSpaceBefore:0.0000>"
    "<cLeading:><pTabRuler:468\\,Right\\,.\\,0\\,\\;><cFont:><cSize:12><pKeepWithNext:1>>\n",
    "<DefineParaStyle:Section=<pHyphenationLadderLimit:0><pLeftIndent:27.0>"
    "<pFirstLineIndent:-27.0><pHyphenation:0><pHyphenationZone:0.0><pSpaceBefore:12.0000>"
    "<cFont:><cSize:12><pKeepWithNext:1>>\n",
};

}  // namespace

// Builds the whole text in memory and leaves writing to do_xtg. The styles go in before the layout
// that refers to them.
std::string xtg_document(const std::vector<Entry>& entries) {
  TextSink sink;
  for (const char* line : xtg_head) sink.write(line);
  // Any style other than "indented" is laid out run-in.
  if (style == "indented")
    do_xtg_indented(entries, sink);
  else
    do_xtg_runin(entries, sink);
  // sink.text is a member, not a local variable, so a plain return would copy the whole document.
  return std::move(sink.text);
}

// Same plan as xtg_document, but the opening line depends on the platform.
std::string ind_document(const std::vector<Entry>& entries) {
  TextSink sink;
  // This tag must be the first line of an InDesign tagged-text file, so nothing may be written to
  // the sink ahead of it. On a platform not named here the text begins with ind_version.
  if (platform == "win32" || platform == "linux")
    sink.write("<ASCII-WIN>\n");
  else if (platform == "darwin")
    sink.write("<ASCII-MAC>\n");
  sink.write(ind_version);
  for (const char* line : ind_styles) sink.write(line);
  if (style == "indented")
    do_ind_indented(entries, sink);
  else
    do_ind_runin(entries, sink);
  return std::move(sink.text);
}

// The document is complete before write_export_file is called, and the result line is added only
// when that call reports success.
void do_xtg(const std::vector<Entry>& entries) {
  const std::string path = xp::export_file_path("do_xtg", ".xtg");
  if (xp::write_export_file("do_xtg", path, xtg_document(entries)))
    final_messages += "XTG index written to " + path + "\n";
}

// Works as do_xtg does; the suffix carries the .txt ending, which keeps the name distinct from the
// Index-Manager file of the same base name.
void do_ind(const std::vector<Entry>& entries) {
  const std::string path = xp::export_file_path("do_ind", "_indesign.txt");
  if (xp::write_export_file("do_ind", path, ind_document(entries)))
    final_messages += "InDesign index written to " + path + "\n";
}

// Each writer is entered under its function's name, the same string do_xtg and do_ind pass to the
// file helpers. The lambdas capture nothing, so settings are read when a writer runs, not at
// registration.
void register_tagged_writers() {
  register_export_writer("do_xtg", [](const Tree& t) { do_xtg(t); });
  register_export_writer("do_ind", [](const Tree& t) { do_ind(t); });
  register_export_writer("do_idxmgr", [](const Tree& t) { do_idxmgr(t); });
}

}  // namespace corvane
