// The damaged kept files both fronts' end-to-end tests start a trainer with:
// each kind, whether its good line is used, and whether the next save
// rewrites it (with every line it held) or leaves it alone; and the file
// read and written as bytes.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace velmorov::e2e {

// Sets 满血 of the first player's window to Ctrl+Shift+F6.
inline const std::string kKeptGoodLine = "1p | 满血 | 热键 Ctrl + Shift + F6 | 按一下\n";

struct KeptDamage {
  const char* name;
  std::string bytes;
  bool folder = false;  // keys.txt is a folder
  bool usable = true;   // the good line is used
  bool rewritten = true;
};

inline std::vector<KeptDamage> KeptDamages() {
  const std::string bad =
      "1p | 满血满血 | 热键 Ctrl + F4 | 按一下\n"             // no such row
      "1p | 死亡 | 热键 Ctrl + Shift + F6 | 按一下\n"        // the good line's key
      "1p | 死亡 | 热键 Ctrl + F99 | 按一下\n"               // no such key
      "1p | 血量自定义 | 热键 Ctrl + F5 | 按一下 | 编辑框2=abc\r\n"  // no number
      "1p | 死\xE6 | 热键 Ctrl + F5 | 按一下\n" +                   // invalid UTF-8
      std::string("\0\x01\xFF\xFE junk\n", 10);
  return {
      {"bad lines among good ones", kKeptGoodLine + bad},
      {"empty", "", false, false},
      {"enormous", kKeptGoodLine + std::string(300 * 1024, 'x') + "\n", false, true, false},
      {"a folder", "", true, false, false},
  };
}

// What the next save adds: the key each test sets on 死亡.
inline const std::string kKeptDeathLine = "1p | 死亡 | 热键 Ctrl + Shift + F8 | 按一下\n";

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace velmorov::e2e
