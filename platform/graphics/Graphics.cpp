// Colours, fonts, the graphic base and pictures.
#include "platform/graphics/QtGraphics.h"

#include "platform/graphics/Gdi.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>

// ---- colours -------------------------------------------------------------------

namespace {

// The classic default scheme, by system colour index; indices without a
// colour of their own are black.
constexpr TColor systemColors[] = {
    RGB(212, 208, 200),  // 0 scroll bar
    RGB(58, 110, 165),   // 1 desktop
    RGB(10, 36, 106),    // 2 active caption
    RGB(128, 128, 128),  // 3 inactive caption
    RGB(212, 208, 200),  // 4 menu
    RGB(255, 255, 255),  // 5 window
    RGB(0, 0, 0),        // 6 window frame
    RGB(0, 0, 0),        // 7 menu text
    RGB(0, 0, 0),        // 8 window text
    RGB(255, 255, 255),  // 9 caption text
    RGB(212, 208, 200),  // 10 active border
    RGB(212, 208, 200),  // 11 inactive border
    RGB(128, 128, 128),  // 12 application work space
    RGB(10, 36, 106),    // 13 highlight
    RGB(255, 255, 255),  // 14 highlight text
    RGB(212, 208, 200),  // 15 button face
    RGB(128, 128, 128),  // 16 button shadow
    RGB(128, 128, 128),  // 17 grey text
    RGB(0, 0, 0),        // 18 button text
    RGB(212, 208, 200),  // 19 inactive caption text
    RGB(255, 255, 255),  // 20 button highlight
    RGB(64, 64, 64),     // 21 3-D dark shadow
    RGB(212, 208, 200),  // 22 3-D light
    RGB(0, 0, 0),        // 23 tooltip text
    RGB(255, 255, 225),  // 24 tooltip background
    RGB(0, 0, 0),        // 25 (none)
    RGB(0, 0, 128),      // 26 hot-tracked item
    RGB(166, 202, 240),  // 27 active caption gradient
    RGB(192, 192, 192),  // 28 inactive caption gradient
    RGB(49, 106, 197),   // 29 menu highlight
    RGB(212, 208, 200),  // 30 menu bar
};

struct Ident {
    const char* name;
    long long value;
};

// The names that can stand for integer values, with their numbers. Several names may share one
// value: clLtGray is clSilver and clDkGray is clGray.
const Ident graphicsIdents[] = {
    {"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clGreen", clGreen}, {"clOlive", clOlive},
    {"clNavy", clNavy}, {"clPurple", clPurple}, {"clTeal", clTeal}, {"clGray", clGray},
    {"clSilver", clSilver}, {"clRed", clRed}, {"clLime", clLime}, {"clYellow", clYellow},
    {"clBlue", clBlue}, {"clFuchsia", clFuchsia}, {"clAqua", clAqua}, {"clWhite", clWhite},
    {"clLtGray", clSilver}, {"clDkGray", clGray}, {"clMoneyGreen", clMoneyGreen},
    {"clNone", clNone}, {"clDefault", clDefault},
    {"clScrollBar", clScrollBar}, {"clBackground", clBackground}, {"clActiveCaption", clActiveCaption},
    {"clInactiveCaption", clInactiveCaption}, {"clMenu", clMenu}, {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame}, {"clMenuText", clMenuText}, {"clWindowText", clWindowText},
    {"clCaptionText", clCaptionText}, {"clActiveBorder", clActiveBorder},
    {"clInactiveBorder", clInactiveBorder}, {"clAppWorkSpace", clAppWorkSpace},
    {"clHighlight", clHighlight}, {"clHighlightText", clHighlightText}, {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow}, {"clGrayText", clGrayText}, {"clBtnText", clBtnText},
    {"clInactiveCaptionText", clInactiveCaptionText}, {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow}, {"cl3DLight", cl3DLight}, {"clInfoText", clInfoText},
    {"clInfoBk", clInfoBk}, {"clHotLight", clHotLight},
    {"clGradientActiveCaption", clGradientActiveCaption},
    {"clGradientInactiveCaption", clGradientInactiveCaption}, {"clMenuHighlight", clMenuHighlight},
    {"clMenuBar", clMenuBar},
    {"ANSI_CHARSET", ANSI_CHARSET}, {"DEFAULT_CHARSET", DEFAULT_CHARSET}, {"SYMBOL_CHARSET", 2},
    {"GB2312_CHARSET", GB2312_CHARSET}, {"CHINESEBIG5_CHARSET", 136}, {"OEM_CHARSET", 255},
};

// The constant exists only for its initialiser, which registers the names during static
// initialisation.
[[maybe_unused]] const bool identsRegistered = [] {
    for (const Ident& i : graphicsIdents) RegisterIntegerIdent(i.name, i.value);
    return true;
}();

}  // namespace

TColor ColorToRGB(TColor color) {
    // Only system colours have the sign bit set. clNone and clDefault are positive and so pass
    // through unchanged; callers that give them a meaning must test for them first.
    if (color >= 0) return color;
    // For example clBtnFace, 0xFF00000F, is negative with index 15 and becomes RGB(212, 208, 200).
    // An index past the table, 31 or more, gives black instead of reading beyond its end.
    unsigned index = static_cast<unsigned>(color) & 0xFF;
    return index < std::size(systemColors) ? systemColors[index] : clBlack;
}

QColor QtColorOf(TColor c) {
    // This test must come before the conversion: the low three bytes of clNone are all 0xFF, so it
    // would otherwise come out as opaque white.
    if (c == clNone) return QColor(0, 0, 0, 0);
    TColor rgb = ColorToRGB(c);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

TColor ColorOfQt(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

// ---- fonts ------------------------------------------------------------------------

namespace {

// MulDiv of the classic API: a * b / c rounded half away from zero.
int mulDiv(int a, int b, int c) {
    // The product is taken in 64 bits, since two int factors can overflow 32.
    long long p = static_cast<long long>(a) * b;
    // Works on magnitudes and puts the sign back afterwards, so that halves round away from zero
    // on both sides. For -11 * 72 / 96 the product is -792, (1584 + 96) / 192 gives 8, and the
    // result is -8. The divisor must not be zero.
    long long q = (std::llabs(p) * 2 + std::llabs(c)) / (2 * std::llabs(static_cast<long long>(c)));
    return static_cast<int>(((p < 0) != (c < 0)) ? -q : q);
}

constexpr int screenPixelsPerInch = 96;

// Shared by the Style property and by collectTexts, so both accept the same style names.
constexpr TIdentTable<unsigned, 4> fontStyleIdents = {
    {{"fsBold", fsBold}, {"fsItalic", fsItalic}, {"fsUnderline", fsUnderline}, {"fsStrikeOut", fsStrikeOut}}};

}  // namespace

// Values read from a layout go through the setters, so they drop an installed handle and report
// changes as code does. Height and Size write the same field: whichever is set last wins.
const TClassInfo& TFont::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TFont, TPersistent>("TFont")
                                       .prop("Name", &TFont::SetName)
                                       .prop("Height", &TFont::SetHeight)
                                       .prop("Size", &TFont::SetSize)
                                       .prop("Color", &TFont::SetColor)
                                       .set("Style", &TFont::SetStyle, fontStyleIdents)
                                       .prop("Charset", &TFont::SetCharset)
                                       .enumeration("Pitch", &TFont::SetPitch,
                                                    {{"fpDefault", fpDefault},
                                                     {"fpVariable", fpVariable},
                                                     {"fpFixed", fpFixed}})
                                       .build();
    return info;
}

TFont::TFont() = default;

// The handle and the escapement are copied together, because the angle belongs to the installed
// handle. No change is reported while constructing.
TFont::TFont(const TFont& other)
    : TPersistent(other), name_(other.name_), height_(other.height_), color_(other.color_),
      style_(other.style_), charset_(other.charset_), pitch_(other.pitch_), handle_(other.handle_),
      escapement_(other.escapement_) {}

TFont& TFont::operator=(const TFont& other) {
    // Goes through Assign, so the target keeps its own OnChange and that handler is called.
    if (this != &other) Assign(other);
    return *this;
}

void TFont::SetName(const String& v) {
    // Returning early on an equal value does more than save a notification: it keeps an installed
    // handle and its angle, which HandleChanged would clear. The other setters follow the same
    // pattern.
    if (v == name_) return;
    name_ = v;
    HandleChanged();
}

void TFont::SetHeight(int v) {
    if (v == height_) return;
    height_ = v;
    HandleChanged();
}

// The default height of -11 gives 8 points. A positive height, which measures the cell, gives a
// negative size.
int TFont::Size() const { return -mulDiv(height_, 72, screenPixelsPerInch); }

// The result is a character height, hence the minus sign: 10 points give 960 / 72, rounded to 13,
// so Height becomes -13, and Size reads that back as 10.
void TFont::SetSize(int v) { SetHeight(-mulDiv(v, screenPixelsPerInch, 72)); }

void TFont::SetColor(TColor v) {
    if (v == color_) return;
    color_ = v;
    // A font handle does not describe colour, so the installed handle and its angle stay in force.
    Changed();
}

void TFont::SetStyle(unsigned v) {
    if (v == style_) return;
    style_ = v;
    HandleChanged();
}

void TFont::SetCharset(int v) {
    if (v == charset_) return;
    charset_ = v;
    HandleChanged();
}

void TFont::SetPitch(TFontPitch v) {
    if (v == pitch_) return;
    pitch_ = v;
    HandleChanged();
}

// Copies the fields directly instead of calling the setters, which would clear the handle and
// report each property separately. The change is reported even when the values were equal.
void TFont::Assign(const TFont& other) {
    if (this == &other) return;
    name_ = other.name_;
    height_ = other.height_;
    color_ = other.color_;
    style_ = other.style_;
    charset_ = other.charset_;
    pitch_ = other.pitch_;
    handle_ = other.handle_;
    escapement_ = other.escapement_;
    Changed();
}

void TFont::Changed() {
    if (OnChange) OnChange(this);
}

// The angle came with the handle and goes with it: turned text becomes level again once, say, the
// name changes. Both are cleared before Changed, so that a handler already sees the new state.
void TFont::HandleChanged() {
    handle_ = 0;
    escapement_ = 0;
    Changed();
}

HFONT TFont::Handle() const {
    LOGFONTA installed;
    // The installed handle may have been freed with DeleteObject since, so it is looked up again
    // each time. If it is gone, the platform's handle for the same properties takes its place,
    // still with the angle, as escapement_ is untouched.
    if (handle_ && GetObjectA(handle_, installed)) return handle_;
    return PlatformFontHandle(*this);
}

void TFont::SetHandle(HFONT value) {
    LOGFONTA lf;
    // The record is fetched before any field is written, so an unknown handle leaves the font as
    // it was and reports nothing.
    if (!GetObjectA(value, lf)) return;
    name_ = String(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    height_ = lf.lfHeight;
    // The weight is reduced to a single bold bit: 700 is bold and 400 is not, with the border at
    // 600. The exact weight survives only in the installed handle's record.
    style_ = (lf.lfWeight >= 600 ? fsBold : 0u) | (lf.lfItalic ? fsItalic : 0u) |
             (lf.lfUnderline ? fsUnderline : 0u) | (lf.lfStrikeOut ? fsStrikeOut : 0u);
    charset_ = lf.lfCharSet;
    // The two low bits hold the pitch and the rest is masked off. The values cannot be cast to
    // TFontPitch: FIXED_PITCH is 1, while fpFixed is 2.
    int pitch = lf.lfPitchAndFamily & 3;
    pitch_ = pitch == FIXED_PITCH ? fpFixed : pitch == VARIABLE_PITCH ? fpVariable : fpDefault;
    escapement_ = lf.lfEscapement;
    // Set directly, like the fields above, because the setters would reset the handle to 0. One
    // Changed call then covers them all.
    handle_ = value;
    Changed();
}

QStringList QtFontFamiliesOf(const String& face) {
    // None of the faces that layouts name is installed here: each maps to
    // the look-alike that the setup installs, else to the first installed of
    // its stand-ins, and always goes on to the Chinese and emoji fonts of the
    // setup, so that Chinese text and emoji never show as boxes. Only one
    // look-alike is kept: a later one would draw what the first lacks (a
    // stand-in's monochrome smiley instead of the emoji font's).
    static const QString cjk = QStringLiteral("WenQuanYi Micro Hei");
    static const QString cjkMono = QStringLiteral("WenQuanYi Micro Hei Mono");
    static const QString emoji = QStringLiteral("Noto Color Emoji");
    static const QStringList sans = {"Liberation Sans", "Nimbus Sans", "DejaVu Sans"};
    static const QStringList serif = {"Liberation Serif", "Nimbus Roman", "DejaVu Serif"};
    static const QStringList mono = {"Liberation Mono", "Nimbus Mono PS", "DejaVu Sans Mono"};
    static const QHash<QString, QStringList> faces = {
        {"ms sans serif", sans},
        {"microsoft sans serif", sans},
        {"ms shell dlg", sans},
        {"ms shell dlg 2", sans},
        {"tahoma", sans},
        {"verdana", {"DejaVu Sans", "Liberation Sans", "Nimbus Sans"}},
        {"arial", sans},
        {"system", sans},
        {"times new roman", serif},
        {"courier new", mono},
        {"courier", mono},
        {"宋体", {}},
        {"新宋体", {}},
        {"simsun", {}},
        {"nsimsun", {}},
        {"黑体", {}},
        {"simhei", {}},
        {"楷体_gb2312", {}},
        {"楷体", {}},
        {"仿宋_gb2312", {}},
        {"微软雅黑", {}},
        {"microsoft yahei", {}},
    };
    // Each face is resolved once and kept for the life of the program, so a font installed after
    // the first lookup of a face is not noticed. The key is trimmed and lower case, so spellings
    // that differ only in case or outer spaces share an entry.
    static QHash<QString, QStringList> resolved;
    QString name = QString::fromUtf8(face).trimmed();
    QString key = name.toLower();
    auto done = resolved.constFind(key);
    if (done != resolved.constEnd()) return *done;
    QStringList families;
    auto it = faces.constFind(key);
    if (it == faces.constEnd()) {
        if (!name.isEmpty()) families << name;
    } else if (!it->isEmpty()) {
        auto installed = std::find_if(it->begin(), it->end(), [](const QString& f) { return QFontDatabase::hasFamily(f); });
        families << (installed != it->end() ? *installed : it->first());
        // Puts the fixed-pitch Chinese family ahead of the proportional one for typewriter faces.
        // Courier New thus gives one mono face, the Chinese mono font, the ordinary Chinese font
        // and the emoji font.
        if (*it == mono) families << cjkMono;
    }
    families << cjk << emoji;
    resolved.insert(key, families);
    return families;
}

namespace {

// The fonts a layout names and the texts it shows.
struct LayoutTexts {
    std::vector<TFont> fonts;
    QString captions;
};

// Walks the layout tree depth first. Each node starts from a default font, not its parent's, and
// adds a font only if it sets a name, height or style itself; its caption is collected either way.
void collectTexts(const TLayoutNode& node, LayoutTexts& out) {
    TFont font;
    bool named = false;
    for (const TLayoutProperty& p : node.properties) {
        const TLayoutValue& v = p.value;
        if (SameText(p.name, "Font.Name") && v.kind == TLayoutValue::Str) font.SetName(v.text), named = true;
        else if (SameText(p.name, "Font.Height") && v.kind == TLayoutValue::Integer)
            font.SetHeight(static_cast<int>(v.integer)), named = true;
        else if (SameText(p.name, "Font.Style") && v.kind == TLayoutValue::Set) {
            // The set's names are combined into bits: fsBold and fsItalic give 1 | 2 = 3. Names
            // outside the table are ignored.
            unsigned style = 0;
            for (const String& e : v.elements)
                for (const auto& [ident, bit] : fontStyleIdents)
                    if (SameText(e, ident)) style |= bit;
            font.SetStyle(style), named = true;
        } else if (SameText(p.name, "Caption") && v.kind == TLayoutValue::Str) {
            out.captions += QString::fromUtf8(v.text);
        }
    }
    // Only the three properties gathered here are compared, so a font used by many nodes is
    // measured once per layout.
    auto same = [&font](const TFont& f) {
        return f.Name() == font.Name() && f.Height() == font.Height() && f.Style() == font.Style();
    };
    if (named && std::none_of(out.fonts.begin(), out.fonts.end(), same)) out.fonts.push_back(font);
    for (const TLayoutNode& child : node.children) collectTexts(child, out);
}

// The fonts of the stored layouts loaded ahead, with the glyphs of their
// captions measured once: the first window that uses them finds them ready.
[[maybe_unused]] const bool fontWarmUpRegistered = [] {
    RegisterIdleWarmUpOver(StoredLayoutFiles, [](const String& path) {
        if (!qGuiApp) return;  // fonts need the toolkit's font database
        LayoutTexts texts;
        collectTexts(StoredLayout(path), texts);
        // The width itself is discarded; measuring is what makes Qt load the font. The captions of
        // the whole layout are measured in every one of its fonts, whichever node they belong to.
        // This also fills the cache of resolved families.
        for (const TFont& f : texts.fonts) QFontMetrics(QtFontOf(f)).horizontalAdvance(texts.captions);
    });
    return true;
}();

}  // namespace

// Carries over neither charset nor escapement: the QFont is always level, and turning the text is
// left to the drawing code.
QFont QtFontOf(const TFont& f) {
    QFont font;
    font.setFamilies(QtFontFamiliesOf(f.Name()));
    font.setStyleHint(f.Pitch() == fpFixed ? QFont::TypeWriter : QFont::SansSerif);
    font.setBold((f.Style() & fsBold) != 0);
    font.setItalic((f.Style() & fsItalic) != 0);
    font.setUnderline((f.Style() & fsUnderline) != 0);
    font.setStrikeOut((f.Style() & fsStrikeOut) != 0);
    int h = f.Height();
    if (h < 0) {
        // A character height maps straight to the pixel size: -11 gives 11 pixels.
        font.setPixelSize(-h);
    } else if (h > 0) {
        // A positive height is the whole cell: find the character size that
        // gives a cell of that height.
        font.setPixelSize(h);
        // Measures a trial font of h pixels and scales by the ratio. With h = 16 and a measured
        // cell of 19, 16 * 16 / 19 rounds to 13 pixels. The lower bound of 1 is there because Qt
        // does not accept a pixel size of zero.
        int cell = QFontMetrics(font).height();
        if (cell > 0) font.setPixelSize(std::max(1, static_cast<int>(std::lround(double(h) * h / cell))));
    } else {
        // A height of 0 asks for a default size, taken here as 12 pixels.
        font.setPixelSize(12);
    }
    return font;
}

// ---- graphics ---------------------------------------------------------------------

namespace {

// A layout's `File = 'pictures/...'`: the stored file read into a graphic or
// a picture; a missing file is reported at the layout's line.
template <class P>
void readStoredFile(P* target, const TLayoutValue& v, TReader& r) {
    String path = detail::LayoutString(v, r);
    try {
        target->LoadFromStoredFile(path);
    } catch (const EReadError& e) {
        r.Error(e.Message());
    }
}

}  // namespace

const TClassInfo& TGraphic::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TGraphic, TPersistent>("TGraphic")
            .custom("File", readStoredFile<TGraphic>)
            .build();
    return info;
}

TGraphic::~TGraphic() = default;

void TGraphic::LoadFromStoredFile(const String& path) {
    // Reading stays outside the try: a failed read leaves with its own message, and only a
    // decoding error gets the path put in front.
    std::string bytes = LoadStoredFile(path);
    try {
        LoadFromStream(bytes);
    } catch (const EInvalidGraphic& e) {
        throw EInvalidGraphic("'" + path + "': " + e.Message());
    }
}

QImage QtDrawImageOf(const TGraphic& g) {
    // ARGB32 stores each pixel as one QRgb, which the loop below relies on. Writing through
    // scanLine detaches the image first, so the graphic's own pixels stay unchanged.
    QImage image = QtImageOf(g).convertToFormat(QImage::Format_ARGB32);
    TColor key = g.Transparent() ? g.TransparentColor() : clNone;
    if (key != clNone && !image.isNull()) {
        // TColor has red in the lowest byte and QRgb has it in the third, so the key is converted
        // before comparing: clRed, 0x0000FF, becomes 0xFF0000. Alpha is masked off on both sides,
        // and a matching pixel becomes 0, fully see-through.
        QRgb see = QtColorOf(key).rgb() & 0xFFFFFF;
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if ((line[x] & 0xFFFFFF) == see) line[x] = 0;
        }
    }
    return image;
}

QImage QtPaintImageOf(const TGraphic& g) {
    const QImage& raw = QtImageOf(g);
    // An opaque image with no colour to leave out is returned as it is, sharing its pixels, which
    // spares the conversion and the scan over every pixel.
    if (raw.format() == QImage::Format_RGB32 && !(g.Transparent() && g.TransparentColor() != clNone)) return raw;
    return QtDrawImageOf(g);
}

// ---- pictures ---------------------------------------------------------------------

const TClassInfo& TPicture::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TPicture, TPersistent>("TPicture")
            .custom("File", readStoredFile<TPicture>)
            .build();
    return info;
}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::SetGraphic(const TGraphic* g) {
    // The copy is made before the old graphic is released, so passing the picture's own graphic
    // works too.
    graphic_ = g ? g->Clone() : nullptr;
    Changed();
}

TBitmap& TPicture::Bitmap() {
    // A picture that already holds a bitmap returns it without reporting a change. Any other
    // content is replaced for good, so even this reading call can fire OnChange.
    if (auto* b = dynamic_cast<TBitmap*>(graphic_.get())) return *b;
    auto bitmap = std::make_unique<TBitmap>();
    if (graphic_ && !graphic_->Empty()) {
        // Another kind becomes a bitmap of the same pixels; see-through
        // pixels of an icon come out white.
        QImage image(graphic_->Width(), graphic_->Height(), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The inner scope ends the painter before the image is handed on; painting must be
            // finished by then.
            QPainter p(&image);
            p.drawImage(0, 0, QtDrawImageOf(*graphic_));
        }
        QtSetBitmapImage(*bitmap, image);
    }
    // Comes last because the old graphic is still read above. The returned reference points into
    // graphic_ and lasts only until the graphic is replaced.
    graphic_ = std::move(bitmap);
    Changed();
    return static_cast<TBitmap&>(*graphic_);
}

int TPicture::Width() const { return graphic_ ? graphic_->Width() : 0; }
int TPicture::Height() const { return graphic_ ? graphic_->Height() : 0; }

void TPicture::Assign(const TPicture& other) {
    if (this == &other) return;
    // An empty source has a null graphic, which empties this picture as well. OnChange is not
    // copied.
    SetGraphic(other.graphic_.get());
}

namespace {

// The graphic of a picture file's bytes, of the kind its signature names.
std::unique_ptr<TGraphic> graphicOfBytes(const std::string& bytes) {
    // Checks the length first, so short or empty input matches nothing and ends in the exception
    // below. The cast is needed where char is signed: 0xFF would otherwise compare as -1.
    auto starts = [&bytes](std::initializer_list<unsigned char> sig) {
        if (bytes.size() < sig.size()) return false;
        std::size_t i = 0;
        for (unsigned char c : sig)
            if (static_cast<unsigned char>(bytes[i++]) != c) return false;
        return true;
    };
    std::unique_ptr<TGraphic> g;
    if (starts({'B', 'M'})) g = std::make_unique<TBitmap>();
    else if (starts({0x00, 0x00, 0x01, 0x00})) g = std::make_unique<TIcon>();
    else if (starts({0xFF, 0xD8})) g = std::make_unique<TJPEGImage>();
    else throw EInvalidGraphic("Unknown picture file format");
    // The signature only chooses the class; the contents can still prove unreadable, and that
    // error passes to the caller.
    g->LoadFromStream(bytes);
    return g;
}

// Stored pictures decoded once: the stored files never change while the
// program runs. Each picture gets a copy, which shares the pixels until one
// of them is drawn on.
const TGraphic& storedPicture(const String& path) {
    // Entries are not removed, and a map's elements stay in place when others are added, so the
    // returned references remain valid.
    static std::map<String, std::unique_ptr<TGraphic>> decoded;
    auto it = decoded.find(path);
    if (it != decoded.end()) return *it->second;
    std::string bytes = LoadStoredFile(path);
    std::unique_ptr<TGraphic> g;
    try {
        // A picture that fails to decode is not stored, so the next request reads it again and
        // raises the error anew.
        g = graphicOfBytes(bytes);
    } catch (const EInvalidGraphic& e) {
        throw EInvalidGraphic("'" + path + "': " + e.Message());
    }
    return *decoded.emplace(path, std::move(g)).first->second;
}

// The stored pictures decoded ahead, while the program waits idle.
[[maybe_unused]] const bool pictureWarmUpRegistered = [] {
    // Every stored file that is not a layout is taken for a picture. The second callback drops the
    // returned reference, as filling the map in storedPicture is its whole purpose.
    RegisterIdleWarmUpOver(
        [] {
            std::vector<String> pictures, layouts = StoredLayoutFiles();
            for (const String& p : StoredFiles())
                if (std::find(layouts.begin(), layouts.end(), p) == layouts.end()) pictures.push_back(p);
            return pictures;
        },
        [](const String& path) { storedPicture(path); });
    return true;
}();

}  // namespace

void TPicture::LoadFromBytes(const std::string& bytes) {
    // The assignment happens only after decoding succeeds: on an error the old graphic stays and
    // no change is reported.
    graphic_ = graphicOfBytes(bytes);
    Changed();
}

void TPicture::LoadFromStoredFile(const String& path) {
    // The clone keeps drawing on this picture away from the shared decoded one. As above, an error
    // leaves the current graphic in place.
    graphic_ = storedPicture(path).Clone();
    Changed();
}

void TPicture::Changed() {
    if (OnChange) OnChange(this);
}
