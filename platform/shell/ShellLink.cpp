// The shell-link object and the two files of a saved link.
#include "platform/shell/ShellLink.h"

#include "platform/graphics/Graphics.h"
#include "platform/graphics/QtGraphics.h"
#include "platform/shell/Windows.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// ---- the binary shell-link format --------------------------------------------------

constexpr std::uint32_t HasLinkInfo = 0x2, HasName = 0x4, HasRelativePath = 0x8, HasWorkingDir = 0x10,
                        HasArguments = 0x20, HasIconLocation = 0x40, IsUnicode = 0x80, HasLinkTargetIDList = 0x1;
constexpr std::uint32_t VolumeIDAndLocalBasePath = 0x1;
constexpr std::uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10, FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr std::uint32_t DRIVE_FIXED = 3, SW_SHOWNORMAL = 1;
// Sizes in bytes: 0x4C is the fixed header, 0x24 the nine 32-bit fields that open the link info,
// 0x11 the volume block of four 32-bit fields and a one-byte empty label. The offsets in
// linkFileBytes are sums of these.
constexpr std::uint32_t headerSize = 0x4C, linkInfoHeaderSize = 0x24, volumeIDSize = 0x11;

// Low byte first whatever the machine's byte order: 0x1234 is written as 34 12. The wider writers
// build on this one, low half first.
void put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}
void put64(std::string& out, std::uint64_t v) {
    put32(out, static_cast<std::uint32_t>(v & 0xFFFFFFFF));
    put32(out, static_cast<std::uint32_t>(v >> 32));
}
void putGuid(std::string& out, const TGUID& g) {
    put32(out, g.D1);
    put16(out, g.D2);
    put16(out, g.D3);
    out.append(reinterpret_cast<const char*>(g.D4), 8);
}
void putUtf16(std::string& out, const WideString& s) {
    for (char16_t c : s) put16(out, static_cast<std::uint16_t>(c));
}

// 100-nanosecond intervals since 1601-01-01.
std::uint64_t fileTime(const timespec& t) {
    constexpr std::uint64_t unixEpoch = 116444736000000000ull;
    // Times before 1970 become 0, since a negative count would wrap in the unsigned sum. One
    // second and 500 nanoseconds after 1970 gives unixEpoch + 10000005.
    if (t.tv_sec < 0) return 0;
    return unixEpoch + static_cast<std::uint64_t>(t.tv_sec) * 10000000ull + static_cast<std::uint64_t>(t.tv_nsec) / 100;
}

// The link file's bytes; nothing when a text is too long for its field.
std::optional<std::string> linkFileBytes(const String& target, const String& workingDir) {
    struct stat st {};
    // A target that cannot be examined still gets a link: its attributes, times, size and serial
    // number are then written as 0.
    bool found = !target.empty() && ::stat(target.c_str(), &st) == 0;
    std::uint32_t flags = IsUnicode;
    if (!target.empty()) flags |= HasLinkInfo;
    WideString wideDir = StringToWide(workingDir);
    if (!workingDir.empty()) flags |= HasWorkingDir;
    // The length goes into a 16-bit count of UTF-16 units, so 65535 units still fit and one more
    // would wrap to 0.
    if (wideDir.size() > 0xFFFF) return std::nullopt;

    std::string out;
    put32(out, headerSize);
    putGuid(out, CLSID_ShellLink);
    put32(out, flags);
    put32(out, !found ? 0 : S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE);
    put64(out, found ? fileTime(st.st_ctim) : 0);
    put64(out, found ? fileTime(st.st_atim) : 0);
    put64(out, found ? fileTime(st.st_mtim) : 0);
    put32(out, found ? static_cast<std::uint32_t>(st.st_size) : 0);
    put32(out, 0);  // icon index
    put32(out, SW_SHOWNORMAL);
    put16(out, 0);  // hot key
    put16(out, 0);
    put32(out, 0);
    put32(out, 0);

    if (flags & HasLinkInfo) {
        WideString wideTarget = StringToWide(target);
        // Offsets count from the start of this block. The narrow path is measured in bytes and the
        // wide one in UTF-16 units, so the two sizes can differ. For the target /a the narrow path
        // starts at 36 + 17 = 53, its suffix at 56, the wide path at 57, the wide suffix at 63,
        // and the whole block takes 65 bytes.
        std::uint32_t volumeOffset = linkInfoHeaderSize;
        std::uint32_t basePathOffset = volumeOffset + volumeIDSize;
        std::uint32_t suffixOffset = basePathOffset + static_cast<std::uint32_t>(target.size()) + 1;
        std::uint32_t basePathUnicodeOffset = suffixOffset + 1;
        std::uint32_t suffixUnicodeOffset =
            basePathUnicodeOffset + 2 * (static_cast<std::uint32_t>(wideTarget.size()) + 1);
        std::uint32_t size = suffixUnicodeOffset + 2;
        put32(out, size);
        put32(out, linkInfoHeaderSize);
        put32(out, VolumeIDAndLocalBasePath);
        put32(out, volumeOffset);
        put32(out, basePathOffset);
        put32(out, 0);  // no network share
        put32(out, suffixOffset);
        put32(out, basePathUnicodeOffset);
        put32(out, suffixUnicodeOffset);
        // The volume: a fixed drive with the target's device as serial number, no label.
        put32(out, volumeIDSize);
        put32(out, DRIVE_FIXED);
        put32(out, found ? static_cast<std::uint32_t>(st.st_dev) : 0);
        // The label's offset within the volume block: 16 bytes, just past its four 32-bit fields.
        // The label itself is the single zero byte that follows.
        put32(out, 0x10);
        out.push_back('\0');
        out.append(target);
        out.push_back('\0');
        out.push_back('\0');  // empty common path suffix
        putUtf16(out, wideTarget);
        put16(out, 0);
        put16(out, 0);
    }
    if (flags & HasWorkingDir) {
        put16(out, static_cast<std::uint16_t>(wideDir.size()));
        putUtf16(out, wideDir);
    }
    put32(out, 0);  // terminal block
    return out;
}

// Reads a link file back: its target (base path and suffix) and working folder.
struct ParsedLink {
    String target;
    String workingDir;
};

// Walks the file with one position, at, moving past each block in turn. Reads are checked against
// the file's length, and a block that does not fit gives nothing rather than a partial result. A
// link without a link info block is accepted and has an empty target.
std::optional<ParsedLink> parseLinkFile(const std::string& bytes) {
    auto get16 = [&](std::size_t at, std::uint32_t& v) {
        if (at + 2 > bytes.size()) return false;
        v = static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
        return true;
    };
    auto get32 = [&](std::size_t at, std::uint32_t& v) {
        std::uint32_t lo = 0, hi = 0;
        if (!get16(at, lo) || !get16(at + 2, hi)) return false;
        v = lo | (hi << 16);
        return true;
    };
    auto ansiAt = [&](std::size_t at, std::size_t end, String& s) {
        if (at >= end || end > bytes.size()) return false;
        std::size_t stop = bytes.find('\0', at);
        if (stop == std::string::npos || stop >= end) return false;
        s = bytes.substr(at, stop - at);
        return true;
    };
    auto wideAt = [&](std::size_t at, std::size_t end, String& s) {
        WideString w;
        for (std::uint32_t c = 0;; at += 2) {
            if (at + 2 > end || !get16(at, c)) return false;
            if (c == 0) break;
            w.push_back(static_cast<char16_t>(c));
        }
        s = WideToString(w);
        return true;
    };

    std::uint32_t size = 0, flags = 0;
    if (!get32(0, size) || size != headerSize || bytes.size() < headerSize) return std::nullopt;
    std::string clsid;
    putGuid(clsid, CLSID_ShellLink);
    if (bytes.compare(4, 16, clsid) != 0 || !get32(20, flags)) return std::nullopt;
    std::size_t at = headerSize;
    if (flags & HasLinkTargetIDList) {
        std::uint32_t idListSize = 0;
        if (!get16(at, idListSize)) return std::nullopt;
        // The list's size does not count its own two bytes; a list of 20 bytes moves the position
        // on by 22.
        at += 2 + idListSize;
    }
    ParsedLink link;
    if (flags & HasLinkInfo) {
        std::uint32_t infoSize = 0, infoHeader = 0, infoFlags = 0, baseOffset = 0, suffixOffset = 0;
        // Seven 32-bit fields, 0x1C bytes, are the least a link info block can hold here. The two
        // offsets of the wide paths come after them and are used only when the header is long
        // enough.
        if (!get32(at, infoSize) || !get32(at + 4, infoHeader) || !get32(at + 8, infoFlags) ||
            !get32(at + 16, baseOffset) || !get32(at + 24, suffixOffset) || infoSize < 0x1C ||
            at + infoSize > bytes.size())
            return std::nullopt;
        std::size_t end = at + infoSize;
        String base, suffix;
        std::uint32_t baseUnicode = 0, suffixUnicode = 0;
        // The wide paths are preferred, as the narrow ones depend on the writer's code page. A
        // file from linkFileBytes takes this branch, its header being 0x24 bytes long.
        if (infoHeader >= linkInfoHeaderSize && get32(at + 28, baseUnicode) && get32(at + 32, suffixUnicode) &&
            baseUnicode != 0 && (infoFlags & VolumeIDAndLocalBasePath)) {
            if (!wideAt(at + baseUnicode, end, base)) return std::nullopt;
            if (suffixUnicode != 0 && !wideAt(at + suffixUnicode, end, suffix)) return std::nullopt;
        } else {
            if ((infoFlags & VolumeIDAndLocalBasePath) && !ansiAt(at + baseOffset, end, base)) return std::nullopt;
            if (suffixOffset != 0 && !ansiAt(at + suffixOffset, end, suffix)) return std::nullopt;
        }
        link.target = base + suffix;
        at = end;
    }
    // The StringData items in their fixed order; only the working folder is kept.
    const std::uint32_t items[] = {HasName, HasRelativePath, HasWorkingDir, HasArguments, HasIconLocation};
    // Items carry no tag. Only their flags and this order tell which is which, so an unwanted one
    // still has to be measured and stepped over.
    for (std::uint32_t item : items) {
        if (!(flags & item)) continue;
        std::uint32_t count = 0;
        if (!get16(at, count)) return std::nullopt;
        at += 2;
        // The count is in characters: with IsUnicode a count of 5 takes 10 bytes, otherwise 5.
        std::size_t length = (flags & IsUnicode) ? 2 * count : count;
        if (at + length > bytes.size()) return std::nullopt;
        if (item == HasWorkingDir) {
            if (flags & IsUnicode) {
                WideString w;
                for (std::uint32_t k = 0, c = 0; k < count; ++k) {
                    get16(at + 2 * k, c);
                    w.push_back(static_cast<char16_t>(c));
                }
                link.workingDir = WideToString(w);
            } else {
                link.workingDir = bytes.substr(at, length);
            }
        }
        at += length;
    }
    return link;
}

// ---- the desktop entry ---------------------------------------------------------------

// A value of type string: backslash, newline, tab and carriage return escaped.
String escapeValue(const String& s) {
    String out;
    for (char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

// The program of an Exec line: quoted whole, with ", `, $ and \ escaped by a
// backslash inside the quotes and % doubled (a lone % would start a field code).
String execArgument(const String& program) {
    String quoted = "\"";
    for (char c : program) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted.push_back('\\');
        if (c == '%') quoted.push_back('%');
        quoted.push_back(c);
    }
    quoted.push_back('"');
    return quoted;
}

String desktopEntryText(const String& name, const String& target, const String& workingDir, const String& icon) {
    String text = "[Desktop Entry]\nType=Application\n";
    text += "Name=" + escapeValue(name) + "\n";
    // Two layers, in this order: the quoting of the Exec line first, then the escaping of any
    // string value. A target /opt/a$b becomes "/opt/a\$b" and is written as "/opt/a\\$b"; a reader
    // undoes them in reverse.
    text += "Exec=" + escapeValue(execArgument(target)) + "\n";
    if (!workingDir.empty()) text += "Path=" + escapeValue(workingDir) + "\n";
    if (!icon.empty()) text += "Icon=" + escapeValue(icon) + "\n";
    return text;
}

// ---- writing ------------------------------------------------------------------------------

String folderOf(const String& path) {
    std::size_t slash = path.rfind('/');
    return slash == String::npos ? String(".") : slash == 0 ? String("/") : path.substr(0, slash);
}

mode_t creationMask() {
    // The mask can be read only by setting another, so the old one is put back at once.
    mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// A finished file under a temporary name in the folder of its final path:
// removed again unless it was put in place.
class TemporaryFile {
public:
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }

    // The errno of the failure, or 0.
    int write(const String& finalPath, const std::string& bytes, mode_t mode) {
        String name = finalPath.substr(finalPath.rfind('/') + 1);
        // The same folder keeps the temporary file on the file system of its final path, which
        // rename requires, and the leading dot hides it from plain listings.
        String pattern = folderOf(finalPath) + "/." + name + ".XXXXXX";
        int fd = ::mkstemp(pattern.data());
        if (fd < 0) return errno;
        path_ = pattern;
        final_ = finalPath;
        std::string_view rest = bytes;
        while (!rest.empty()) {
            ssize_t n = ::write(fd, rest.data(), rest.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                int error = errno;
                ::close(fd);
                return error;
            }
            rest.remove_prefix(static_cast<std::size_t>(n));
        }
        int error = 0;
        // mkstemp creates the file for its owner alone, so the wanted mode is set by hand, less
        // the user's mask: 0755 with mask 077 gives 0700. The fsync puts the bytes on disk before
        // a rename can make them replace the old file.
        if (::fchmod(fd, mode & ~creationMask()) != 0 || ::fsync(fd) != 0) error = errno;
        if (::close(fd) != 0 && error == 0) error = errno;
        return error;
    }

    int putInPlace() {
        if (::rename(path_.c_str(), final_.c_str()) != 0) return errno;
        // The file is no longer temporary, and an empty path keeps the destructor from removing
        // anything. After a failed rename the path stays and the file is deleted.
        path_.clear();
        return 0;
    }

private:
    String path_;
    String final_;
};

String desktopEntryPath(const String& linkPath) {
    std::size_t slash = linkPath.rfind('/');
    std::size_t dot = linkPath.rfind('.');
    std::size_t nameStart = slash == String::npos ? 0 : slash + 1;
    // Only a dot after the first character of the name starts an extension: /a/b.lnk gives
    // /a/b.desktop, while /a.b/c gives /a.b/c.desktop and /a/.lnk gives /a/.lnk.desktop.
    String stem = (dot != String::npos && dot > nameStart) ? linkPath.substr(0, dot) : linkPath;
    return stem + ".desktop";
}

String baseName(const String& path) {
    String name = path.substr(path.rfind('/') + 1);
    std::size_t dot = name.rfind('.');
    return (dot != String::npos && dot > 0) ? name.substr(0, dot) : name;
}

bool sameFile(const String& a, const char* b) {
    struct stat sa {}, sb {};
    // Compares device and inode instead of text, so another spelling or a symbolic link to the
    // same file matches; if either cannot be examined, the answer is no.
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

String dataHome() {
    const char* value = std::getenv("XDG_DATA_HOME");
    if (value && value[0] == '/') return value;
    const char* home = std::getenv("HOME");
    return String(home && home[0] == '/' ? home : "") + "/.local/share";
}

int makeFolders(const String& path) {
    if (DirectoryExists(path)) return 0;
    // Goes up until a folder exists, then creates the missing ones on the way back: with only /a
    // present, /a/b/c makes /a/b first. The first failure ends it.
    std::size_t slash = path.rfind('/');
    if (slash != String::npos && slash > 0)
        if (int error = makeFolders(path.substr(0, slash))) return error;
    // Another process may have created the folder since the check, so EEXIST counts as success.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    return 0;
}

// The executable's main icon as a PNG picture in the user's icon folder; its
// path, or empty when it cannot be written.
String saveMainIcon(const String& target) {
    // The picture is an extra: a failure to load, convert or write it returns an empty path, and
    // the desktop entry then goes without its Icon line while Save carries on.
    TIcon icon;
    try {
        icon.LoadFromStoredFile(MainIconResource);
    } catch (const Exception&) {
        return String();
    }
    QImage image = QtDrawImageOf(icon);
    if (image.isNull()) return String();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return String();
    String size = std::to_string(image.width()) + "x" + std::to_string(image.height());
    String folder = dataHome() + "/icons/hicolor/" + size + "/apps";
    String path = folder + "/" + target.substr(target.rfind('/') + 1) + ".png";
    if (makeFolders(folder) != 0) return String();
    TemporaryFile file;
    if (file.write(path, png.toStdString(), 0644) != 0 || file.putInPlace() != 0) return String();
    return path;
}

// ---- the object ---------------------------------------------------------------------------

class ShellLink final : public IShellLinkA, public IPersistFile {
public:
    // The object has two interface bases, so the pointer must be cast to the one asked for before
    // it is stored as void. IUnknown always gives the IShellLinkA one, as COM callers compare it
    // to tell objects apart. Success adds a reference that the caller must release.
    HRESULT QueryInterface(const TGUID& iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IShellLinkA) *object = static_cast<IShellLinkA*>(this);
        else if (iid == IID_IPersistFile) *object = static_cast<IPersistFile*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        // The count is copied out because the object may be gone by the return.
        ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    HRESULT SetPath(const char* pszFile) override {
        if (!pszFile) return E_INVALIDARG;
        path_ = pszFile;
        return S_OK;
    }
    HRESULT SetWorkingDirectory(const char* pszDir) override {
        if (!pszDir) return E_INVALIDARG;
        workingDir_ = pszDir;
        return S_OK;
    }
    HRESULT GetPath(char* pszFile, int cch) override { return copyOut(path_, pszFile, cch); }
    HRESULT GetWorkingDirectory(char* pszDir, int cch) override { return copyOut(workingDir_, pszDir, cch); }

    // Writes two files from the stored path and folder: the binary link under the given name and a
    // desktop entry beside it, named by desktopEntryPath. A null name means the file of the last
    // Load or remembered Save; without a name or a target nothing is written. The stored name
    // changes only after both files are in place.
    HRESULT Save(const char16_t* pszFileName, bool fRemember) override {
        String path = pszFileName ? WideToString(pszFileName) : currentFile_;
        if (path.empty() || path_.empty()) return E_INVALIDARG;
        std::optional<std::string> link = linkFileBytes(path_, workingDir_);
        if (!link) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
        String icon = sameFile(path_, "/proc/self/exe") ? saveMainIcon(path_) : String();
        std::string entry = desktopEntryText(baseName(path), path_, workingDir_, icon);

        // Both files are complete under temporary names before either takes its final name, so a
        // disk that fills up while they are written leaves an existing pair as it was.
        TemporaryFile linkFile, entryFile;
        int error = linkFile.write(path, *link, 0644);
        if (error == 0) error = entryFile.write(desktopEntryPath(path), entry, 0755);
        if (error == 0) error = linkFile.putInPlace();
        if (error == 0) error = entryFile.putInPlace();
        if (error != 0) return HRESULT_FROM_WIN32(ErrorCodeFromErrno(error));
        if (fRemember) currentFile_ = path;
        return S_OK;
    }

    HRESULT Load(const char16_t* pszFileName, unsigned) override {
        if (!pszFileName) return E_INVALIDARG;
        String path = WideToString(pszFileName);
        QFile file(QString::fromStdString(path));
        if (!file.open(QIODevice::ReadOnly))
            return HRESULT_FROM_WIN32(ErrorCodeFromErrno(file.error() == QFileDevice::PermissionsError ? EACCES : ENOENT));
        std::string bytes = file.read(1 << 20).toStdString();
        std::optional<ParsedLink> link = parseLinkFile(bytes);
        if (!link) return E_FAIL;
        // The fields are assigned only after the parse succeeded, so a failed Load leaves the
        // object as it was.
        path_ = link->target;
        workingDir_ = link->workingDir;
        currentFile_ = path;
        return S_OK;
    }

private:
    static HRESULT copyOut(const String& text, char* buffer, int cch) {
        if (!buffer || cch <= 0) return E_INVALIDARG;
        // One place is kept for the terminator, so longer text is cut: abcdef with cch 5 gives
        // abcd. An empty text still yields a terminated buffer, but the result is S_FALSE.
        std::size_t n = std::min(text.size(), static_cast<std::size_t>(cch - 1));
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
        return text.empty() ? S_FALSE : S_OK;
    }

    // Starts at 1 for whoever creates the object, who therefore does not call AddRef first.
    std::atomic<ULONG> references_{1};
    String path_;
    String workingDir_;
    String currentFile_;
};

// Runs while the program's static objects are set up, so the class is registered without an
// explicit call from elsewhere. The cast picks the same IUnknown as QueryInterface.
const unsigned shellLinkRegistered =
    CoRegisterClassObject(CLSID_ShellLink, []() -> IUnknown* { return static_cast<IShellLinkA*>(new ShellLink); });

}  // namespace
