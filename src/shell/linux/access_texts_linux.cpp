#include "shell/linux/access_texts_linux.h"

#include "emulator/port_socket_paths.h"

namespace velmorov {

namespace {

std::string Joined(const std::vector<std::string>& paths, const std::string& separator) {
  std::string joined;
  for (const std::string& path : paths) joined.append(joined.empty() ? "" : separator).append(path);
  return joined;
}

}  // namespace

std::string AccessDeniedText(PortFault why, uint16_t slot, const std::vector<std::string>& socketPaths) {
  const std::string number = std::to_string(slot);
  const std::string zh = "（" + Joined(socketPaths, " 或 ") + "）";
  const std::string en = " (" + Joined(socketPaths, " or ") + ")";
  if (why == PortFault::Held) {
    return "无法访问模拟器：模拟器槽位 " + number + " 的 PINE 端口" + zh +
           "正被另一个工具占用：端口同一时间只为一个程序服务。请关闭占用端口的工具后再按一次。\n"
           "Cannot reach the emulator: another tool holds the emulator's PINE port on slot " + number + en +
           ", which serves one program at a time. Close that tool and press again.";
  }
  return "无法访问模拟器：在 Linux 上修改器只通过模拟器的 PINE 端口读写游戏，而槽位 " + number + " 的端口没有应答" + zh +
         "。请在模拟器中启用 PINE：先选中“工具 → 显示高级设置”（Tools → Show Advanced Settings），"
         "再在“设置 → 高级 → PINE 设置”（Settings → Advanced → PINE Settings）中勾选“启用”（Enable）。"
         "RetroAchievements 硬核模式会关闭 PINE。请以运行模拟器的同一用户运行本修改器，不要用 sudo，否则找不到端口。\n"
         "Cannot reach the emulator: on Linux the trainer reads and writes the game only through the emulator's PINE "
         "port, and nothing answers on slot " + number + en +
         ". Turn PINE on in the emulator: Tools → Show Advanced Settings, then Settings → Advanced → PINE Settings → "
         "Enable. RetroAchievements hardcore mode turns PINE off. Run the trainer as the user who runs the emulator, "
         "not with sudo, or it will not find the port.";
}

std::string AccessTexts::Of(PortFault why) const {
  const uint16_t slot = emulator_.PortSlot();
  return AccessDeniedText(why, slot, PortSocketPaths(runtimeDir_, slot));
}

}  // namespace velmorov
