// The pages under tests/fixtures/htmlview, read whole.
#pragma once
#include <fstream>
#include <sstream>
#include <string>

namespace htmlview_test {

inline std::string fixture(const std::string& name) {
  std::ifstream in(std::string(LEXMORA_SOURCE_DIR) + "/tests/fixtures/htmlview/" + name,
                   std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace htmlview_test
