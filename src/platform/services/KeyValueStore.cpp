#include "platform/services/KeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/services/Log.h"

namespace pawpath {
namespace {

// Marks the file as ours in its header ("PAWP"), so another program's database is not mistaken
// for saved settings.
constexpr int kApplicationId = 0x50415750;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
constexpr const char* kRead = "SELECT value FROM entries WHERE key = ?1";
constexpr const char* kHas = "SELECT 1 FROM entries WHERE key = ?1";
constexpr const char* kWrite = "INSERT OR REPLACE INTO entries(key, value) VALUES(?1, ?2)";
constexpr const char* kDelete = "DELETE FROM entries WHERE key = ?1";

enum class Outcome { Opened, Unreadable, Failed };

bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string ErrorText(sqlite3* db, int code) {
    if (db != nullptr && sqlite3_errcode(db) == code) return sqlite3_errmsg(db);
    return sqlite3_errstr(code);
}

// Resets a statement once its result has been read, so the next use starts clean and no read
// transaction stays open.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    if (text.size() > static_cast<std::size_t>(INT_MAX)) return SQLITE_TOOBIG;
    // A null pointer would bind SQL NULL; an empty string must stay an empty string.
    const char* data = text.data() != nullptr ? text.data() : "";
    // Every statement is stepped and reset (StatementUse) while the caller's text lives, so
    // SQLite reads it in place rather than copying it onto the heap.
    return sqlite3_bind_text(statement, index, data, static_cast<int>(text.size()), SQLITE_STATIC);
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    return text;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

// Renames the damaged file (and its journal, which belongs to it) out of the way. Returns the new
// name, or empty when the file could not be moved.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& reason) {
    const std::string base = ".corrupt-" + UtcStamp();
    std::filesystem::path target = WithSuffix(file, base);
    std::error_code error;
    for (int n = 2; std::filesystem::exists(target, error); ++n) target = WithSuffix(file, base + "-" + std::to_string(n));

    std::filesystem::rename(file, target, error);
    if (error) {
        reason = error.message();
        return {};
    }
    for (std::string_view journal : {"-wal", "-journal"}) {
        const auto from = WithSuffix(file, journal);
        if (!std::filesystem::exists(from, error)) continue;
        std::filesystem::rename(from, WithSuffix(target, journal), error);
        // A stale journal left beside the new file could be replayed into it.
        if (error && !std::filesystem::remove(from, error)) {
            reason = "cannot move " + from.string() + ": " + error.message();
            return {};
        }
    }
    std::filesystem::remove(WithSuffix(file, "-shm"), error);  // an index only, rebuilt on open
    return target;
}

std::uint32_t BigEndian(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The write-ahead log's running checksum over `bytes` (a multiple of 8), in the log's word order.
void WalChecksum(const unsigned char* bytes, std::size_t size, bool bigEndianWords, std::uint32_t& s0,
                 std::uint32_t& s1) {
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        const unsigned char* p = bytes + i;
        const std::uint32_t x0 = bigEndianWords ? BigEndian(p) : (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
        const std::uint32_t x1 = bigEndianWords ? BigEndian(p + 4) : (std::uint32_t{p[7]} << 24) | (std::uint32_t{p[6]} << 16) | (std::uint32_t{p[5]} << 8) | p[4];
        s0 += x0 + s1;
        s1 += x1 + s0;
    }
}

// Says why the store's write-ahead log will lose saves when it is opened, or nothing. SQLite
// replays the log up to its first frame that fails its checksum and drops the rest quietly. A
// frame cut short or torn at the end is a write a kill interrupted, which never returned; but a
// bad frame followed by a complete commit of the same log means saves that had returned are lost.
std::string WalDamage(const std::filesystem::path& file) {
    const std::filesystem::path wal = WithSuffix(file, "-wal");
    std::error_code error;
    const auto size = std::filesystem::file_size(wal, error);
    constexpr std::uintmax_t kHeader = 32, kFrameHeader = 24, kLargest = 64u << 20;
    if (error || size <= kHeader || size > kLargest) return {};
    std::ifstream in(wal, std::ios::binary);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return {};

    const std::string damaged = "its write-ahead log " + wal.string() + " is damaged";
    const std::uint32_t magic = BigEndian(bytes.data());
    const std::uint32_t pageSize = BigEndian(bytes.data() + 8);
    if ((magic & ~1u) != 0x377f0682u || pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) {
        return damaged + " (its header is not one), the saves in it are lost";
    }
    const bool bigEndianWords = (magic & 1u) != 0;
    std::uint32_t s0 = 0, s1 = 0;
    WalChecksum(bytes.data(), 24, bigEndianWords, s0, s1);
    const std::size_t frameSize = kFrameHeader + pageSize;
    const std::size_t frames = (bytes.size() - kHeader) / frameSize;
    if (s0 != BigEndian(bytes.data() + 24) || s1 != BigEndian(bytes.data() + 28)) {
        return frames > 0 ? damaged + " (its header fails its checksum), the saves in it are lost" : std::string();
    }
    const auto sameLog = [&](const unsigned char* frame) {
        return std::equal(frame + 8, frame + 16, bytes.data() + 16);  // both salts
    };
    for (std::size_t i = 0; i < frames; ++i) {
        const unsigned char* frame = bytes.data() + kHeader + i * frameSize;
        if (!sameLog(frame)) return {};  // what follows is left from before the log last restarted
        WalChecksum(frame, 8, bigEndianWords, s0, s1);
        WalChecksum(frame + kFrameHeader, pageSize, bigEndianWords, s0, s1);
        if (s0 == BigEndian(frame + 16) && s1 == BigEndian(frame + 20)) continue;
        int lostCommits = 0;
        for (std::size_t j = i + 1; j < frames; ++j) {
            const unsigned char* later = bytes.data() + kHeader + j * frameSize;
            if (sameLog(later) && BigEndian(later + 4) != 0) ++lostCommits;
        }
        if (lostCommits == 0) return {};
        return damaged + " at frame " + std::to_string(i + 1) + ": " + std::to_string(lostCommits) +
               " later save(s) in it are lost";
    }
    return {};
}

}  // namespace

struct KeyValueStore::Attempt {
    Outcome outcome = Outcome::Failed;
    Database db;
    std::string reason;
};

void KeyValueStore::DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void KeyValueStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

namespace {

// One pragma or statement whose rows, if any, are not needed.
int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// First column of the first row as text, or the error code.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(raw);
    if (rc == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(raw, 0);
        out = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        out.clear();
        rc = SQLITE_OK;
    }
    sqlite3_finalize(raw);
    return rc;
}

// Writes and removes a scratch key in one transaction.
int WriteCheck(sqlite3* db) {
    int rc = Exec(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return rc;
    rc = Exec(db, "INSERT OR REPLACE INTO entries(key, value) VALUES('.write-check', 0)");
    if (rc == SQLITE_OK) rc = Exec(db, "DELETE FROM entries WHERE key = '.write-check'");
    if (rc == SQLITE_OK) rc = Exec(db, "COMMIT");
    if (rc != SQLITE_OK) Exec(db, "ROLLBACK");
    return rc;
}

// An SQLite URI for a file name: every byte but the plain ones percent-encoded, so '?', '#' and
// '%' in a folder's name stay part of the name.
std::string FileUri(const std::filesystem::path& file, std::string_view query) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : file.string()) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '/' || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[u >> 4];
            uri += kHex[u & 0xF];
        }
    }
    return uri + "?" + std::string(query);
}

// Leaves problem empty when the file holds our table exactly (or nothing yet); otherwise says why not.
int CheckSchema(sqlite3* db, bool& fresh, std::string& problem) {
    std::string tables;
    int rc = QueryText(db, "SELECT count(*) FROM sqlite_master", tables);
    if (rc != SQLITE_OK) return rc;
    fresh = tables == "0";
    if (fresh) return SQLITE_OK;
    std::string id, columns;
    if ((rc = QueryText(db, "PRAGMA application_id", id)) != SQLITE_OK) return rc;
    if ((rc = QueryText(db, "SELECT group_concat(name, ',') FROM pragma_table_info('entries')", columns)) != SQLITE_OK)
        return rc;
    if (id != std::to_string(kApplicationId)) {
        problem = "not a Pawpath settings file";
    } else if (columns != "key,value") {
        problem = "unexpected table layout";
    }
    return SQLITE_OK;
}

}  // namespace

KeyValueStore::Attempt KeyValueStore::TryOpen(const std::filesystem::path& file) {
    Attempt attempt;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    attempt.db.reset(raw);  // a failed open still hands out a handle that must be closed
    if (rc != SQLITE_OK) {
        attempt.reason = ErrorText(raw, rc);
        return attempt;
    }
    sqlite3* db = raw;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);  // a second copy of the game on the same folder

    auto fail = [&](int code) {
        attempt.outcome = IsDamage(code) ? Outcome::Unreadable : Outcome::Failed;
        attempt.reason = ErrorText(db, code);
        attempt.db.reset();
        return std::move(attempt);
    };

    // Check before changing anything, so a damaged file is moved aside as it was found.
    std::string integrity;
    if ((rc = QueryText(db, "PRAGMA quick_check", integrity)) != SQLITE_OK) return fail(rc);
    if (integrity != "ok") {
        attempt.outcome = Outcome::Unreadable;
        attempt.reason = "damaged: " + integrity;
        attempt.db.reset();
        return attempt;
    }
    bool fresh = false;
    std::string problem;
    if ((rc = CheckSchema(db, fresh, problem)) != SQLITE_OK) return fail(rc);
    if (!problem.empty()) {
        attempt.outcome = Outcome::Unreadable;
        attempt.reason = problem;
        attempt.db.reset();
        return attempt;
    }

    // Write-ahead log with a sync on every commit: one fsync per write, and a returned write
    // survives a kill or a power cut.
    if ((rc = Exec(db, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail(rc);
    if ((rc = Exec(db, "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc);
    if (fresh) {
        const std::string setId = "PRAGMA application_id=" + std::to_string(kApplicationId);
        if ((rc = Exec(db, setId.c_str())) != SQLITE_OK) return fail(rc);
    }
    if ((rc = Exec(db, kCreateTable)) != SQLITE_OK) return fail(rc);
    // A file that opens may still refuse writes (read-only file, a "-shm" that is a folder):
    // found now, not at the first save.
    if ((rc = WriteCheck(db)) != SQLITE_OK) {
        attempt.reason = ErrorText(db, rc);
        attempt.db.reset();
        return attempt;
    }
    attempt.outcome = Outcome::Opened;
    return attempt;
}

KeyValueStore::Database KeyValueStore::OpenMemory() {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Database db(raw);
    if (rc != SQLITE_OK || Exec(raw, kCreateTable) != SQLITE_OK) {
        Log::Error(std::string("Cannot create an in-memory settings store: ") + ErrorText(raw, rc));
        return nullptr;
    }
    return db;
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::filesystem::path& file) {
    std::error_code sizeError;
    if (std::filesystem::is_regular_file(file, sizeError) && std::filesystem::file_size(file, sizeError) == 0 &&
        !sizeError) {
        Log::Error("Saved settings " + file.string() + " are an empty file; starting on defaults");
    }
    // Opening replays the log and drops what follows damage: say so first.
    if (const std::string damage = WalDamage(file); !damage.empty()) {
        Log::Error("Saved settings " + file.string() + ": " + damage);
    }
    Attempt attempt = TryOpen(file);
    if (attempt.outcome == Outcome::Unreadable) {
        std::string moveProblem;
        const std::filesystem::path target = MoveAside(file, moveProblem);
        if (target.empty()) {
            Log::Error("Saved settings " + file.string() + " are unreadable (" + attempt.reason +
                       ") and cannot be moved aside (" + moveProblem + "); settings are kept in memory for this run");
            return InMemory();
        }
        Log::Error("Saved settings " + file.string() + " are unreadable (" + attempt.reason + "); moved to " +
                   target.string() + ", starting on defaults");
        attempt = TryOpen(file);
    }
    if (attempt.outcome != Outcome::Opened) {
        auto memory = InMemory();
        std::string readProblem;
        std::error_code error;
        if (attempt.outcome == Outcome::Failed && std::filesystem::is_regular_file(file, error) &&
            CopyReadable(file, *memory, readProblem)) {
            Log::Error("Saved settings " + file.string() + " cannot be written (" + attempt.reason +
                       (readProblem.empty() ? "" : "; " + readProblem) +
                       "); the saved values are read, and this run's progress is kept in memory only");
            return memory;
        }
        Log::Error("Cannot open saved settings " + file.string() + " (" + attempt.reason +
                   "); settings are kept in memory for this run");
        return memory;
    }
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(attempt.db), file));
}

std::unique_ptr<KeyValueStore> KeyValueStore::InMemory() {
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(OpenMemory(), {}));
}

bool KeyValueStore::CopyReadable(const std::filesystem::path& file, KeyValueStore& into, std::string& problem) {
    // Read-only first, with its write-ahead log; then the main file alone ("immutable"), which is
    // all a folder that cannot hold the log's index lets us read.
    for (const char* query : {"mode=ro", "immutable=1"}) {
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(FileUri(file, query).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        Database source(raw);
        if (rc != SQLITE_OK) continue;
        std::string integrity, schemaProblem;
        bool fresh = false;
        if (QueryText(raw, "PRAGMA quick_check", integrity) != SQLITE_OK || integrity != "ok") continue;
        if (CheckSchema(raw, fresh, schemaProblem) != SQLITE_OK || !schemaProblem.empty()) continue;
        if (fresh) return true;
        sqlite3_stmt* rawRows = nullptr;
        if (sqlite3_prepare_v2(raw, "SELECT key, value FROM entries", -1, &rawRows, nullptr) != SQLITE_OK) continue;
        Statement rows(rawRows);
        std::lock_guard lock(into.mutex_);
        sqlite3* target = into.db_.get();
        if (target == nullptr || into.write_ == nullptr || Exec(target, "BEGIN") != SQLITE_OK) return false;
        while ((rc = sqlite3_step(rawRows)) == SQLITE_ROW) {
            StatementUse use(into.write_.get());
            sqlite3_bind_value(into.write_.get(), 1, sqlite3_column_value(rawRows, 0));
            sqlite3_bind_value(into.write_.get(), 2, sqlite3_column_value(rawRows, 1));
            if (sqlite3_step(into.write_.get()) != SQLITE_DONE) break;
        }
        if (rc == SQLITE_DONE && Exec(target, "COMMIT") == SQLITE_OK) {
            if (std::string_view(query) != "mode=ro") problem = "read without its write-ahead log";
            return true;
        }
        Exec(target, "ROLLBACK");
    }
    return false;
}

KeyValueStore::KeyValueStore(Database db, std::filesystem::path file) : db_(std::move(db)), file_(std::move(file)) {
    if (!db_) return;
    auto prepare = [this](const char* sql, Statement& into) {
        sqlite3_stmt* raw = nullptr;
        // Kept for the whole run: the statements are compiled once.
        if (sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
            Log::Error("Cannot prepare a settings statement: " + std::string(sqlite3_errmsg(db_.get())));
        }
        into.reset(raw);
    };
    prepare(kRead, read_);
    prepare(kHas, has_);
    prepare(kWrite, write_);
    prepare(kDelete, delete_);
}

KeyValueStore::~KeyValueStore() = default;

void KeyValueStore::LogFailure(std::string_view what, std::string_view key, int code) const {
    const std::string where = IsPersistent() ? file_.string() : std::string("memory");
    Log::Error("Cannot " + std::string(what) + " \"" + std::string(key) + "\" in saved settings " + where + ": " +
               ErrorText(db_.get(), code));
}

template <class OnRow>
bool KeyValueStore::Lookup(sqlite3_stmt* statement, std::string_view key, OnRow onRow) const {
    std::lock_guard lock(mutex_);
    if (statement == nullptr) return false;
    StatementUse use(statement);
    int rc = BindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        onRow(statement);
        return true;
    }
    if (rc != SQLITE_DONE) LogFailure("read", key, rc);
    return false;
}

const KeyValueStore::Kept* KeyValueStore::KeptValue(std::string_view key) const {
    const auto it = kept_.find(key);
    return it == kept_.end() ? nullptr : &it->second;
}

int KeyValueStore::ReadInt(std::string_view key, int defaultValue) const {
    {
        std::lock_guard lock(mutex_);
        if (const Kept* kept = Keeps() ? KeptValue(key) : nullptr) {
            const int* number = std::get_if<int>(kept);
            return number != nullptr ? *number : defaultValue;
        }
    }
    int result = defaultValue;
    Lookup(read_.get(), key, [&](sqlite3_stmt* row) {
        if (sqlite3_column_type(row, 0) != SQLITE_INTEGER) return;
        const std::int64_t value = sqlite3_column_int64(row, 0);
        // A value edited in from outside that does not fit is not ours to narrow.
        if (value >= INT_MIN && value <= INT_MAX) result = static_cast<int>(value);
    });
    return result;
}

std::string KeyValueStore::ReadString(std::string_view key, std::string_view defaultValue) const {
    {
        std::lock_guard lock(mutex_);
        if (const Kept* kept = Keeps() ? KeptValue(key) : nullptr) {
            const std::string* text = std::get_if<std::string>(kept);
            return text != nullptr ? *text : std::string(defaultValue);
        }
    }
    std::string result(defaultValue);
    Lookup(read_.get(), key, [&](sqlite3_stmt* row) {
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return;
        const auto* text = static_cast<const char*>(sqlite3_column_blob(row, 0));
        result.assign(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
    });
    return result;
}

bool KeyValueStore::Has(std::string_view key) const {
    {
        std::lock_guard lock(mutex_);
        if (const Kept* kept = Keeps() ? KeptValue(key) : nullptr) return !std::holds_alternative<std::monostate>(*kept);
    }
    return Lookup(has_.get(), key, [](sqlite3_stmt*) {});
}

namespace {

// Binds a change's key and value and steps once; SQLITE_DONE when it is made.
int StepChange(sqlite3_stmt* statement, std::string_view key, const std::variant<std::monostate, int, std::string_view>& value) {
    StatementUse use(statement);
    int rc = BindText(statement, 1, key);
    if (rc == SQLITE_OK) {
        if (const int* number = std::get_if<int>(&value)) {
            rc = sqlite3_bind_int64(statement, 2, *number);
        } else if (const std::string_view* text = std::get_if<std::string_view>(&value)) {
            rc = BindText(statement, 2, *text);
        }
    }
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    return rc;
}

}  // namespace

bool KeyValueStore::Change(sqlite3_stmt* statement, std::string_view what, std::string_view key, Value value) {
    std::lock_guard lock(mutex_);
    if (statement == nullptr) return false;
    if (Keeps()) {  // the file took no writes last time: this one joins the others kept
        Keep(key, value);
        return WriteBack();
    }
    const int rc = StepChange(statement, key, value);
    if (rc == SQLITE_DONE) {
        if (IsPersistent()) committedWrites.fetch_add(1, std::memory_order_relaxed);
        return true;
    }
    if (KeepAfter(rc)) {
        Keep(key, value);
        return false;
    }
    LogFailure(what, key, rc);
    return false;
}

void KeyValueStore::Keep(std::string_view key, const Value& value) {
    Kept kept;
    if (const int* number = std::get_if<int>(&value)) kept = *number;
    if (const std::string_view* text = std::get_if<std::string_view>(&value)) kept = std::string(*text);
    kept_.insert_or_assign(std::string(key), std::move(kept));
}

bool KeyValueStore::KeepAfter(int code) {
    // A store that opened and took writes, then stopped: the disk filled, or the file went
    // read-only or away under the game. What the run saves from now on stays in memory.
    const int primary = code & 0xff;
    const bool stopped = primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_READONLY ||
                         primary == SQLITE_CANTOPEN || primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
    if (!IsPersistent() || !stopped) return false;
    Log::Error("Saved settings " + file_.string() + " take no more writes (" + ErrorText(db_.get(), code) +
               "); this run's progress is kept in memory and written back as soon as they do");
    return true;
}

bool KeyValueStore::WriteBack() {
    sqlite3* db = db_.get();
    int rc = Exec(db, "BEGIN IMMEDIATE");
    for (auto it = kept_.begin(); rc == SQLITE_OK && it != kept_.end(); ++it) {
        const Kept& kept = it->second;
        Value value;
        if (const int* number = std::get_if<int>(&kept)) value = *number;
        if (const std::string* text = std::get_if<std::string>(&kept)) value = std::string_view(*text);
        const bool removal = std::holds_alternative<std::monostate>(kept);
        rc = StepChange(removal ? delete_.get() : write_.get(), it->first, value);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc == SQLITE_OK) rc = Exec(db, "COMMIT");
    if (rc != SQLITE_OK) {
        if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
        return false;  // still kept; said once already
    }
    committedWrites.fetch_add(1, std::memory_order_relaxed);
    Log::Info("Saved settings " + file_.string() + " take writes again; this run's progress kept in memory (" +
               std::to_string(kept_.size()) + " value(s)) is written back");
    kept_.clear();
    return true;
}

std::uint64_t KeyValueStore::CommittedWrites() { return committedWrites.load(std::memory_order_relaxed); }

bool KeyValueStore::WriteInts(std::initializer_list<std::pair<std::string_view, int>> values) {
    std::lock_guard lock(mutex_);
    if (!db_ || write_ == nullptr) return false;
    if (Keeps()) {
        for (const auto& [key, value] : values) Keep(key, value);
        return WriteBack();
    }
    sqlite3* db = db_.get();
    std::string_view key = values.size() > 0 ? values.begin()->first : std::string_view();
    int rc = Exec(db, "BEGIN IMMEDIATE");
    for (auto it = values.begin(); rc == SQLITE_OK && it != values.end(); ++it) {
        key = it->first;
        rc = StepChange(write_.get(), it->first, it->second);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc == SQLITE_OK) rc = Exec(db, "COMMIT");
    if (rc == SQLITE_OK) {
        if (IsPersistent()) committedWrites.fetch_add(1, std::memory_order_relaxed);
        return true;
    }
    const bool keep = KeepAfter(rc);
    if (!keep) LogFailure("save", key, rc);
    if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
    if (keep)
        for (const auto& [k, value] : values) Keep(k, value);
    return false;
}

bool KeyValueStore::WriteInt(std::string_view key, int value) { return Change(write_.get(), "save", key, value); }

bool KeyValueStore::WriteString(std::string_view key, std::string_view value) {
    return Change(write_.get(), "save", key, value);
}

bool KeyValueStore::Delete(std::string_view key) { return Change(delete_.get(), "delete", key, std::monostate{}); }

void KeyValueStore::Flush() {
    std::lock_guard lock(mutex_);
    if (!db_ || !IsPersistent()) return;
    if (Keeps() && !WriteBack()) return;
    const int rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Log::Error("Cannot flush saved settings " + file_.string() + ": " + sqlite3_errmsg(db_.get()));
    }
}

namespace {

std::unique_ptr<KeyValueStore>& SharedSlot() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}

}  // namespace

KeyValueStore& KeyValueStore::Shared() {
    auto& slot = SharedSlot();
    if (!slot) slot = InMemory();
    return *slot;
}

std::unique_ptr<KeyValueStore> KeyValueStore::ReplaceShared(std::unique_ptr<KeyValueStore> store) {
    if (!store) store = InMemory();
    return std::exchange(SharedSlot(), std::move(store));
}

ScopedSharedStore::ScopedSharedStore(std::unique_ptr<KeyValueStore> store)
    : previous_(KeyValueStore::ReplaceShared(std::move(store))) {}

ScopedSharedStore::~ScopedSharedStore() { KeyValueStore::ReplaceShared(std::move(previous_)); }

}  // namespace pawpath
