// The folder module and the desktop and key-name layers of the shell.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "launcher/paths.h"
#include "support/desktop/desktop.h"
#include "support/keynames/keynames.h"
#include "tests/shell/temp_dir.h"

namespace {

using namespace shell_test;

// Sets an environment variable for one test and puts the old value back.
struct EnvVar {
  std::string name;
  // No value means the variable was not set, so the destructor removes it again and does not leave
  // it behind as an empty string.
  std::optional<std::string> old;
  // Passing no value removes the variable for the length of the test. The old value is saved
  // before either change.
  EnvVar(std::string n, const std::optional<std::string>& value) : name(std::move(n)) {
    // Copied into a string at once, since the pointer from getenv may no longer be valid after
    // setenv or unsetenv.
    if (const char* v = std::getenv(name.c_str())) old = v;
    if (value) setenv(name.c_str(), value->c_str(), 1);
    else unsetenv(name.c_str());
  }
  ~EnvVar() {
    if (old) setenv(name.c_str(), old->c_str(), 1);
    else unsetenv(name.c_str());
  }
};

TEST(Paths, CreatesTheDataAndLogFoldersUnderXdgDataHome) {
  TempDir dir;
  EnvVar xdg("XDG_DATA_HOME", (dir.path / "share").string());
  // "share" does not exist yet, so the call has to create every level of the path.
  fs::path logs = paths::log_dir();
  EXPECT_EQ(logs, dir.path / "share" / "Varnholt" / "logs");
  EXPECT_TRUE(fs::is_directory(logs));
  EXPECT_EQ(paths::data_dir(), dir.path / "share" / "Varnholt");
  // Every call gives the same folder, and an existing one is no error.
  EXPECT_EQ(paths::log_dir(), logs);
}

TEST(Paths, FallsBackToHomeWhenXdgDataHomeIsUnsetOrRelative) {
  TempDir dir;
  EnvVar home("HOME", dir.path.string());
  // The XDG rules require an absolute path, so a relative value must count as unset and lead to
  // the same folder as no value.
  for (const std::optional<std::string>& xdg : {std::optional<std::string>(), std::optional<std::string>("relative/dir")}) {
    EnvVar x("XDG_DATA_HOME", xdg);
    EXPECT_EQ(paths::data_dir(), dir.path / ".local" / "share" / "Varnholt");
    EXPECT_TRUE(fs::is_directory(dir.path / ".local" / "share" / "Varnholt"));
  }
}

TEST(Paths, AFolderThatCannotBeMadeFailsTheCall) {
  TempDir dir;
  // A plain file stands where the data root should be, so no folder can be made below it. The
  // error must reach the caller and not end in a path that cannot be used.
  write_file(dir.path / "blocker", "a file where the folder should go");
  EnvVar xdg("XDG_DATA_HOME", (dir.path / "blocker").string());
  EXPECT_THROW(paths::log_dir(), fs::filesystem_error);
}

struct SchemeCase {
  const char* url;
  std::optional<desktop::scheme> expected;
};

TEST(Desktop, RecognisesOnlyTheFourSchemes) {
  using desktop::scheme;
  // The part before the colon decides, in either case of letters: "https:x" counts without
  // slashes, "httpx" is not taken for http, and "-h" has no scheme at all.
  std::vector<SchemeCase> cases = {
      {"http://example.org", scheme::http},   {"HTTPS://example.org", scheme::https},
      {"https:x", scheme::https},             {"mailto:a@b.org", scheme::mailto},
      {"file:///tmp/a.html", scheme::file},   {"javascript:alert(1)", std::nullopt},
      {"ftp://example.org", std::nullopt},    {"-h", std::nullopt},
      {"", std::nullopt},                     {"httpx://a", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(desktop::scheme_of(c.url), c.expected) << c.url;
}

// A stand-in xdg-open first on PATH records the arguments it was started with.
struct FakeXdgOpen {
  // Declared first because record is built from it. It is also destroyed last, after PATH has
  // stopped pointing into the folder.
  TempDir dir;
  EnvVar path;
  fs::path record;
  // PATH is unset here just to save its old value; the body then sets it to this folder followed
  // by that value. The rest of PATH must stay, because the script itself needs mv.
  FakeXdgOpen() : path("PATH", std::nullopt), record(dir.path / "args") {
    fs::path script = dir.path / "xdg-open";
    // Each argument goes on a line of its own. The script writes to a temporary name and renames
    // it when done, so args() cannot find a half-written record.
    write_file(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                           record.string() + ".tmp'\nmv '" + record.string() + ".tmp' '" +
                           record.string() + "'\n");
    // Without the execute permission the search along PATH would pass over the script.
    chmod(script.c_str(), 0755);
    setenv("PATH", (dir.path.string() + ":" + path.old.value_or("/usr/bin:/bin")).c_str(), 1);
  }
  // Waits for the handler to have written its record (it runs detached).
  std::optional<std::string> args() {
    // Waits up to about five seconds, 500 times 10 ms; no value means the handler never ran.
    for (int i = 0; i < 500 && !fs::exists(record); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!fs::exists(record)) return std::nullopt;
    return read_file(record);
  }
};

TEST(Desktop, OpensAllowedAddressesAsOneArgumentWithoutAShell) {
  FakeXdgOpen fake;
  // A shell would split this address at the blank and act on the semicolon, the pipe and the
  // substitutions. One recorded line equal to the address shows it arrived whole, as a single
  // argument.
  std::string url = "https://example.org/a b;echo x|cat $(id) `id`";
  ASSERT_TRUE(desktop::open_url(url, {desktop::scheme::http, desktop::scheme::https}));
  auto got = fake.args();
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, url + "\n");
}

TEST(Desktop, RefusesSchemesTheCallerDidNotAllowAndControlCharacters) {
  FakeXdgOpen fake;
  EXPECT_FALSE(desktop::open_url("file:///etc/passwd", {desktop::scheme::https}));
  EXPECT_FALSE(desktop::open_url("javascript:alert(1)", {desktop::scheme::https}));
  // The scheme is allowed here, so it is the line break alone that gets the address refused.
  EXPECT_FALSE(desktop::open_url("https://a\nb", {desktop::scheme::https}));
  // Without a scheme, and xdg-open would take it for an option.
  EXPECT_FALSE(desktop::open_url("--help", {desktop::scheme::https}));
  // The handler runs detached, so one started by mistake needs a moment before its record would
  // show.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(fs::exists(fake.record));
}

TEST(Desktop, OpensALocalFileByItsAbsoluteAddress) {
  FakeXdgOpen fake;
  ASSERT_TRUE(desktop::open_file("/tmp/some file.html"));
  auto got = fake.args();
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, "file:///tmp/some file.html\n");
}

TEST(Desktop, WindowsAndMacServicesAreAbsentOnLinux) {
  // The platform is passed as an argument, so the Windows and macOS answers can be checked on
  // Linux as well.
  EXPECT_FALSE(desktop::make_keyboard("linux"));
  EXPECT_TRUE(desktop::make_keyboard("win32"));
  EXPECT_TRUE(desktop::make_keyboard("darwin"));
  EXPECT_FALSE(desktop::set_app_user_model_id("linux", "tallowmere.lexmora.release.2.0"));
  EXPECT_TRUE(desktop::set_app_user_model_id("win32", "tallowmere.lexmora.release.2.0"));
  EXPECT_FALSE(desktop::find_other_instance_window("linux", "Lexmora 2.1 - a.lmx"));
  desktop::beep("linux");  // no sound, no failure
}

struct KeyCase {
  const char* keysym;
  bool types;
};

TEST(KeyNames, MembersAreTheKeysThatTypeACharacter) {
  // Similar names can differ: KP_1 types a digit but KP_Home only moves, and dead_acute types
  // nothing by itself.
  std::vector<KeyCase> cases = {
      {"a", true},          {"A", true},          {"comma", true},       {"space", true},
      {"eacute", true},     {"Cyrillic_a", true}, {"Greek_alpha", true}, {"U20AC", true},
      {"EuroSign", true},   {"KP_1", true},       {"KP_Add", true},      {"KP_Equal", true},
      {"BackSpace", false}, {"Tab", false},       {"Return", false},     {"Escape", false},
      {"Delete", false},    {"Left", false},      {"Prior", false},      {"Home", false},
      {"F1", false},        {"F12", false},       {"Shift_L", false},    {"Control_R", false},
      {"Alt_L", false},     {"Super_L", false},   {"Caps_Lock", false},  {"Num_Lock", false},
      {"ISO_Left_Tab", false}, {"ISO_Level3_Shift", false}, {"dead_acute", false},
      {"KP_Enter", false},  {"KP_Home", false},   {"XF86AudioMute", false},
      {"", false},          {"no_such_key", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(keynames::keynames.contains(c.keysym), c.types) << c.keysym;
    // contains and count must agree, and a name is counted once at most.
    EXPECT_EQ(keynames::keynames.count(c.keysym), c.types ? 1u : 0u) << c.keysym;
  }
}

// X states: Shift 1, Lock 2, Control 4, Mod1 8; the toolkit's generated Alt is bit 17.
TEST(KeyNames, ALetterChordUnderCapsLockStandsForItsKeyWithoutTheLock) {
  struct Case {
    keynames::KeyState press;
    // No value means that the press stands for itself and nothing is to be replaced.
    std::optional<keynames::KeyState> meant;
  };
  // In the first case 6 is Lock 2 + Control 4; without the lock 4 is left, and with no Shift the
  // key is "s". In the second, 7 - 2 = 5 still holds Shift, so "s" becomes "S". {"S", 3} stays as
  // it is because Shift and Lock alone are typing, not a chord.
  const std::vector<Case> cases = {
      // Ctrl+S and Ctrl+Shift+S as X reports them with Caps Lock on.
      {{"S", 6}, keynames::KeyState{"s", 4}},
      {{"s", 7}, keynames::KeyState{"S", 5}},
      // A server that keeps the capital under Shift and Caps Lock: Shift still decides.
      {{"S", 7}, keynames::KeyState{"S", 5}},
      {{"X", 10}, keynames::KeyState{"x", 8}},
      {{"X", 2 | (1 << 17)}, keynames::KeyState{"x", 1 << 17}},
      // Num Lock (Mod2) and a held button stay in the state.
      {{"K", 6 | 16 | 256}, keynames::KeyState{"k", 4 | 16 | 256}},
      // Not a letter chord under Caps Lock: typing, digits, function keys, no lock.
      {{"S", 2}, std::nullopt},
      {{"S", 3}, std::nullopt},
      {{"1", 6}, std::nullopt},
      {{"F7", 6}, std::nullopt},
      {{"slash", 6}, std::nullopt},
      {{"eacute", 6}, std::nullopt},
      {{"s", 4}, std::nullopt},
      {{"S", 5}, std::nullopt},
      {{"", 6}, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(keynames::without_caps_lock(c.press), c.meant)
        << c.press.keysym << " " << c.press.state;
}

}  // namespace
