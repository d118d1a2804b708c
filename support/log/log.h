// The program's log. Messages begin with the reporting function's name and a colon
// ("read_config: unknown configuration key x"). Until the shell opens the log file, lines go to
// standard error; the shell installs the file sink (see set_sink).
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace lg {

enum class level { debug, info, warning, error, critical };

// Level names as they stand in the log file.
const char* level_name(level l);

void write(level l, std::string_view message);
inline void debug(std::string_view m) { write(level::debug, m); }
inline void info(std::string_view m) { write(level::info, m); }
inline void warning(std::string_view m) { write(level::warning, m); }
inline void error(std::string_view m) { write(level::error, m); }
inline void critical(std::string_view m) { write(level::critical, m); }

// Where lines go. An empty function restores standard error.
using Sink = std::function<void(level, std::string_view)>;
void set_sink(Sink sink);

// Tests read back what was logged: every line since the last clear, as "LEVEL message".
void capture(bool on);
std::string captured();
void clear_captured();

}  // namespace lg
