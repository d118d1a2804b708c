// SKY Index 8 and tab-separated lines: four tab-separated fields per line, the three heading
// levels and one target; at most a locator-or-see line and a see-also line per record.
#include "corvane/export/export.h"
#include "corvane/interchange/interchange.h"
#include "support/re/re.h"

namespace corvane {

namespace {

// An empty string counts as absent, so an entry whose pages are "" falls through to its see
// reference.
bool present(const std::optional<std::string>& s) { return s && !s->empty(); }

using Convert = std::string (*)(std::string_view);

// The phrases in front of a target, per reference kind.
struct Phrases {
  const char* see;
  const char* under;
  const char* also;
  const char* alsounder;
};

// See-under shares the plain see wording here, so the two kinds look alike in a SKY line; the
// tab-separated phrases keep them apart.
constexpr Phrases sky8_phrases{"see ", "see ", "see also ", "see also "};
constexpr Phrases tabbed_phrases{"see ", "see under ", "see also ", "see also under "};

std::string plain(std::string_view s) { return text_decorate(s); }

// Subentries get no heading text from their parent: each entry must carry its own main, sub and
// subsub. An entry with no target writes no line itself, but its subentries are still walked,
// after any lines of its own.
void append_lines(std::string& out, const std::vector<Entry>& entries, Convert conv,
                  const Phrases& ph) {
  for (const Entry& e : entries) {
    // Empty levels keep their tabs: main "Fruit" with sub "apple" gives "Fruit\tapple\t\t", and
    // the target lands in the fourth field. import_sky8 takes its column count from the first line
    // and expects it of the rest.
    const std::string prefix = conv(e.main.value_or("")) + "\t" +
                               (present(e.sub) ? conv(*e.sub) : "") + "\t" +
                               (present(e.subsub) ? conv(*e.subsub) : "") + "\t";
    if (present(e.pages))
      out += prefix + conv(*e.pages) + "\n";
    else if (present(e.see))
      out += prefix + ph.see + conv(*e.see) + "\n";
    else if (present(e.under))
      out += prefix + ph.under + conv(*e.under) + "\n";
    if (present(e.also))
      out += prefix + ph.also + conv(*e.also) + "\n";
    else if (present(e.alsounder))
      out += prefix + ph.alsounder + conv(*e.alsounder) + "\n";
    append_lines(out, e.subentries, conv, ph);
  }
}

}  // namespace

std::string sky8_decorate(std::string_view str) {
  struct Step {
    const char* pattern;
    const char* repl;
  };
  // Bold is converted before italics, so "*_x_*" becomes "/b1_x_/b0" and then "/b1/i1x/i0/b0", the
  // nesting sky2lexmora reads back. The two anchored steps drop "!12:" or "$:" only at the start
  // of the text.
  static const Step steps[] = {
      {R"(^![0-9]+:)", ""},          {R"(^\$:)", ""},
      {R"(\*(.+?)\*)", "/b1\\1/b0"}, {R"(_(.+?)_)", "/i1\\1/i0"},
      {R"(%(.+?)%)", "/k1\\1/k0"},   {R"(\^(.+?)\^)", "/z1\\1/z0"},
      {R"(\{(.+?)\})", "/y1\\1/y0"}, {R"(@([^@]+)@)", "\u200F\\1\u200E"},
  };
  std::string s(str);
  for (const Step& st : steps) s = re::sub(re::compiled(st.pattern), st.repl, s);
  return s;
}

std::string do_entries_to_sky8(const std::vector<Entry>& entries) {
  std::string out;
  append_lines(out, entries, sky8_decorate, sky8_phrases);
  return out;
}

std::string do_entries_to_tabbed(const std::vector<Entry>& entries) {
  std::string out;
  append_lines(out, entries, plain, tabbed_phrases);
  return out;
}

// Gives one warning line per reference that append_lines passes over, or an empty string when
// nothing is dropped. Its conditions mirror the else-if chains there, so a change of precedence
// has to be made in both.
std::string left_out_references(const std::vector<Entry>& entries, const std::string& file) {
  std::string out;
  for (const Entry& e : entries) {
    std::string heading = e.main.value_or("");
    for (const auto* level : {&e.sub, &e.subsub})
      if (present(*level)) heading += ", " + **level;
    auto left_out = [&](const std::optional<std::string>& target, const char* phrase,
                        const char* room) {
      if (!present(target)) return;
      out += "Warning: \"" + std::string(phrase) + *target + "\" of \"" + heading +
             "\" is left out of the " + file + ", which has one " + room + " a heading.\n";
    };
    // The order of precedence of the writers: pages, see, see under; see also, see also under.
    if (present(e.pages)) {
      left_out(e.see, "see ", "line for the pages or see reference of");
      left_out(e.under, "see under ", "line for the pages or see reference of");
    } else if (present(e.see)) {
      left_out(e.under, "see under ", "line for the pages or see reference of");
    }
    if (present(e.also)) left_out(e.alsounder, "see also under ", "see also line for");
    out += left_out_references(e.subentries, file);
  }
  return out;
}

}  // namespace corvane
