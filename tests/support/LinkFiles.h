// Saved shell links for tests: writing and reading them through fresh link
// objects, and running the independent readers (lnkinfo,
// desktop-file-validate) on the files.
#pragma once

#include "platform/shell/ComObj.h"
#include "platform/shell/ShellLink.h"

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

// A stand-in for the shell's link object: it saves nothing, counts the live
// ones and, when made so, refuses IPersistFile.
class ImpostorLink final : public IShellLinkA, public IPersistFile {
public:
    static inline int alive = 0;
    explicit ImpostorLink(bool persists) : persists_(persists) { ++alive; }
    HRESULT QueryInterface(const TGUID& iid, void** object) override;
    ULONG AddRef() override { return ++references; }
    ULONG Release() override;
    HRESULT SetPath(const char*) override { return S_OK; }
    HRESULT SetWorkingDirectory(const char*) override { return S_OK; }
    HRESULT GetPath(char*, int) override { return S_FALSE; }
    HRESULT GetWorkingDirectory(char*, int) override { return S_FALSE; }
    HRESULT Save(const char16_t*, bool) override { return S_OK; }
    HRESULT Load(const char16_t*, unsigned) override { return E_FAIL; }
    ULONG references = 1;

private:
    bool persists_;
};

// While it lives, CreateComObject(CLSID_ShellLink) makes impostors.
class ImpostorRegistration {
public:
    explicit ImpostorRegistration(bool persists);
    ~ImpostorRegistration();
    ImpostorRegistration(const ImpostorRegistration&) = delete;
    ImpostorRegistration& operator=(const ImpostorRegistration&) = delete;

private:
    unsigned cookie_;
};
