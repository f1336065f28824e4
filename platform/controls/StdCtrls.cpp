// Labels (drawn on the parent) and push buttons (QPushButton).
#include "platform/controls/StdCtrls.h"

#include "platform/controls/Forms.h"
#include "platform/controls/QtControls.h"
#include "platform/graphics/QtGraphics.h"

#include <QFontMetrics>
#include <QPushButton>

namespace {

// A caption as shown: a single '&' marks the access key and is dropped, "&&" shows one '&'.
QString shownText(const String& caption) {
    QString in = QString::fromUtf8(caption), out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == '&') {
            if (i + 1 < in.size() && in[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += in[i];
    }
    return out;
}

int alignmentFlags(TAlignment a) {
    switch (a) {
    case taRightJustify: return Qt::AlignRight;
    case taCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

}  // namespace

// ---- TLabel ---------------------------------------------------------------------------

const TClassInfo& TLabel::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TLabel, TGraphicControl>("TLabel")
                                       .prop("AutoSize", &TLabel::SetAutoSize)
                                       .prop("Transparent", &TLabel::SetTransparent)
                                       .prop("WordWrap", &TLabel::SetWordWrap)
                                       .enumeration("Alignment", &TLabel::SetAlignment,
                                                    {{"taLeftJustify", taLeftJustify},
                                                     {"taRightJustify", taRightJustify},
                                                     {"taCenter", taCenter}})
                                       .build();
    return info;
}

namespace {
const bool labelRegistered = RegisterClass(TLabel::StaticClassInfo());
}

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    Impl& d = Internal();
    d.usesSurface = false;
    d.width = 65;
    d.height = 17;
    d.parentColor = true;
    d.style |= csReplicatable;
    d.painter = [this](QPainter& p, const QRect&) {
        QRect r(0, 0, Width(), Height());
        if (!transparent_) p.fillRect(r, QtColorOf(Color()));
        p.setFont(QtFontOf(Font()));
        p.setPen(QtColorOf(Enabled() ? Font().Color() : clGrayText));
        int flags = alignmentFlags(alignment_) | Qt::AlignTop | (wordWrap_ ? Qt::TextWordWrap : 0);
        p.drawText(r, flags, shownText(Caption()));
    };
}

void TLabel::SetAutoSize(bool value) {
    autoSize_ = value;
    AdjustSize();
}

void TLabel::SetTransparent(bool value) {
    transparent_ = value;
    Invalidate();
}

void TLabel::SetAlignment(TAlignment value) {
    alignment_ = value;
    Invalidate();
}

void TLabel::SetWordWrap(bool value) {
    wordWrap_ = value;
    AdjustSize();
    Invalidate();
}

void TLabel::AdjustSize() {
    if (!autoSize_) return;
    QFontMetrics fm(QtFontOf(Font()));
    QString text = shownText(Caption());
    if (text.isEmpty()) text = " ";
    int w, h;
    if (wordWrap_) {
        QRect r = fm.boundingRect(QRect(0, 0, std::max(Width(), 1), 100000), Qt::TextWordWrap, text);
        w = Width();
        h = r.height();
    } else {
        QRect r = fm.boundingRect(QRect(0, 0, 100000, 100000), 0, text);
        w = r.width();
        h = r.height();
    }
    int left = Left();
    if (alignment_ == taRightJustify) left = Left() + Width() - w;
    SetBounds(left, Top(), w, h);
}

void TLabel::TextChanged() { Invalidate(); }
void TLabel::FontChanged() { Invalidate(); }


// ---- TButton --------------------------------------------------------------------------

const TClassInfo& TButton::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TButton, TWinControl>("TButton")
                                       .prop("ModalResult", &TButton::SetModalResult)
                                       .prop("Default", &TButton::SetDefault)
                                       .prop("Cancel", &TButton::SetCancel)
                                       .build();
    return info;
}

namespace {
const bool buttonRegistered = RegisterClass(TButton::StaticClassInfo());
}

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
    Impl& d = Internal();
    d.width = 75;
    d.height = 25;
    // The click comes from the button itself (mouse release inside, Space).
    d.style = csCaptureMouse | csSetCaption | csDoubleClicks;
    auto* w = new ControlWidget<QPushButton>(this);
    w->setAutoDefault(false);
    QObject::connect(w, &QPushButton::clicked, w, [w] {
        if (auto* button = static_cast<TButton*>(w->control())) Guarded([button] { button->Click(); });
    });
    d.attachWidget(w);
    SetTabStop(true);
}

void TButton::SetDefault(bool value) {
    default_ = value;
    if (auto* b = dynamic_cast<QPushButton*>(Internal().ensureWidget())) b->setDefault(value);
}

void TButton::Click() {
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(modalResult_);
    TWinControl::Click();
}

void TButton::TextChanged() {
    if (auto* b = dynamic_cast<QPushButton*>(Internal().ensureWidget())) b->setText(QString::fromUtf8(Caption()));
}
