/*
 * Takes the lock on a scratch folder from this process, from a forked child and in places where it
 * cannot be had, and checks what DataDirLock reports. Two failures are kept apart: HeldElsewhere()
 * is true only when another holder has the folder, while a folder that cannot be locked leaves
 * both Held() and HeldElsewhere() false. A lock lasts as long as its object or the process that
 * owns it, so the tests steer it by scope and by killing the child.
 */
#include "platform/DataDirLock.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

using platform::DataDirLock;

class DataDirLockTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // The test name and the process id keep tests that run at the same time out of each
        // other's folder.
        dir = ::testing::TempDir() + "data-dir-lock-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + std::to_string(getpid());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override
    {
        // The read-only test leaves the folder at 0555, and without write permission its entries
        // could not be removed.
        chmod(dir.c_str(), 0755);
        std::filesystem::remove_all(dir);
    }
    std::string dir;
};

TEST_F(DataDirLockTest, OneHolderAtATimeAndFreeOnceItGoes)
{
    {
        const DataDirLock first(dir);
        ASSERT_TRUE(first.Held()) << first.Problem();
        // flock belongs to the open file, so a second open in this process is refused as a
        // second process would be.
        const DataDirLock second(dir);
        EXPECT_FALSE(second.Held());
        EXPECT_TRUE(second.HeldElsewhere());
        EXPECT_EQ(second.Problem(), "another copy of the game is using " + dir);
        std::filesystem::create_directories(dir + "/other");
        const DataDirLock elsewhere(dir + "/other");
        EXPECT_TRUE(elsewhere.Held()) << "another folder is another lock: " << elsewhere.Problem();
    }
    const DataDirLock again(dir);
    EXPECT_TRUE(again.Held()) << again.Problem();
    EXPECT_TRUE(std::filesystem::is_regular_file(again.Path()));
}

// The kernel lets go of a dead process's lock: no stale lock file ever shuts the folder.
TEST_F(DataDirLockTest, AKilledHolderFreesTheFolder)
{
    // The child sends one byte after it has tried the lock, so the parent cannot look too early.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const DataDirLock held(dir);
        (void)!write(ready[1], held.Held() ? "y" : "n", 1);
        pause();
        _exit(0);
    }
    // With the parent's write end closed, a child that dies before writing makes read() return 0
    // instead of blocking for good.
    close(ready[1]);
    char said = 0;
    ASSERT_EQ(read(ready[0], &said, 1), 1);
    close(ready[0]);
    EXPECT_EQ(said, 'y');
    EXPECT_TRUE(DataDirLock(dir).HeldElsewhere());
    kill(pid, SIGKILL);
    // SIGKILL takes effect at its own pace. Once the child has been reaped its descriptors are
    // closed, so the next lock attempt does not race with its death.
    waitpid(pid, nullptr, 0);
    EXPECT_TRUE(DataDirLock(dir).Held());
}

TEST_F(DataDirLockTest, WhereNoLockCanBeTakenTheGameGoesOnUnlocked)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders; run as an ordinary user to cover this";
    ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
    const DataDirLock lock(dir);
    EXPECT_FALSE(lock.Held());
    EXPECT_FALSE(lock.HeldElsewhere());
    EXPECT_NE(lock.Problem().find(lock.Path() + " cannot be opened"), std::string::npos) << lock.Problem();
}

// A FIFO or a link in the lock file's place neither hangs the start nor points it elsewhere.
TEST_F(DataDirLockTest, AnOddLockFileNeitherHangsNorRedirects)
{
    const std::string path = dir + "/" + DataDirLock::FILE_NAME;
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    {
        const DataDirLock lock(dir);
        EXPECT_FALSE(lock.HeldElsewhere());
    }
    std::filesystem::remove(path);
    const std::string target = dir + "/elsewhere";
    // The link dangles on purpose: an open that followed it and created the file would leave
    // `target` behind, which the last check looks for.
    std::filesystem::create_symlink(target, path);
    const DataDirLock lock(dir);
    EXPECT_FALSE(lock.Held());
    EXPECT_FALSE(std::filesystem::exists(target)) << "the link was followed";
}

} // namespace
