// The textual stored-layout notation:
//
//   object Name: TClass            inherited Name: TClass
//     Property = value               Sub.Property = value
//     object Child: TOther ... end
//   end
//
// Values: integers (also $hex and negative), floats, 'strings' with #NNN
// character codes joined without blanks, identifiers (True, False, clWhite,
// adodm.dsSelect, nil), sets [a, b], lists ( v v ), collections
// < item Prop = v end ... >, and binary data { hex }.
#pragma once

#include "platform/text/SysUtils.h"

#include <vector>

struct TLayoutItem;

struct TLayoutValue {
    enum Kind { Integer, Float, Str, Ident, Set, List, Collection, Binary };
    Kind kind = Integer;
    long long integer = 0;
    double number = 0;
    String text;                    // Str, Ident; Binary holds the raw bytes here
    std::vector<String> elements;   // Set
    std::vector<TLayoutValue> list; // List
    std::vector<TLayoutItem> items; // Collection

    bool IsNil() const { return kind == Ident && SameText(text, "nil"); }
};

struct TLayoutProperty {
    String name;  // may be dotted: Font.Name, Items.Strings
    TLayoutValue value;
    int line = 0;
};

struct TLayoutItem {
    std::vector<TLayoutProperty> properties;
};

struct TLayoutNode {
    bool inherited = false;
    String name;
    String className;
    std::vector<TLayoutProperty> properties;
    std::vector<TLayoutNode> children;
    int line = 0;
};

// Parses one layout; `source` names it in error messages. Raises EReadError
// "<source>(<line>): <what>" on malformed text.
TLayoutNode ParseLayout(const String& text, const String& source);
