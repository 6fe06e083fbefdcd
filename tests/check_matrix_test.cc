// vornedal-check on the trees of the generator's failure matrix: it ends
// with the status vornedal ends with on the same tree, says what is wrong,
// and leaves every name, byte, mode and time of the tree as it was.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>

#include "testing/headless_run.h"
#include "testing/tree_facts.h"
#include "tools/telegard_writer.h"

namespace fs = std::filesystem;

namespace {

constexpr unsigned kNobody = 65534;

// The board: a drive link C: beside VORNEDAL.CFG, two areas of which one is
// avoided, the bulletin folder ready.
void MakeBoard(const TestDir& t) {
  t.Write("VORNEDAL.CFG", telegard::SettingsFile("C:\\TG\\"));
  t.Write("VORNEDAL.AVD", telegard::TextLines({"games"}));
  t.Write("dos/c/TG/CONFIG.TG",
          telegard::ConfigFile({"C:\\TG\\DATA\\", "C:\\TG\\BULL\\", "|09Test Board"}));
  HistoryDay day{"12/21/26"};
  day.calls = 7;
  day.speedCounts[14] = 7;
  t.Write("dos/c/TG/Data/HISTORY.DAT", telegard::HistoryFile({day, day}));
  t.Write("dos/c/TG/Data/FAREAS.DAT",
          telegard::FileAreasFile({{"GAMES", "C:\\TG\\FILES\\"}, {"UTILS", "C:\\TG\\FILES\\"}}));
  t.Write("dos/c/TG/Files/GAMES.FB", telegard::FileListFile({{"DOOM.ZIP", 9}}));
  t.Write("dos/c/TG/Files/UTILS.FB", telegard::FileListFile({{"PKZIP.EXE", 5}, {"ARJ.EXE", 3}}));
  fs::create_directories(t / "dos/c/TG/Bull");
  fs::create_directory_symlink("dos/c", t / "C:");
}

// The program's status, and its screen (both streams) in out.
HeadlessRun RunIn(const std::string& dir, const std::string& program, bool asNobody) {
  std::string who = asNobody ? kAsUnprivilegedUser : "";
  return RunHeadlessMerged(dir, "env NO_COLOR= " + who + ShellQuote(program));
}

void CutShort(const std::string& path, size_t by) {
  fs::resize_file(path, fs::file_size(path) - by);
}

void FolderInstead(const std::string& path) {
  fs::remove(path);
  fs::create_directory(path);
}

struct Case {
  const char* what;
  std::function<void(const TestDir&)> change;
  bool asNobody;  // read-only cases: root opens anything
  int status;
  const char* says;  // a line the check shows for it, {dir} and {user} as InBoard puts them
};

// {user}: the user the read-only cases run as.
std::string InBoard(std::string says, const TestDir& t) {
  const passwd* user = getpwuid(geteuid() == 0 ? kNobody : geteuid());
  for (auto [mark, value] : {std::pair<std::string, std::string>{"{dir}", t.Path()},
                             {"{user}", user ? user->pw_name : "?"}})
    for (size_t at = says.find(mark); at != std::string::npos; at = says.find(mark))
      says.replace(at, mark.size(), value);
  return says;
}

std::function<void(const TestDir&)> ChmodOf(const char* rel, mode_t mode) {
  return [=](const TestDir& t) { chmod((t / rel).c_str(), mode); };
}

const Case kCases[] = {
    {"a board in order", [](const TestDir&) {}, false, 0, "can be replaced"},
    {"settings missing", [](const TestDir& t) { fs::remove(t / "VORNEDAL.CFG"); }, false, 1,
     "no entry VORNEDAL.CFG, in any letter case"},
    {"settings read-only", ChmodOf("VORNEDAL.CFG", 0444), true, 1,
     "to fix it, as {user}: chmod u+rw {dir}/VORNEDAL.CFG"},
    {"settings cut short", [](const TestDir& t) { CutShort(t / "VORNEDAL.CFG", 53); }, false, 100,
     "the record at byte 0 ends early"},
    {"settings a folder", [](const TestDir& t) { FolderInstead(t / "VORNEDAL.CFG"); }, false, 1,
     "a folder stands where the file should be"},
    {"config path without its backslash",
     [](const TestDir& t) { t.Write("VORNEDAL.CFG", telegard::SettingsFile("C:\\TG")); }, false, 2,
     "C:/TG is a folder: a directory in the settings may lack its trailing backslash"},
    {"config missing", [](const TestDir& t) { fs::remove(t / "dos/c/TG/CONFIG.TG"); }, false, 2,
     "no entry CONFIG.TG, in any letter case, in C:/TG"},
    {"config read-only", ChmodOf("dos/c/TG/CONFIG.TG", 0400), true, 2,
     "cannot be opened for reading and writing by {user}"},
    {"config cut short", [](const TestDir& t) { CutShort(t / "dos/c/TG/CONFIG.TG", 1); }, false,
     100, "a record cut short"},
    {"config a folder", [](const TestDir& t) { FolderInstead(t / "dos/c/TG/CONFIG.TG"); }, false, 2,
     "a folder stands"},
    {"history missing", [](const TestDir& t) { fs::remove(t / "dos/c/TG/Data/HISTORY.DAT"); },
     false, 3, "no entry HISTORY.DAT"},
    {"history read-only", ChmodOf("dos/c/TG/Data/HISTORY.DAT", 0444), true, 3, "mode 0444"},
    {"a folder that cannot be listed", ChmodOf("dos/c/TG", 0311), true, 3,
     "the folder C:/TG cannot be listed by {user}"},
    {"history cut short", [](const TestDir& t) { CutShort(t / "dos/c/TG/Data/HISTORY.DAT", 102); },
     false, 100, "the record at byte 103 ends early"},
    {"history a folder", [](const TestDir& t) { FolderInstead(t / "dos/c/TG/Data/HISTORY.DAT"); },
     false, 3, "a folder stands"},
    {"avoid list missing", [](const TestDir& t) { fs::remove(t / "VORNEDAL.AVD"); }, false, 0,
     "VORNEDAL.AVD not found. Scanning all directories."},
    {"avoid list unreadable", ChmodOf("VORNEDAL.AVD", 0200), true, 0,
     "to fix it, as {user}: chmod u+r {dir}/VORNEDAL.AVD"},
    {"avoid list a folder", [](const TestDir& t) { FolderInstead(t / "VORNEDAL.AVD"); }, false, 0,
     "a folder stands"},
    {"areas missing", [](const TestDir& t) { fs::remove(t / "dos/c/TG/Data/FAREAS.DAT"); }, false,
     0, "Error accessing FAREAS.DAT. File list will be blank."},
    {"areas read-only", ChmodOf("dos/c/TG/Data/FAREAS.DAT", 0444), true, 0,
     "cannot be opened for reading and writing by {user}"},
    {"areas cut short", [](const TestDir& t) { CutShort(t / "dos/c/TG/Data/FAREAS.DAT", 10); },
     false, 100, "the record at byte 411 ends early"},
    {"areas a folder", [](const TestDir& t) { FolderInstead(t / "dos/c/TG/Data/FAREAS.DAT"); },
     false, 0, "a folder stands"},
    {"list missing", [](const TestDir& t) { fs::remove(t / "dos/c/TG/Files/UTILS.FB"); }, false, 0,
     "Error accessing C:\\TG\\FILES\\UTILS.FB - skipping."},
    {"list read-only", ChmodOf("dos/c/TG/Files/UTILS.FB", 0444), true, 0,
     "cannot be opened for reading and writing by {user}"},
    {"list cut short", [](const TestDir& t) { CutShort(t / "dos/c/TG/Files/UTILS.FB", 1); }, false,
     100, "the record at byte 145 ends early"},
    {"list a folder", [](const TestDir& t) { FolderInstead(t / "dos/c/TG/Files/UTILS.FB"); }, false,
     0, "a folder stands"},
    {"no drive link", [](const TestDir& t) { fs::remove(t / "C:"); }, false, 2,
     "ln -s /path/of/the/drive {dir}/C:"},
    {"dangling drive link",
     [](const TestDir& t) {
       fs::remove(t / "C:");
       fs::create_directory_symlink("/mnt/gone", t / "C:");
     },
     false, 2, "C: is a link to /mnt/gone, which is not there"},
    {"bulletin folder missing", [](const TestDir& t) { fs::remove(t / "dos/c/TG/Bull"); }, false, 3,
     "no entry BULL, in any letter case, in C:/TG"},
    {"bulletin folder read-only", ChmodOf("dos/c/TG/Bull", 0555), true, 5, "is not writable by"},
    {"old bulletin read-only",
     [](const TestDir& t) {
       t.Write("dos/c/TG/Bull/VORNEDAL.MSG", "old");
       chmod((t / "dos/c/TG/Bull/VORNEDAL.MSG").c_str(), 0444);
     },
     true, 5, "the old bulletin cannot be written"},
    {"bulletin a folder",
     [](const TestDir& t) { fs::create_directory(t / "dos/c/TG/Bull/VORNEDAL.MSG"); }, false, 5,
     "a folder stands where the bulletin should be"},
};

// The board of a case: the unprivileged user's own for a case run as that
// user, then changed as the case says.
void MakeCaseBoard(const TestDir& t, const Case& k) {
  MakeBoard(t);
  if (k.asNobody) {
    for (auto& e : fs::recursive_directory_iterator(t.Path()))
      lchown(e.path().c_str(), kNobody, kNobody);
    chown(t.Path().c_str(), kNobody, kNobody);
  }
  k.change(t);
}

void CheckAgainstRun(const Case& k) {
  SCOPED_TRACE(k.what);
  TestDir t;
  MakeCaseBoard(t, k);
  std::map<std::string, std::string> before = TreeFacts(t.Path());
  HeadlessRun check = RunIn(t.Path(), VORNEDAL_CHECK_BIN, k.asNobody);
  EXPECT_EQ(TreeFacts(t.Path()), before);
  EXPECT_NE(check.out.find(InBoard(k.says, t)), std::string::npos) << check.out;
  EXPECT_EQ(check.out.find('\x1b'), std::string::npos);
  std::string last = check.out.substr(check.out.rfind('\n', check.out.size() - 2) + 1);
  EXPECT_EQ(last.rfind("Exit status " + std::to_string(k.status) + ": ", 0), 0u) << last;
  HeadlessRun run = RunIn(t.Path(), VORNEDAL_BIN, k.asNobody);
  EXPECT_EQ(check.status, k.status) << check.out;
  EXPECT_EQ(run.status, k.status) << run.out;
}

TEST(CheckMatrix, StatusIsTheRunsAndTheTreeStaysAsItWas) {
  for (const Case& k : kCases)
    if (!k.asNobody) CheckAgainstRun(k);
}

TEST(CheckMatrix, ReadOnlyFilesAsAnUnprivilegedUser) {
  SKIP_UNLESS_UNPRIVILEGED_RUN();
  for (const Case& k : kCases)
    if (k.asNobody) CheckAgainstRun(k);
}

TEST(CheckMatrix, BulletinLinksOfAnotherUserAsRoot) {
  if (geteuid() != 0) GTEST_SKIP() << "a link of another user is made with lchown, as root";
  auto linkOf = [](unsigned owner, const char* to) {
    return [=](const TestDir& t) {
      t.Write("dos/c/TG/Other/FILE", "other");
      fs::create_symlink(to, t / "dos/c/TG/Bull/VORNEDAL.MSG");
      lchown((t / "dos/c/TG/Bull/VORNEDAL.MSG").c_str(), owner, owner);
    };
  };
  const Case cases[] = {
      {"root's link", linkOf(0, "../Other/FILE"), false, 0, "the bulletin is a link to"},
      {"a stranger's link", linkOf(kNobody, "../Other/FILE"), false, 5,
       "the run refuses to follow it"},
      {"a stranger's link to nothing", linkOf(kNobody, "../Other/GONE"), false, 5,
       "the run refuses to follow it"},
  };
  for (const Case& k : cases) CheckAgainstRun(k);
}

// The fix the check gives, run as the board's user or as root, is pasted
// as the user the line names into a shell started elsewhere; then the run
// works.
TEST(CheckMatrix, TheFixPastedAsTheUserItNamesLetsTheRunWork) {
  SKIP_UNLESS_UNPRIVILEGED_RUN();
  auto ownedBy = [](const char* rel, unsigned owner, unsigned group, mode_t mode) {
    return [=](const TestDir& t) {
      lchown((t / rel).c_str(), owner, group);
      chmod((t / rel).c_str(), mode);
    };
  };
  auto relink = [](const char* to) {
    return [=](const TestDir& t) {
      fs::remove(t / "C:");
      fs::create_directory_symlink(to, t / "C:");
      lchown((t / "C:").c_str(), kNobody, kNobody);
    };
  };
  const Case cases[] = {
      {"its own file, read-only", ownedBy("VORNEDAL.CFG", kNobody, kNobody, 0444), true, 1,
       "as {user}: chmod u+rw {dir}/VORNEDAL.CFG"},
      {"a file a run as root made", ownedBy("dos/c/TG/CONFIG.TG", 0, 0, 0644), true, 2,
       "as root: chown nobody {dir}/dos/c/TG/CONFIG.TG"},
      {"root's file, read-only", ownedBy("dos/c/TG/Data/HISTORY.DAT", 0, 0, 0444), true, 3,
       "as root: chown nobody {dir}/dos/c/TG/Data/HISTORY.DAT && chmod u+rw "
       "{dir}/dos/c/TG/Data/HISTORY.DAT"},
      {"root's file in the user's group", ownedBy("dos/c/TG/Data/FAREAS.DAT", 0, kNobody, 0640),
       true, 0, "as root: chmod g+rw {dir}/dos/c/TG/Data/FAREAS.DAT"},
      {"its own list, write-only", ownedBy("VORNEDAL.AVD", kNobody, kNobody, 0200), true, 0,
       "as {user}: chmod u+r {dir}/VORNEDAL.AVD"},
      {"root's folder in the user's group", ownedBy("dos/c/TG/Data", 0, kNobody, 0700), true, 3,
       "as root: chmod g+rx {dir}/dos/c/TG/Data"},
      {"root's folder", ownedBy("dos/c/TG/Data", 0, 0, 0700), true, 3,
       "as root: chown nobody {dir}/dos/c/TG/Data"},
      {"its own folder, not listable", ownedBy("dos/c/TG", kNobody, kNobody, 0311), true, 3,
       "as {user}: chmod u+rx {dir}/dos/c/TG"},
      {"C: one level too deep", relink("dos/c/TG"), true, 2,
       "as {user}: ln -sfn {dir}/dos/c {dir}/C:"},
      {"C: one level too high", relink("dos"), true, 2, "as {user}: ln -sfn {dir}/dos/c {dir}/C:"},
      {"a stale twin of the real folder",
       [](const TestDir& t) {
         fs::rename(t / "dos/c/TG", t / "dos/c/tg");
         fs::create_directory(t / "dos/c/TG");
         lchown((t / "dos/c/TG").c_str(), kNobody, kNobody);
       },
       true, 2, "as {user}: mv {dir}/dos/c/TG {dir}/dos/c/TG.old"},
      {"its own bulletin folder, read-only", ownedBy("dos/c/TG/Bull", kNobody, kNobody, 0555), true,
       5, "as {user}: chmod u+wx {dir}/dos/c/TG/Bull"},
      {"root's bulletin folder", ownedBy("dos/c/TG/Bull", 0, 0, 0755), true, 5,
       "as root: chown nobody {dir}/dos/c/TG/Bull"},
      {"an old bulletin a run as root made",
       [](const TestDir& t) {
         t.Write("dos/c/TG/Bull/VORNEDAL.MSG", "old");
         chmod((t / "dos/c/TG/Bull/VORNEDAL.MSG").c_str(), 0644);
       },
       true, 5, "as root: chown nobody {dir}/dos/c/TG/Bull/VORNEDAL.MSG"},
      // Root's run of a board it owns: the fix is root's own.
      {"C: one level too deep, for root", relink("dos/c/TG"), false, 2,
       "as root: ln -sfn {dir}/dos/c {dir}/C:"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    if (geteuid() != 0 && std::string(k.says).find("as root") != std::string::npos) continue;
    TestDir t;
    MakeCaseBoard(t, k);
    HeadlessRun check = RunIn(t.Path(), VORNEDAL_CHECK_BIN, k.asNobody);
    EXPECT_EQ(check.status, k.status) << check.out;
    size_t at = check.out.find("to fix it, ");
    ASSERT_NE(at, std::string::npos) << check.out;
    std::string fix = check.out.substr(at + 11, check.out.find('\n', at) - at - 11);
    EXPECT_EQ(fix, InBoard(k.says, t)) << check.out;
    EXPECT_EQ(check.out.find("to fix it, ", at + 1), std::string::npos) << "one fix\n" << check.out;
    // Pasted from another folder, as the user the line names.
    bool asRoot = fix.rfind("as root: ", 0) == 0;
    std::string command = fix.substr(fix.find(": ") + 2);
    std::string pasted = ShellOutput("cd / && " + std::string(asRoot ? "" : kAsUnprivilegedUser) +
                                     "sh -c " + ShellQuote(command) + " 2>&1; echo $?");
    EXPECT_EQ(pasted, "0\n") << command;
    HeadlessRun run = RunIn(t.Path(), VORNEDAL_BIN, k.asNobody);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(RunIn(t.Path(), VORNEDAL_CHECK_BIN, k.asNobody).status, 0);
  }
}

}  // namespace
