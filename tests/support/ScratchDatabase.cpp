// Scratch folders and databases for tests.
#include "tests/support/ScratchDatabase.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

std::string SourceDir() {
    if (const char* dir = std::getenv("KELVARO_SOURCE_DIR")) return dir;
    // Each parent_path() drops one part of tests/support/ScratchDatabase.cpp: the file name, then
    // support, then tests, which leaves the root. Moving this file to another depth changes the
    // count needed.
    return fs::path(__FILE__).parent_path().parent_path().parent_path().string();
}

std::string SchemaPath() { return SourceDir() + "/contacts/schema.sql"; }

std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

ScratchFolder::ScratchFolder(const std::string& prefix) {
    // mkdtemp writes the real name over the six X's in place, so the pattern must be a writable
    // string and end in them; afterwards it holds the folder's path.
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder like " + pattern);
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    // With an error code remove_all reports trouble there instead of throwing a filesystem error
    // out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

RawDatabase::RawDatabase(const std::string& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails. It is closed here because
        // the destructor does not run for an object whose constructor throws.
        sqlite3_close(db_);
        throw std::runtime_error("cannot open " + file);
    }
    sqlite3_busy_timeout(db_, 5000);
}

RawDatabase::~RawDatabase() { sqlite3_close(db_); }

void RawDatabase::exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // The message belongs to SQLite, so it is copied before sqlite3_free releases it.
        std::string text = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(text + " in: " + sql);
    }
}

std::string RawDatabase::text(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db_));
    std::string out = "<none>";
    if (sqlite3_step(s) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(s, 0);
        // The copy into a string is needed because the column's text dies with the statement at
        // sqlite3_finalize.
        out = t ? reinterpret_cast<const char*>(t) : "<null>";
    }
    sqlite3_finalize(s);
    return out;
}

std::string MakeContactsDatabase(const std::string& file) {
    // The temporary connection closes at the end of this statement, so the file is free for others
    // before its path is returned.
    RawDatabase(file).exec(ReadTextFile(SchemaPath()));
    return file;
}

std::vector<std::string> QueryRows(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::vector<std::string> out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {"<cannot open>"};
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
        out.push_back(std::string("<") + sqlite3_errmsg(db) + ">");
    } else {
        while (sqlite3_step(s) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(s); ++i) {
                const unsigned char* t = sqlite3_column_text(s, i);
                // A null column adds an empty field: "a", null, 3 becomes "a||3", the same as for
                // an empty text.
                row += (i ? "|" : "") + std::string(t ? reinterpret_cast<const char*>(t) : "");
            }
            out.push_back(row);
        }
    }
    // After a failed prepare the statement is still null, and sqlite3_finalize accepts that.
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}
