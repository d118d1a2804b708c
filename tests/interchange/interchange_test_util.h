// Building blocks of the interchange tests: default settings, terse entry records, a scratch
// folder, and a user interface that records what a reader shows and answers from a script.
#pragma once
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/interchange/interchange.h"
#include "corvane/model/entry.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/settings/settings.h"

namespace corvane::testing {

class InterchangeTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override {
    reset();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  static void reset() {
    set_defaults();
    platform = "linux";
    set_range_seps();
    final_messages.clear();
    cur_path.reset();
  }
  // A fresh folder of this test's own.
  const std::filesystem::path& dir() {
    if (dir_.empty()) {
      std::string templ = (std::filesystem::temp_directory_path() / "interchange_XXXXXX").string();
      dir_ = mkdtemp(templ.data());
    }
    return dir_;
  }
  std::filesystem::path write_file(const std::string& name, const std::string& bytes) {
    std::filesystem::path p = dir() / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  static std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path dir_;
};

// Fields of a record; the builder's setters make a field present.
struct E {
  Entry e;
  explicit E(std::string main) { e.main = std::move(main); }
  E(std::string main, std::string sub) {
    e.main = std::move(main);
    e.sub = std::move(sub);
  }
  E(std::string main, std::string sub, std::string subsub) {
    e.main = std::move(main);
    e.sub = std::move(sub);
    e.subsub = std::move(subsub);
  }
  E& pages(std::string v) { e.pages = std::move(v); return *this; }
  E& see(std::string v) { e.see = std::move(v); return *this; }
  E& under(std::string v) { e.under = std::move(v); return *this; }
  E& also(std::string v) { e.also = std::move(v); return *this; }
  E& alsounder(std::string v) { e.alsounder = std::move(v); return *this; }
  E& kids(std::vector<Entry> v) { e.subentries = std::move(v); return *this; }
  operator Entry() const { return e; }
};

// Every box a reader shows, in order, as "kind|title|text"; questions answered from `answers`
// (OK when the script has run out).
struct ScriptedUi {
  std::vector<std::string> shown;
  std::vector<bool> answers;
  std::size_t next = 0;
  ImportUi ui() {
    ImportUi u;
    u.warning = [this](const std::string& t, const std::string& m) {
      shown.push_back("warning|" + t + "|" + m);
    };
    u.info = [this](const std::string& t, const std::string& m) {
      shown.push_back("info|" + t + "|" + m);
    };
    u.ok_cancel = [this](const std::string& t, const std::string& m) {
      shown.push_back("question|" + t + "|" + m);
      return next < answers.size() ? answers[next++] : true;
    };
    return u;
  }
};

// Lines of a text, as the Import command hands them to a reader.
inline Lines lines_of(const std::string& text) { return split_import_lines(text); }

}  // namespace corvane::testing
