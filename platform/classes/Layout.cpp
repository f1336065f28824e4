// Parser of the textual layout notation.
#include "platform/classes/Layout.h"

#include <cctype>
#include <cstdlib>

namespace {

// Turns the textual notation into a tree of TLayoutNode values by recursive descent over one
// string. ParseLayout builds a Parser and calls parseRoot, which skips a byte order mark, reads
// one node and accepts just blanks and comments after it. parseNode calls itself for children and
// parseProperty for the rest, and parseValue picks the kind of value from its first character. The
// methods share a read position and a line counter; peekIdent and parseString put both back after
// looking ahead. Malformed text makes fail throw EReadError, so a partial tree is not returned.
void appendUtf8(String& out, unsigned long cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // Two bytes hold 11 bits: code 233 (0xE9) gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Bytes from 0x80 up count as letters, so UTF-8 names pass whole. The unsigned parameter matters:
// a negative char would be outside what isalpha accepts.
bool isIdentStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
// The dot belongs to the identifier, which makes Font.Name a single property name.
bool isIdentChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '.' || c >= 0x80; }

class Parser {
public:
    Parser(const String& text, const String& source) : s_(text), source_(source) {}

    TLayoutNode parseRoot() {
        skipBom();
        TLayoutNode node = parseNode();
        skipSpace();
        if (pos_ < s_.size()) fail("text after the final 'end'");
        return node;
    }

private:
    // Reports the line the reader has reached. As peek skips blanks first, a missing '=' at the
    // end of a line is reported at the next token's line.
    [[noreturn]] void fail(const String& what) const {
        throw EReadError(source_ + "(" + std::to_string(line_) + "): " + what);
    }

    void skipBom() {
        if (s_.compare(0, 3, "\xEF\xBB\xBF") == 0) pos_ = 3;
    }

    // A comment is skipped up to its '\n', not past it, so the next round counts that line.
    // parseString reads its characters directly, which keeps a // inside quotes as text.
    void skipSpace() {
        while (pos_ < s_.size()) {
            char c = s_[pos_];
            if (c == '\n') {
                ++line_;
                ++pos_;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++pos_;
            } else if (c == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '/') {
                while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
            } else {
                break;
            }
        }
    }

    bool atEnd() {
        skipSpace();
        return pos_ >= s_.size();
    }

    // Skips blanks but leaves the character it returns unread. At the end of the text it gives
    // '\0', which matches no delimiter, so expect fails there, while loops waiting for a closing
    // character need their own atEnd test.
    char peek() {
        skipSpace();
        return pos_ < s_.size() ? s_[pos_] : '\0';
    }

    void expect(char c) {
        if (peek() != c) fail(String("'") + c + "' expected");
        ++pos_;
    }

    String ident() {
        skipSpace();
        if (pos_ >= s_.size() || !isIdentStart(static_cast<unsigned char>(s_[pos_]))) fail("identifier expected");
        size_t start = pos_;
        while (pos_ < s_.size() && isIdentChar(static_cast<unsigned char>(s_[pos_]))) ++pos_;
        return s_.substr(start, pos_ - start);
    }

    // Looks at the next identifier without taking it.
    String peekIdent() {
        skipSpace();
        size_t save = pos_;
        int saveLine = line_;
        String id;
        // Testing the first character keeps ident from throwing. If something else comes next the
        // result is empty, which matches no keyword.
        if (pos_ < s_.size() && isIdentStart(static_cast<unsigned char>(s_[pos_]))) id = ident();
        pos_ = save;
        // The line goes back together with the position; otherwise line breaks passed in between
        // would be counted twice.
        line_ = saveLine;
        return id;
    }

    TLayoutNode parseNode() {
        TLayoutNode node;
        node.line = line_;
        String kw = ident();
        if (SameText(kw, "inherited")) node.inherited = true;
        else if (!SameText(kw, "object") && !SameText(kw, "inline")) fail("'object' or 'inherited' expected");
        String first = ident();
        // With no colon the single identifier is the class: "object TPanel" leaves the name empty.
        if (peek() == ':') {
            ++pos_;
            node.name = first;
            node.className = ident();
        } else {
            node.className = first;
        }
        if (peek() == '[') {  // index of an inherited child, not used here
            ++pos_;
            while (pos_ < s_.size() && s_[pos_] != ']') ++pos_;
            expect(']');
        }
        for (;;) {
            // At the end of the text peekIdent would return an empty string and parseProperty
            // would complain about a missing identifier; this test names the real cause.
            if (atEnd()) fail("'end' expected");
            String next = peekIdent();
            // Keywords are tested before properties, so no property can be called end, object,
            // inherited or inline. A nested node takes its own 'end' in the recursive call, so the
            // one seen here closes this node.
            if (SameText(next, "end")) {
                ident();
                return node;
            }
            if (SameText(next, "object") || SameText(next, "inherited") || SameText(next, "inline")) {
                // Children and properties go to separate vectors: each keeps its own order, but
                // how the two were interleaved is lost.
                node.children.push_back(parseNode());
            } else {
                node.properties.push_back(parseProperty());
            }
        }
    }

    TLayoutProperty parseProperty() {
        TLayoutProperty p;
        // Both callers have just used peekIdent, which leaves the position past the blanks, so
        // this is the line of the name itself.
        p.line = line_;
        p.name = ident();
        expect('=');
        p.value = parseValue();
        return p;
    }

    // The first character decides the kind and is still unread when a branch starts. Lists call
    // this method again and collections reach it through parseProperty, so values nest to any
    // depth.
    TLayoutValue parseValue() {
        char c = peek();
        TLayoutValue v;
        if (c == '\'' || c == '#') {
            v.kind = TLayoutValue::Str;
            v.text = parseString();
        } else if (c == '[') {
            ++pos_;
            v.kind = TLayoutValue::Set;
            // Tested first so that [] gives an empty set. After a comma another identifier must
            // follow: "[a, ]" fails.
            if (peek() != ']') {
                for (;;) {
                    v.elements.push_back(ident());
                    if (peek() == ',') {
                        ++pos_;
                        continue;
                    }
                    break;
                }
            }
            expect(']');
        } else if (c == '(') {
            ++pos_;
            v.kind = TLayoutValue::List;
            // Blanks alone separate the elements; a comma would reach ident and fail.
            while (peek() != ')') {
                if (atEnd()) fail("')' expected");
                v.list.push_back(parseValue());
            }
            ++pos_;
        } else if (c == '<') {
            ++pos_;
            v.kind = TLayoutValue::Collection;
            while (peek() != '>') {
                String kw = ident();
                if (!SameText(kw, "item")) fail("'item' expected");
                TLayoutItem item;
                while (!SameText(peekIdent(), "end")) {
                    if (atEnd()) fail("'end' expected");
                    item.properties.push_back(parseProperty());
                }
                // Takes the 'end' that peekIdent only looked at.
                ident();
                v.items.push_back(std::move(item));
            }
            ++pos_;
        } else if (c == '{') {
            ++pos_;
            v.kind = TLayoutValue::Binary;
            String hex;
            // peek drops blanks and line breaks between digits, so the data may be spread over
            // lines: "0A 1F" collects as 0A1F and becomes the bytes 0x0A and 0x1F.
            while (peek() != '}') {
                // Without this test the loop would read past the end of the text, since '\0' is
                // not '}'.
                if (atEnd()) fail("'}' expected");
                hex += s_[pos_++];
            }
            ++pos_;
            if (hex.size() % 2) fail("odd number of hexadecimal digits");
            for (size_t i = 0; i < hex.size(); i += 2) {
                // strtol would quietly accept a sign or stop at a bad character, so both digits
                // are checked first. The even length tested above keeps i + 1 in range.
                if (!std::isxdigit(static_cast<unsigned char>(hex[i])) ||
                    !std::isxdigit(static_cast<unsigned char>(hex[i + 1])))
                    fail("hexadecimal digit expected");
                v.text += static_cast<char>(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16));
            }
        } else if (c == '-' || c == '+' || c == '$' || std::isdigit(static_cast<unsigned char>(c))) {
            v = parseNumber();
        } else {
            // Words such as True or nil stay plain identifiers; giving them a meaning is left to
            // whoever uses the value.
            v.kind = TLayoutValue::Ident;
            v.text = ident();
        }
        return v;
    }

    // Finds the extent of the number first, then converts that slice. A point or an exponent makes
    // it a Float, so 1e3 is the float 1000 and -12 an integer.
    TLayoutValue parseNumber() {
        TLayoutValue v;
        skipSpace();
        size_t start = pos_;
        bool negative = false;
        if (s_[pos_] == '-' || s_[pos_] == '+') negative = s_[pos_++] == '-';
        if (pos_ < s_.size() && s_[pos_] == '$') {
            ++pos_;
            size_t hs = pos_;
            while (pos_ < s_.size() && std::isxdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
            if (hs == pos_) fail("hexadecimal number expected");
            v.kind = TLayoutValue::Integer;
            v.integer = static_cast<long long>(std::strtoull(s_.substr(hs, pos_ - hs).c_str(), nullptr, 16));
            // The slice starts after the '$' and lacks the sign, which is applied here: -$10 gives
            // -16.
            if (negative) v.integer = -v.integer;
            return v;
        }
        size_t ds = pos_;
        while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
        // A digit must come before any point, so "-.5" is refused.
        if (ds == pos_) fail("number expected");
        bool isFloat = false;
        if (pos_ < s_.size() && s_[pos_] == '.') {
            isFloat = true;
            ++pos_;
            while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
        }
        if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
            isFloat = true;
            ++pos_;
            if (pos_ < s_.size() && (s_[pos_] == '-' || s_[pos_] == '+')) ++pos_;
            while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
        }
        String text = s_.substr(start, pos_ - start);
        if (isFloat) {
            v.kind = TLayoutValue::Float;
            v.number = std::strtod(text.c_str(), nullptr);
        } else {
            v.kind = TLayoutValue::Integer;
            v.integer = std::strtoll(text.c_str(), nullptr, 10);
        }
        return v;
    }

    // 'quoted' parts and #NNN codes, joined directly or with '+' across lines.
    String parseString() {
        String out;
        bool any = false;
        for (;;) {
            char c = peek();
            if (c == '\'') {
                ++pos_;
                for (;;) {
                    if (pos_ >= s_.size() || s_[pos_] == '\n') fail("unterminated string");
                    if (s_[pos_] == '\'') {
                        // A doubled quote stands for one: 'it''s' reads as it's.
                        if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '\'') {
                            out += '\'';
                            pos_ += 2;
                            continue;
                        }
                        ++pos_;
                        break;
                    }
                    out += s_[pos_++];
                }
            } else if (c == '#') {
                ++pos_;
                size_t ds = pos_;
                unsigned long code;
                if (pos_ < s_.size() && s_[pos_] == '$') {
                    ++pos_;
                    ds = pos_;
                    while (pos_ < s_.size() && std::isxdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
                    code = std::strtoul(s_.substr(ds, pos_ - ds).c_str(), nullptr, 16);
                } else {
                    while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
                    code = std::strtoul(s_.substr(ds, pos_ - ds).c_str(), nullptr, 10);
                }
                // ds was moved past the '$' for hexadecimal codes, so this one test catches both
                // "#" and "#$" without digits.
                if (ds == pos_) fail("character code expected");
                if (code > 0x10FFFF) fail("character code out of range");
                appendUtf8(out, code);
            } else if (c == '+' && any) {
                ++pos_;
                char n = peek();
                if (n != '\'' && n != '#') fail("string expected after '+'");
                continue;
            } else {
                return out;
            }
            any = true;
            // Adjacent parts join only when nothing but '+' separates them.
            if (pos_ < s_.size() && s_[pos_] != '\'' && s_[pos_] != '#') {
                // Looks past the blanks for a '+' and steps back if there is none. So 'a' 'b' in a
                // list stays two elements, while 'a'#66'c' is the one string aBc.
                size_t save = pos_;
                int saveLine = line_;
                char n = peek();
                if (n != '+') {
                    pos_ = save;
                    line_ = saveLine;
                    return out;
                }
            }
        }
    }

    // Held by reference: the text must outlive the parser, as it does in ParseLayout, where the
    // parser is a temporary.
    const String& s_;
    String source_;
    size_t pos_ = 0;
    int line_ = 1;
};

}  // namespace

TLayoutNode ParseLayout(const String& text, const String& source) {
    return Parser(text, source).parseRoot();
}
