/*
 * Tests the saved-settings store through its public calls, mostly by writing, closing it and
 * opening the same file again. A store closes with its scope, a reset or the end of a statement,
 * and that order matters wherever a test then edits the file or reads it afresh. Damage is done
 * from outside, by raw bytes, raw SQL, file permissions or a file-size limit. Results are judged
 * by the values read back, the captured log lines and the files left in the folder.
 */
#include "platform/services/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/resource.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <functional>

#include <string>
#include <vector>

#include "OtherUser.h"
#include "TempFolder.h"
#include "platform/services/Log.h"

namespace pawpath {
namespace {

using testing::AsAnotherUser;
using testing::InAChild;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

class KeyValueStoreTest : public ::testing::Test {
protected:
    // Several tests provoke error lines on purpose, so the echo is off while they run; it is a
    // setting of the whole process and has to be turned on again afterwards.
    void SetUp() override { Log::SetEchoToStderr(false); }
    void TearDown() override { Log::SetEchoToStderr(true); }

    std::filesystem::path File() const { return folder_ / "pawpath.db"; }

    // Files next to the store whose names start with prefix.
    std::vector<std::filesystem::path> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.Path()))
            if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
        return found;
    }

    TempFolder folder_;
};

// Runs SQL on a database file directly, as another program would.
void RawExec(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message is copied before sqlite3_free releases it, and the database is closed before the
    // check, since a failed ASSERT returns at once and would leave the file open.
    const std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

TEST_F(KeyValueStoreTest, ValuesRoundTripWithTheirType) {
    auto store = KeyValueStore::Open(File());
    ASSERT_TRUE(store->IsPersistent());

    // 7 is not among the values, so a read that falls back to its default cannot pass for a stored
    // number.
    for (int value : {0, 1, -1, 42, INT_MAX, INT_MIN}) {
        ASSERT_TRUE(store->WriteInt("number", value));
        EXPECT_EQ(store->ReadInt("number", 7), value);
    }
    // The length of 10 keeps the zero byte and what follows it; a plain literal would end at
    // "nul". The last text would break a statement built by pasting the value into SQL.
    const std::vector<std::string> texts = {
        "", "Unknown", "héllo wörld ✓", std::string("nul\0inside", 10), "it's'); DROP TABLE entries; --"};
    for (const std::string& text : texts) {
        ASSERT_TRUE(store->WriteString("text", text));
        EXPECT_EQ(store->ReadString("text", "default"), text);
    }
    // A key holds one value of one type; the other type reads as its default.
    EXPECT_EQ(store->ReadInt("text", 5), 5);
    EXPECT_EQ(store->ReadString("number", "d"), "d");
    ASSERT_TRUE(store->WriteInt("text", 3));
    EXPECT_EQ(store->ReadInt("text", 5), 3);
    EXPECT_EQ(store->ReadString("text", "d"), "d");
}

TEST_F(KeyValueStoreTest, AbsentAndDeletedKeysReadDefaults) {
    auto store = KeyValueStore::Open(File());
    EXPECT_FALSE(store->Has("level"));
    EXPECT_EQ(store->ReadInt("level", 1), 1);
    EXPECT_EQ(store->ReadString("name", "Unknown"), "Unknown");

    ASSERT_TRUE(store->WriteInt("level", 9));
    ASSERT_TRUE(store->WriteString("name", "Mia"));
    EXPECT_TRUE(store->Has("level"));
    ASSERT_TRUE(store->Delete("level"));
    EXPECT_FALSE(store->Has("level"));
    EXPECT_EQ(store->ReadInt("level", 1), 1);
    EXPECT_EQ(store->ReadString("name", "Unknown"), "Mia");
    EXPECT_TRUE(store->Delete("never-written"));
}

TEST_F(KeyValueStoreTest, ValuesSurviveAReopen) {
    {
        auto store = KeyValueStore::Open(File());
        ASSERT_TRUE(store->WriteInt("Current_Level", 12));
        ASSERT_TRUE(store->WriteString("Key_player_name", "Rex"));
        ASSERT_TRUE(store->WriteInt("gone", 1));
        ASSERT_TRUE(store->Delete("gone"));
    }
    {
        Log::Capture log;
        auto store = KeyValueStore::Open(File());
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(store->ReadInt("Current_Level", 1), 12);
        EXPECT_EQ(store->ReadString("Key_player_name", "Unknown"), "Rex");
        EXPECT_FALSE(store->Has("gone"));
        ASSERT_TRUE(store->WriteInt("Current_Level", 13));
        store->Flush();
    }
    EXPECT_EQ(KeyValueStore::Open(File())->ReadInt("Current_Level", 1), 13);
}

// The browser saves its data folder after a frame whose count moved: only committed writes to a
// file count, so a failed write or an in-memory store never asks for a save.
TEST_F(KeyValueStoreTest, CommittedWritesCountsWritesThatReachAFile) {
    auto store = KeyValueStore::Open(File());
    auto memory = KeyValueStore::InMemory();
    // The count belongs to the class, not to one store, and earlier tests may have moved it, so
    // the difference is checked: two writes and one delete make 3.
    const auto before = KeyValueStore::CommittedWrites();
    ASSERT_TRUE(store->WriteInt("level", 3));
    ASSERT_TRUE(store->WriteString("name", "x"));
    ASSERT_TRUE(store->Delete("name"));
    EXPECT_EQ(KeyValueStore::CommittedWrites(), before + 3);
    ASSERT_TRUE(memory->WriteInt("level", 4));
    EXPECT_EQ(KeyValueStore::CommittedWrites(), before + 3);
    (void)store->ReadInt("level", 0);
    EXPECT_EQ(KeyValueStore::CommittedWrites(), before + 3);
}

TEST_F(KeyValueStoreTest, IntegerThatDoesNotFitReadsAsDefault) {
    KeyValueStore::Open(File())->WriteInt("big", 1);
    // 2 to the power 40 fits SQLite's 64-bit integer but not a 32-bit int. Cutting it to 32 bits
    // would give 0, so the expected -3 shows that the value was refused rather than shortened.
    RawExec(File(), "UPDATE entries SET value = 1099511627776 WHERE key = 'big'");
    EXPECT_EQ(KeyValueStore::Open(File())->ReadInt("big", -3), -3);
}

struct Damage {
    const char* name;
    void (*apply)(const std::filesystem::path& file);
};
// GoogleTest finds this by its name and uses it to print a failing case; otherwise it would print
// the struct's bytes.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

void WriteStoreWithManyEntries(const std::filesystem::path& file) {
    auto store = KeyValueStore::Open(file);
    // 300 values of 200 characters make 60,000 bytes, well over the three 4096-byte blocks that
    // DamagedPage needs.
    for (int i = 0; i < 300; ++i) store->WriteString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
}

const Damage kDamages[] = {
    {"GarbageBytes",
     [](const std::filesystem::path& file) {
         // Computed rather than random, so every run meets the same bytes; the first is 0, so the
         // file does not begin with SQLite's header text.
         std::string bytes;
         for (int i = 0; i < 5000; ++i) bytes.push_back(static_cast<char>((i * 7919) % 251));
         WriteBytes(file, bytes);
     }},
    {"DamagedPage",
     [](const std::filesystem::path& file) {
         WriteStoreWithManyEntries(file);
         std::string bytes = ReadBytes(file);
         ASSERT_GT(bytes.size(), 3u * 4096);
         // The first 4096 bytes, SQLite's header among them, stay as they were, so the file still
         // looks like a database from its start. Bytes 4096 to 12287 are spoilt.
         for (std::size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5 ^ (i & 0xff));
         WriteBytes(file, bytes);
     }},
    {"AnotherProgramsDatabase",
     [](const std::filesystem::path& file) { RawExec(file, "CREATE TABLE scores(player TEXT, points INTEGER)"); }},
    {"OurMarkWrongColumns",
     [](const std::filesystem::path& file) {
         // The table has the expected name but one column too many, so a check of the name alone
         // would let it through.
         RawExec(file, "PRAGMA application_id = 1346459472; CREATE TABLE entries(key TEXT, value, extra)");
     }},
};

class DamagedStoreTest : public KeyValueStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreTest, IsMovedAsideKeptLoggedAndStartsOnDefaults) {
    ASSERT_NO_FATAL_FAILURE(GetParam().apply(File()));
    // The bytes are taken before Open moves the file, to be compared with the copy kept aside.
    const std::string damagedBytes = ReadBytes(File());

    Log::Capture log;
    auto store = KeyValueStore::Open(File());

    ASSERT_EQ(log.Lines().size(), 1u);
    const LogLine& line = log.Lines()[0];
    EXPECT_EQ(line.level, LogLevel::Error);
    EXPECT_NE(line.text.find(File().string()), std::string::npos) << line.text;

    const auto moved = FilesStartingWith("pawpath.db.corrupt-");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(ReadBytes(moved[0]), damagedBytes);
    EXPECT_NE(line.text.find(moved[0].string()), std::string::npos) << line.text;

    ASSERT_TRUE(store->IsPersistent());
    EXPECT_FALSE(store->Has("key1"));
    EXPECT_EQ(store->ReadInt("Current_Level", 1), 1);
    ASSERT_TRUE(store->WriteInt("Current_Level", 4));
    store.reset();
    EXPECT_EQ(KeyValueStore::Open(File())->ReadInt("Current_Level", 1), 4);
}

// The case's name becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores, and it must differ from case to case.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedStoreTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyValueStoreTest, RepeatedDamageKeepsEveryCopy) {
    for (int round = 0; round < 2; ++round) {
        // The second round spoils the new store made by the first, so the name given to a moved
        // file must not repeat, or the earlier copy would be lost.
        WriteBytes(File(), "not a database, round " + std::to_string(round) + std::string(600, '#'));
        KeyValueStore::Open(File());
    }
    EXPECT_EQ(FilesStartingWith("pawpath.db.corrupt-").size(), 2u);
}

TEST_F(KeyValueStoreTest, UncreatableFileFallsBackToMemory) {
    // A plain file in the place of a folder stops the path from being created whoever runs the
    // test, root included, which permissions would not.
    WriteBytes(folder_ / "plain-file", "x");
    const auto file = folder_ / "plain-file" / "sub" / "pawpath.db";

    Log::Capture log;
    auto store = KeyValueStore::Open(file);

    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find(file.string()), std::string::npos) << log.Lines()[0].text;
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(store->ReadInt("Current_Level", 1), 1);
    ASSERT_TRUE(store->WriteInt("Current_Level", 2));
    EXPECT_EQ(store->ReadInt("Current_Level", 1), 2);
}

TEST_F(KeyValueStoreTest, ABatchOfIntegersIsWrittenTogether) {
    auto store = KeyValueStore::Open(File());
    ASSERT_TRUE(store->WriteInts({{"Current_Level", 8}, {"Current_Score", 140}}));
    store.reset();
    store = KeyValueStore::Open(File());
    EXPECT_EQ(store->ReadInt("Current_Level", 1), 8);
    EXPECT_EQ(store->ReadInt("Current_Score", 0), 140);
}

// Stores that can be read but not written: the saved values are read, what the run changes is
// kept in memory, one error line says where and why, and the file is left as it was.
TEST_F(KeyValueStoreTest, AStoreThatCannotBeWrittenIsReadAndTheRunKeptInMemory) {
    struct Case {
        const char* name;
        bool asAnotherUser;  // permissions do not stop root
        std::function<void(const std::filesystem::path& folder, const std::filesystem::path& file)> spoil;
    };
    // SQLite keeps the index of its write-ahead log in a file ending in -shm. A folder of that
    // name cannot be opened as a file even by root, so this case needs no other user.
    const Case cases[] = {
        {"its journal index is a folder", false,
         [](const auto&, const auto& file) { std::filesystem::create_directory(file.string() + "-shm"); }},
        {"a read-only file", true, [](const auto& folder, const auto& file) {
             std::filesystem::permissions(folder, std::filesystem::perms::all);
             std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                                    std::filesystem::perms::others_read);
         }},
        {"a read-only folder", true, [](const auto& folder, const auto& file) {
             std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                                    std::filesystem::perms::others_read);
             // The execute bits stay, because without them the file inside could not even be
             // reached for reading.
             std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                                      std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                                                      std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder outer;
        std::filesystem::permissions(outer.Path(), std::filesystem::perms::all);
        const auto folder = outer / "data";
        const auto file = folder / "pawpath.db";
        std::filesystem::create_directory(folder);
        {
            // The store closes at the end of this block; an open one would still have its -shm
            // file where the first case puts a folder.
            auto store = KeyValueStore::Open(file);
            ASSERT_TRUE(store->WriteInts({{"Current_Level", 9}, {"Current_Score", 250}}));
            ASSERT_TRUE(store->WriteString("Key_player_name", "Ann"));
        }
        c.spoil(folder, file);
        const std::string before = ReadBytes(file);
        const auto check = [&] {
            Log::Capture log;
            auto store = KeyValueStore::Open(file);
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
            EXPECT_NE(log.Lines()[0].text.find(file.string() + " cannot be written"), std::string::npos)
                << log.Lines()[0].text;
            EXPECT_FALSE(store->IsPersistent());
            EXPECT_EQ(store->ReadInt("Current_Level", 1), 9);
            EXPECT_EQ(store->ReadInt("Current_Score", 0), 250);
            EXPECT_EQ(store->ReadString("Key_player_name", "Unknown"), "Ann");
            EXPECT_TRUE(store->WriteInts({{"Current_Level", 10}, {"Current_Score", 300}}));
            EXPECT_EQ(store->ReadInt("Current_Level", 1), 10);
            EXPECT_EQ(log.Lines().size(), 1u) << "saves in memory say nothing more";
        };
        if (c.asAnotherUser) {
            AsAnotherUser(check);
        } else {
            check();
        }
        EXPECT_EQ(ReadBytes(file), before);
        // A folder without write permission refuses the removal of its entries, so it gets its
        // permissions back before outer goes.
        std::filesystem::permissions(folder, std::filesystem::perms::all);
    }
}

// The disk fills during the run: what the run saves stays in memory and reads back from there
// (so a cleared level stays cleared), one line says so, and the next write once there is room
// again puts everything on disk.
TEST_F(KeyValueStoreTest, AStoreThatStopsTakingWritesKeepsTheRunAndWritesItBackLater) {
    const auto file = File();
    // The ignored signal and the size limit hold for a whole process, so they are kept to a child
    // and cannot upset later tests.
    InAChild([&] {
        auto store = KeyValueStore::Open(file);
        ASSERT_TRUE(store->IsPersistent());
        ASSERT_TRUE(store->WriteInts({{"Current_Level", 2}, {"Current_Score", 10}}));
        ASSERT_TRUE(store->WriteString("Key_player_name", "Bo"));
        // No file may grow any more: the write-ahead log cannot take the next save.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit before{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
        // The limit is per file, so it takes the larger of the database and its log: the bytes
        // both already have can still be rewritten.
        std::uintmax_t largest = 0;
        for (const char* suffix : {"", "-wal"})
            largest = std::max(largest, std::filesystem::file_size(file.string() + suffix));
        rlimit full = before;
        full.rlim_cur = static_cast<rlim_t>(largest);
        // Only the soft limit drops, so the process may raise it again later. A write past it then
        // fails with an error, much as on a full disk, because the signal that would end the
        // process is ignored.
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);

        Log::Capture log;
        // False means not on disk, yet the value is kept: the reads below give the last level, 5,
        // and its score, 5 * 10 = 50.
        for (int level = 3; level <= 5; ++level)
            EXPECT_FALSE(store->WriteInts({{"Current_Level", level}, {"Current_Score", level * 10}}));
        EXPECT_FALSE(store->WriteString("Key_player_name", "Ann"));
        // Deleting a missing key succeeds on a healthy store; here it returns false like the other
        // changes that could not be recorded.
        EXPECT_FALSE(store->Delete("Key_total_hints"));
        EXPECT_EQ(store->ReadInt("Current_Level", 1), 5);
        EXPECT_EQ(store->ReadInt("Current_Score", 0), 50);
        EXPECT_EQ(store->ReadString("Key_player_name", "Unknown"), "Ann");
        EXPECT_EQ(store->ReadInt("Key_player_name", -1), -1) << "a kept string is no integer";
        EXPECT_FALSE(store->Has("Key_total_hints"));
        // Five changes failed above, three batches, a string and a delete, but they share one
        // line.
        ASSERT_EQ(log.Lines().size(), 1u) << "said once";
        EXPECT_NE(log.Lines()[0].text.find(file.string() + " take no more writes"), std::string::npos)
            << log.Lines()[0].text;
        EXPECT_TRUE(store->IsPersistent());

        // Room again: the next write takes everything kept with it.
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
        EXPECT_TRUE(store->WriteInt("Key_total_hints", 3));
        EXPECT_EQ(log.Lines().size(), 2u);
        EXPECT_TRUE(store->WriteInt("Key_total_hints", 4));
        EXPECT_EQ(log.Lines().size(), 2u);
    });
    // Read from the file by a new store: 5, 50 and Ann come from calls that returned false, so
    // they reached the disk with a later write.
    auto store = KeyValueStore::Open(file);
    EXPECT_EQ(store->ReadInt("Current_Level", 1), 5);
    EXPECT_EQ(store->ReadInt("Current_Score", 0), 50);
    EXPECT_EQ(store->ReadString("Key_player_name", "Unknown"), "Ann");
    EXPECT_EQ(store->ReadInt("Key_total_hints", 0), 4);
}

TEST_F(KeyValueStoreTest, AnEmptyFileIsToldAndStartsOnDefaults) {
    // SQLite takes a file of no bytes for a new database and reports nothing, so the loss has to
    // be noticed by the store itself.
    WriteBytes(File(), "");
    Log::Capture log;
    auto store = KeyValueStore::Open(File());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "Saved settings " + File().string() + " are an empty file; starting on defaults");
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->ReadInt("Current_Level", 1), 1);
    EXPECT_TRUE(store->WriteInt("Current_Level", 2));
}

// The store's files as a kill would leave them: copied while the store is open, so the newest
// saves are still in the write-ahead log.
void CopyWhileOpen(const std::filesystem::path& from, const std::filesystem::path& to, int saves) {
    auto store = KeyValueStore::Open(from);
    for (int i = 1; i <= saves; ++i) ASSERT_TRUE(store->WriteInt("key" + std::to_string(i), i));
    // Both copies are made before store is destroyed: closing the last connection moves the log
    // into the database and deletes it. The -shm file is left out, since SQLite rebuilds it from
    // the log.
    std::filesystem::copy_file(from, to);
    std::filesystem::copy_file(from.string() + "-wal", to.string() + "-wal");
}

TEST_F(KeyValueStoreTest, ADamagedWriteAheadLogIsToldAndACutOneIsNot) {
    constexpr int kSaves = 12;
    // A changed byte breaks the checksum of its frame, and SQLite drops that frame with all after
    // it; a changed start of the header voids the whole log. Cutting 100 bytes leaves the last
    // frame incomplete, the ordinary trace of an interrupted write, so that case expects silence.
    const struct {
        const char* name;
        std::function<void(std::string& wal)> spoil;
        bool told;
    } cases[] = {
        {"as it was", [](std::string&) {}, false},
        {"a frame in the middle changed", [](std::string& wal) { wal[wal.size() / 2] ^= 0x5A; }, true},
        {"a header that is none", [](std::string& wal) { wal.replace(0, 4, "junk"); }, true},
        {"the last frame cut short, as a kill mid-write leaves it",
         [](std::string& wal) { wal.resize(wal.size() - 100); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder source, copy;
        ASSERT_NO_FATAL_FAILURE(CopyWhileOpen(source / "pawpath.db", copy / "pawpath.db", kSaves));
        const auto wal = copy / "pawpath.db-wal";
        std::string bytes = ReadBytes(wal);
        c.spoil(bytes);
        WriteBytes(wal, bytes);

        Log::Capture log;
        auto store = KeyValueStore::Open(copy / "pawpath.db");
        if (c.told) {
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
            EXPECT_NE(log.Lines()[0].text.find(wal.string() + " is damaged"), std::string::npos) << log.Lines()[0].text;
            EXPECT_FALSE(store->Has("key" + std::to_string(kSaves))) << "the newest save was indeed dropped";
        } else {
            EXPECT_EQ(log.Lines().size(), 0u) << (log.Lines().empty() ? "" : log.Lines()[0].text);
        }
        // The newest save is checked for the untouched log alone; in the cut one it may have been
        // in the frame that was lost.
        if (std::string_view(c.name) == "as it was") {
            EXPECT_EQ(store->ReadInt("key" + std::to_string(kSaves), 0), kSaves);
        }
    }
}

TEST_F(KeyValueStoreTest, ScopedSharedStoreReplacesAndRestores) {
    KeyValueStore& outer = KeyValueStore::Shared();
    {
        ScopedSharedStore scoped(KeyValueStore::Open(File()));
        EXPECT_NE(&KeyValueStore::Shared(), &outer);
        EXPECT_EQ(KeyValueStore::Shared().File(), File());
        // This write must land in the scoped store's file alone: outer has no k afterwards, and
        // the file opened anew gives 5.
        KeyValueStore::Shared().WriteInt("k", 5);
    }
    EXPECT_EQ(&KeyValueStore::Shared(), &outer);
    EXPECT_FALSE(outer.Has("k"));
    EXPECT_EQ(KeyValueStore::Open(File())->ReadInt("k", 0), 5);
}

}  // namespace
}  // namespace pawpath
