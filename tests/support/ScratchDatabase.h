// Scratch databases for tests: a temporary folder of one test, real SQLite
// files in it made from contacts/schema.sql, and a raw SQLite connection that
// arranges and checks those files behind the program's back.
#pragma once

#include <string>
#include <vector>

struct sqlite3;

// The source tree (KELVARO_SOURCE_DIR, set by CTest; else found from this file).
std::string SourceDir();
// contacts/schema.sql in the source tree.
std::string SchemaPath();
// A whole file as bytes; empty when it cannot be read.
std::string ReadTextFile(const std::string& path);

// A fresh folder under the system's temporary folder, named from `prefix`,
// removed with everything in it when the folder object goes.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    // A path inside the folder.
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A plain SQLite connection to a file (created when missing), waiting up to
// five seconds for another writer. Every failure throws std::runtime_error.
class RawDatabase {
public:
    explicit RawDatabase(const std::string& file);
    ~RawDatabase();
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    sqlite3* handle() const { return db_; }
    void exec(const std::string& sql);
    // First column of the first row; "<null>" for a null, "<none>" without a row.
    std::string text(const std::string& sql);
    long long number(const std::string& sql) { return std::stoll(text(sql)); }

private:
    sqlite3* db_ = nullptr;
};

// Makes a contacts database from the schema at `file` and returns the path.
std::string MakeContactsDatabase(const std::string& file);

// The rows of a statement on a file opened read-only, columns joined by "|";
// {"<cannot open>"} when the file does not open, {"<message>"} when the
// statement fails.
std::vector<std::string> QueryRows(const std::string& file, const std::string& sql);
