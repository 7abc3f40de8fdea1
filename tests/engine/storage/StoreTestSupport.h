#pragma once

// Helpers for the store suites: a fresh temporary folder per test, raw file access, a second
// SQLite connection that sees only what a store has committed, forked writers, and file modes that
// bind the superuser too.

#include "tests/support/TempFolder.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <linux/capability.h>
#include <poll.h>
#include <sqlite3.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace StoreTest
{
using TempFolder = Testing::TempFolder;

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A plain connection to a store file, independent of the store under test.
class RawDatabase
{
public:
    explicit RawDatabase(const std::filesystem::path& path)
    {
        if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK)
        {
            sqlite3_close(_db);
            _db = nullptr;
        }
    }
    ~RawDatabase() { sqlite3_close(_db); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    bool IsOpen() const { return _db != nullptr; }
    bool Execute(const std::string& sql)
    {
        return sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // The first column of the first row as an integer; -1 when the query fails or finds nothing.
    long long QueryInt(const std::string& sql)
    {
        sqlite3_stmt* statement = nullptr;
        long long result = -1;
        if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            result = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        return result;
    }

    // The first column of the first row as text; empty when the query fails or finds nothing.
    std::string QueryText(const std::string& sql)
    {
        sqlite3_stmt* statement = nullptr;
        std::string result;
        if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr)
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
        return result;
    }

private:
    sqlite3* _db = nullptr;
};

// A forked child that runs `body` and reports integers to the parent through a pipe.
class Child
{
public:
    using Report = std::function<void(int)>;

    explicit Child(const std::function<void(const Report&)>& body)
    {
        int fds[2];
        if (pipe(fds) != 0) return;
        _pid = fork();
        if (_pid == 0)
        {
            close(fds[0]);
            const int out = fds[1];
            body(
                [out](int value)
                {
                    if (write(out, &value, sizeof value) != sizeof value) _exit(4);
                });
            _exit(0);
        }
        close(fds[1]);
        _reports = fds[0];
    }
    ~Child()
    {
        if (_pid > 0 && !_reaped) Kill();
        if (_reports >= 0) close(_reports);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return _pid > 0 && _reports >= 0; }

    // Waits for the next report; false at the end of the pipe or after 20 s without one.
    bool NextReport(int& value)
    {
        pollfd p{_reports, POLLIN, 0};
        if (poll(&p, 1, 20000) <= 0) return false;
        return read(_reports, &value, sizeof value) == sizeof value;
    }

    // SIGKILL, then every report that was already written. Returns the wait status.
    int Kill()
    {
        kill(_pid, SIGKILL);
        return Wait();
    }
    int Wait()
    {
        int status = 0;
        waitpid(_pid, &status, 0);
        _reaped = true;
        return status;
    }

private:
    pid_t _pid = -1;
    int _reports = -1;
    bool _reaped = false;
};

// While it lives, the calling thread obeys file modes even as root: it lowers the effective
// capabilities that override them (the permitted set keeps them, so they come back at the end).
// Without those capabilities, as for a normal user, it changes nothing.
class FileModesBind
{
public:
    FileModesBind()
    {
        if (syscall(SYS_capget, &_header, _saved) != 0) return;
        __user_cap_data_struct lowered[2] = {_saved[0], _saved[1]};
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            lowered[0].effective &= ~(1u << capability);
        _lowered = syscall(SYS_capset, &_header, lowered) == 0;
    }
    ~FileModesBind()
    {
        if (_lowered) syscall(SYS_capset, &_header, _saved);
    }
    FileModesBind(const FileModesBind&) = delete;
    FileModesBind& operator=(const FileModesBind&) = delete;

private:
    __user_cap_header_struct _header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct _saved[2] = {};
    bool _lowered = false;
};
} // namespace StoreTest
