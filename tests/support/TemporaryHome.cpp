/*
 * Redirects the home variables of the process to a temporary folder and reads or writes whole
 * files for tests. The constructor makes the folder and saves the old values before it sets new
 * ones; the destructor restores them first and then deletes the folder. The environment is shared
 * by the whole process, so nested objects must end in reverse order.
 */
#include "tests/support/TemporaryHome.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

TemporaryHome::TemporaryHome() {
    String pattern = (std::filesystem::temp_directory_path() / "kelvaro-home-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
        const char* value = std::getenv(name);
        // An unset variable is saved as nullopt, apart from one set to empty text, so that the
        // destructor can unset it again.
        saved_.emplace_back(name, value ? std::optional<String>(value) : std::nullopt);
    }
    ::setenv("HOME", path_.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", configHome().c_str(), 1);
    ::setenv("XDG_DATA_HOME", dataHome().c_str(), 1);
}

TemporaryHome::~TemporaryHome() {
    for (const auto& [name, value] : saved_) {
        if (value) ::setenv(name.c_str(), value->c_str(), 1);
        else ::unsetenv(name.c_str());
    }
    std::error_code ignored;
    // Folders a test left closed must not keep their files.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        // is_directory follows links, so links are left out: otherwise a folder outside the home
        // would get its permissions changed. The rights are added before the iterator steps into
        // the folder.
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(path_, ignored);
}

std::string ReadWholeFile(const String& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool WriteWholeFile(const String& path, const std::string& bytes) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
    // Flushing before the test brings out write errors that would otherwise wait in the buffer
    // until the file closes.
    return static_cast<bool>(file.flush());
}
