#pragma once
// The saved key-value store: signed 32-bit integers and strings under string keys, kept in one
// SQLite file in the data folder. A write that has returned true is on disk: it survives the
// process being killed right after. Keys and values are always bound as parameters.
//
// The game reaches the store through KeyValueStore::Shared(); the app installs the data folder's
// store at start, tests install one of their own (ScopedSharedStore).
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace pawpath {

class KeyValueStore {
public:
    // Opens the store file, creating it when absent. A file that is not a store of ours (not a
    // database, damaged, other tables) is renamed to "<file>.corrupt-<UTC timestamp>" and kept, one
    // error line names it, and a fresh empty store takes its place; an empty (0-byte) file gets a
    // line too. A test write at open finds a store that cannot be written (read-only file or
    // folder, a journal file that cannot be made): then the saved values are read from the file
    // as far as it can be read, and the store lives in memory for the run, with one error line
    // saying where and why. Nothing is written to such a file.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& file);
    // A store that lives in memory only.
    static std::unique_ptr<KeyValueStore> InMemory();

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The stored value, or defaultValue when the key is absent or holds the other type.
    int ReadInt(std::string_view key, int defaultValue) const;
    std::string ReadString(std::string_view key, std::string_view defaultValue) const;
    bool Has(std::string_view key) const;

    // Each write is its own transaction, durable when it returns true. A file store that stops
    // taking writes during the run (a full disk) keeps what it is given in memory, says so in one
    // error line, reads it back from there, and writes everything kept back in one transaction at
    // each later write and flush, until one succeeds; such a write returns false. A write that
    // fails for another reason logs one error line and returns false.
    bool WriteInt(std::string_view key, int value);
    bool WriteString(std::string_view key, std::string_view value);
    // Writes every pair in one transaction: when it returns true all of them are on disk, and a
    // kill at any moment leaves either all of them or none.
    bool WriteInts(std::initializer_list<std::pair<std::string_view, int>> values);
    bool Delete(std::string_view key);
    // Folds the write-ahead log into the main file (app paused or closing). Writes do not wait
    // for it: they are durable already.
    void Flush();

    // How many writes any file-backed store has committed in this run. A host whose file system
    // needs an explicit save (the browser's) compares it once a frame to save after a batch.
    static std::uint64_t CommittedWrites();

    // False for an in-memory store (including the fallback of Open).
    bool IsPersistent() const { return !file_.empty(); }
    // The file behind the store; empty in memory.
    const std::filesystem::path& File() const { return file_; }

    // The store the game uses: an in-memory one until the app installs the data folder's store.
    static KeyValueStore& Shared();
    // Installs store as the shared one (nullptr installs a fresh in-memory store) and hands back
    // the one it replaces.
    static std::unique_ptr<KeyValueStore> ReplaceShared(std::unique_ptr<KeyValueStore> store);

private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
    struct Attempt;

    KeyValueStore(Database db, std::filesystem::path file);
    static Attempt TryOpen(const std::filesystem::path& file);
    static Database OpenMemory();
    // A store in memory holding what can still be read of `file`; false when nothing could.
    static bool CopyReadable(const std::filesystem::path& file, KeyValueStore& into, std::string& problem);
    // A write's value; none for a delete.
    using Value = std::variant<std::monostate, int, std::string_view>;
    // Binds the key, steps once and calls onRow with the row when there is one.
    template <class OnRow>
    bool Lookup(sqlite3_stmt* statement, std::string_view key, OnRow onRow) const;
    bool Change(sqlite3_stmt* statement, std::string_view what, std::string_view key, Value value);
    void LogFailure(std::string_view what, std::string_view key, int code) const;
    // What the file did not take, by key: a value, or none for a delete. Called with the lock held.
    using Kept = std::variant<std::monostate, int, std::string>;
    bool Keeps() const { return !kept_.empty(); }
    const Kept* KeptValue(std::string_view key) const;
    void Keep(std::string_view key, const Value& value);
    // Starts keeping after a failed write, when the failure is one that keeping outlives.
    bool KeepAfter(int code);
    // Writes everything kept in one transaction; true (and nothing kept) when it is on disk.
    bool WriteBack();

    Database db_;  // declared first: the statements are finalized before the handle closes
    Statement read_;
    Statement has_;
    Statement write_;
    Statement delete_;
    std::filesystem::path file_;
    std::map<std::string, Kept, std::less<>> kept_;
    mutable std::mutex mutex_;
    static inline std::atomic<std::uint64_t> committedWrites{0};
};

// Tests: installs a store as the shared one while alive (a fresh in-memory store by default),
// then puts the previous one back.
class ScopedSharedStore {
public:
    explicit ScopedSharedStore(std::unique_ptr<KeyValueStore> store = KeyValueStore::InMemory());
    ~ScopedSharedStore();
    ScopedSharedStore(const ScopedSharedStore&) = delete;
    ScopedSharedStore& operator=(const ScopedSharedStore&) = delete;

    KeyValueStore& Store() { return KeyValueStore::Shared(); }

private:
    std::unique_ptr<KeyValueStore> previous_;
};

}  // namespace pawpath
