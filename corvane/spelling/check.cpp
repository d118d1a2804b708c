// The spell check of the edit pane, the suggestions tooltip and the word harvest.
#include <algorithm>
#include <filesystem>
#include <set>
#include <stdexcept>

#include "corvane/files/files.h"
#include "corvane/shell/shell.h"
#include "corvane/spelling/spelling.h"
#include "support/log/log.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

void info_box(const std::string& title, const std::string& message) {
  tk::call({"tk_messageBox", "-parent", root, "-icon", "info", "-type", "ok", "-title", title,
            "-message", message});
}

// The pane's lines, line 1 first, up to and including the line of its end index.
std::vector<std::string> pane_lines() {
  std::vector<std::string> lines = tk::text_lines(input_text);
  lines.emplace_back();
  return lines;
}

// Dereferences spell, so the dictionary must be loaded first. The lower-case retry lets a
// capitalised word pass when the dictionary holds only its lower-case form.
bool misspelled(const std::string& word) {
  if (spell->contains(word)) return false;
  if (spell->contains(text::lower(word))) return false;
  if (is_abbrev(word)) return false;
  return !is_number(word) && !is_percent(word);
}

}  // namespace

// Marks the whole pane afresh, then moves the cursor to the first mark or reports that there is
// none.
void check_spelling(const opt_str&) {
  if (spelling_services.remove_marks) spelling_services.remove_marks();
  // Deleting the tag drops its colours along with its ranges, which is why they are configured
  // again below once a mark exists.
  tk::call({input_text, "tag", "delete", "spell"});
  // Must come before the loop, since misspelled uses spell without a check.
  if (!spell) load_dictionary();
  const std::vector<std::string> lines = pane_lines();
  for (std::size_t n = 0; n < lines.size(); ++n) {
    // Tk counts lines from 1 and columns from 0: a mark from 4 to 9 in lines[0] tags 1.4 up to,
    // but not including, 1.9.
    const std::string line_no = std::to_string(n + 1);
    for (const SpellMark& m : line_marks(lines[n], spell_lang, misspelled))
      tk::call({input_text, "tag", "add", "spell", line_no + "." + std::to_string(m.start),
                line_no + "." + std::to_string(m.end)});
  }
  // The reply is the start and end of the first range, or an empty list when nothing is tagged.
  // The cursor goes to first[1], just behind the first marked word.
  const auto first = tk::split_list(tk::call({input_text, "tag", "nextrange", "spell", "1.0"}));
  if (first.size() >= 2) {
    tk::call({input_text, "see", first[1]});
    tk::call({input_text, "mark", "set", "insert", first[1]});
    tk::call({input_text, "tag", "configure", "spell", "-background", "Pink", "-foreground",
              input_fgd});
    if (groups.find("spell_xyzzy") && spelling_services.group_on_marks)
      spelling_services.group_on_marks(current_group == std::string("spell_xyzzy"));
  } else {
    info_box("Check Spelling", "There are no spelling errors.");
  }
  tk::call({"focus", input_text});
}

// Does nothing while no dictionary is loaded; it does not load one itself. Suggestions appear in
// alphabetical order, not by likelihood.
void show_correction(const std::string& word) {
  if (!spell || word.empty()) return;
  std::vector<std::string> c = spell->candidates(word);
  std::string msg = "(no suggestions)";
  if (!c.empty()) {
    std::sort(c.begin(), c.end());
    msg = text::join(c, ", ");
  }
  if (spelling_services.show_tooltip) spelling_services.show_tooltip(msg);
}

bool in_dicts(const std::string& word, const std::vector<std::unique_ptr<myspell::MySpell>>& dicts) {
  for (const auto& d : dicts)
    if (d->contains(word)) return true;
  return false;
}

// Lists the pane's words that neither the spelling language's checker nor the reference
// dictionaries contain, less those in caught_words.txt. That file is created empty when absent and
// otherwise only read; the result goes to catch_words.txt.
void scan_for_dict(const opt_str&) {
  const std::vector<std::string> lines = pane_lines();
  const std::string target = spell_lang;
  if (!spell) load_dictionary();
  std::vector<std::unique_ptr<myspell::MySpell>> dicts;
  for (const std::string& code : reference_languages(target))
    dicts.push_back(std::make_unique<myspell::MySpell>(code));

  const std::string folder = my_path + "/" + target;
  if (!fs::is_directory(folder)) fs::create_directory(folder);
  const std::string caught_file = folder + "/caught_words.txt";
  if (!fs::is_regular_file(caught_file)) {
    if (opt_str err = write_file_atomic(caught_file, ""))
      throw std::runtime_error("scan_for_dict: Could not create " + caught_file + ": " + *err);
  }
  // The seed word is never reported, even when caught_words.txt is empty.
  std::set<std::string> caught = {"foo"};
  {
    std::string bytes;
    if (std::FILE* f = std::fopen(caught_file.c_str(), "rb")) {
      char buf[65536];
      std::size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
      std::fclose(f);
    } else {
      throw std::runtime_error("scan_for_dict: Could not read " + caught_file);
    }
    if (!text::is_valid_utf8(bytes))
      throw std::runtime_error("scan_for_dict: " + caught_file + " is not UTF-8 text");
    // Trimmed, so that blanks around a word in the file do not stop it from matching.
    for (const std::string& line : text::split_lines(bytes)) caught.insert(text::trim(line));
  }

  std::set<std::string> found = {"foo"};
  std::string out;
  int count = 0;
  for (const std::string& line : lines)
    for (const std::string& word : harvest_words(line, target)) {
      // Looked up exactly as harvested, without the lower-case retry that misspelled makes.
      if (spell->contains(word) || in_dicts(word, dicts)) continue;
      // A word that occurs three times is written and counted once, at its first place in the
      // pane.
      if (found.count(word) || caught.count(word)) continue;
      out += word + "\n";
      ++count;
      found.insert(word);
    }
  const std::string out_file = folder + "/catch_words.txt";
  // Written even when nothing was found, so the list of an earlier scan does not linger.
  if (opt_str err = write_file_atomic(out_file, platform_line_ends(out)))
    throw std::runtime_error("scan_for_dict: Could not write " + out_file + ": " + *err);
  info_box("Scan for dictionary", "Scan completed; found " + std::to_string(count) +
                                      " words; saved to:\n" + out_file);
}

}  // namespace corvane
