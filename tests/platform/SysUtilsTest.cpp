// Text routines, integer conversion and the GBK code page.
#include "platform/text/SysUtils.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Takes unsigned values, so bytes above 0x7F can be written in braces without a cast, which plain
// char may not allow.
std::string bytes(std::initializer_list<unsigned char> b) { return std::string(b.begin(), b.end()); }

TEST(StrToInt, acceptsDecimalAndHexWithLeadingBlanksAndSign) {
    struct Case {
        const char* text;
        int value;
    };
    // Hexadecimal values may use all 32 bits and are read as a signed number, so $FFFFFFFF is -1.
    // A decimal must fit the signed range. A sign stands before the prefix, as in "-$10", which
    // gives -16.
    const std::vector<Case> cases = {
        {"0", 0},
        {"42", 42},
        {"-17", -17},
        {"+5", 5},
        {"   12", 12},
        {"  -3", -3},
        {"007", 7},
        {"$FF", 255},
        {"$ff", 255},
        {"0x1A", 26},
        {"0X1a", 26},
        {"-$10", -16},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"$7FFFFFFF", INT_MAX},
        {"$FFFFFFFF", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToInt(c.text), c.value);
    }
}

TEST(StrToInt, rejectsEverythingElseWithTheClassicMessage) {
    // Blanks are accepted in front but not behind, and a tab is no blank. The decimals lie just
    // outside the int range, while $100000000 needs a 33rd bit.
    const std::vector<String> bad = {
        "",          " ",           "12 ",         "1 2",        "1a",        "abc",  "+",
        "-",         "$",           "0x",          "--1",        "+-1",       "1.5",  "1e3",
        "2147483648", "-2147483649", "$100000000", "99999999999999999999", "\t7", "$G", "张三",
    };
    for (const String& text : bad) {
        SCOPED_TRACE("'" + text + "'");
        try {
            StrToInt(text);
            // Reached only if StrToInt returned. An exception of another type is not caught below
            // and fails the test as well.
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            // The message quotes the input exactly as given, blanks included.
            EXPECT_EQ(e.Message(), "'" + text + "' is not a valid integer value");
        }
    }
}

TEST(IntToStr, writesSignedDecimal) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-45), "-45");
    // Too large for 32 bits, so the argument must not be narrowed on the way in.
    EXPECT_EQ(IntToStr(9876543210LL), "9876543210");
}

TEST(Trim, removesControlBytesAndBlanksFromBothEndsOnly) {
    struct Case {
        String in, out;
    };
    // The entry with zero bytes is given its length, as a plain literal would end at the first of
    // them. Bytes of 张 have the top bit set; compared as signed values they would fall below 32
    // and be trimmed.
    const std::vector<Case> cases = {
        {"  ab  ", "ab"},
        {"\t\r\nx\x01", "x"},
        {String("\0a\0", 3), "a"},
        {"", ""},
        {"   ", ""},
        {" a b ", "a b"},
        {" 张三 ", "张三"},   // bytes above 127 stay
        {"\x7F", "\x7F"},   // only 0..32 count as blank
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Trim(c.in), c.out);
    }
}

TEST(FileNames, pathKeepsTheLastDelimiterAndNameIsTheRest) {
    struct Case {
        String path, folder, name;
    };
    // Folder and name put together give the path again in every row. A dot in a folder name must
    // not affect the split.
    const std::vector<Case> cases = {
        {"/home/u/Kelvaro.mdb", "/home/u/", "Kelvaro.mdb"},
        {"/Kelvaro.mdb", "/", "Kelvaro.mdb"},
        {"Kelvaro.mdb", "", "Kelvaro.mdb"},
        {"/opt/app/", "/opt/app/", ""},
        {"", "", ""},
        {"/a.b/c", "/a.b/", "c"},
        {"/数据/通讯录.mdb", "/数据/", "通讯录.mdb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ExtractFilePath(c.path), c.folder);
        EXPECT_EQ(ExtractFileName(c.path), c.name);
    }
}

TEST(GBK, chineseCharactersBecomeTheirDoubleBytes) {
    // Each character takes two bytes: D5 C5 is 张 and C8 FD is 三.
    EXPECT_EQ(ToGBK("张三"), bytes({0xD5, 0xC5, 0xC8, 0xFD}));
    EXPECT_EQ(ToGBK("a张b"), bytes({'a', 0xD5, 0xC5, 'b'}));
    EXPECT_EQ(ToGBK(""), "");
    EXPECT_EQ(FromGBK(bytes({0xD5, 0xC5, 0xC8, 0xFD})), "张三");
}

TEST(GBK, roundTripKeepsEveryCharacterGbkHolds) {
    const String text = "Zhang 张三, 李四 (北京) 123 —— ａ";
    EXPECT_EQ(FromGBK(ToGBK(text)), text);
    String longText;
    for (int i = 0; i < 1000; ++i) longText += "通讯录";  // longer than one conversion buffer
    EXPECT_EQ(FromGBK(ToGBK(longText)), longText);
}

TEST(GBK, eachCharacterGbkCannotHoldBecomesOneQuestionMark) {
    // The emoji takes four bytes in UTF-8 and a pair of units in UTF-16, but must still give a
    // single mark.
    EXPECT_EQ(ToGBK("a\U0001F600b"), "a?b");
    EXPECT_EQ(ToGBK("\U0001F600\U0001F601张"), bytes({'?', '?', 0xD5, 0xC5}));
}

TEST(GBK, malformedInputGivesQuestionMarksWithoutLosingTheRest) {
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \xFF escape.
    EXPECT_EQ(ToGBK("a\xFF" "b"), "a?b");
    // E5 BC are the first two of the three bytes of 张. Together they give one mark, not one for
    // each byte.
    EXPECT_EQ(ToGBK("x\xE5\xBC"), "x?") << "a character cut short at the end";
    EXPECT_EQ(ToGBK("\xE5\xBC" "z"), "?z") << "a character cut short in the middle";
    EXPECT_EQ(FromGBK(bytes({'a', 0xD5})), "a?") << "a lead byte without its trail byte";
    EXPECT_EQ(FromGBK(bytes({0xFF, 'b'})), "?b");
}

TEST(GBK, everyCharacterConvertsAsInAWholeTextConversion) {
    // Well-formed texts convert character by character from a cache; a text
    // with a malformed byte is converted whole. Both must agree everywhere.
    auto utf8 = [](unsigned cp) {
        String s;
        if (cp < 0x800) {
            s += static_cast<char>(0xC0 | (cp >> 6));
        } else {
            s += static_cast<char>(0xE0 | (cp >> 12));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        }
        return s + static_cast<char>(0x80 | (cp & 0x3F));
    };
    // Starts above ASCII and goes in steps of 256, so a failure points to a small range. The last
    // block starts at 0xFF80 and is cut off at 0xFFFF.
    for (unsigned block = 0x80; block <= 0xFFFF; block += 0x100) {
        String text;
        for (unsigned cp = block; cp < block + 0x100 && cp <= 0xFFFF; ++cp)
            if (cp < 0xD800 || cp > 0xDFFF) text += utf8(cp);
        // A block made up entirely of surrogates leaves no text, as those have no valid UTF-8
        // form.
        if (text.empty()) continue;
        SCOPED_TRACE(block);
        std::string cached = ToGBK(text);
        // The added FF byte forces the conversion of the whole text and should itself add just one
        // question mark at the end.
        ASSERT_EQ(ToGBK(text + "\xFF"), cached + "?");
        ASSERT_EQ(ToGBK(text), cached) << "a second conversion from the filled cache";
    }
}

TEST(Utf8, lengthAndLeftCountCharactersNotBytes) {
    const String s = "张三ab";
    // Four characters in eight bytes, as each Chinese one takes three.
    EXPECT_EQ(Utf8Length(s), 4u);
    EXPECT_EQ(Utf8Length(""), 0u);
    EXPECT_EQ(Utf8Left(s, 0), "");
    EXPECT_EQ(Utf8Left(s, 1), "张");
    EXPECT_EQ(Utf8Left(s, 3), "张三a");
    EXPECT_EQ(Utf8Left(s, 4), s);
    // A count beyond the end gives the whole text.
    EXPECT_EQ(Utf8Left(s, 10), s);
}

TEST(AsciiCase, onlyAsciiLettersFold) {
    EXPECT_EQ(AsciiUpper("abc张z09_"), "ABC张Z09_");
    EXPECT_TRUE(SameText("FieldByName", "FIELDBYNAME"));
    EXPECT_TRUE(SameText("姓名", "姓名"));
    EXPECT_FALSE(SameText("abc", "abd"));
    EXPECT_FALSE(SameText("abc", "abcd"));
    // '[' is 0x5B and '{' is 0x7B. Folding by that one bit without checking for letters would make
    // them equal.
    EXPECT_FALSE(SameText("[", "{")) << "only letters fold, not the bytes 32 apart";
}

TEST(WideText, convertsUtf8ToUtf16AndBackWithReplacementForBrokenBytes) {
    struct Case {
        std::string utf8;
        std::u16string wide;
        std::string back;  // what the wide text gives back
    };
    // Broken input does not come back as it was: each bad byte becomes U+FFFD, which is EF BF BD
    // in UTF-8. The two bytes of a cut-off sequence therefore give two replacements, where the GBK
    // conversion gives one mark.
    const std::vector<Case> cases = {
        {"/home/桌面/Vardel.lnk", u"/home/桌面/Vardel.lnk", "/home/桌面/Vardel.lnk"},
        {"a\xF0\x9F\x98\x80" "b", u"a\U0001F600b", "a\xF0\x9F\x98\x80" "b"},    // beyond the 16-bit plane: a pair
        {"x\xFFy", u"x\xFFFDy", "x\xEF\xBF\xBDy"},                           // no UTF-8 lead byte
        {"\xE6\xA1", u"\xFFFD\xFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD"},           // cut-off sequence
        {"\xC0\xAF", u"\xFFFD\xFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD"},           // overlong "/"
        {"\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
        {"", u"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringToWide(c.utf8), c.wide) << c.utf8;
        EXPECT_EQ(WideToString(c.wide), c.back) << c.utf8;
    }
    EXPECT_EQ(WideToString(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD") << "a lone surrogate";
}

TEST(InOutError, hasTheLibrarysTextForItsOwnCodesAndTheNumberForOthers) {
    struct Case {
        unsigned code;
        const char* text;
    };
    // 183 and 19 stand for codes without a text of their own; the number goes into the message.
    // ErrorCode keeps the number in either case.
    const std::vector<Case> cases = {
        {2, "File not found"}, {3, "Invalid filename"}, {5, "File access denied"}, {101, "Disk full"},
        {183, "I/O error 183"}, {19, "I/O error 19"},
    };
    for (const Case& c : cases) {
        EInOutError e = InOutError(c.code);
        EXPECT_EQ(e.Message(), c.text);
        EXPECT_EQ(e.ErrorCode, c.code);
    }
}

TEST(SysErrorMessage, givesTheSystemsTextWithoutItsFullStop) {
    EXPECT_EQ(SysErrorMessage(5), "Access is denied");
    // The low 16 bits hold the plain code: 0x80070005 carries 5, so the text is the same as above.
    EXPECT_EQ(SysErrorMessage(0x80070005u), "Access is denied") << "the HRESULT of a system error code";
    EXPECT_EQ(SysErrorMessage(183), "Cannot create a file when that file already exists");
    EXPECT_EQ(SysErrorMessage(0x80004002u), "No such interface supported");
    // A code the system has no text for gives an empty string, not an error.
    EXPECT_EQ(SysErrorMessage(99999), "");
}

}  // namespace
