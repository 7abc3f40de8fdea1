// One process owns a data folder: a second `kestrune` on the same folder is refused (or, with
// --read-only, plays without saving), and the owner's progress is intact after both quit. The owner
// is held at a known moment by giving it its scenario through a pipe: it takes the folder first, then
// waits for the script.

#include "app/DataFolder.h"
#include "tests/app/GameplayKitRuns.h"
#include "tests/support/CommandRunner.h"
#include "tests/support/TempFolder.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using Testing::CommandResult;

using Testing::Has;
using Testing::StartLevel;

std::string ReadFile(const fs::path& path)
{
    return Testing::ReadWholeFile(path);
}

// Runs the game as separate processes on one temporary folder. The scenario path of the owner is a
// FIFO, so its process stays alive and keeps the folder until FinishOwner writes the script or
// KillOwner ends it.
class DataFolderCommand : public testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0); }
    // An owner a failed test left waiting on its pipe.
    void TearDown() override { KillOwner(); }
    void KillOwner()
    {
        // Zero means no owner. The guard matters because kill() with 0 signals the test's own
        // process group, and with -1, a failed fork, every process it may signal.
        if (_owner <= 0) return;
        ::kill(_owner, SIGKILL);
        ::waitpid(_owner, nullptr, 0);
        // TearDown calls this again after a test has already killed its owner, and the reaped id
        // may by then belong to another process.
        _owner = 0;
    }

    std::string Run(const std::string& options = "") const
    {
        // Ends in "--script " so that the caller appends the path: the script file for Play, the
        // FIFO for StartOwner.
        return "run --scene GameplayKitDebug --data-dir " + data.string() + " " + options + " --script ";
    }
    CommandResult Play(const std::string& options = "") const
    {
        return Testing::RunCommand(Run(options) + script);
    }

    // Starts the owner: a run that takes the folder and then waits for its scenario on the pipe.
    // Returns once the lock file names it.
    pid_t StartOwner()
    {
        // exec replaces the shell with the game, so the id fork() returns is the game's own: the
        // one expected in the lock file and the one KillOwner signals.
        const std::string line = "exec " + std::string(KESTRUNE_EXECUTABLE) + " " + Run() + pipe.string() +
                                 " >" + (folder.Path() / "owner.out").string() + " 2>&1";
        const pid_t pid = ::fork();
        if (pid == 0)
        {
            ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Stored before the wait below, so TearDown ends the child even when it never takes the
        // folder.
        _owner = pid;
        const fs::path lock = data / Kestrune::App::DataFolderLock::FileName;
        // Polls for at most 600 x 50 ms, about 30 seconds. Empty or non-numeric text reads as 0,
        // which is never a child's id, so the wait goes on.
        for (int i = 0; i < 600 && std::atol(ReadFile(lock).c_str()) != pid; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(std::atol(ReadFile(lock).c_str()), pid) << "the owner never took the folder";
        return pid;
    }
    // Gives the owner its scenario and waits for it; its exit code.
    int FinishOwner(pid_t pid)
    {
        // Opening a FIFO for writing blocks until the owner has it open for reading. The temporary
        // stream closes at the end of the statement, which gives the owner its end of file.
        std::ofstream(pipe) << ReadFile(script);
        int status = 0;
        ::waitpid(pid, &status, 0);
        _owner = 0;
        // Read only after the process has been reaped, so the output is complete.
        ownerOut = ReadFile(folder.Path() / "owner.out");
        // An owner ended by a signal gives -1, which no normal exit status (0 to 255) can equal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Declared first because data and pipe are built from its path.
    Testing::TempFolder folder{"kestrune-data-folder"};
    const fs::path data = folder.Path() / "data";
    const fs::path pipe = folder.Path() / "script.jsonl";
    const std::string script = Testing::GameplayKitScript();
    std::string ownerOut;

private:
    pid_t _owner = 0;
};
} // namespace

TEST(DataFolderLock, ASecondOwnerIsRefusedWithTheFirstOnesIdUntilItLetsGo)
{
    Testing::TempFolder folder;
    // -1 is no process id, so the matches with getpid() below must come from the lock calls.
    long holder = -1;
    {
        Kestrune::App::DataFolderLock first;
        ASSERT_TRUE(first.TryTake(folder.Path(), holder));
        EXPECT_TRUE(first.Held());
        // Both locks live in one process, so the refusal has to work per lock object, not only
        // between processes.
        Kestrune::App::DataFolderLock second;
        EXPECT_FALSE(second.TryTake(folder.Path(), holder));
        EXPECT_EQ(holder, static_cast<long>(::getpid()));
        EXPECT_TRUE(Kestrune::App::DataFolderLock::IsHeld(folder.Path(), holder));
        EXPECT_EQ(holder, static_cast<long>(::getpid()));
    }
    EXPECT_FALSE(Kestrune::App::DataFolderLock::IsHeld(folder.Path(), holder));
    Kestrune::App::DataFolderLock again;
    EXPECT_TRUE(again.TryTake(folder.Path(), holder));
}

TEST_F(DataFolderCommand, ASecondGameIsRefusedInOneLineAndTheFirstKeepsItsProgress)
{
    // Leaves level 3 in the folder. The owner then starts at 3 and its run leaves 5, which the
    // last Play starts from.
    ASSERT_EQ(Play().code, 0);
    const pid_t owner = StartOwner();
    const std::string inUse = "error: the data folder '" + data.string() + "' is in use by process " +
                              std::to_string(owner) +
                              "; quit that game first, or add --read-only to play without saving\n";
    const struct
    {
        const char* name;
        std::string line;
    } commands[] = {
        {"run", std::string(KESTRUNE_EXECUTABLE) + " " + Run() + script},
        {"sim", std::string(KESTRUNE_EXECUTABLE) + " sim --levels 1 --data-dir " + data.string()},
        {"play without a display", "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(KESTRUNE_EXECUTABLE) +
                                       " play --data-dir " + data.string()},
    };
    for (const auto& c : commands)
    {
        SCOPED_TRACE(c.name);
        const CommandResult second = Testing::RunShellLine(c.line);
        EXPECT_EQ(second.code, 2) << second.out;
        // The whole output is compared, so the case without a display also shows that the folder
        // is checked before a missing display is reported.
        EXPECT_EQ(second.out, inUse);
        EXPECT_EQ(second.out.find("[I] Object level"), std::string::npos) << "refused before any scene:\n"
                                                                          << second.out;
    }
    // The owner has to exit first: until then it holds the folder and the next Play would be
    // refused.
    ASSERT_EQ(FinishOwner(owner), 0) << ownerOut;
    EXPECT_EQ(StartLevel(ownerOut), 3) << ownerOut;
    const CommandResult after = Play();
    EXPECT_EQ(StartLevel(after.out), 5) << "the owner's level-ups were kept:\n" << after.out;
}

TEST_F(DataFolderCommand, ReadOnlyGamePlaysBesideTheOwnerAndSavesNothing)
{
    ASSERT_EQ(Play().code, 0);
    const pid_t owner = StartOwner();
    // Runs to its end while the owner still waits on its pipe, so both games are alive on the
    // folder at once.
    const CommandResult reader = Play("--read-only");
    EXPECT_EQ(reader.code, 0) << reader.out;
    EXPECT_TRUE(Has(reader, "[W] The data folder " + data.string() + " is only read (--read-only); process " +
                                std::to_string(owner) +
                                " is using it: saves are kept in memory until the end of this run\n"))
        << reader.out;
    EXPECT_EQ(StartLevel(reader.out), 3) << "the saved values are read:\n" << reader.out;
    EXPECT_FALSE(Has(reader, "Save store")) << "the stores say nothing more:\n" << reader.out;
    ASSERT_EQ(FinishOwner(owner), 0) << ownerOut;
    // Still 3, although the reader has already played the same script through.
    EXPECT_EQ(StartLevel(ownerOut), 3) << ownerOut;
    EXPECT_EQ(StartLevel(Play().out), 5) << "the owner's progress stands, the reader's is gone";
}

TEST_F(DataFolderCommand, TheFolderOfAKilledGameIsTakenOver)
{
    ASSERT_EQ(Play().code, 0);
    const pid_t owner = StartOwner();
    (void)owner;
    // SIGKILL leaves the game no chance to clean up, and KillOwner reaps it before returning, so
    // the next run meets a folder whose owner is really gone.
    KillOwner();
    const CommandResult next = Play();
    EXPECT_EQ(next.code, 0) << next.out;
    EXPECT_FALSE(Has(next, "in use")) << next.out;
    // The killed owner never received a scenario step, so the level is still the 3 left by the
    // first run.
    EXPECT_EQ(StartLevel(next.out), 3) << next.out;
    long holder = 0;
    EXPECT_FALSE(Kestrune::App::DataFolderLock::IsHeld(data, holder)) << "released when the game ended";
}
