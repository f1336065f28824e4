// Push buttons with a glyph.
#include "platform/controls/Buttons.h"

#include "platform/controls/QtControls.h"
#include "platform/graphics/QtGraphics.h"

#include <QIcon>
#include <QPixmap>
#include <QPushButton>

const TClassInfo& TBitBtn::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TBitBtn, TButton>("TBitBtn").object("Glyph", &TBitBtn::GlyphObject).build();
    return info;
}

namespace {
const bool bitBtnRegistered = RegisterClass(TBitBtn::StaticClassInfo());
}

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner), glyph_(std::make_unique<TBitmap>()) {}

TBitBtn::~TBitBtn() = default;

TBitmap& TBitBtn::Glyph() { return *glyph_; }

void TBitBtn::SetGlyph(const TBitmap& value) {
    *glyph_ = value;
    GlyphChanged();
}

void TBitBtn::Loaded() {
    TButton::Loaded();
    GlyphChanged();
}

void TBitBtn::GlyphChanged() {
    auto* b = dynamic_cast<QPushButton*>(Internal().ensureWidget());
    if (!b) return;
    if (glyph_->Empty()) {
        b->setIcon(QIcon());
        return;
    }
    // A glyph's lower-left colour is see-through.
    glyph_->SetTransparent(true);
    QImage image = QtDrawImageOf(*glyph_);
    b->setIcon(QIcon(QPixmap::fromImage(image)));
    b->setIconSize(image.size());
}
