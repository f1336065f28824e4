// makedb <schema.sql> <database file>
//
// Creates a fresh, empty database from the schema when the file does not
// exist yet. An existing file is never opened or changed. The database is
// built under a temporary name in the same folder and then linked to its
// final name, which fails instead of replacing a file that appeared meanwhile;
// so the final name only ever shows a complete database.
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

int fail(const std::string& what) {
    std::fprintf(stderr, "makedb: %s\n", what.c_str());
    return 1;
}

bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Builds the database in `path` (an existing empty file) from the schema.
bool build(const std::string& path, const std::string& schema, std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return false;
    }
    std::string script = "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; BEGIN; " + schema + "\n; COMMIT;";
    char* message = nullptr;
    bool ok = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
    if (!ok) error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    if (sqlite3_close(db) != SQLITE_OK && ok) {
        error = "cannot close the new database";
        ok = false;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return fail("usage: makedb <schema.sql> <database file>");
    const std::string schemaPath = argv[1];
    const std::string target = argv[2];
    if (exists(target)) return 0;  // never touch an existing database

    std::ifstream in(schemaPath, std::ios::binary);
    if (!in) return fail("cannot read " + schemaPath);
    std::stringstream text;
    text << in.rdbuf();

    std::string temp = target + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) return fail("cannot create a file beside " + target + ": " + std::strerror(errno));
    close(fd);

    std::string error;
    if (!build(temp, text.str(), error)) {
        unlink(temp.c_str());
        return fail(schemaPath + ": " + error);
    }
    const mode_t mask = umask(0);
    umask(mask);
    chmod(temp.c_str(), 0666 & ~mask);

    int rc = 0;
    if (link(temp.c_str(), target.c_str()) != 0) {
        if (errno == EEXIST) {
            rc = 0;  // another run made it first: keep theirs
        } else if (!exists(target) && rename(temp.c_str(), target.c_str()) == 0) {
            // A file system without hard links: rename is still atomic.
            temp.clear();
        } else {
            rc = fail("cannot create " + target + ": " + std::strerror(errno));
        }
    }
    if (!temp.empty()) unlink(temp.c_str());

    int dir = open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return rc;
}
