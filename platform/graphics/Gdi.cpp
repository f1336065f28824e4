// Font handles and ExtTextOutA. A handle names a LOGFONTA record in one
// table: the ones CreateFontIndirectA made (freed by DeleteObject) and the
// platform's own, one per font description, which TFont::Handle hands out.
#include "platform/graphics/Gdi.h"

#include "platform/graphics/QtGraphics.h"

#include <cstring>
#include <map>
#include <string>

namespace {

// platformOwned marks entries that PlatformFontHandle made. DeleteObject refuses them, because
// platformFonts goes on handing out the same handle for that description.
struct FontObject {
    LOGFONTA record;
    bool platformOwned;
};

struct FontTable {
    std::map<HFONT, FontObject> fonts;
    std::map<std::string, HFONT> platformFonts;  // by the record's bytes
    // Handles only count up and a freed number is not given out again, so a stale handle is
    // unknown instead of naming a later font. Starting above 0 keeps 0 free for no font.
    HFONT next = 0x1000;
};

FontTable& fontTable() {
    static FontTable table;
    return table;
}

// Compares whole records as raw bytes, so every byte must be set, unused fields and the tail of
// the face name included. PlatformFontHandle clears the record first for this reason.
std::string keyOf(const LOGFONTA& lf) { return std::string(reinterpret_cast<const char*>(&lf), sizeof lf); }

}  // namespace

HFONT CreateFontIndirectA(const LOGFONTA* lplf) {
    if (!lplf) return 0;
    FontTable& t = fontTable();
    HFONT h = t.next++;
    FontObject object{*lplf, false};
    // The caller's name may fill all 32 bytes without a terminator; ending the copy here lets
    // readers treat it as a string.
    object.record.lfFaceName[LF_FACESIZE - 1] = '\0';
    t.fonts.emplace(h, object);
    return h;
}

bool DeleteObject(HFONT ho) {
    FontTable& t = fontTable();
    auto it = t.fonts.find(ho);
    if (it == t.fonts.end() || it->second.platformOwned) return false;
    t.fonts.erase(it);
    return true;
}

bool GetObjectA(HFONT h, LOGFONTA& out) {
    FontTable& t = fontTable();
    auto it = t.fonts.find(h);
    if (it == t.fonts.end()) return false;
    out = it->second.record;
    return true;
}

HFONT PlatformFontHandle(const TFont& f) {
    LOGFONTA lf;
    std::memset(&lf, 0, sizeof lf);
    lf.lfHeight = f.Height();
    lf.lfEscapement = f.Escapement();
    lf.lfWeight = (f.Style() & fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (f.Style() & fsItalic) ? 1 : 0;
    lf.lfUnderline = (f.Style() & fsUnderline) ? 1 : 0;
    lf.lfStrikeOut = (f.Style() & fsStrikeOut) ? 1 : 0;
    lf.lfCharSet = static_cast<std::uint8_t>(f.Charset());
    lf.lfPitchAndFamily = f.Pitch() == fpFixed ? FIXED_PITCH : f.Pitch() == fpVariable ? VARIABLE_PITCH : DEFAULT_PITCH;
    std::strncpy(lf.lfFaceName, f.Name().c_str(), LF_FACESIZE - 1);
    FontTable& t = fontTable();
    // Colour is not in the record, so fonts that differ only in colour share one handle.
    std::string key = keyOf(lf);
    auto found = t.platformFonts.find(key);
    if (found != t.platformFonts.end()) return found->second;
    HFONT h = t.next++;
    t.fonts.emplace(h, FontObject{lf, true});
    t.platformFonts.emplace(key, h);
    return h;
}

bool ExtTextOutA(HDC hdc, int x, int y, unsigned options, const TRect* lprect, const char* lpString, unsigned c,
                 const int*) {
    TCanvas* canvas = CanvasOfHandle(hdc);
    if (!canvas) return false;
    // The count is in bytes: a Chinese character in UTF-8 takes three. A null string draws no text
    // but still succeeds.
    QString text = lpString ? QString::fromUtf8(lpString, static_cast<qsizetype>(c)) : QString();
    QRect clip;
    bool clipped = (options & ETO_CLIPPED) && lprect;
    if (clipped) clip = QRect(lprect->Left, lprect->Top, lprect->Width(), lprect->Height());
    if ((options & ETO_OPAQUE) && lprect && lprect->Width() > 0 && lprect->Height() > 0) {
        TBrushStyle style = canvas->Brush().Style;
        // The fill needs a solid brush, while the text drawn afterwards depends on the canvas's
        // own style, so that is put back first.
        canvas->Brush().Style = bsSolid;
        canvas->FillRect(*lprect);
        canvas->Brush().Style = style;
    }
    QtCanvasText(*canvas, x, y, text, clipped ? &clip : nullptr);
    return true;
}
