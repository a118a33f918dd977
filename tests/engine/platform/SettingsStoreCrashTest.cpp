// A writer process killed at random moments loses no write that had returned, and leaves a store that opens
// cleanly.
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "tests/support/TempDirectory.h"

namespace engine {
namespace {

using tipsy::test::TempDirectory;

constexpr int MaxWrites = 1'000'000;

std::string Key(int round, int index) {
    return "r" + std::to_string(round) + "k" + std::to_string(index);
}
std::int32_t ValueOf(int round, int index) {
    return round * 1'000'003 + index * 7 + 1;
}
std::string LastKey(int round) {
    return "last" + std::to_string(round);
}

// The child: writes until killed, telling the parent the index of every write that has returned.
[[noreturn]] void RunWriter(const std::filesystem::path& file, int round, int reportFd) {
    SettingsStore store(file);
    for (int i = 0; i < MaxWrites; ++i) {
        store.SetInt(Key(round, i), ValueOf(round, i));
        store.SetString(LastKey(round), std::to_string(i));
        if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(2);
    }
    _exit(0);
}

// Reads reports until the child has confirmed `target` writes (none: kill at once), then kills it while it is
// still writing and reads what it had sent before dying. The kill point is counted in writes, not in time, so
// a loaded machine changes nothing. Returns the highest index reported, or -1.
int KillAfter(pid_t child, int reportFd, int target, bool& killedMidRun) {
    std::vector<char> bytes;
    char buffer[4096];
    auto readSome = [&](int timeoutMs) {
        pollfd fd{reportFd, POLLIN, 0};
        if (poll(&fd, 1, timeoutMs) <= 0) return false;
        const ssize_t n = read(reportFd, buffer, sizeof buffer);
        if (n <= 0) return false;
        bytes.insert(bytes.end(), buffer, buffer + n);
        return true;
    };
    // The generous poll timeout only guards against a writer that hangs.
    while (static_cast<int>(bytes.size() / sizeof(int)) < target && readSome(60'000)) {
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    killedMidRun = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    while (readSome(1000)) {
    }

    int last = -1;
    for (std::size_t at = 0; at + sizeof(int) <= bytes.size(); at += sizeof(int)) {
        int index = 0;
        std::memcpy(&index, bytes.data() + at, sizeof index);
        EXPECT_EQ(index, last + 1) << "reports arrive in order";
        last = index;
    }
    return last;
}

std::string QuickCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        } else {
            result = sqlite3_errmsg(db);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(db);
    return result;
}

TEST(SettingsStoreCrash, WritesThatReturnedSurviveSigkill) {
    TempDirectory dir;
    const auto file = dir / "settings.db";
    std::mt19937 random(5151);
    std::uniform_int_distribution<int> writesBeforeKill(1, 60);

    constexpr int Rounds = 16;
    std::vector<int> confirmed;
    int roundsKilledAfterWrites = 0;
    for (int round = 0; round < Rounds; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            RunWriter(file, round, fds[1]);
        }
        close(fds[1]);
        // Round 0 kills at once, most likely while the store is still being created.
        const int target = round == 0 ? 0 : writesBeforeKill(random);
        bool killedMidRun = false;
        confirmed.push_back(KillAfter(child, fds[0], target, killedMidRun));
        close(fds[0]);
        EXPECT_TRUE(killedMidRun) << "round " << round << ": the writer should still have been running";
        if (killedMidRun && confirmed.back() >= 0) ++roundsKilledAfterWrites;

        LogCapture log;
        {
            SettingsStore store(file);
            EXPECT_TRUE(store.IsPersistent());
            for (int r = 0; r <= round; ++r) {
                for (int i = 0; i <= confirmed[r]; ++i) {
                    ASSERT_EQ(store.GetInt(Key(r, i), -1), ValueOf(r, i)) << Key(r, i) << " was lost";
                }
                // The key after the last report may or may not have been committed; none beyond it.
                EXPECT_FALSE(store.HasKey(Key(r, confirmed[r] + 2))) << "round " << r;
                if (confirmed[r] >= 0) {
                    EXPECT_GE(std::stoi(store.GetString(LastKey(r), "-1")), confirmed[r]);
                }
            }
        }
        EXPECT_TRUE(log.Lines().empty()) << "round " << round << ": " << log.Lines().front().Text;
        EXPECT_EQ(QuickCheck(file), "ok") << "round " << round;
    }
    std::string counts;
    for (int c : confirmed) counts += std::to_string(c + 1) + " ";
    RecordProperty("WritesConfirmedPerRound", counts);
    EXPECT_GE(roundsKilledAfterWrites, Rounds / 2) << "too few rounds were killed in the middle of writing";
}

}  // namespace
}  // namespace engine
