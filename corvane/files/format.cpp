// The input file format and the names derived from index paths.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "corvane/files/files.h"
#include "corvane/settings/settings.h"
#include "support/re/re.h"
#include "support/text/text.h"

namespace corvane {

namespace {

// The whole file, or the system's reason why not. A FIFO or device named like an index is not
// read, and the byte limit holds on what is read: that limit is the program's own reason, said
// as a sentence of its own, without the path that the message names already.
std::optional<std::string> read_bytes(const std::string& path, std::string* error) {
  std::string why;
  std::optional<std::string> bytes = read_regular_file(path, &why);
  if (bytes) return bytes;
  if (why == too_large_reason(file_read_limit))
    *error = text::upper_first(why) + ".";
  else
    *error = why + ": '" + path + "'";
  return bytes;
}

}  // namespace

std::string latin1_fallback_message(const std::string& path, const InputRead& read) {
  return latin1_reading_message(path, {read.latin1_line.value_or(0), read.latin1_line_text});
}

std::string platform_line_ends(std::string_view text) {
  if (platform != "win32") return std::string(text);
  return text::replace_all(text, "\n", "\r\n");
}

std::string input_file_text(std::string_view pane_text) {
  return platform_line_ends(std::string(input_header) + "\n" + std::string(pane_text));
}

InputRead read_input_file(const std::string& path) {
  InputRead r;
  std::string why;
  std::optional<std::string> bytes = read_bytes(path, &why);
  if (bytes && text::is_valid_utf8(*bytes)) {
    r.text = text::universal_line_ends(*bytes);
    return r;
  }
  if (bytes) {
    // Name the place that breaks the encoding, as a reader would want to find it.
    std::size_t good = 0;
    while (good < bytes->size() && static_cast<unsigned char>((*bytes)[good]) < 0x80) ++good;
    why = "'utf-8' codec can't decode the bytes at position " + std::to_string(good) +
          ": invalid UTF-8";
    if (std::optional<NonUtf8Line> bad = first_non_utf8_line(*bytes)) {
      r.latin1_line = bad->number;
      r.latin1_line_text = bad->text;
    }
  }
  r.error1 = why;
  if (!bytes) {
    // A read that failed at the system level fails the same way again.
    std::string again;
    bytes = read_bytes(path, &again);
    if (!bytes) {
      r.error2 = again;
      return r;
    }
  }
  r.text = text::universal_line_ends(text::latin1_to_utf8(*bytes));
  return r;
}

opt_str input_pane_text(std::string_view file_text) {
  std::string head = std::string(input_header) + "\n";
  if (!text::starts_with(file_text, head)) return std::nullopt;
  std::string_view rest = file_text.substr(head.size());
  if (!rest.empty() && rest.back() == '\n') rest.remove_suffix(1);
  return std::string(rest);
}

std::string could_not_open_message(const std::string& path, const InputRead& read) {
  std::string msg = "Could not open " + path + ".\n" + read.error1.value_or("");
  // A read that failed at the system level fails the same way again: one reason is enough.
  if (read.error2 && !read.error2->empty() && read.error2 != read.error1)
    msg += "\n" + *read.error2;
  return msg;
}

std::string extension_of(std::string_view name) {
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return "";
  // Leading dots start no extension.
  if (name.find_first_not_of('.') > dot) return "";
  return std::string(name.substr(dot));
}

std::string strip_extension(std::string_view name) {
  return std::string(name.substr(0, name.size() - extension_of(name).size()));
}

std::string base_of(std::string_view path) { return strip_extension(file_name_of(path)); }

std::string window_title(const opt_str& path) {
  if (!path || path->empty()) return "Lexmora 2.1 - Untitled";
  std::string shown = *path;
  if (platform == "win32") shown = text::replace_all(shown, "/", "\\");
  return "Lexmora 2.1 - " + shown;
}

namespace {

// folder + "/" + name, where a file in the root folder keeps one "/".
std::string join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder == "/") return "/" + name;
  return folder + "/" + name;
}

}  // namespace

std::string save_as_path(std::string_view chosen) {
  std::string path = text::replace_all(chosen, "\\", "/");
  if (re::search("\\.(txt|lmx)$", std::string(chosen))) return std::string(chosen);
  return join(folder_of(path), file_name_of(path) + ".lmx");
}

std::string template_path(std::string_view chosen) {
  return join(folder_of(chosen), strip_extension(file_name_of(chosen)) + ".lmxt");
}

std::string new_index_path(std::string_view chosen) {
  return join(folder_of(chosen), strip_extension(file_name_of(chosen)) + ".lmx");
}

}  // namespace corvane
