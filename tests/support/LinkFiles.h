// Saved shell links for tests: writing and reading them through fresh link
// objects, and running the independent readers (lnkinfo,
// desktop-file-validate) on the files.
#pragma once

#include "platform/shell/ComObj.h"

#include <optional>
#include <vector>

struct LinkTarget {
    String path;
    String workingDir;
};

// A link to the target saved at the path by a new link object (COM must be initialised).
HRESULT SaveLink(const LinkTarget& target, const String& path);
// What a new link object reads back from the file; nothing when it cannot.
std::optional<LinkTarget> LoadLink(const String& path);

struct CommandResult {
    int status = -1;
    std::string output;  // standard output and error
};
// Runs a program with these arguments (no shell interprets them).
CommandResult RunCommand(const std::vector<String>& words);
