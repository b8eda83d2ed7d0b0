/*
 * Tests KeptStore, which loads key and combo lines from a kept file into FakeTriggers, writes the
 * file back only when a row's lines change, and reports problems through NoticeFor. FakeFolder
 * keeps the file's bytes in memory and counts writes and removals. Each Trainer builds one run
 * from a folder, triggers and a store, and every test calls Load first. The cases cover a missing
 * file, an unusable line, a key another program holds, a failed write, a file too large or
 * unreadable, the notices setting, and Forget.
 */
#include "shell/kept_store.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "actions/key_names.h"
#include "fake_triggers.h"
#include "fake_window_ui.h"
#include "shell/key_window_texts.h"
#include "shell/notice_setting.h"

namespace velmorov {
namespace {

using testing::FakeTriggers;
using testing::Row;

// A folder in memory: the file's bytes (none: no file), and what the store
// asked of it.
class FakeFolder final : public KeptFolder {
 public:
  // When this is empty there is no file: ReadFile returns a default Read, and RemoveFile resets
  // it.
  std::optional<std::string> file;
  // A non-empty error makes the matching call fail with that text.
  std::string readError, writeError;
  int writes = 0, removals = 0;

  // On a read error the file is reported as found and whole but with no bytes. Otherwise at most
  // limit bytes come back, and the third field is true only when the whole file fit: a 10-byte
  // file read with limit 8 gives 8 bytes and false.
  Read ReadFile(size_t limit) override {
    if (!readError.empty()) return {true, {}, true, readError};
    if (!file) return {};
    return {true, file->substr(0, limit), file->size() <= limit, {}};
  }
  // A failed write still counts but leaves the old bytes in place, so tests can see that nothing
  // was overwritten.
  std::string WriteFile(std::string_view bytes) override {
    ++writes;
    if (writeError.empty()) file = std::string(bytes);
    return writeError;
  }
  std::string RemoveFile() override {
    ++removals;
    file.reset();
    return {};
  }
};

const RowId kDeath = Row(WindowName::Player2P, "死亡");
const RowId kFull = Row(WindowName::Player2P, "满血");
// Five lines: a key for 死亡, a key and a combo for 满血, a key for the lock switch, and one line that
// cannot be used.
constexpr std::string_view kFile =
    "2p | 死亡 | 热键 Ctrl + F1 | 按一下\n"
    "2p | 满血 | 热键 Ctrl + F2 | 锁定/解锁\n"
    "2p | 满血 | 手柄 A + B | 锁定/解锁\n"
    "全部锁定 | 暂停/继续 | 热键 Ctrl + F12 | 按一下\n"
    "nonsense\n";

struct Trainer {
  FakeFolder folder;
  FakeTriggers triggers;
  // Members are built in declaration order, so the folder exists before the store takes its
  // address.
  KeptStore store{&folder};
};

TEST(KeptStore, WithoutAKeySetNothingIsWritten) {
  Trainer run;
  run.store.Load(run.triggers);
  run.store.Keep(kDeath, run.triggers);  // 清除 of a row without keys
  // With no key set and no file, Keep has nothing to write.
  EXPECT_EQ(run.folder.writes, 0);
  EXPECT_FALSE(run.folder.file);
  EXPECT_EQ(run.store.NoticeFor(kDeath), "");
}

TEST(KeptStore, StartGivesEveryUsableLineAndTellsTheRestOnce) {
  Trainer run;
  run.folder.file = std::string(kFile);
  // Another program holds Ctrl+F2, so 满血's key is refused while its combo from the next line is
  // still set.
  run.triggers.registrar.otherPrograms.insert(testing::KeyName({kModControl, 0x71}));  // Ctrl+F2
  run.store.Load(run.triggers);
  ASSERT_TRUE(run.triggers.registrations.OfRow(kDeath));
  EXPECT_EQ(run.triggers.registrations.OfRow(kDeath)->key, (Hotkey{kModControl, 0x70}));
  EXPECT_TRUE(run.triggers.registrations.OfRow(kLockSwitchRow));
  EXPECT_FALSE(run.triggers.registrations.OfRow(kFull)) << "another program holds it";
  ASSERT_TRUE(run.triggers.ComboOfRow(kFull));
  EXPECT_EQ(run.triggers.ComboOfRow(kFull)->action, KeyAction::ToggleLock);

  // The refused key is reported for its own row; the count of unread lines is reported once per
  // run, and asking again returns empty.
  EXPECT_TRUE(run.store.KeyRefused(kFull));
  EXPECT_EQ(run.store.NoticeFor(kFull), kKeyTaken);
  EXPECT_EQ(run.store.NoticeFor(kDeath), UnreadLinesText(1));
  EXPECT_EQ(run.store.NoticeFor(kDeath), "") << "once a run";

  // Another row set: the refused key and the line not understood stay.
  run.triggers.registrations.Set(kDeath, {kModAlt, 0x70}, KeyAction::Press,
                                 {*MemoryActionOf(kDeath.window, kDeath.button), {}});
  // Keep rewrites only 死亡's line in place; the refused key's line and the nonsense line stay as
  // they were.
  run.store.Keep(kDeath, run.triggers);
  EXPECT_EQ(run.folder.writes, 1);
  EXPECT_EQ(*run.folder.file,
            "2p | 死亡 | 热键 Alt + F1 | 按一下\n"
            "2p | 满血 | 热键 Ctrl + F2 | 锁定/解锁\n"
            "2p | 满血 | 手柄 A + B | 锁定/解锁\n"
            "全部锁定 | 暂停/继续 | 热键 Ctrl + F12 | 按一下\n"
            "nonsense\n");
  run.store.Keep(kDeath, run.triggers);
  EXPECT_EQ(run.folder.writes, 1) << "nothing changed";
}

TEST(KeptStore, AFailedWriteKeepsTheKeyAndSaysWhyUntilAWriteSucceeds) {
  Trainer run;
  run.store.Load(run.triggers);
  run.folder.writeError = "Read-only file system";
  run.triggers.registrations.Set(kDeath, {kModControl, 0x70}, KeyAction::Press,
                                 {*MemoryActionOf(kDeath.window, kDeath.button), {}});
  // The write fails but the registration stays, and the error is reported through NoticeFor even
  // for another row until a later write succeeds.
  run.store.Keep(kDeath, run.triggers);
  EXPECT_TRUE(run.triggers.registrations.OfRow(kDeath));
  EXPECT_EQ(run.store.NoticeFor(kFull), std::string(kNotKept) + "Read-only file system");
  run.folder.writeError.clear();
  run.store.Keep(kDeath, run.triggers);
  EXPECT_EQ(run.store.NoticeFor(kFull), "");
  // Both attempts count as writes, the failed one included.
  EXPECT_EQ(run.folder.writes, 2);
}

// A file that cannot be read, or holds more than the limit, is never written
// over: nothing in it is lost. The lines within the limit are used.
TEST(KeptStore, AFileTooLargeOrUnreadableIsUsedAsFarAsReadAndNeverWrittenOver) {
  Trainer large;
  // The run of # fills the read limit, so the last line lies beyond it: the lines before it load
  // and that one does not.
  large.folder.file = std::string(kFile) + std::string(kKeptFileLimit, '#') + "\n2p | 长 | 热键 Ctrl + F3 | 按一下\n";
  large.store.Load(large.triggers);
  EXPECT_TRUE(large.triggers.registrations.OfRow(kDeath));
  EXPECT_FALSE(large.triggers.registrations.OfRow(Row(WindowName::Player2P, "长")));
  // Neither a Keep after a key change nor one after clearing a combo writes over the file.
  large.store.Keep(kDeath, large.triggers);
  large.triggers.ClearCombo(kFull);
  large.store.Keep(kFull, large.triggers);
  EXPECT_EQ(large.folder.writes, 0);
  EXPECT_EQ(large.store.NoticeFor(kDeath), std::string(kKeptFileUnreadable) + std::string(kKeptFileTooLarge));

  Trainer unreadable;
  unreadable.folder.readError = "Is a directory";
  unreadable.store.Load(unreadable.triggers);
  // Changing a setting does not write either when the file could not be read.
  unreadable.store.SetSetting("提示", "开");
  EXPECT_EQ(unreadable.folder.writes, 0);
  EXPECT_EQ(unreadable.store.NoticeFor(kDeath), std::string(kKeptFileUnreadable) + "Is a directory");
}

// Notices are on for a player who never turned them off; turned off, they
// stay off at the next start, and only the change is written, beside the keys.
TEST(KeptStore, NoticesTurnedOffStayOffAtTheNextStart) {
  Trainer untouched;
  untouched.store.Load(untouched.triggers);
  EXPECT_TRUE(KeptNoticesOn(untouched.store));
  EXPECT_FALSE(untouched.folder.file) << "nothing touched, nothing written";

  Trainer first;
  first.folder.file = std::string(kFile);
  first.store.Load(first.triggers);
  // Turning notices off twice writes once, appending the setting after the existing lines.
  KeepNoticesOn(first.store, false);
  KeepNoticesOn(first.store, false);
  EXPECT_EQ(first.folder.writes, 1);
  EXPECT_EQ(*first.folder.file, std::string(kFile) + "设置 | 提示 | 关\n");

  Trainer next;
  next.folder.file = first.folder.file;
  next.store.Load(next.triggers);
  EXPECT_FALSE(KeptNoticesOn(next.store));
  EXPECT_TRUE(next.triggers.registrations.OfRow(kDeath)) << "the keys beside it";
  // Turning notices back on rewrites that setting line in place.
  KeepNoticesOn(next.store, true);
  EXPECT_EQ(*next.folder.file, std::string(kFile) + "设置 | 提示 | 开\n");

  // Edited by hand into something else: notices stay on rather than vanish.
  Trainer edited;
  edited.folder.file = "设置 | 提示 | off\n";
  // The unrecognised value off leaves notices on.
  edited.store.Load(edited.triggers);
  EXPECT_TRUE(KeptNoticesOn(edited.store));
}

TEST(KeptStore, ForgetClearsEveryKeyAndComboAndRemovesTheFile) {
  Trainer run;
  run.folder.file = std::string(kFile);
  run.store.Load(run.triggers);
  // Forget drops every key and combo and removes the file once, and afterwards Keep has nothing to
  // write.
  run.store.Forget(run.triggers);
  EXPECT_FALSE(run.triggers.registrations.OfRow(kDeath));
  EXPECT_FALSE(run.triggers.registrations.OfRow(kLockSwitchRow));
  EXPECT_FALSE(run.triggers.ComboOfRow(kFull));
  EXPECT_EQ(run.folder.removals, 1);
  EXPECT_FALSE(run.folder.file);
  run.store.Keep(kDeath, run.triggers);
  EXPECT_EQ(run.folder.writes, 0);
}

}  // namespace
}  // namespace velmorov
