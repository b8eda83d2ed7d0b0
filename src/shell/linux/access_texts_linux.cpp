/*
 * Builds the two-language message for a press that reached the emulator but found its PINE port
 * not serving. AccessTexts::Of asks PortSocketPaths for the sockets of the refused slot under the
 * stored runtime folder, then passes them with the fault and slot to AccessDeniedText. That
 * function picks a text by fault and writes the Chinese text first, then the English after a
 * newline.
 */
#include "shell/linux/access_texts_linux.h"

#include "emulator/port_socket_paths.h"

namespace velmorov {

namespace {

// The separator goes only between paths: {"a", "b"} with " or " gives "a or b", and no paths give
// an empty string.
std::string Joined(const std::vector<std::string>& paths, const std::string& separator) {
  std::string joined;
  for (const std::string& path : paths) joined.append(joined.empty() ? "" : separator).append(path);
  return joined;
}

}  // namespace

std::string AccessDeniedText(PortFault why, uint16_t slot, const std::vector<std::string>& socketPaths) {
  const std::string number = std::to_string(slot);
  // Each bracketed list is built once and reused in either text; the Chinese one uses full-width
  // parentheses.
  const std::string zh = "（" + Joined(socketPaths, " 或 ") + "）";
  const std::string en = " (" + Joined(socketPaths, " or ") + ")";
  // What was seen of a port that took a connection, and what to do.
  struct Seen {
    const char *zh, *en, *zhNext, *enNext;
  };
  // Only these two faults mean the port took a connection, and they share one sentence frame with
  // the parts in Seen swapped in.
  if (why == PortFault::Silent || why == PortFault::Held) {
    const Seen seen = why == PortFault::Silent
                          ? Seen{"接受了连接，却没有及时应答：模拟器可能正忙（例如正在读取光盘），或者另一个工具正占用端口",
                                 " took the connection but did not answer in time: the emulator may be busy (reading a "
                                 "disc, say), or another tool holds the port",
                                 "请稍候再按一次；若仍不行，请关闭其他使用 PINE 的工具。",
                                 "Wait a moment and press again; if it still fails, close other tools that use PINE."}
                          : Seen{"不再接受连接：等候的连接已排满，其他程序正占用端口",
                                 " takes no more connections: its queue is full, as other programs hold the port",
                                 "请关闭其他使用 PINE 的工具后再按一次。", "Close other tools that use PINE and press again."};
    return "无法访问模拟器：模拟器槽位 " + number + " 的 PINE 端口" + zh + seen.zh +
           "（端口同一时间只为一个程序服务）。" + seen.zhNext + "\nCannot reach the emulator: the emulator's PINE port on slot " +
           number + en + seen.en + ", which serves one program at a time. " + seen.enNext;
  }
  // Any other fault gets the steps for turning PINE on and for running as the emulator's user.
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

std::string AccessTexts::Of(const PortRefusal& refusal) const {
  return AccessDeniedText(refusal.fault, refusal.slot, PortSocketPaths(runtimeDir_, refusal.slot));
}

}  // namespace velmorov
