// Tagged-text export: QuarkXPress tags (.xtg), InDesign tagged text (_indesign.txt) and
// Index-Manager text (_idxmgr.txt). Renderers and encoders turn the in-text mark-up into each
// format's codes and escape the characters the format reserves, so index text never becomes a
// tag; the layouts append to a TextSink and the writers write the text whole.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/model/entry.h"

namespace re {
struct Match;
}

namespace corvane {

struct TextSink;

// ---- QuarkXPress mark-up and encoding ---------------------------------------------------------

std::string xtg_decorate(const std::optional<std::string>& str);
// Printable ASCII (32 to 127) as itself, every other character as "<\#N>" (N decimal).
std::string xtg_encode_char(char32_t unichar);
std::string xtg_encode(std::string_view unistr);
// Text without mark-up: the reserved characters escaped, the rest encoded.
std::string xtg_literal(std::string_view str);

// ---- Tagged-text locators and cross-reference phrases -----------------------------------------

std::string do_pages_xtg(const Entry& entry);
std::string do_reference_xtg(const Entry& entry);
// One phrase each in the in-text mark-up (italic between "_"), shared with InDesign.
std::string do_see_xtg(const Entry& entry);
std::string do_under_xtg(const Entry& entry);
std::string do_seealso_xtg(const Entry& entry);
std::string do_alsounder_xtg(const Entry& entry);

// ---- InDesign mark-up, encoding and locators --------------------------------------------------

std::string ind_decorate(const std::optional<std::string>& str);
std::string ind_scp(const re::Match& match);
// Printable ASCII as itself, every other character as "<0xHHHH>" (at least four hex digits).
std::string ind_encode_char(char32_t unichar);
std::string ind_encode(std::string_view unistr);
// Text without mark-up: the reserved characters escaped, the rest encoded.
std::string ind_literal(std::string_view str);
std::string do_pages_ind(const Entry& entry);
std::string do_reference_ind(const Entry& entry);

// ---- Layouts ----------------------------------------------------------------------------------

void do_xtg_indented(const std::vector<Entry>& entries, TextSink& ifile);
void do_xtg_runin(const std::vector<Entry>& entries, TextSink& ifile);
void do_ind_indented(const std::vector<Entry>& entries, TextSink& ifile);
void do_ind_runin(const std::vector<Entry>& entries, TextSink& ifile);

// ---- Index-Manager text -----------------------------------------------------------------------

std::string idxmgr_decorate(const std::optional<std::string>& str);
std::string idxmgr_scp(const re::Match& match);
std::string do_page_idxmgr(std::string_view page);
std::string do_pages_idxmgr(const Entry& entry);
std::string do_reference_idxmgr(const Entry& entry);
std::string do_see_idxmgr(const Entry& entry);
std::string do_under_idxmgr(const Entry& entry);
std::string do_seealso_idxmgr(const Entry& entry);
std::string do_alsounder_idxmgr(const Entry& entry);
void do_idxmgr_indented(const std::vector<Entry>& entries, TextSink& ifile);

// ---- Documents and export files ---------------------------------------------------------------

// The text of each file ("\n" line ends) under the current settings.
std::string xtg_document(const std::vector<Entry>& entries);
std::string ind_document(const std::vector<Entry>& entries);
std::string idxmgr_document(const std::vector<Entry>& entries);

// export_path/<basename>.xtg, _indesign.txt and _idxmgr.txt; each appends its result line to
// final_messages.
void do_xtg(const std::vector<Entry>& entries);
void do_ind(const std::vector<Entry>& entries);
void do_idxmgr(const std::vector<Entry>& entries);

// Puts do_xtg, do_ind and do_idxmgr into the export driver's writer table; start-up calls it.
void register_tagged_writers();

}  // namespace corvane
