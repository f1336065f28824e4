// The window directory behind FindWindowA, and Sleep.
//
// Files of one window in the directory, all named after the window's stem
// "<pid>-<serial>-<random>":
//   <stem>.sock        a listening local socket while the window exists
//   <stem>.entry       "kelvaro-window 1", the hex of the class name and the
//                      hex of the title, one a line
//   <stem>.entry.tmp   the next entry while it is being written
//
// Order of events, so that a reader never removes a live window's files: the
// socket listens before the entry appears (entries are written whole and
// renamed into place), and the entry goes before the socket. A reader treats
// an entry as stale only when its socket refuses connections or is missing.
#include "platform/shell/Windows.h"

#include "platform/classes/Classes.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr std::string_view entryMagic = "kelvaro-window 1";
constexpr off_t maxEntrySize = 256 * 1024;
constexpr std::string_view sockSuffix = ".sock";
constexpr std::string_view entrySuffix = ".entry";
constexpr std::string_view tmpSuffix = ".entry.tmp";

// ---- small helpers ----------------------------------------------------------------

std::string toHex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 0xF]);
    }
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> fromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int hi = hexValue(hex[i]), lo = hexValue(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<char>((hi << 4) | lo));
    }
    return out;
}

bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool socketAddress(const std::string& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// ---- the directory ------------------------------------------------------------------

// The folder holding the window directory must not let anybody else swap the
// directory: it belongs to the user, or to root and is sticky when others may
// write to it (as /tmp).
bool safeParent(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if (st.st_uid != ::getuid() && st.st_uid != 0) return false;
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (st.st_mode & S_ISVTX) == 0) return false;
    return true;
}

// A real directory (no symbolic link) owned by the user and closed to
// everybody else. Making one tightens a directory of the user's that is open
// to others; looking up only accepts a closed one.
bool usableDirectory(const std::string& parent, const std::string& path, bool create) {
    if (!safeParent(parent)) return false;
    if (create && ::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
    if (ok && (st.st_mode & 077) != 0) ok = create && ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return ok;
}

std::optional<std::string> windowDirectory(bool create) {
    std::vector<std::pair<std::string, std::string>> candidates;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') {
        std::string base = runtime;
        while (base.size() > 1 && base.back() == '/') base.pop_back();
        candidates.emplace_back(base, base + "/kelvaro-windows");
    }
    candidates.emplace_back("/tmp", "/tmp/kelvaro-windows-" + std::to_string(::getuid()));
    for (const auto& [parent, path] : candidates) {
        if (usableDirectory(parent, path, create)) return path;
        // A look-up goes where this session's windows would be made: a safe
        // directory without its window folder yet holds no windows, and the
        // fallback's windows belong to other sessions.
        struct stat st {};
        if (!create && safeParent(parent) && ::lstat(path.c_str(), &st) != 0 && errno == ENOENT) return std::nullopt;
    }
    return std::nullopt;
}

// ---- stems --------------------------------------------------------------------------

struct Stem {
    pid_t pid = 0;
    std::uint32_t serial = 0;
};

HWND handleOf(pid_t pid, std::uint32_t serial) {
    return (static_cast<HWND>(static_cast<std::uint32_t>(pid)) << 32) | serial;
}

bool parseNumber(std::string_view s, unsigned long long limit, unsigned long long& value) {
    if (s.empty() || s.size() > 10 || s[0] == '0') return false;
    value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value <= limit;
}

std::optional<Stem> parseStem(std::string_view stem) {
    auto first = stem.find('-');
    if (first == std::string_view::npos) return std::nullopt;
    auto second = stem.find('-', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    std::string_view token = stem.substr(second + 1);
    if (token.size() != 16 || !std::all_of(token.begin(), token.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        }))
        return std::nullopt;
    unsigned long long pid = 0, serial = 0;
    if (!parseNumber(stem.substr(0, first), 0x7FFFFFFF, pid) ||
        !parseNumber(stem.substr(first + 1, second - first - 1), 0xFFFFFFFF, serial))
        return std::nullopt;
    return Stem{static_cast<pid_t>(pid), static_cast<std::uint32_t>(serial)};
}

std::string randomToken() {
    std::uint64_t value = 0;
    if (::getrandom(&value, sizeof value, 0) != static_cast<ssize_t>(sizeof value)) {
        value = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                (static_cast<std::uint64_t>(::getpid()) << 40);
    }
    std::string bytes(reinterpret_cast<const char*>(&value), sizeof value);
    return toHex(bytes);
}

std::atomic<std::uint32_t> nextSerial{1};

// ---- entries on disk ------------------------------------------------------------------

struct EntryText {
    std::string className;
    std::string title;
};

std::string entryText(const std::string& className, const std::string& title) {
    std::string text(entryMagic);
    text += '\n';
    text += toHex(className);
    text += '\n';
    text += toHex(title);
    text += '\n';
    return text;
}

std::optional<EntryText> readEntry(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxEntrySize) {
        ::close(fd);
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > static_cast<std::size_t>(maxEntrySize)) break;
    }
    ::close(fd);

    std::vector<std::string_view> lines;
    std::string_view rest = text;
    while (!rest.empty()) {
        auto eol = rest.find('\n');
        if (eol == std::string_view::npos) return std::nullopt;
        lines.push_back(rest.substr(0, eol));
        rest.remove_prefix(eol + 1);
    }
    if (lines.size() != 3 || lines[0] != entryMagic) return std::nullopt;
    auto className = fromHex(lines[1]);
    auto title = fromHex(lines[2]);
    if (!className || !title) return std::nullopt;
    return EntryText{std::move(*className), std::move(*title)};
}

enum class Liveness { alive, dead, unknown };

// A window's socket is alive while something listens on it; a full queue of
// waiting connections means a busy owner, not a gone one.
Liveness probe(const std::string& path) {
    sockaddr_un addr;
    if (!socketAddress(path, addr)) return Liveness::unknown;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return Liveness::unknown;
    int result = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    int error = errno;
    ::close(fd);
    if (result == 0 || error == EAGAIN || error == EINPROGRESS) return Liveness::alive;
    if (error == ECONNREFUSED || error == ENOENT) return Liveness::dead;
    return Liveness::unknown;
}

void removeFiles(const std::string& dir, const std::string& stem) {
    ::unlink((dir + "/" + stem + std::string(entrySuffix)).c_str());
    ::unlink((dir + "/" + stem + std::string(sockSuffix)).c_str());
    ::unlink((dir + "/" + stem + std::string(tmpSuffix)).c_str());
}

bool processGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

// ---- the entry ------------------------------------------------------------------------

struct WindowDirectoryEntry::Impl {
    String className;
    String title;
    std::string stem;
    HWND handle = 0;
    std::string dir;  // empty while not published
    int listenFd = -1;
    std::unique_ptr<QSocketNotifier> notifier;

    bool publish();
    bool writeEntry();
    void unpublish();
    std::string path(std::string_view suffix) const { return dir + "/" + stem + std::string(suffix); }
    void acceptPending() {
        for (;;) {
            int connection = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (connection < 0) {
                if (errno == EINTR) continue;
                break;
            }
            ::close(connection);
        }
    }
};

namespace {

// The windows of this process, found without the directory.
std::mutex registryMutex;
std::vector<WindowDirectoryEntry::Impl*>& registry() {
    static std::vector<WindowDirectoryEntry::Impl*> entries;
    return entries;
}

}  // namespace

bool WindowDirectoryEntry::Impl::publish() {
    auto directory = windowDirectory(true);
    if (!directory) return false;
    dir = *directory;
    sockaddr_un addr;
    if (!socketAddress(path(sockSuffix), addr)) {
        dir.clear();
        return false;
    }
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        dir.clear();
        return false;
    }
    int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    if (bound != 0 && errno == EADDRINUSE) {
        // The stem carries a random part, so this can only be a leftover.
        ::unlink(addr.sun_path);
        bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    }
    if (bound != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        if (bound == 0) ::unlink(addr.sun_path);
        dir.clear();
        return false;
    }
    listenFd = fd;
    if (!writeEntry()) {
        unpublish();
        return false;
    }
    // Take the look-ups' connections off the queue while the event loop runs.
    auto* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) {
        notifier = std::make_unique<QSocketNotifier>(listenFd, QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                         [this] { acceptPending(); });
    }
    return true;
}

bool WindowDirectoryEntry::Impl::writeEntry() {
    std::string tmp = path(tmpSuffix);
    ::unlink(tmp.c_str());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = writeAll(fd, entryText(className, title));
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(tmp.c_str(), path(entrySuffix).c_str()) == 0;
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

void WindowDirectoryEntry::Impl::unpublish() {
    if (dir.empty()) return;
    ::unlink(path(entrySuffix).c_str());
    ::unlink(path(tmpSuffix).c_str());
    notifier.reset();
    if (listenFd >= 0) {
        ::close(listenFd);
        listenFd = -1;
    }
    ::unlink(path(sockSuffix).c_str());
    dir.clear();
}

WindowDirectoryEntry::WindowDirectoryEntry(const String& className, const String& title)
    : impl_(std::make_unique<Impl>()) {
    impl_->className = className;
    impl_->title = title;
    std::uint32_t serial = nextSerial.fetch_add(1);
    if (serial == 0) serial = nextSerial.fetch_add(1);
    impl_->stem = std::to_string(::getpid()) + "-" + std::to_string(serial) + "-" + randomToken();
    impl_->handle = handleOf(::getpid(), serial);
    {
        std::lock_guard lock(registryMutex);
        registry().push_back(impl_.get());
    }
    impl_->publish();
}

WindowDirectoryEntry::~WindowDirectoryEntry() {
    {
        std::lock_guard lock(registryMutex);
        auto& entries = registry();
        entries.erase(std::remove(entries.begin(), entries.end(), impl_.get()), entries.end());
    }
    impl_->unpublish();
}

const String& WindowDirectoryEntry::className() const { return impl_->className; }
const String& WindowDirectoryEntry::title() const { return impl_->title; }
HWND WindowDirectoryEntry::handle() const { return impl_->handle; }
bool WindowDirectoryEntry::published() const { return !impl_->dir.empty(); }

void WindowDirectoryEntry::setTitle(const String& title) {
    {
        std::lock_guard lock(registryMutex);
        impl_->title = title;
    }
    // Not found at all beats being found under the old title.
    if (published() && !impl_->writeEntry()) impl_->unpublish();
}

// ---- look-up ----------------------------------------------------------------------------

HWND FindWindowA(const char* lpClassName, const char* lpWindowName) {
    auto matches = [&](const std::string& className, const std::string& title) {
        return (!lpClassName || className == lpClassName) && (!lpWindowName || title == lpWindowName);
    };

    std::set<std::string> ownStems;
    {
        std::lock_guard lock(registryMutex);
        for (const auto* entry : registry()) {
            if (matches(entry->className, entry->title)) return entry->handle;
            ownStems.insert(entry->stem);
        }
    }

    auto dir = windowDirectory(false);
    if (!dir) return 0;
    std::vector<std::string> names;
    if (DIR* listing = ::opendir(dir->c_str())) {
        while (const dirent* item = ::readdir(listing)) names.emplace_back(item->d_name);
        ::closedir(listing);
    }

    HWND found = 0;
    std::set<std::string> entryStems;
    for (const auto& name : names) {
        if (!endsWith(name, entrySuffix)) continue;
        std::string stem = name.substr(0, name.size() - entrySuffix.size());
        auto parsed = parseStem(stem);
        if (!parsed) continue;
        entryStems.insert(stem);
        if (ownStems.count(stem)) continue;
        Liveness liveness = probe(*dir + "/" + stem + std::string(sockSuffix));
        if (liveness == Liveness::dead) {
            removeFiles(*dir, stem);
            continue;
        }
        if (liveness != Liveness::alive || found) continue;
        auto entry = readEntry(*dir + "/" + name);
        if (entry && matches(entry->className, entry->title)) found = handleOf(parsed->pid, parsed->serial);
    }

    // Sockets and half-written entries without an entry, left by a process
    // that is gone (a live one may be in the middle of publishing).
    for (const auto& name : names) {
        std::string_view suffix = endsWith(name, tmpSuffix) ? tmpSuffix : endsWith(name, sockSuffix) ? sockSuffix : "";
        if (suffix.empty()) continue;
        std::string stem = name.substr(0, name.size() - suffix.size());
        auto parsed = parseStem(stem);
        if (!parsed || entryStems.count(stem) || ownStems.count(stem)) continue;
        if (processGone(parsed->pid)) ::unlink((*dir + "/" + name).c_str());
    }
    return found;
}

void Sleep(unsigned dwMilliseconds) {
    if (dwMilliseconds == 0) {
        std::this_thread::yield();
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(dwMilliseconds);
    // The thread is idle anyway: caches that later steps need are filled first.
    RunIdleWarmUps(deadline);
    while (std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_until(deadline);
}
