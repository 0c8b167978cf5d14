/*
 * Checks where the data folder is placed, what happens when it cannot be made, and that the
 * services keep their files in it. Resolve reads XDG_DATA_HOME and HOME, so the tests set both
 * through scoped objects before calling it. A folder that fails is not an exception: it comes back
 * not ready, with one error line in the log, and services started on it use a store that does not
 * persist. Services must be stopped again before the next case starts them.
 */
#include "platform/services/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "OtherUser.h"
#include "TempFolder.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"

namespace pawpath {
namespace {

// Sets (or unsets, with nullopt) an environment variable for the life of the object.
class EnvVar {
public:
    // The name pointer is kept, not copied, so it must outlive the object; the tests pass
    // literals. The old value is copied, because setenv may invalidate what getenv returned.
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    // A variable that was not set before is removed again, not left as an empty string, since the
    // environment belongs to the whole process.
    ~EnvVar() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataFolder, WhereTheFolderIs) {
    testing::TempFolder temp;
    const std::string base = temp.Path().string();
    struct Case {
        const char* name;
        std::optional<std::string> xdg, home;
        std::filesystem::path explicitDir, expected;
    };
    // An explicit folder is used as it stands, while the variables name a parent: XDG_DATA_HOME
    // gets "pawpath" added and HOME gets ".local/share/pawpath". The relative XDG path falls
    // through to HOME even though it is set.
    const Case cases[] = {
        {"explicit wins", base + "/xdg", base + "/home", temp / "mine", temp / "mine"},
        {"XDG_DATA_HOME", base + "/xdg", base + "/home", {}, temp / "xdg" / "pawpath"},
        {"relative XDG ignored", std::string("rel/xdg"), base + "/home", {}, temp / "home/.local/share/pawpath"},
        {"HOME", std::nullopt, base + "/home", {}, temp / "home/.local/share/pawpath"},
    };
    for (const Case& c : cases) {
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EnvVar home("HOME", c.home);
        const DataFolder folder = DataFolder::Resolve(c.explicitDir);
        EXPECT_TRUE(folder.Ready()) << c.name;
        EXPECT_EQ(folder.Root(), c.expected) << c.name;
        // Nothing here made the folder beforehand, so its existence shows that Resolve creates it,
        // missing parents included.
        EXPECT_TRUE(std::filesystem::is_directory(c.expected)) << c.name;
        EXPECT_EQ(folder.StoreFile(), c.expected / "pawpath.db");
        EXPECT_EQ(folder.LogFile(), c.expected / "pawpath.log");
    }
}

TEST(DataFolder, UncreatableFolderIsNotReadyWithOneErrorLine) {
    testing::TempFolder temp;
    // A regular file cannot have a folder beneath it, so creating "file/data" must fail.
    testing::WriteBytes(temp / "file", "x");
    Log::SetEchoToStderr(false);
    Log::Capture log;
    const DataFolder underFile = DataFolder::Resolve(temp / "file" / "data");
    {
        // With no explicit folder and neither variable there is no path to try, so the second line
        // is checked only for its level.
        EnvVar xdg("XDG_DATA_HOME", std::nullopt);
        EnvVar home("HOME", std::nullopt);
        EXPECT_FALSE(DataFolder::Resolve().Ready());
    }
    // Restored before the assertions, because a failing ASSERT_EQ returns at once and would leave
    // the echo off for later tests.
    Log::SetEchoToStderr(true);

    EXPECT_FALSE(underFile.Ready());
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    // The message must name the path that failed.
    EXPECT_NE(log.Lines()[0].text.find((temp / "file" / "data").string()), std::string::npos) << log.Lines()[0].text;
    EXPECT_EQ(log.Lines()[1].level, LogLevel::Error);
}

// Paths the file system refuses to look at: each gives the error line and the in-memory store,
// whichever way the folder was named.
TEST(DataFolder, PathsTheSystemCannotLookAtAreNotReadyWithOneErrorLine) {
    testing::TempFolder temp;
    // The two links point at each other, so resolving either never ends and the system gives up
    // with an error. The first link may be made before its target exists.
    std::filesystem::create_symlink(temp / "b", temp / "a");
    std::filesystem::create_symlink(temp / "a", temp / "b");
    // Common file systems limit one path component to 255 bytes, so 300 characters are refused
    // even though the whole path is short enough.
    const std::filesystem::path tooLong = temp / std::string(300, 'n');
    struct Case {
        const char* name;
        std::filesystem::path explicitDir;
        std::optional<std::string> xdg, home;
        std::filesystem::path named;  // what the error line names
    };
    // Each case sets a single source and unsets the others, so the failure can come only from the
    // one it names.
    const Case cases[] = {
        {"--data-dir too long", tooLong, std::nullopt, std::nullopt, tooLong},
        {"--data-dir loop", temp / "a" / "data", std::nullopt, std::nullopt, temp / "a" / "data"},
        {"XDG_DATA_HOME loop", {}, (temp / "a").string(), std::nullopt, temp / "a" / "pawpath"},
        {"HOME too long", {}, std::nullopt, tooLong.string(), tooLong / ".local/share/pawpath"},
    };
    Log::SetEchoToStderr(false);
    for (const Case& c : cases) {
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EnvVar home("HOME", c.home);
        // A new capture for each case keeps the count at one. It is checked before the services
        // start, so lines they might log do not count.
        Log::Capture log;
        const DataFolder folder = DataFolder::Resolve(c.explicitDir);
        EXPECT_FALSE(folder.Ready()) << c.name;
        ASSERT_EQ(log.Lines().size(), 1u) << c.name;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error) << c.name;
        EXPECT_NE(log.Lines()[0].text.find(c.named.string()), std::string::npos) << log.Lines()[0].text;
        Services::Start(folder);
        EXPECT_FALSE(KeyValueStore::Shared().IsPersistent()) << c.name;
        Services::Stop();
    }
    Log::SetEchoToStderr(true);
}

// A folder under a parent the user may not search: it cannot even be looked at. Each way of
// naming it gives the error line and the in-memory store, as the user it would be for.
TEST(DataFolder, AFolderUnderAParentThatCannotBeSearchedIsNotReadyWithOneErrorLine) {
    testing::TempFolder temp;
    // Opened to everyone so that the other user can get as far as "locked", and the refusal comes
    // from that folder alone.
    std::filesystem::permissions(temp.Path(), std::filesystem::perms::all);
    const std::filesystem::path locked = temp / "locked";
    std::filesystem::create_directories(locked / "data");
    std::filesystem::create_directories(locked / "pawpath");
    // Done after the subfolders are made, since an ordinary user could not create them once the
    // permissions are gone.
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    struct Case {
        const char* name;
        std::filesystem::path explicitDir;
        std::optional<std::string> xdg, home;
        std::filesystem::path named;
    };
    const Case cases[] = {
        {"--data-dir", locked / "data", std::nullopt, std::nullopt, locked / "data"},
        {"XDG_DATA_HOME", {}, locked.string(), std::nullopt, locked / "pawpath"},
        {"HOME", {}, std::nullopt, locked.string(), locked / ".local/share/pawpath"},
    };
    // The superuser is not held back by permission bits, so the cases need an ordinary user to see
    // the refusal.
    testing::AsAnotherUser([&] {
        Log::SetEchoToStderr(false);
        for (const Case& c : cases) {
            EnvVar xdg("XDG_DATA_HOME", c.xdg);
            EnvVar home("HOME", c.home);
            Log::Capture log;
            const DataFolder folder = DataFolder::Resolve(c.explicitDir);
            EXPECT_FALSE(folder.Ready()) << c.name;
            ASSERT_EQ(log.Lines().size(), 1u) << c.name;
            // The whole line can be compared here because every case fails for the same reason. It
            // reads the same whether the folder exists, as "data" and "pawpath" do, or not, as
            // under HOME.
            EXPECT_EQ(log.Lines()[0].text, "Cannot create the data folder " + c.named.string() + ": Permission denied")
                << c.name;
            Services::Start(folder);
            EXPECT_FALSE(KeyValueStore::Shared().IsPersistent()) << c.name;
            Services::Stop();
        }
        Log::SetEchoToStderr(true);
    });
    // Gives the owner access again so that the tree can be cleaned up.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

TEST(DataFolder, ServicesKeepTheStoreAndTheLogThere) {
    testing::TempFolder temp;
    const DataFolder folder = DataFolder::Resolve(temp / "data");
    ASSERT_TRUE(folder.Ready());

    Services::Start(folder);
    EXPECT_EQ(KeyValueStore::Shared().File(), folder.StoreFile());
    KeyValueStore::Shared().WriteInt("Current_Level", 6);
    Log::Info("written while started");
    // Ends the writing to both files before they are read back; the line logged after it must not
    // reach the log file.
    Services::Stop();
    Log::Info("written after stop");

    EXPECT_FALSE(KeyValueStore::Shared().IsPersistent());
    // The default is 1, so reading 6 through a newly opened store proves the value reached the
    // file.
    EXPECT_EQ(KeyValueStore::Open(folder.StoreFile())->ReadInt("Current_Level", 1), 6);
    // The file is compared byte for byte, so it holds the bare message and a newline, with no time
    // or level, and nothing logged by starting or stopping.
    EXPECT_EQ(testing::ReadBytes(folder.LogFile()), "written while started\n");
}

}  // namespace
}  // namespace pawpath
