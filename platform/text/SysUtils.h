// Text, conversions and the exception kinds of the class library.
//
// All text is UTF-8 in std::string. Where a routine must work on the
// simplified-Chinese code page bytes, ToGBK/FromGBK convert.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

using String = std::string;

// Path delimiter of this platform.
constexpr char PathDelim = '/';

class Exception : public std::exception {
public:
    explicit Exception(String message) : message_(std::move(message)) {}
    const String& Message() const { return message_; }
    void SetMessage(String message) { message_ = std::move(message); }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    String message_;
};

class EConvertError : public Exception { using Exception::Exception; };
class EDatabaseError : public Exception { using Exception::Exception; };
// A failed file or folder operation; ErrorCode is the system error code.
class EInOutError : public Exception {
public:
    using Exception::Exception;
    EInOutError(String message, unsigned code) : Exception(std::move(message)), ErrorCode(code) {}
    unsigned ErrorCode = 0;
};
// An interface that an object does not offer was asked of it ("as").
class EIntfCastError : public Exception { using Exception::Exception; };
// A stored layout that cannot be read or applied.
class EReadError : public Exception { using Exception::Exception; };
// Misuse of a component (wrong state, bad argument).
class EInvalidOperation : public Exception { using Exception::Exception; };
// A picture that cannot be read.
class EInvalidGraphic : public Exception { using Exception::Exception; };
// The system has run out of something (timers, handles).
class EOutOfResources : public Exception { using Exception::Exception; };

// Removes bytes 0..32 from both ends.
String Trim(const String& s);
String IntToStr(long long value);
// Leading blanks, an optional sign, then decimal digits or $hex / 0x hex
// (hex gives the 32-bit pattern). Anything else, an empty text or a value
// outside 32 bits raises EConvertError "'<s>' is not a valid integer value".
int StrToInt(const String& s);
// Everything up to and including the last PathDelim; empty when there is none.
String ExtractFilePath(const String& path);
// File name without its folder.
String ExtractFileName(const String& path);

// UTF-8 <-> code page 936 (GBK). A character GBK cannot hold becomes '?'.
std::string ToGBK(const String& utf8);
String FromGBK(const std::string& gbk);

// Number of characters (code points) of a UTF-8 text.
std::size_t Utf8Length(const String& s);
// The first n characters of a UTF-8 text.
String Utf8Left(const String& s, std::size_t n);

// Upper-case of ASCII letters only (identifiers, column names).
String AsciiUpper(const String& s);
bool SameText(const String& a, const String& b);

// ---- wide text ------------------------------------------------------------------

// UTF-16 text, as COM interfaces take it.
using WideString = std::u16string;
// From the ANSI code page (UTF-8 on this platform) to UTF-16 and back. A byte
// that does not belong to a UTF-8 sequence becomes U+FFFD, and so does a lone
// surrogate on the way back.
WideString StringToWide(const String& s);
String WideToString(const WideString& s);

// ---- system errors and folders ----------------------------------------------------

// The system's text for a system error code (a Win32 code, or an HRESULT),
// without its final full stop; empty for a code the system has no text for.
String SysErrorMessage(unsigned code);
// The run-time library's input/output error for a system error code: the
// library's own text for the codes that have one (2, 3, 4, 5, 100, 101, 106),
// else "I/O error <code>".
EInOutError InOutError(unsigned code);
// Whether the path names an existing folder (a link to a folder counts).
bool DirectoryExists(const String& path);

// The process's one random generator. Random(n) draws an integer uniformly
// from 0 to n - 1 (0 when n <= 1); Randomize seeds it from the clock,
// SetRandSeed with a given value (runs that can be repeated).
int Random(int range);
void Randomize();
void SetRandSeed(std::uint32_t seed);
// Tests: Random draws from `source` instead (none: from the generator
// again). Returns the source it replaces.
using TRandomSource = std::function<int(int range)>;
TRandomSource SetRandomSource(TRandomSource source);
