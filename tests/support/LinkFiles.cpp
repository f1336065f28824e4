/*
 * Drives shell link objects through their COM interfaces to write and read link files, runs
 * outside programs through a shell pipe, and registers a substitute class for the link object.
 * SaveLink and LoadLink each create their own object, so what is read back comes from the file and
 * not from state left by the save.
 */
#include "tests/support/LinkFiles.h"

#include "platform/shell/ShellLink.h"

#include <array>
#include <cstdio>

#include <sys/wait.h>

namespace {

struct Link {
    ComPtr<IUnknown> object;
    ComPtr<IShellLinkA> shellLink;
    ComPtr<IPersistFile> file;
};

Link newLink() {
    Link link;
    link.object = CreateComObject(CLSID_ShellLink);
    link.shellLink = InterfaceCast<IShellLinkA>(link.object);
    link.file = InterfaceCast<IPersistFile>(link.object);
    return link;
}

// Within single quotes the shell takes every character literally except the quote itself, which is
// closed, escaped and reopened: it's becomes 'it'\''s'.
String shellQuoted(const String& word) {
    String quoted = "'";
    for (char c : word) quoted += c == '\'' ? String("'\\''") : String(1, c);
    return quoted + "'";
}

}  // namespace

HRESULT SaveLink(const LinkTarget& target, const String& path) {
    Link link = newLink();
    link.shellLink->SetPath(target.path.c_str());
    link.shellLink->SetWorkingDirectory(target.workingDir.c_str());
    WideString wide = StringToWide(path);
    return link.file->Save(wide.c_str(), false);
}

std::optional<LinkTarget> LoadLink(const String& path) {
    Link link = newLink();
    WideString wide = StringToWide(path);
    if (FAILED(link.file->Load(wide.c_str(), 0))) return std::nullopt;
    // Zeroed, so a getter that writes nothing leaves an empty string.
    char target[4096] = {}, dir[4096] = {};
    link.shellLink->GetPath(target, sizeof target);
    link.shellLink->GetWorkingDirectory(dir, sizeof dir);
    return LinkTarget{target, dir};
}

CommandResult RunCommand(const std::vector<String>& words) {
    String command;
    for (const String& w : words) command += shellQuoted(w) + " ";
    // Not quoted, so that the shell redirects standard error into the pipe read below.
    command += "2>&1";
    CommandResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) result.output.append(buffer.data(), n);
    int status = ::pclose(pipe);
    // A program ended by a signal has no exit code and gives -1, the same status as a pipe that
    // could not be opened.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

HRESULT ImpostorLink::QueryInterface(const TGUID& iid, void** object) {
    // The casts matter: the two bases lie at different addresses, so the caller must get the one
    // it asked for. IUnknown goes through IShellLinkA each time, which keeps the object's identity
    // stable.
    if (iid == IID_IUnknown || iid == IID_IShellLinkA) *object = static_cast<IShellLinkA*>(this);
    else if (iid == IID_IPersistFile && persists_) *object = static_cast<IPersistFile*>(this);
    else *object = nullptr;
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG ImpostorLink::Release() {
    // Held in a local because the member is gone after delete this.
    ULONG left = --references;
    if (left == 0) {
        --alive;
        delete this;
    }
    return left;
}

ImpostorRegistration::ImpostorRegistration(bool persists)
    : cookie_(CoRegisterClassObject(CLSID_ShellLink,
                                    [persists] { return static_cast<IShellLinkA*>(new ImpostorLink(persists)); })) {}

ImpostorRegistration::~ImpostorRegistration() { CoRevokeClassObject(cookie_); }
