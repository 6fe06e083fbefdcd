// A FIFO, which only a POSIX host has among a board's files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>

#include "check/board_check.h"
#include "common/disk_interface.h"
#include "testing/test_dir.h"
#include "tools/telegard_writer.h"

namespace {

TEST(CheckBoard, StopsWithoutWaitingWhereAFifoWouldHoldTheRun) {
  for (const char* fifo : {"VORNEDAL.AVD", "TG/UTILS.FB"}) {
    TestDir t;
    t.Write("VORNEDAL.CFG", telegard::SettingsFile("TG\\"));
    t.Write("TG/CONFIG.TG", telegard::ConfigFile({"TG\\", "TG\\", "Board"}));
    t.Write("TG/HISTORY.DAT", telegard::HistoryFile({{"12/20/26"}}));
    t.Write("TG/FAREAS.DAT", telegard::FileAreasFile({{"UTILS", "TG\\"}}));
    ASSERT_EQ(mkfifo((t / fifo).c_str(), 0666), 0);
    t.Enter();
    BoardCheck c = CheckBoard(RealDisk());
    EXPECT_EQ(c.status, 255) << fifo;
    // The last file opened: the avoid list, or the only area's list.
    std::optional<FileState> list = c.areas.Empty() ? std::nullopt : c.areas.List(0);
    EXPECT_EQ((list ? *list : c.files.back()).kind, FileState::kWouldBlock) << fifo;
    EXPECT_NE(c.why.find("is a FIFO"), std::string::npos) << c.why;
  }
}

}  // namespace
