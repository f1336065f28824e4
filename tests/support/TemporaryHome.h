// A home folder of its own for one test: HOME, XDG_CONFIG_HOME and
// XDG_DATA_HOME point into a fresh temporary folder (its .config and
// .local/share, not made yet) while the object lives, so nothing a test saves
// in the user's folders reaches the real ones. The folder and everything in it
// go when the object goes, and the variables get their values back.
#pragma once

#include "platform/text/SysUtils.h"

#include <optional>
#include <utility>
#include <vector>

class TemporaryHome {
public:
    TemporaryHome();
    ~TemporaryHome();
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    // The home folder, without a trailing delimiter.
    const String& path() const { return path_; }
    String configHome() const { return path_ + "/.config"; }
    String dataHome() const { return path_ + "/.local/share"; }

private:
    String path_;
    std::vector<std::pair<String, std::optional<String>>> saved_;
};

// The whole content of a file; empty when it cannot be read.
std::string ReadWholeFile(const String& path);
// Writes the file whole, making its missing folders; false when it cannot.
bool WriteWholeFile(const String& path, const std::string& bytes);
