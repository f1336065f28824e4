// The connection and the ADO datasets over the SQLite C API.
#include "platform/data/ADODB.h"

#include "platform/data/DataSetStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <filesystem>

// Open accepts no other provider name than this one, whether it comes from the Provider property
// or from the connection string.
const char* const JetProvider = "Microsoft.Jet.OLEDB.4.0";
// Thrown with wfRowChanged when an UPDATE or DELETE ran without an engine error but matched no
// row.
const char* const SRowNotLocated =
    "Row cannot be located for updating. Some values may have been changed since it was last read.";

namespace {

const char* const SBadConnectionString =
    "The connection string is not a list of key=value pairs separated by \";\"";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

String trimBlanks(const String& s) {
    size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Makes any name one SQL identifier, even with blanks or a keyword in it. An inner quote is
// doubled so that it cannot end the name early: a"b becomes "a""b".
String quoteIdent(const String& name) {
    String out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// sqlite3_errmsg describes the latest failed call on this connection, so throw before another
// engine call replaces the text.
[[noreturn]] void engineError(sqlite3* db) { throw EDatabaseError(sqlite3_errmsg(db)); }

// A write that the engine refused, with the kind of its cause.
[[noreturn]] void writeError(sqlite3* db, const String& message) {
    // The extended code is needed because a moved file shares its primary code with every other
    // read-only failure. SQLITE_READONLY_DBMOVED is 1032, and 1032 & 0xFF is 8, plain
    // SQLITE_READONLY, so it has to be tested before the mask is applied.
    const int code = sqlite3_extended_errcode(db);
    // Stays in force for every cause not listed below, such as a violated constraint.
    TWriteFailure failure = wfRefused;
    if (code == SQLITE_READONLY_DBMOVED) failure = wfFileMoved;
    else switch (code & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: failure = wfLocked; break;
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM: failure = wfReadOnly; break;
        case SQLITE_FULL: failure = wfDiskFull; break;
        default: break;
        }
    throw EWriteError(message, failure);
}

[[noreturn]] void writeError(sqlite3* db) { writeError(db, sqlite3_errmsg(db)); }
// An engine error met while connecting to a file or reading it into a
// dataset: the message names the file, so the user knows what to look at.
String fileErrorText(const String& file, const String& engineText) { return file + ": " + engineText; }

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// The result can be empty without an error: SQLite compiles a text of blanks or comments to a null
// statement. Only the first statement of the text is compiled, since no tail pointer is passed.
Statement prepare(sqlite3* db, const String& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        // After a failed prepare stmt is null and finalizing it does nothing, so the error text is
        // still there for engineError.
        sqlite3_finalize(stmt);
        engineError(db);
    }
    return Statement(stmt);
}

void execute(sqlite3* db, const char* sql) {
    char* message = nullptr;
    // sqlite3_exec runs all statements of the text in turn and stops at the first that fails. Its
    // message belongs to the engine's allocator, so it is copied into a String before it is freed.
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        String text = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw EDatabaseError(text);
    }
}

// One short write: BEGIN IMMEDIATE takes the write lock at once (waiting for
// another writer within the busy timeout), so the statement cannot meet a
// lock it would have to give up on. Its failures are EWriteError.
class WriteTransaction {
public:
    // If BEGIN fails, the constructor throws and the destructor does not run, so no ROLLBACK is
    // sent for a transaction that never began.
    explicit WriteTransaction(sqlite3* db) : db_(db) { run("BEGIN IMMEDIATE"); }
    ~WriteTransaction() {
        // Reached with done_ false when an exception leaves the scope or when COMMIT itself
        // failed. The result is ignored because a destructor running during unwinding must not
        // throw.
        if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void commit() {
        run("COMMIT");
        // Set only after COMMIT has succeeded. A refused COMMIT can leave the transaction open,
        // and the destructor must then still roll it back.
        done_ = true;
    }

private:
    void run(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            String text = message ? message : sqlite3_errmsg(db_);
            sqlite3_free(message);
            writeError(db_, text);
        }
    }


    sqlite3* db_;
    bool done_ = false;
};

// The index counts from 1, as SQLite's parameters do. Numbers are held as text in a cell and are
// parsed back here; the temporary String supplies the terminating zero that strtoll and strtod
// need and a view lacks.
void bindCell(sqlite3_stmt* stmt, int index, CellView c) {
    switch (c.type) {
    case CellType::Null: sqlite3_bind_null(stmt, index); break;
    case CellType::Integer:
        sqlite3_bind_int64(stmt, index, std::strtoll(String(c.bytes).c_str(), nullptr, 10));
        break;
    case CellType::Float: sqlite3_bind_double(stmt, index, std::strtod(String(c.bytes).c_str(), nullptr)); break;
    case CellType::Text:
        // SQLITE_TRANSIENT makes the engine copy the bytes at once, so the cell's memory need not
        // outlive this call.
        sqlite3_bind_text(stmt, index, c.bytes.data(), static_cast<int>(c.bytes.size()), SQLITE_TRANSIENT);
        break;
    case CellType::Blob:
        sqlite3_bind_blob(stmt, index, c.bytes.data(), static_cast<int>(c.bytes.size()), SQLITE_TRANSIENT);
        break;
    }
}

// Runs a prepared write and returns the number of rows it changed.
int stepWrite(sqlite3* db, sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) writeError(db);
    // The count covers the statement just run and leaves out rows changed by triggers.
    // InternalPost and InternalDelete read 0 as "the row is no longer as it was".
    return sqlite3_changes(db);
}

// Bytes from 0x80 up count as name characters, so a UTF-8 letter of several bytes stays whole. The
// parameter is unsigned because isalnum is undefined for negative values.
bool isNameChar(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }

// A statement with its :Name markers replaced by ?N, and the names in order of N.
struct TranslatedSQL {
    String text;
    // The name at position i belongs to marker ?(i + 1); InternalOpen binds by this rule.
    std::vector<String> names;
};

// Finds the :Name markers outside quoted texts, quoted or bracketed names and
// comments; "::" stands for a plain ":".
TranslatedSQL translateParameters(const String& sql) {
    TranslatedSQL out;
    const size_t n = sql.size();
    size_t i = 0;
    // Copies a quoted stretch, both delimiters included, so a colon inside is not taken for a
    // marker. A doubled quote continues the text, as in 'it''s'; a "]" has no such escape and
    // always ends the name. An unclosed stretch runs to the end of the input.
    auto copyUntil = [&](char close) {
        out.text += sql[i++];
        while (i < n) {
            char c = sql[i++];
            out.text += c;
            if (c == close) {
                if (close != ']' && i < n && sql[i] == close) {
                    out.text += sql[i++];
                    continue;
                }
                return;
            }
        }
    };
    while (i < n) {
        char c = sql[i];
        if (c == '\'' || c == '"' || c == '`') {
            copyUntil(c);
        } else if (c == '[') {
            copyUntil(']');
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            while (i < n && sql[i] != '\n') out.text += sql[i++];
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            size_t end = sql.find("*/", i + 2);
            end = end == String::npos ? n : end + 2;
            out.text.append(sql, i, end - i);
            i = end;
        } else if (c == ':' && i + 1 < n && sql[i + 1] == ':') {
            out.text += ':';
            i += 2;
        } else if (c == ':' && i + 1 < n && isNameChar(static_cast<unsigned char>(sql[i + 1]))) {
            size_t start = ++i;
            while (i < n && isNameChar(static_cast<unsigned char>(sql[i]))) ++i;
            // A repeated name, compared with SameText, reuses its first number. "a = :Id OR b =
            // :id OR c = :Name" becomes "a = ?1 OR b = ?1 OR c = ?2" with the names Id and Name,
            // so one value serves both places.
            String name = sql.substr(start, i - start);
            size_t index = 0;
            while (index < out.names.size() && !SameText(out.names[index], name)) ++index;
            if (index == out.names.size()) out.names.push_back(name);
            out.text += "?" + std::to_string(index + 1);
        } else {
            out.text += c;
            ++i;
        }
    }
    return out;
}

// Size in characters from a declared type such as VARCHAR(10) or TEXT(10).
int declaredSize(const String& declUpper) {
    // VARCHAR(10) gives 10. A type without parentheses, or with no positive number after the "(",
    // gives 0, which stands for no declared size.
    size_t open = declUpper.find('(');
    if (open == String::npos) return 0;
    long v = std::strtol(declUpper.c_str() + open + 1, nullptr, 10);
    // The upper bound keeps the cast inside int; an overflowing number, which strtol turns into
    // its largest value, also ends as 0.
    return v > 0 && v < (1L << 30) ? static_cast<int>(v) : 0;
}

int primaryKeyColumns(sqlite3* db, const char* schema, const char* table) {
    Statement s = prepare(db, "SELECT count(*) FROM pragma_table_info(?1, ?2) WHERE pk > 0");
    sqlite3_bind_text(s.get(), 1, table, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s.get(), 2, schema ? schema : "main", -1, SQLITE_TRANSIENT);
    if (sqlite3_step(s.get()) != SQLITE_ROW) engineError(db);
    return sqlite3_column_int(s.get(), 0);
}

// Works on the prepared statement alone, so it can run before the first row is fetched and also
// describes an empty result.
void describeColumns(sqlite3* db, sqlite3_stmt* stmt, std::vector<ColumnInfo>& columns) {
    const int n = sqlite3_column_count(stmt);
    columns.resize(n);
    for (int i = 0; i < n; ++i) {
        ColumnInfo& c = columns[i];
        const char* name = sqlite3_column_name(stmt, i);
        c.name = name ? name : "";
        const char* decl = sqlite3_column_decltype(stmt, i);
        // A computed column has no declared type; the empty text then falls through to
        // ftWideString below.
        const String type = AsciiUpper(decl ? decl : "");
        const char* schema = sqlite3_column_database_name(stmt, i);
        const char* table = sqlite3_column_table_name(stmt, i);
        const char* origin = sqlite3_column_origin_name(stmt, i);
        // SQLite reports a table and an origin only for a result column that is a plain table
        // column. For an expression both stay empty, which makes the column read-only below.
        if (table && origin) {
            c.table = table;
            c.origin = origin;
            int notNull = 0, primaryKey = 0, autoIncrement = 0;
            if (sqlite3_table_column_metadata(db, schema, table, origin, nullptr, nullptr, &notNull, &primaryKey,
                                              &autoIncrement) == SQLITE_OK)
                c.key = primaryKey != 0;
            // A lone key column declared exactly INTEGER is SQLite's alias for the row number. A
            // key declared INT, or an INTEGER that is one part of a composite key, remains an
            // ordinary key column.
            c.rowid = c.key && type == "INTEGER" && primaryKeyColumns(db, schema, table) == 1;
        }
        // Expressions have nowhere to be written to, and row numbers are left to the engine;
        // InternalPost puts the new number into the buffer after an insert.
        c.readOnly = c.origin.empty() || c.rowid;
        // The order of the tests decides when a type contains several of the words: FLOATING POINT
        // holds INT and therefore becomes an integer column, although FLOA would match further
        // down.
        if (type.find("INT") != String::npos) {
            c.type = c.rowid ? ftAutoInc : ftInteger;
        } else if (type.find("CHAR") != String::npos || type.find("TEXT") != String::npos ||
                   type.find("CLOB") != String::npos) {
            c.type = ftWideString;
            c.size = declaredSize(type);
        } else if (type.find("BLOB") != String::npos) {
            c.type = ftBlob;
        } else if (type.find("REAL") != String::npos || type.find("FLOA") != String::npos ||
                   type.find("DOUB") != String::npos) {
            c.type = ftFloat;
        } else {
            // Types without any of the words above, such as DATETIME, are shown as text without a
            // declared size.
            c.type = ftWideString;
        }
    }
}

}  // namespace

// ---- connection strings ------------------------------------------------------------

String QuoteConnectionValue(const String& value) {
    // Only a semicolon, a quote or a blank at either end would be lost or misread by
    // ParseConnectionString. An equals sign needs no quoting, because the parser takes an unquoted
    // value up to the next semicolon.
    bool plain = value.find_first_of(";\"'") == String::npos &&
                 (value.empty() || (!isBlank(value.front()) && !isBlank(value.back())));
    if (plain) return value;
    String quoted = "\"";
    for (char c : value) {
        // The parser turns the doubled quote back into one: a;"b is written as "a;""b" and reads
        // back unchanged.
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// Returns the pairs in their order, repeated keys included, so that each caller decides which one
// counts. Provider=X; Data Source="a;b" gives (Provider, X) and (Data Source, a;b). Malformed text
// throws EDatabaseError.
std::vector<std::pair<String, String>> ParseConnectionString(const String& text) {
    std::vector<std::pair<String, String>> pairs;
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        // The key, up to "=" ("==" is a "=" inside the key).
        String key;
        bool sawEquals = false;
        while (i < n) {
            char c = text[i];
            if (c == '=') {
                // The text a==b=1 therefore gives the key a=b with the value 1.
                if (i + 1 < n && text[i + 1] == '=') {
                    key += '=';
                    i += 2;
                    continue;
                }
                ++i;
                sawEquals = true;
                break;
            }
            if (c == ';') break;
            key += c;
            ++i;
        }
        if (!sawEquals) {
            // Blank text between semicolons, or after the last one, is accepted; words without an
            // equals sign are an error.
            if (!trimBlanks(key).empty()) throw EDatabaseError(SBadConnectionString);
            ++i;  // an empty part between two ";"
            continue;
        }
        key = trimBlanks(key);
        if (key.empty()) throw EDatabaseError(SBadConnectionString);
        while (i < n && isBlank(text[i])) ++i;
        String value;
        if (i < n && (text[i] == '"' || text[i] == '\'')) {
            // Either kind of quote may open the value, but only the same kind closes it, so "it's"
            // keeps its apostrophe. Inside, the closing quote is written twice to stand for
            // itself.
            const char quote = text[i++];
            bool closed = false;
            while (i < n) {
                char c = text[i++];
                if (c == quote) {
                    if (i < n && text[i] == quote) {
                        value += quote;
                        ++i;
                        continue;
                    }
                    closed = true;
                    break;
                }
                value += c;
            }
            if (!closed) throw EDatabaseError(SBadConnectionString);
            while (i < n && isBlank(text[i])) ++i;
            // After the closing quote only blanks may come before the semicolon: "a"b is refused
            // and not joined into one value.
            if (i < n && text[i] != ';') throw EDatabaseError(SBadConnectionString);
        } else {
            // An unquoted value keeps any further equals signs: a=b=c gives the key a with the
            // value b=c.
            size_t end = text.find(';', i);
            if (end == String::npos) end = n;
            value = trimBlanks(text.substr(i, end - i));
            i = end;
        }
        // At the end of the text there is no semicolon and i moves one past n; the loop condition
        // copes with that.
        ++i;  // the ";"
        pairs.emplace_back(key, value);
    }
    return pairs;
}

// The last of several equal keys wins, as it does in Open. When the key is absent, value is left
// untouched, so a caller may fill in a default first.
bool FindConnectionStringValue(const String& text, const String& key, String& value) {
    bool found = false;
    for (auto& [k, v] : ParseConnectionString(text))
        if (SameText(k, key)) {
            value = v;
            found = true;
        }
    return found;
}

// ---- connection ------------------------------------------------------------------------

struct TADOConnection::Impl {
    // Null while closed; Connected tests nothing else, so Open stores the handle only once every
    // check has passed.
    sqlite3* db = nullptr;
    int busyTimeout = 5000;
    // Set on the first attempt at a lock and compared on the later ones; it is meaningless outside
    // one wait.
    std::chrono::steady_clock::time_point waitStarted;
    String fullPath;  // of the connected file, for the errors that name it
    // Closing a null handle does nothing, so this also holds after Close or when the connection
    // was never opened.
    ~Impl() { sqlite3_close_v2(db); }

    // Waits for another program's lock in short steps, so that a program
    // writing one row after another cannot keep this one out until the
    // timeout (the engine's own waits grow to 100 ms and mostly miss the
    // moments the lock is free).
    static int waitForLock(void* self, int attempt) {
        // The engine calls this with the number of earlier calls for the same lock. Returning 0
        // gives up, and the statement fails with SQLITE_BUSY; returning 1 tries the lock again.
        auto* impl = static_cast<Impl*>(self);
        const auto now = std::chrono::steady_clock::now();
        if (attempt == 0) impl->waitStarted = now;
        // Elapsed time is what counts, not the number of attempts, because a sleep may last longer
        // than asked. With a timeout of 0 the first call already gives up.
        if (now - impl->waitStarted >= std::chrono::milliseconds(impl->busyTimeout)) return 0;
        // The first 20 sleeps take 1 ms each and the later ones 3 ms, so the default 5000 ms allow
        // at most about 20 + 4980 / 3 = 1680 tries.
        std::this_thread::sleep_for(std::chrono::milliseconds(attempt < 20 ? 1 : 3));
        return 1;
    }
};

const TClassInfo& TADOConnection::StaticClassInfo() {
    // A local static is built on the first call, so the registration below can use it during
    // static initialization.
    static const TClassInfo info =
        ClassBuilder<TADOConnection, TComponent>("TADOConnection")
            .prop("ConnectionString", &TADOConnection::SetConnectionString)
            .prop("Provider", &TADOConnection::SetProvider)
            .prop("LoginPrompt", &TADOConnection::SetLoginPrompt)
            .enumeration("Mode", &TADOConnection::SetMode,
                         {{"cmUnknown", cmUnknown},
                          {"cmRead", cmRead},
                          {"cmWrite", cmWrite},
                          {"cmReadWrite", cmReadWrite},
                          {"cmShareDenyRead", cmShareDenyRead},
                          {"cmShareDenyWrite", cmShareDenyWrite},
                          {"cmShareExclusive", cmShareExclusive},
                          {"cmShareDenyNone", cmShareDenyNone}})
            .build();
    return info;
}
// The variable exists for its initializer, which registers the class before the program first
// needs to find it by name.
static const bool connectionRegistered = RegisterClass(TADOConnection::StaticClassInfo());

TADOConnection::TADOConnection(TComponent* AOwner) : TComponent(AOwner), impl_(std::make_unique<Impl>()) {}

TADOConnection::~TADOConnection() {
    // The datasets must be closed while the engine handle still exists. They are then detached, so
    // their own destructors do not reach into the list of a destroyed connection.
    Close();
    for (TCustomADODataSet* ds : dataSets_) ds->connection_ = nullptr;
}

void TADOConnection::SetConnectionString(const String& value) {
    if (value == connectionString_) return;
    // An open connection must keep matching its settings. Assigning the value it already has
    // passes, thanks to the test before.
    if (Connected()) throw EDatabaseError("Operation is not allowed when the object is open.");
    connectionString_ = value;
}

void TADOConnection::SetProvider(const String& value) {
    if (value == provider_) return;
    if (Connected()) throw EDatabaseError("Operation is not allowed when the object is open.");
    provider_ = value;
}

bool TADOConnection::Connected() const { return impl_->db != nullptr; }

void TADOConnection::SetBusyTimeout(int milliseconds) {
    busyTimeout_ = std::max(milliseconds, 0);
    // The lock handler reads this copy on each call, so a new timeout takes effect on a connection
    // that is already open.
    impl_->busyTimeout = busyTimeout_;
}

void TADOConnection::SetConnected(bool value) {
    if (value) Open();
    else Close();
}

void TADOConnection::Open() {
    if (Connected()) return;
    // The property is the default; a Provider key in the connection string overrides it, and the
    // last one wins if the key is repeated.
    String provider = provider_;
    String source;
    bool haveSource = false;
    for (auto& [key, value] : ParseConnectionString(connectionString_)) {
        if (SameText(key, "Provider")) provider = value;
        if (SameText(key, "Data Source")) {
            source = value;
            haveSource = true;
        }
    }
    if (!SameText(provider, JetProvider))
        throw EDatabaseError("Provider '" + provider + "' cannot be found; the only provider is " + JetProvider);
    if (!haveSource || source.empty()) throw EDatabaseError("The connection string names no Data Source");

    // A name starting with "file:" would be read as a URI.
    String path = source.rfind("file:", 0) == 0 ? "./" + source : source;
    // A connection is used by one thread at a time, so the engine need not lock it on every call.
    const int flags = (mode_ == cmRead ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    // With an error code the call reports a failure instead of throwing; the name as given then
    // serves in the messages. The full path is used for error texts, while the engine opens the
    // path built above.
    std::error_code noPath;
    std::filesystem::path full = std::filesystem::absolute(source, noPath);
    const String fullPath = noPath ? source : full.lexically_normal().string();
    sqlite3* db = nullptr;
    // The flags leave out SQLITE_OPEN_CREATE, so a missing file is an error and not the start of a
    // new, empty database.
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still returns a handle, which holds the error text and must be
        // closed. The message is copied first because it goes away with the handle.
        String message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        throw EDatabaseError(fileErrorText(fullPath, message));
    }
    impl_->busyTimeout = busyTimeout_;
    // Installed before the first statement, so that reading the schema below also waits for
    // another program's lock. The handler keeps the raw pointer, which stays valid because impl_
    // lives as long as the connection.
    sqlite3_busy_handler(db, &Impl::waitForLock, impl_.get());
    try {
        // Reading the schema proves the file is a database.
        execute(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; SELECT count(*) FROM sqlite_master");
    } catch (const EDatabaseError& e) {
        // The handle has not been stored yet, so it is closed here; the connection stays closed
        // and Open can be called again.
        sqlite3_close_v2(db);
        throw EDatabaseError(fileErrorText(fullPath, e.Message()));
    }
    impl_->db = db;
    impl_->fullPath = fullPath;
    fileName_ = source;
}

void TADOConnection::Close() {
    if (!Connected()) return;
    // The loop runs over a copy, so a dataset leaving or joining dataSets_ while it closes does
    // not upset the iteration.
    std::vector<TCustomADODataSet*> dataSets = dataSets_;
    for (TCustomADODataSet* ds : dataSets) ds->Close();
    sqlite3_close_v2(impl_->db);
    impl_->db = nullptr;
    impl_->fullPath.clear();
    fileName_.clear();
}

// ---- parameters ------------------------------------------------------------------------

TParameter* TParameters::Items(int index) const {
    if (index < 0 || index >= Count())
        throw EInvalidOperation("List index out of bounds (" + std::to_string(index) + ")");
    // The list keeps ownership. The pointer is valid until ParseSQL rebuilds the list, so do not
    // hold it across a change of the SQL text.
    return items_[index].get();
}

// Returns null for an unknown name, whereas ParamByName throws; InternalOpen uses this one to word
// its own error.
TParameter* TParameters::FindParam(const String& name) const {
    for (auto& p : items_)
        if (SameText(p->Name(), name)) return p.get();
    return nullptr;
}

TParameter* TParameters::ParamByName(const String& name) const {
    TParameter* p = FindParam(name);
    if (!p) throw EDatabaseError("Parameter '" + name + "' not found");
    return p;
}

void TParameters::ParseSQL(const String& sql) {
    // All earlier parameters go, with their values, even those whose names occur in the new text
    // too. Values therefore have to be set after the SQL.
    items_.clear();
    for (const String& name : translateParameters(sql).names) items_.push_back(std::make_unique<TParameter>(name));
}

// ---- datasets -----------------------------------------------------------------------------

const TClassInfo& TCustomADODataSet::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TCustomADODataSet, TDataSet>("TCustomADODataSet")
            .ref("Connection", &TCustomADODataSet::SetConnection)
            .enumeration("CursorType", &TCustomADODataSet::SetCursorType,
                         {{"ctUnspecified", ctUnspecified},
                          {"ctOpenForwardOnly", ctOpenForwardOnly},
                          {"ctKeyset", ctKeyset},
                          {"ctDynamic", ctDynamic},
                          {"ctStatic", ctStatic}})
            .enumeration("CursorLocation", &TCustomADODataSet::SetCursorLocation,
                         {{"clUseServer", clUseServer}, {"clUseClient", clUseClient}})
            .enumeration("LockType", &TCustomADODataSet::SetLockType,
                         {{"ltUnspecified", ltUnspecified},
                          {"ltReadOnly", ltReadOnly},
                          {"ltPessimistic", ltPessimistic},
                          {"ltOptimistic", ltOptimistic},
                          {"ltBatchOptimistic", ltBatchOptimistic}})
            .build();
    return info;
}

TCustomADODataSet::TCustomADODataSet(TComponent* AOwner) : TDataSet(AOwner) {}

TCustomADODataSet::~TCustomADODataSet() {
    // connection_ is null here if the connection was destroyed first, since its destructor
    // detaches its datasets.
    if (connection_) {
        auto& list = connection_->dataSets_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

void TCustomADODataSet::SetConnection(TADOConnection* value) {
    if (value == connection_) return;
    // Closed while the old connection is still attached, because the loaded rows and any later
    // write belong to its file.
    Close();
    if (connection_) {
        auto& list = connection_->dataSets_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    connection_ = value;
    if (connection_) connection_->dataSets_.push_back(this);
}

void TCustomADODataSet::InternalOpen(TDataSetSnapshot& snapshot) {
    if (!connection_) Error("Missing Connection or ConnectionString");
    // Opening a dataset opens its connection on demand; nothing here closes it again if the
    // dataset then fails to open.
    if (!connection_->Connected()) connection_->Open();
    sqlite3* db = connection_->impl_->db;
    // Reads the engine's message when it is called, not when it is defined, so it must come
    // directly after the failing call.
    auto readError = [&]() -> EDatabaseError {
        return EDatabaseError(fileErrorText(connection_->impl_->fullPath, sqlite3_errmsg(db)));
    };

    const String sql = CommandSQL();
    if (Trim(sql).empty()) throw EDatabaseError("Command text was not set for the command object.");
    TranslatedSQL translated = translateParameters(sql);
    Statement stmt;
    try {
        stmt = prepare(db, translated.text);
    } catch (const EDatabaseError&) {
        throw readError();
    }
    // The text was not empty, but held nothing to run, for example only a comment.
    if (!stmt) throw EDatabaseError("Command text was not set for the command object.");
    // Checked after preparing and before stepping, so an UPDATE or DELETE given as the command is
    // refused without having been run.
    if (sqlite3_column_count(stmt.get()) == 0) Error("CommandText does not return a result set");
    for (size_t i = 0; i < translated.names.size(); ++i) {
        // The markers are matched to the parameters by name, while the engine knows them by
        // number: names[0] is bound as ?1. A marker without a parameter stops the opening instead
        // of being read as null.
        TParameter* p = parameters_.FindParam(translated.names[i]);
        if (!p) throw EDatabaseError("Parameter '" + translated.names[i] + "' not found");
        const int index = static_cast<int>(i) + 1;
        // A non-null value is bound as text whatever it holds.
        if (p->IsNull()) sqlite3_bind_null(stmt.get(), index);
        else sqlite3_bind_text(stmt.get(), index, p->Value().data(), static_cast<int>(p->Value().size()),
                               SQLITE_TRANSIENT);
    }
    describeColumns(db, stmt.get(), snapshot.columns);

    const int n = snapshot.columnCount();
    // One set of views is reused for every row. They point into memory of the statement that the
    // next step invalidates, so each row has to be packed before the loop goes on.
    std::vector<CellView> cells(n);
    for (;;) {
        int rc = sqlite3_step(stmt.get());
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) throw readError();
        for (int i = 0; i < n; ++i) {
            // Asked before the value is fetched, because reading a number as text converts it in
            // place and the type is not dependable afterwards.
            const int type = sqlite3_column_type(stmt.get(), i);
            CellView& c = cells[i];
            if (type == SQLITE_NULL) {
                c = {};
                continue;
            }
            const char* data = type == SQLITE_BLOB
                                   ? static_cast<const char*>(sqlite3_column_blob(stmt.get(), i))
                                   : reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), i));
            // Has to follow the fetch above: the size then refers to the converted text. The
            // integer 42 arrives as the two bytes "42" marked Integer, the form bindCell turns
            // back into a number.
            const int size = sqlite3_column_bytes(stmt.get(), i);
            c.type = type == SQLITE_INTEGER ? CellType::Integer
                     : type == SQLITE_FLOAT ? CellType::Float
                     : type == SQLITE_BLOB  ? CellType::Blob
                                            : CellType::Text;
            // The engine returns a null pointer for a zero-length blob; it becomes an empty view
            // that keeps its Blob type and so differs from a null cell.
            c.bytes = std::string_view(data ? data : "", data ? static_cast<size_t>(size) : 0);
        }
        snapshot.rows.push_back(snapshot.pack(cells.data()));
    }
}

struct TCustomADODataSet::Target {
    String table;
    // Positions in the snapshot's columns, not in the table.
    std::vector<int> keys;
};

// Finds the one table a write can go to. Computed columns are passed over; columns from two
// different tables make the result impossible to update and throw.
TCustomADODataSet::Target TCustomADODataSet::writeTarget(const TDataSetSnapshot& snapshot) const {
    Target t;
    for (int i = 0; i < snapshot.columnCount(); ++i) {
        const ColumnInfo& c = snapshot.columns[i];
        if (c.table.empty()) continue;
        if (t.table.empty()) t.table = c.table;
        else if (t.table != c.table) throw EDatabaseError("Insufficient base table information for updating or refreshing.");
        if (c.key) t.keys.push_back(i);
    }
    // Reached when no column names a table, as with a result made of expressions alone.
    if (t.table.empty()) t.table = TableHint();
    if (t.table.empty()) throw EDatabaseError("Insufficient base table information for updating or refreshing.");
    return t;
}

void TCustomADODataSet::InternalPost(TDataSetSnapshot& s, int row, bool inserting) {
    if (!connection_ || !connection_->Connected()) Error(SDataSetClosed);
    sqlite3* db = connection_->impl_->db;
    // Worked out before the transaction starts, so a result that cannot be updated fails without
    // taking the write lock.
    const Target target = writeTarget(s);
    auto writable = [&](int i) { return s.written[i] && !s.columns[i].readOnly && !s.columns[i].origin.empty(); };

    if (inserting) {
        std::vector<int> cols;
        for (int i = 0; i < s.columnCount(); ++i)
            if (writable(i)) cols.push_back(i);
        String sql = "INSERT INTO " + quoteIdent(target.table);
        // SQLite does not accept an empty column list, so a row with nothing to write uses this
        // form and takes its values from the table's defaults.
        if (cols.empty()) {
            sql += " DEFAULT VALUES";
        } else {
            String names, marks;
            // For the columns A and B the result is ("A", "B") VALUES (?1, ?2).
            for (size_t k = 0; k < cols.size(); ++k) {
                names += (k ? ", " : "") + quoteIdent(s.columns[cols[k]].origin);
                marks += (k ? ", ?" : "?") + std::to_string(k + 1);
            }
            sql += " (" + names + ") VALUES (" + marks + ")";
        }
        // Declared before the statement, so on an exception the statement is finalized first and
        // the rollback follows.
        WriteTransaction transaction(db);
        Statement stmt = prepare(db, sql);
        for (size_t k = 0; k < cols.size(); ++k) bindCell(stmt.get(), static_cast<int>(k) + 1, s.buffer[cols[k]].view());
        stepWrite(db, stmt.get());
        // The number is kept per connection, so inserts by other programs cannot disturb it.
        const sqlite3_int64 id = sqlite3_last_insert_rowid(db);
        transaction.commit();
        // Done after the commit, so a refused commit leaves the buffer as the user filled it.
        for (int i = 0; i < s.columnCount(); ++i)
            if (s.columns[i].rowid && s.columns[i].table == target.table) s.buffer[i] = {CellType::Integer, std::to_string(id)};
        return;
    }

    // Only the columns whose value really changes are written and checked, so
    // another program's change of any other column survives.
    std::vector<int> changed;
    for (int i = 0; i < s.columnCount(); ++i) {
        if (!writable(i)) continue;
        CellView before = s.cell(row, i);
        const Cell& after = s.buffer[i];
        // The type counts as well as the bytes: the text "1" and the integer 1 differ and are
        // written.
        if (before.type != after.type || before.bytes != after.bytes) changed.push_back(i);
    }
    // Posting an unchanged row succeeds without a statement and without taking the write lock.
    if (changed.empty()) return;
    if (target.keys.empty()) throw EDatabaseError("Insufficient key column information for updating or refreshing.");

    String sql = "UPDATE " + quoteIdent(target.table) + " SET ";
    // One counter runs through SET and WHERE. With key ID and changed column Name the text is
    // UPDATE "T" SET "Name" = ?1 WHERE "ID" IS ?2 AND "Name" IS ?3.
    int mark = 0;
    for (size_t k = 0; k < changed.size(); ++k)
        sql += (k ? ", " : "") + quoteIdent(s.columns[changed[k]].origin) + " = ?" + std::to_string(++mark);
    sql += " WHERE ";
    // The old values of the changed columns are checked along with the key, so an edit another
    // program made to the same column is not overwritten. IS is used because "=" is never true for
    // null, and a cell that was null could not be matched.
    std::vector<int> checks = target.keys;
    checks.insert(checks.end(), changed.begin(), changed.end());
    for (size_t k = 0; k < checks.size(); ++k)
        sql += (k ? " AND " : "") + quoteIdent(s.columns[checks[k]].origin) + " IS ?" + std::to_string(++mark);

    WriteTransaction transaction(db);
    Statement stmt = prepare(db, sql);
    // The values must be bound in the order the markers were written: first the new values from
    // the buffer, then the old ones from the stored row.
    mark = 0;
    for (int i : changed) bindCell(stmt.get(), ++mark, s.buffer[i].view());
    for (int i : checks) bindCell(stmt.get(), ++mark, s.cell(row, i));
    // No match means the row was deleted or one of the checked values changed since it was read.
    // The throw leaves the transaction uncommitted, and it is rolled back.
    if (stepWrite(db, stmt.get()) == 0) throw EWriteError(SRowNotLocated, wfRowChanged);
    transaction.commit();
}

// Identifies the row by its key alone, unlike an update: a change another program made to other
// columns does not stop the deletion.
void TCustomADODataSet::InternalDelete(TDataSetSnapshot& s, int row) {
    if (!connection_ || !connection_->Connected()) Error(SDataSetClosed);
    sqlite3* db = connection_->impl_->db;
    const Target target = writeTarget(s);
    if (target.keys.empty()) throw EDatabaseError("Insufficient key column information for updating or refreshing.");
    String sql = "DELETE FROM " + quoteIdent(target.table) + " WHERE ";
    for (size_t k = 0; k < target.keys.size(); ++k)
        sql += (k ? " AND " : "") + quoteIdent(s.columns[target.keys[k]].origin) + " IS ?" + std::to_string(k + 1);
    WriteTransaction transaction(db);
    Statement stmt = prepare(db, sql);
    for (size_t k = 0; k < target.keys.size(); ++k) bindCell(stmt.get(), static_cast<int>(k) + 1, s.cell(row, target.keys[k]));
    // The key is no longer in the table, for example because another program deleted the row
    // first.
    if (stepWrite(db, stmt.get()) == 0) throw EWriteError(SRowNotLocated, wfRowChanged);
    transaction.commit();
}

// ---- query, table, dataset ------------------------------------------------------------------

const TClassInfo& TADOQuery::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TADOQuery, TCustomADODataSet>("TADOQuery").object("SQL", &TADOQuery::SQL).build();
    return info;
}
static const bool queryRegistered = RegisterClass(TADOQuery::StaticClassInfo());

TADOQuery::TADOQuery(TComponent* AOwner) : TCustomADODataSet(AOwner) {
    // Any change of the text closes the query and rebuilds the parameters, so set their values
    // after the last line has been added.
    sql_.OnChange = [this](TObject*) {
        Close();
        parameters_.ParseSQL(sql_.Text());
    };
}

const TClassInfo& TADOTable::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TADOTable, TCustomADODataSet>("TADOTable").prop("TableName", &TADOTable::SetTableName).build();
    return info;
}
static const bool tableRegistered = RegisterClass(TADOTable::StaticClassInfo());

void TADOTable::SetTableName(const String& value) {
    if (value == tableName_) return;
    // The loaded rows come from the old table and must not stay open under the new name.
    Close();
    tableName_ = value;
}

String TADOTable::CommandSQL() const {
    if (tableName_.empty()) Error("Missing TableName property");
    // The name is quoted, so a table called Order or one with blanks in its name works as it is.
    return "SELECT * FROM " + quoteIdent(tableName_);
}

const TClassInfo& TADODataSet::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TADODataSet, TCustomADODataSet>("TADODataSet")
                                       .prop("CommandText", &TADODataSet::SetCommandText)
                                       .build();
    return info;
}
static const bool dataSetRegistered = RegisterClass(TADODataSet::StaticClassInfo());

void TADODataSet::SetCommandText(const String& value) {
    // Assigning the same text keeps the dataset open and its parameter values in place; a
    // different text closes it and starts with fresh parameters.
    if (value == commandText_) return;
    Close();
    commandText_ = value;
    parameters_.ParseSQL(commandText_);
}
