// GDI-style fonts and text output: a font described by a LOGFONTA record,
// made into a font handle, installed in a canvas's font (TFont::SetHandle)
// and drawn with ExtTextOutA on the canvas's device context
// (TCanvas::Handle). lfEscapement turns the text: tenths of a degree,
// anticlockwise, about the reference point (the top-left corner of the first
// character cell).
#pragma once

#include "platform/graphics/Graphics.h"

#include <cstdint>

constexpr int LF_FACESIZE = 32;
constexpr int FW_NORMAL = 400, FW_BOLD = 700;
constexpr int DEFAULT_PITCH = 0, FIXED_PITCH = 1, VARIABLE_PITCH = 2;
constexpr unsigned ETO_OPAQUE = 2, ETO_CLIPPED = 4;

struct LOGFONTA {
    std::int32_t lfHeight;  // negative: character height in pixels; positive: cell height
    std::int32_t lfWidth;
    std::int32_t lfEscapement;  // tenths of a degree, anticlockwise
    std::int32_t lfOrientation;
    std::int32_t lfWeight;  // FW_NORMAL, FW_BOLD
    std::uint8_t lfItalic;
    std::uint8_t lfUnderline;
    std::uint8_t lfStrikeOut;
    std::uint8_t lfCharSet;
    std::uint8_t lfOutPrecision;
    std::uint8_t lfClipPrecision;
    std::uint8_t lfQuality;
    std::uint8_t lfPitchAndFamily;  // DEFAULT_PITCH, FIXED_PITCH, VARIABLE_PITCH in the low bits
    char lfFaceName[LF_FACESIZE];   // zero-terminated
};
static_assert(sizeof(LOGFONTA) == 60, "LOGFONTA is a 60-byte record");

// A new font handle for the record (0 for none); the caller frees it with DeleteObject.
HFONT CreateFontIndirectA(const LOGFONTA* lplf);
// Frees a font that CreateFontIndirectA made; false for any other handle
// (the fonts that TFont::Handle gives belong to the platform).
bool DeleteObject(HFONT ho);
// The record behind a live font handle; false for an unknown or freed handle.
bool GetObjectA(HFONT h, LOGFONTA& out);

// Draws the first `c` bytes of `lpString` on the device context with its
// font, text colour and brush (a clear brush leaves the background, any other
// fills the character cells), the reference point at (x, y). With ETO_CLIPPED
// nothing is drawn outside `lprect`. Spacing arrays are not supported (lpDx
// must be null). False for an unknown device context.
bool ExtTextOutA(HDC hdc, int x, int y, unsigned options, const TRect* lprect, const char* lpString,
                 unsigned c, const int* lpDx);
