// Window look-up across processes, and Sleep.
//
// Other processes are this test program started again with a helper mode in
// its environment: "publish" holds a window until its release pipe closes,
// "find" looks a window up and answers in its exit status.
#include "platform/shell/Windows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

// Checks that a window published by one process is found by class and title from the same and from
// other processes, and is gone once its owner closes it or dies. A helper process is this
// executable started again; a static initialiser sees the mode variable, does the helper's work
// and exits before any test runs. Class and title travel in the environment as hex, and two pipes
// report that the window is up and tell the helper to let it go. The fixture points
// XDG_RUNTIME_DIR at a new directory before a test starts helpers, because a helper gets its copy
// of the environment when it is spawned.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// These five names share the prefix that spawnHelper filters out of the inherited environment; a
// new setting has to keep it.
constexpr const char* modeVar = "KELVARO_WINDOWS_TEST_MODE";
constexpr const char* classVar = "KELVARO_WINDOWS_TEST_CLASS";
constexpr const char* titleVar = "KELVARO_WINDOWS_TEST_TITLE";
// The two descriptors are passed as decimal numbers. They mean the same pipes in the helper
// because fork and exec keep descriptor numbers.
constexpr const char* readyVar = "KELVARO_WINDOWS_TEST_READY_FD";
constexpr const char* releaseVar = "KELVARO_WINDOWS_TEST_RELEASE_FD";

// Lets any bytes, line breaks and UTF-8 included, pass through an environment string: "K" becomes
// "4b". The loop variable is unsigned because a negative char would index before the digits.
std::string hex(const std::string& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 0xF]);
    }
    return out;
}

// Undoes hex() and expects its lower-case digits: "4b" gives 4 * 16 + 11 = 75, which is 'K'. A
// single character left at the end is dropped.
std::string unhex(const char* text) {
    std::string out;
    for (std::size_t i = 0; text[i] && text[i + 1]; i += 2) {
        auto value = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
        out.push_back(static_cast<char>(value(text[i]) * 16 + value(text[i + 1])));
    }
    return out;
}

// ---- the helper side (runs before main in a helper process) -------------------------

int runHelper(const std::string& mode) {
    const char* cls = std::getenv(classVar);
    const char* title = std::getenv(titleVar);
    // Status 3 means wrong settings and 4 a failed report. They stay apart from 0 and 1, the two
    // answers of "find", so that a broken helper is not taken for a window that was not found.
    if (!cls || !title) return 3;
    if (mode == "find") return FindWindowA(unhex(cls).c_str(), unhex(title).c_str()) != 0 ? 0 : 1;
    if (mode != "publish") return 3;
    int ready = std::atoi(std::getenv(readyVar));
    int release = std::atoi(std::getenv(releaseVar));
    {
        // The entry lives as long as this block. It is destroyed before the process exits, so a
        // parent that has waited for the exit can expect the window to be gone.
        WindowDirectoryEntry entry(unhex(cls), unhex(title));
        // Sent after the constructor has returned, so the parent does not look for the window
        // before the attempt to publish it is over.
        char answer = entry.published() ? '1' : '0';
        if (::write(ready, &answer, 1) != 1) return 4;
        char byte;
        // Blocks until the last write end of the release pipe is closed and read returns 0; the
        // content of the pipe does not matter.
        while (::read(release, &byte, 1) > 0) {
        }
    }
    return 0;
}

// The value is not used; its initialisation does the work. _exit leaves without running the static
// destructors and exit handlers of the test program. In a normal run the mode variable is not set
// and the tests go on.
[[maybe_unused]] const bool helperMode = [] {
    if (const char* mode = std::getenv(modeVar)) ::_exit(runHelper(mode));
    return false;
}();

// ---- the test side ----------------------------------------------------------------------

// Starts this program again with the given helper settings; fds listed in
// keepOpen survive into the helper.
pid_t spawnHelper(const std::vector<std::string>& settings, const std::vector<int>& keepOpen) {
    // Everything that allocates happens before fork. In the child a lock that another thread held
    // at that moment would stay locked for good.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        // 21 is the length of the prefix "KELVARO_WINDOWS_TEST_". Inherited settings are dropped
        // so that the helper sees just the ones passed in.
        if (std::strncmp(*e, "KELVARO_WINDOWS_TEST_", 21) != 0) env.emplace_back(*e);
    }
    env.insert(env.end(), settings.begin(), settings.end());
    std::vector<char*> envp;
    // envp points into the strings of env, so env must not change from here on.
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    // In the forked child this link still leads to the running test binary, whatever the working
    // directory or the name it was started by.
    char exe[] = "/proc/self/exe";
    char* argv[] = {exe, nullptr};

    pid_t pid = ::fork();
    if (pid == 0) {
        // Clears close-on-exec in the child's own descriptor table. The parent's descriptors keep
        // the flag, so helpers started later do not inherit them.
        for (int fd : keepOpen) ::fcntl(fd, F_SETFD, 0);
        ::execve(exe, argv, envp.data());
        ::_exit(127);
    }
    return pid;
}

int waitExit(pid_t pid) {
    int status = 0;
    // A signal may interrupt the wait, which is then taken up again.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // -1 tells a helper killed by a signal from one that chose its exit status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether another process finds the window.
bool foundElsewhere(const std::string& cls, const std::string& title) {
    pid_t pid = spawnHelper({std::string(modeVar) + "=find", std::string(classVar) + "=" + hex(cls),
                             std::string(titleVar) + "=" + hex(title)},
                            {});
    int status = waitExit(pid);
    // Another status means that the look-up did not take place. It is reported as a failure here,
    // and the caller gets false.
    EXPECT_TRUE(status == 0 || status == 1) << "helper failed with " << status;
    return status == 0;
}

// A window held by another process.
class ChildWindow {
public:
    // Returns once the helper has reported or has ended without a report, so a test can check
    // published() straight away.
    ChildWindow(const std::string& cls, const std::string& title) {
        int ready[2], release[2];
        // Close-on-exec keeps the parent's ends out of the helper. If the helper held a write end
        // of its own release pipe, its read would never see the end. When no pipe can be made,
        // published() stays false.
        if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(release, O_CLOEXEC) != 0) return;
        pid_ = spawnHelper({std::string(modeVar) + "=publish", std::string(classVar) + "=" + hex(cls),
                            std::string(titleVar) + "=" + hex(title),
                            std::string(readyVar) + "=" + std::to_string(ready[1]),
                            std::string(releaseVar) + "=" + std::to_string(release[0])},
                           {ready[1], release[0]});
        ::close(ready[1]);
        ::close(release[0]);
        // The window is held for as long as this descriptor is open.
        releaseFd_ = release[1];
        char answer = 0;
        // Gets 0 bytes if the helper ended without a report. That works because the parent has
        // closed its own copy of the write end; otherwise this read would block for ever.
        started_ = ::read(ready[0], &answer, 1) == 1;
        published_ = answer == '1';
        ::close(ready[0]);
    }
    ~ChildWindow() { close(); }

    bool published() const { return started_ && published_; }
    pid_t pid() const { return pid_; }

    // The window closes normally and the process ends.
    void close() {
        // May be called again, as the destructor does after an explicit close() or crash(): each
        // part runs once and then resets its member.
        if (releaseFd_ >= 0) {
            ::close(releaseFd_);
            releaseFd_ = -1;
        }
        if (pid_ > 0) {
            // Waiting for the exit matters: after it the helper has already destroyed its entry,
            // so a test can look at once for what is left.
            waitExit(pid_);
            pid_ = -1;
        }
    }
    // The process dies without closing its window.
    void crash() {
        // The kill has to come before the pipe is closed. The other way round the helper could
        // notice the closed pipe and remove its window in good order. close() then just collects
        // the dead process.
        if (pid_ > 0) ::kill(pid_, SIGKILL);
        close();
    }

private:
    pid_t pid_ = -1;
    int releaseFd_ = -1;
    bool started_ = false;
    bool published_ = false;
};

class WindowDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this has to be a writable array.
        char pattern[] = "/tmp/kelvaro-windows-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) savedRuntimeDir_ = old;
        ::setenv("XDG_RUNTIME_DIR", root_.c_str(), 1);
    }
    void TearDown() override {
        // A variable that was not set is removed again rather than set to an empty string, which
        // is why the old value is kept as an optional.
        if (savedRuntimeDir_)
            ::setenv("XDG_RUNTIME_DIR", savedRuntimeDir_->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    std::string windowDir() const { return root_ + "/kelvaro-windows"; }
    static std::vector<std::string> namesIn(const std::string& dir) {
        std::vector<std::string> names;
        std::error_code error;
        // A directory that does not exist gives an empty list through the error code, so an empty
        // windowFiles() covers both "no files" and "no directory".
        for (const auto& item : fs::directory_iterator(dir, error)) names.push_back(item.path().filename());
        return names;
    }
    std::vector<std::string> windowFiles() const { return namesIn(windowDir()); }

    std::string root_;
    std::optional<std::string> savedRuntimeDir_;
};

// A null class or title matches any value, whereas an empty string is compared like other text and
// does not match "Kelvaro".
struct Lookup {
    const char* cls;
    const char* title;
    bool found;
};

// Held: class "TMainForm", title "Kelvaro".
const Lookup exactLookups[] = {
    {"TMainForm", "Kelvaro", true},   {nullptr, "Kelvaro", true},       {"TMainForm", nullptr, true},
    {"TMainForm", "kelvaro", false},  {"tmainform", "Kelvaro", false},  {"TMainForm", "Kelvaro ", false},
    {"TMainForm", " Kelvaro", false}, {"TMainForm", "Kelvar", false},   {"TMainFor", "Kelvaro", false},
    {"TMainForm2", "Kelvaro", false}, {"TForm", "Kelvaro", false},      {"TMainForm", "", false},
    {"", "Kelvaro", false},           {"Kelvaro", "TMainForm", false},
};

// Expects the one window named above to be held by the caller, in this process or another; both
// cases share the table.
void expectOnlyExactLookupsFind() {
    for (const auto& lookup : exactLookups) {
        EXPECT_EQ(FindWindowA(lookup.cls, lookup.title) != 0, lookup.found)
            << (lookup.cls ? lookup.cls : "(any)") << " / " << (lookup.title ? lookup.title : "(any)");
    }
}

TEST_F(WindowDirectoryTest, windowOfThisProcessIsFoundUntilItIsDestroyed) {
    auto entry = std::make_unique<WindowDirectoryEntry>("TMainForm", "Kelvaro");
    EXPECT_TRUE(entry->published());
    EXPECT_NE(entry->handle(), 0u);
    EXPECT_EQ(FindWindowA("TMainForm", "Kelvaro"), entry->handle());
    entry.reset();
    EXPECT_EQ(FindWindowA("TMainForm", "Kelvaro"), 0u);
    // Destroying the entry has to remove its files too, not just make the look-up fail.
    EXPECT_TRUE(windowFiles().empty());
}

TEST_F(WindowDirectoryTest, lookupInThisProcessMatchesClassAndTitleExactly) {
    WindowDirectoryEntry entry("TMainForm", "Kelvaro");
    expectOnlyExactLookupsFind();
}

TEST_F(WindowDirectoryTest, lookupOfAnotherProcessWindowMatchesClassAndTitleExactly) {
    ChildWindow child("TMainForm", "Kelvaro");
    ASSERT_TRUE(child.published());
    expectOnlyExactLookupsFind();
}

TEST_F(WindowDirectoryTest, anotherProcessFindsThisProcessWindowUnderItsCurrentTitle) {
    auto entry = std::make_unique<WindowDirectoryEntry>("TMainForm", "Kelvaro");
    EXPECT_TRUE(foundElsewhere("TMainForm", "Kelvaro"));
    EXPECT_FALSE(foundElsewhere("TMainForm", "kelvaro"));

    // A new title replaces the old one for look-ups in this process and in others, so the old
    // title must no longer be found in either.
    entry->setTitle("联系人");
    EXPECT_EQ(entry->title(), "联系人");
    EXPECT_FALSE(foundElsewhere("TMainForm", "Kelvaro"));
    EXPECT_TRUE(foundElsewhere("TMainForm", "联系人"));
    EXPECT_EQ(FindWindowA("TMainForm", "联系人"), entry->handle());
    EXPECT_EQ(FindWindowA("TMainForm", "Kelvaro"), 0u);

    entry.reset();
    EXPECT_FALSE(foundElsewhere("TMainForm", "联系人"));
}

TEST_F(WindowDirectoryTest, windowOfAnotherProcessIsFoundWhileItLives) {
    ChildWindow child("TMainForm", "Kelvaro");
    ASSERT_TRUE(child.published());
    EXPECT_NE(FindWindowA("TMainForm", "Kelvaro"), 0u);
    child.close();
    EXPECT_EQ(FindWindowA("TMainForm", "Kelvaro"), 0u);
    EXPECT_TRUE(windowFiles().empty());
}

TEST_F(WindowDirectoryTest, windowLeftByACrashedProcessIsNotFoundAndItsFilesAreRemoved) {
    ChildWindow child("TMainForm", "Kelvaro");
    ASSERT_TRUE(child.published());
    child.crash();
    // Has to come before the look-up below, since it is the look-up that removes the files of a
    // dead owner.
    ASSERT_FALSE(windowFiles().empty()) << "a killed process cannot clean up";

    EXPECT_EQ(FindWindowA("TMainForm", "Kelvaro"), 0u);
    EXPECT_TRUE(windowFiles().empty());
}

TEST_F(WindowDirectoryTest, entryWhoseSocketNobodyListensOnIsRemoved) {
    // What a crash of an earlier process with the same id leaves: an entry and
    // a socket file nobody listens on.
    std::string stem = windowDir() + "/" + std::to_string(::getpid()) + "-7-0123456789abcdef";
    WindowDirectoryEntry other("TOther", "x");  // makes the directory
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // sun_path holds 108 bytes on Linux. With a seven-digit process id the path is 32 for the root
    // + 16 for the directory + 32 for the file name = 80, so the root pattern has room to grow,
    // but not much.
    std::strcpy(addr.sun_path, (stem + ".sock").c_str());
    // bind creates the socket file, and closing the descriptor leaves it there. Without listen a
    // connection to it is refused.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
    FILE* file = std::fopen((stem + ".entry").c_str(), "w");
    ASSERT_NE(file, nullptr);
    // A first line, then class and title in hex. They are the very names looked up below, so a
    // result of 0 cannot come from a mismatch.
    std::fprintf(file, "kelvaro-window 1\n%s\n%s\n", hex("TMainForm").c_str(), hex("Kelvaro").c_str());
    std::fclose(file);

    EXPECT_EQ(FindWindowA("TMainForm", "Kelvaro"), 0u);
    EXPECT_FALSE(fs::exists(stem + ".entry"));
    EXPECT_FALSE(fs::exists(stem + ".sock"));
    // The clean-up must spare the live entry of the same process.
    EXPECT_NE(FindWindowA("TOther", "x"), 0u);
}

TEST_F(WindowDirectoryTest, oddTitlesAreFoundExactlyAndNeverBecomePaths) {
    const std::string titles[] = {
        "a/b",   "../../escape", "/etc/passwd", "with  spaces ", "联系人类别设置", "line\nbreak",
        "%s%n",  "",            std::string(400, 'K'),
    };
    // Two numbers, 16 hex digits and one of two endings: a title has no place in a file name. That
    // also covers the title of 400 characters, more than the 255 bytes a file name may usually
    // have.
    const std::regex fileName(R"([0-9]+-[0-9]+-[0-9a-f]{16}\.(sock|entry))");
    for (const auto& title : titles) {
        SCOPED_TRACE(title);
        ChildWindow child("TOdd", title);
        ASSERT_TRUE(child.published());
        // For the empty title this passes "" and not null, so it has to match as an exact title.
        EXPECT_NE(FindWindowA("TOdd", title.c_str()), 0u);
        EXPECT_EQ(FindWindowA("TOdd", (title + "x").c_str()), 0u);
        for (const auto& name : windowFiles()) EXPECT_TRUE(std::regex_match(name, fileName)) << name;
        // The window directory is still the only thing in the root, so no title has created a file
        // beside it.
        EXPECT_EQ(namesIn(root_), std::vector<std::string>{"kelvaro-windows"});
        child.close();
        EXPECT_EQ(FindWindowA("TOdd", title.c_str()), 0u);
    }
}

TEST_F(WindowDirectoryTest, twoWindowsWithTheSameClassAndTitleAreListedApart) {
    auto first = std::make_unique<WindowDirectoryEntry>("TMainForm", "Kelvaro");
    WindowDirectoryEntry second("TMainForm", "Kelvaro");
    EXPECT_NE(first->handle(), second.handle());
    HWND found = FindWindowA("TMainForm", "Kelvaro");
    // Either handle is right, as the order among equal windows is left open. Once the first is
    // gone, only the second may be returned.
    EXPECT_TRUE(found == first->handle() || found == second.handle());

    first.reset();
    EXPECT_EQ(FindWindowA("TMainForm", "Kelvaro"), second.handle());
    EXPECT_TRUE(foundElsewhere("TMainForm", "Kelvaro"));
}

TEST_F(WindowDirectoryTest, windowWhoseOwnerDoesNotAcceptConnectionsStillCounts) {
    // No event loop runs here, so nothing takes connections off the socket's
    // queue; fill it well past its length.
    WindowDirectoryEntry entry("TMainForm", "Kelvaro");
    std::string socketPath;
    for (const auto& name : windowFiles()) {
        if (name.ends_with(".sock")) socketPath = windowDir() + "/" + name;
    }
    ASSERT_FALSE(socketPath.empty());
    std::vector<int> connections;
    for (int i = 0; i < 100; ++i) {
        // Non-blocking, because a connect to a full queue would otherwise wait for an accept that
        // never comes. The results are not checked, as the later attempts are expected to fail.
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strcpy(addr.sun_path, socketPath.c_str());
        ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        // Kept open until the other process has looked, so that the queue stays full.
        connections.push_back(fd);
    }
    EXPECT_TRUE(foundElsewhere("TMainForm", "Kelvaro"));
    for (int fd : connections) ::close(fd);
}

TEST_F(WindowDirectoryTest, windowDirectoryOpenToOthersIsClosedBeforeUse) {
    ASSERT_EQ(::mkdir(windowDir().c_str(), 0700), 0);
    // The mode given to mkdir is reduced by the umask; chmod sets exactly 0755.
    ASSERT_EQ(::chmod(windowDir().c_str(), 0755), 0);
    WindowDirectoryEntry entry("TMainForm", "Kelvaro");
    EXPECT_TRUE(entry.published());
    struct stat st {};
    ASSERT_EQ(::stat(windowDir().c_str(), &st), 0);
    // The mask leaves out the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(WindowDirectoryTest, windowDirectoryThatIsASymbolicLinkIsNeverUsed) {
    std::string elsewhere = root_ + "/elsewhere";
    ASSERT_EQ(::mkdir(elsewhere.c_str(), 0700), 0);
    ASSERT_EQ(::symlink(elsewhere.c_str(), windowDir().c_str()), 0);
    // The entry goes to the fallback directory in /tmp, or stays private to
    // this process; never through the link.
    WindowDirectoryEntry entry("TLinkTest", "Kelvaro");
    // Holds in either case, because the look-up is made by the process that owns the entry.
    EXPECT_EQ(FindWindowA("TLinkTest", "Kelvaro"), entry.handle());
    EXPECT_TRUE(namesIn(elsewhere).empty());
}

TEST_F(WindowDirectoryTest, aSessionWhoseWindowFolderIsNotMadeYetFindsNoWindowOfTheFallbackFolder) {
    // A process without a usable session directory publishes in the fallback folder in /tmp.
    std::string title = "fallback-probe-" + std::to_string(::getpid());
    ::setenv("XDG_RUNTIME_DIR", "not-absolute", 1);
    // The helper copies the environment at this moment, so putting the variable back afterwards
    // changes the session of this process alone. The process id in the title keeps test runs that
    // share /tmp apart.
    ChildWindow elsewhere("TFallbackProbe", title);
    ::setenv("XDG_RUNTIME_DIR", root_.c_str(), 1);
    ASSERT_TRUE(elsewhere.published());
    EXPECT_EQ(FindWindowA("TFallbackProbe", title.c_str()), 0u) << "another session's window";
    EXPECT_TRUE(windowFiles().empty()) << "a look-up makes no folder";
    ::setenv("XDG_RUNTIME_DIR", "not-absolute", 1);
    // The helper still holds its window, so the only change since the failed look-up is the
    // session directory of this process.
    EXPECT_NE(FindWindowA("TFallbackProbe", title.c_str()), 0u) << "found where it was published";
    ::setenv("XDG_RUNTIME_DIR", root_.c_str(), 1);
}

TEST(SleepTest, blocksAtLeastTheTimeAsked) {
    for (unsigned ms : {1u, 30u, 120u}) {
        auto start = std::chrono::steady_clock::now();
        // There is a lower limit only, since a busy machine may wake the thread much later. The
        // steady clock is not affected by changes to the system time.
        Sleep(ms);
        auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_GE(elapsed, std::chrono::milliseconds(ms)) << ms;
    }
}

}  // namespace
