#include "emulator/console_port_linux.h"
#include "emulator/port_messages.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace velmorov {
namespace {

// A Unix socket's file: listening, or left behind by a program that ended.
class SocketFile {
 public:
  SocketFile(std::string path, bool listening) : path_(std::move(path)) {
    fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    if (listening) {
      EXPECT_EQ(listen(fd_, 4), 0);
    }
  }
  ~SocketFile() {
    close(fd_);
    unlink(path_.c_str());
  }
  SocketFile(const SocketFile&) = delete;
  SocketFile& operator=(const SocketFile&) = delete;

 private:
  std::string path_;
  int fd_ = -1;
};

class ConsolePortLinux : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/velmorov-port-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  std::filesystem::path folder_;
};

// A file that is there but takes no connection is passed over for the next
// place: the Flatpak's socket takes it (and says nothing, as a port held by
// another tool); with no place taking it, the port is off.
TEST_F(ConsolePortLinux, ConnectsToTheFirstPlaceThatTakesTheConnection) {
  const PortSettings settings{true, kDefaultPortNumber};
  const SocketFile stale(Path("pcsx2.sock"), false);
  EXPECT_EQ(OpenConsolePort(folder_.string())->Open(settings, kWindowPortLimit).fault, PortFault::Off);
  std::filesystem::create_directories(folder_ / ".flatpak/net.pcsx2.PCSX2/xdg-run");
  const SocketFile flatpak(Path(".flatpak/net.pcsx2.PCSX2/xdg-run/pcsx2.sock"), true);
  EXPECT_EQ(OpenConsolePort(folder_.string())->Open(settings, kWindowPortLimit).fault, PortFault::Held);
}

}  // namespace
}  // namespace velmorov
