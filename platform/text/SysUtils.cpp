// Text routines and the GBK conversion.
#include "platform/text/SysUtils.h"

#include <iconv.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

#include <sys/stat.h>

// Handles text as UTF-8 bytes: trims, parses, compares and cuts it, and converts it to and from
// GBK and UTF-16; it also words error codes and draws random numbers. ToGBK looks characters up in
// a GbkCache, which fills itself through a Converter, and hands the whole text to that same
// Converter when a character does not fit the cache. Converters and cache exist once per thread,
// while the random seed and the replaceable random source are shared by the whole process.
String Trim(const String& s) {
    // The bytes are compared as unsigned, since a signed char would make UTF-8 bytes above 0x7F
    // negative and trim them away. A text of blanks alone ends with begin equal to end and gives
    // an empty string.
    std::size_t begin = 0, end = s.size();
    while (begin < end && static_cast<unsigned char>(s[begin]) <= ' ') ++begin;
    while (end > begin && static_cast<unsigned char>(s[end - 1]) <= ' ') --end;
    return s.substr(begin, end - begin);
}

String IntToStr(long long value) { return std::to_string(value); }

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Takes leading blanks, one sign and then decimal digits or a $ or 0x hexadecimal number: "-$10"
// is -16. The whole rest must be digits, so a trailing blank raises EConvertError.
int StrToInt(const String& s) {
    auto fail = [&s]() -> int { throw EConvertError("'" + s + "' is not a valid integer value"); };
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i == s.size()) return fail();

    bool hex = false;
    if (s[i] == '$') {
        hex = true;
        ++i;
    } else if (s[i] == '0' && i + 1 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i == s.size()) return fail();

    // Hexadecimal texts give the 32-bit pattern ($FFFFFFFF is -1); decimal
    // ones must lie within the signed range.
    const std::uint64_t limit = hex ? 0xFFFFFFFFull
                                    : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    std::uint64_t value = 0;
    for (; i < s.size(); ++i) {
        int digit = hex ? hexDigit(s[i]) : (s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : -1);
        if (digit < 0) return fail();
        value = value * (hex ? 16 : 10) + static_cast<unsigned>(digit);
        // Checked after each digit, so value is at most 32 bits wide before the next step and the
        // 64-bit product cannot wrap however long the text is.
        if (value > limit) return fail();
    }
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    // Negated as unsigned, where it is defined for 0x80000000 too: "-2147483648" keeps that
    // pattern, the lowest int.
    if (negative) bits = 0u - bits;
    return static_cast<int>(bits);
}

// Keeps the trailing delimiter, so this part followed by ExtractFileName gives the path again;
// without a delimiter this part is empty.
String ExtractFilePath(const String& path) {
    std::size_t slash = path.rfind(PathDelim);
    return slash == String::npos ? String() : path.substr(0, slash + 1);
}

String ExtractFileName(const String& path) {
    std::size_t slash = path.rfind(PathDelim);
    return slash == String::npos ? path : path.substr(slash + 1);
}

// ---- GBK ---------------------------------------------------------------------

namespace {

// Input bytes to drop for one character that cannot be converted: a whole
// UTF-8 sequence, or a malformed lead byte with the continuation bytes it
// claims, so that each bad character costs one '?'.
std::size_t utf8BadLength(const char* s, std::size_t left) {
    // The lead byte tells the claimed length, but only continuation bytes really present are
    // counted: E4 B8 41 gives 2, so the 41 is kept as a character. The result is at least 1, which
    // keeps Converter::run moving.
    unsigned char c = static_cast<unsigned char>(s[0]);
    std::size_t n = 1;
    if (c >= 0xC0 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) n = 3;
    else if (c >= 0xF0 && c <= 0xF7) n = 4;
    std::size_t k = 1;
    while (k < n && k < left && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80) ++k;
    return k;
}

// Owns one iconv descriptor, closed in the destructor; a copy would close it a second time, so
// copying is ruled out.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw EConvertError(String("Conversion from ") + from + " to " + to + " is not available");
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts the whole input; where some input cannot be converted, skip(in, left)
    // tells how many input bytes to drop, and one '?' is written for them.
    template <class Skip>
    std::string run(const std::string& input, Skip skip) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        char buffer[1024];
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        while (inLeft > 0) {
            char* o = buffer;
            std::size_t oLeft = sizeof buffer;
            std::size_t r = iconv(cd_, &in, &inLeft, &o, &oLeft);
            out.append(buffer, static_cast<std::size_t>(o - buffer));
            if (r != static_cast<std::size_t>(-1)) continue;
            // The buffer was full: its content is already in out, and iconv has moved in and
            // inLeft past what it took, so the next round goes on from there.
            if (errno == E2BIG) continue;
            // EILSEQ (unconvertible or malformed) or EINVAL (cut short at the end).
            std::size_t drop = skip(in, inLeft);
            in += drop;
            // skip must answer between 1 and inLeft: with 0 the loop would not end, with more
            // inLeft would wrap round.
            inLeft -= drop;
            out += '?';
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        char* o = buffer;
        std::size_t oLeft = sizeof buffer;
        iconv(cd_, nullptr, nullptr, &o, &oLeft);
        out.append(buffer, static_cast<std::size_t>(o - buffer));
        return out;
    }

private:
    iconv_t cd_;
};

}  // namespace

namespace {

// The GBK bytes of the characters met so far, by code point (0: not yet
// converted): the length in the high half, the bytes in the low one. A
// character converts alike wherever it stands, so each is converted once.
class GbkCache {
public:
    // Appends the bytes of one character of the Basic Multilingual Plane.
    void append(unsigned cp, const char* utf8, std::size_t length, Converter& converter, std::string& out) {
        // cp must be below 0x10000, the size of the table, which is allocated whole: 256 KB for
        // each cache.
        std::uint32_t& entry = table_[cp];
        // Zero cannot be a finished entry because the length half is 1 or 2. U+4E2D, bytes D6 D0,
        // is stored as 0x2D6D0, and a '?' as 0x1003F.
        if (entry == 0) {
            std::string bytes = converter.run(std::string(utf8, length), utf8BadLength);
            auto byte = [&bytes](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[k])); };
            // Code page 936 has one or two bytes a character ('?' when it has none).
            entry = bytes.size() == 2 ? (2u << 16) | (byte(0) << 8) | byte(1) : (1u << 16) | byte(0);
        }
        if ((entry >> 16) == 2) out += static_cast<char>((entry >> 8) & 0xFF);
        out += static_cast<char>(entry & 0xFF);
    }

private:
    std::vector<std::uint32_t> table_ = std::vector<std::uint32_t>(0x10000);
};

}  // namespace

std::string ToGBK(const String& utf8) {
    thread_local Converter converter("CP936", "UTF-8");
    thread_local GbkCache cache;
    // Well-formed characters of up to three bytes go through the cache; any
    // other text is converted whole, '?' for what cannot be.
    std::string out;
    out.reserve(utf8.size());
    const char* s = utf8.data();
    for (std::size_t i = 0, n = utf8.size(); i < n;) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        auto next = [&](std::size_t k) {
            // Past the end this answers 0, which fails the continuation test, so a sequence cut
            // short is not read beyond the text.
            return i + k < n ? static_cast<unsigned char>(s[i + k]) : 0u;
        };
        unsigned cp = 0;
        std::size_t length = 0;
        if (c >= 0xC2 && c <= 0xDF && (next(1) & 0xC0) == 0x80) {
            cp = ((c & 0x1Fu) << 6) | (next(1) & 0x3Fu);
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF && (next(1) & 0xC0) == 0x80 && (next(2) & 0xC0) == 0x80) {
            cp = ((c & 0x0Fu) << 12) | ((next(1) & 0x3Fu) << 6) | (next(2) & 0x3Fu);
            if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) length = 3;
        }
        // Starts over from the first byte and drops what out holds so far, so nothing is written
        // twice. Four-byte characters also come this way.
        if (length == 0) return converter.run(utf8, utf8BadLength);
        cache.append(cp, s + i, length, converter, out);
        i += length;
    }
    return out;
}

String FromGBK(const std::string& gbk) {
    thread_local Converter converter("UTF-8", "CP936");
    // One byte is dropped per failure, so the byte after a bad lead byte gets a try of its own.
    return converter.run(gbk, [](const char*, std::size_t) { return std::size_t{1}; });
}

// ---- characters ----------------------------------------------------------------

std::size_t Utf8Length(const String& s) {
    std::size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

String Utf8Left(const String& s, std::size_t n) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // Cut at the first byte of character n + 1, so no character is split: for an a, a
            // three-byte character and a b, n = 2 cuts at byte 4.
            if (count == n) return s.substr(0, i);
            ++count;
        }
    }
    return s;
}

String AsciiUpper(const String& s) {
    String r = s;
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

bool SameText(const String& a, const String& b) {
    // Folding ASCII letters never changes a length, so different sizes settle it; other letters
    // must match byte for byte.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

// ---- wide text ---------------------------------------------------------------

WideString StringToWide(const String& s) {
    WideString out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The length follows from the top bits of the lead byte; 0 marks a stray continuation byte
        // or one that cannot lead.
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        char32_t code = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
        bool valid = length > 0 && i + length <= s.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(s[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values beyond U+10FFFF are no characters.
        static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (valid && (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) valid = false;
        // Just one byte is given up, so decoding tries again at the next: E4 B8 41 becomes two
        // U+FFFD and an A.
        if (!valid) {
            out.push_back(u'\xFFFD');
            ++i;
            continue;
        }
        // Needs a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper bits 0x3D give D83D
        // and lower ten bits 0x200 give DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return out;
}

String WideToString(const WideString& s) {
    String out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t code = s[i];
        // A high half followed by a low one is joined and both are consumed; either half alone
        // becomes U+FFFD.
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return out;
}

// ---- system errors and folders ---------------------------------------------------

String SysErrorMessage(unsigned code) {
    // An HRESULT of the Win32 facility carries a system error code.
    if ((code & 0xFFFF0000u) == 0x80070000u) code &= 0xFFFF;
    // 0x80070005 arrives here as 5, while codes such as 0x80004005 are matched whole. A code not
    // listed gives an empty text.
    switch (code) {
    case 2: return "The system cannot find the file specified";
    case 3: return "The system cannot find the path specified";
    case 4: return "The system cannot open the file";
    case 5: return "Access is denied";
    case 8: return "Not enough memory resources are available to process this command";
    case 14: return "Not enough storage is available to complete this operation";
    case 19: return "The media is write protected";
    case 32: return "The process cannot access the file because it is being used by another process";
    case 87: return "The parameter is incorrect";
    case 112: return "There is not enough space on the disk";
    case 123: return "The filename, directory name, or volume label syntax is incorrect";
    case 183: return "Cannot create a file when that file already exists";
    case 206: return "The filename or extension is too long";
    case 267: return "The directory name is invalid";
    case 1117: return "The request could not be performed because of an I/O device error";
    case 1921: return "The name of the file cannot be resolved by the system";
    case 0x80004002u: return "No such interface supported";
    case 0x80004003u: return "Invalid pointer";
    case 0x80004005u: return "Unspecified error";
    case 0x80040154u: return "Class not registered";
    case 0x800401F0u: return "CoInitialize has not been called";
    default: return String();
    }
}

// Builds the exception and leaves throwing it to the caller. A number without a text of its own
// reads, say, "I/O error 103", and the code goes along in either case.
EInOutError InOutError(unsigned code) {
    const char* text = nullptr;
    switch (code) {
    case 2: text = "File not found"; break;
    case 3: text = "Invalid filename"; break;
    case 4: text = "Too many open files"; break;
    case 5: text = "File access denied"; break;
    case 100: text = "Read beyond end of file"; break;
    case 101: text = "Disk full"; break;
    case 106: text = "Invalid numeric input"; break;
    default: break;
    }
    return EInOutError(text ? String(text) : "I/O error " + std::to_string(code), code);
}

bool DirectoryExists(const String& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a folder counts; a path that cannot be examined
    // gives false.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {
// Starting from 0, the built-in draws repeat from run to run until Randomize or SetRandSeed
// changes the seed.
std::uint32_t randSeed = 0;
TRandomSource randomSource;
}  // namespace

int Random(int range) {
    if (randomSource) return randomSource(range);
    // A linear congruential step; the high bits scaled to the range. Every
    // draw takes a step, a draw below 1 too.
    randSeed = randSeed * 134775813u + 1u;
    if (range <= 1) return 0;
    // The 64-bit product shifted down by 32 lies in 0 to range - 1: seed 0x80000000 with range 6
    // gives 3.
    return static_cast<int>((static_cast<std::uint64_t>(randSeed) * static_cast<std::uint32_t>(range)) >> 32);
}

void Randomize() {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    randSeed = static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

void SetRandSeed(std::uint32_t seed) { randSeed = seed; }

// After the swap source holds the previous function, which the caller can install again later; an
// empty one brings back the built-in generator.
TRandomSource SetRandomSource(TRandomSource source) {
    std::swap(source, randomSource);
    return source;
}
