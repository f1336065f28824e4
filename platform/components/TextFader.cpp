// The fader draws the previous line and, over it at the fade's opacity, the
// next one, each on the fader's colour: at p percent every pixel is the
// previous picture's times (100 - p) plus the next one's times p.
#include "platform/components/TextFader.h"

#include "platform/controls/QtControls.h"
#include "platform/graphics/QtGraphics.h"

#include <algorithm>

namespace {

// Runs through lines of text on a timer, fading each one in over the one before. Each tick calls
// Step, which moves index_, percent_ and previous_ on, asks for a repaint and sets the wait before
// the next tick; the painter set up in the constructor draws from these fields. Start resets them
// and enables the timer, called by SetActive or, if Active was set during loading, by Loaded. Step
// switches the timer off when there are no lines or the rounds are used up.
constexpr int StartDelay = 5;

int textFlags(TAlignment alignment, bool wordWrap) {
    int flags = Qt::AlignVCenter | (wordWrap ? Qt::TextWordWrap : 0);
    switch (alignment) {
    case taLeftJustify: return flags | Qt::AlignLeft;
    case taRightJustify: return flags | Qt::AlignRight;
    default: return flags | Qt::AlignHCenter;
    }
}

}  // namespace

const TClassInfo& TTextFader::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TTextFader, TGraphicControl>("TTextFader")
                                       .object("Lines", &TTextFader::LinesObject)
                                       .prop("Active", &TTextFader::SetActive)
                                       .prop("LineDelay", &TTextFader::SetLineDelay)
                                       .prop("FadeDelay", &TTextFader::SetFadeDelay)
                                       .prop("FadeStep", &TTextFader::SetFadeStep)
                                       .prop("RepeatCount", &TTextFader::SetRepeatCount)
                                       .prop("WordWrap", &TTextFader::SetWordWrap)
                                       .enumeration("Alignment", &TTextFader::SetAlignment, AlignmentIdents)
                                       .build();
    return info;
}

namespace {
const bool textFaderRegistered = RegisterClass(TTextFader::StaticClassInfo());
}

TTextFader::TTextFader(TComponent* AOwner) : TGraphicControl(AOwner) {
    Impl& d = Internal();
    d.usesSurface = false;
    d.width = 150;
    d.height = 16;
    d.parentColor = true;
    d.style |= csReplicatable;
    timer_ = new TTimer(this);  // owned by the fader
    timer_->SetEnabled(false);
    timer_->SetOnTimer([this](TObject*) { Step(); });
    // A change repaints but does not restart the cycle; if index_ now lies past the end, LineText
    // gives an empty text.
    lines_.OnChange = [this](TObject*) { Invalidate(); };
    d.painter = [this](QPainter& p, const QRect&) {
        QRect r(0, 0, Width(), Height());
        QColor back = QtColorOf(Color());
        int flags = textFlags(alignment_, wordWrap_);
        p.setFont(QtFontOf(Font()));
        p.setPen(QtColorOf(Font().Color()));
        p.fillRect(r, back);
        p.drawText(r, flags, QString::fromUtf8(previous_));
        // index_ needs its own test, because Start sets percent_ to 100 while no line is shown
        // yet.
        if (index_ < 0 || percent_ <= 0) return;
        p.setOpacity(percent_ / 100.0);
        // This fill, at the same opacity, is what fades the old text out; without it the old line
        // would stay fully visible under the new one.
        p.fillRect(r, back);
        p.drawText(r, flags, QString::fromUtf8(LineText(index_)));
    };
}

TTextFader::~TTextFader() = default;

void TTextFader::SetActive(bool value) {
    // Setting the same value again must not restart a running cycle.
    if (active_ == value) return;
    active_ = value;
    if (!active_) timer_->SetEnabled(false);
    else if (!(ComponentState() & csLoading)) Start();
}

void TTextFader::SetWordWrap(bool value) {
    wordWrap_ = value;
    Invalidate();
}

void TTextFader::SetAlignment(TAlignment value) {
    alignment_ = value;
    Invalidate();
}

void TTextFader::Loaded() {
    TGraphicControl::Loaded();
    if (active_) Start();
}

String TTextFader::LineText(int index) const {
    return index >= 0 && index < lines_.Count() ? lines_[index] : String();
}

void TTextFader::Start() {
    index_ = -1;
    percent_ = 100;
    rounds_ = 0;
    previous_.clear();
    Invalidate();
    timer_->SetInterval(StartDelay);
    timer_->SetEnabled(true);
}

void TTextFader::Step() {
    if (percent_ >= 100) {
        // The shown line has been held: the next one starts to fade in.
        if (lines_.Count() == 0) {
            timer_->SetEnabled(false);
            return;
        }
        int next = index_ + 1;
        if (next >= lines_.Count()) {
            if (repeatCount_ > 0 && ++rounds_ >= repeatCount_) {
                timer_->SetEnabled(false);
                return;
            }
            next = 0;
        }
        // Must come before index_ changes, as it saves the line being left.
        previous_ = LineText(index_);
        index_ = next;
        percent_ = 0;
    }
    // At least 1 percent is added, so a fade always ends, and the sum is capped: a step of 30
    // gives 30, 60, 90, 100.
    percent_ = std::min(100, percent_ + std::max(fadeStep_, 1));
    Invalidate();
    // A finished line waits lineDelay_, a fading one fadeDelay_. The minimum of 1 keeps a negative
    // delay from turning into a huge unsigned interval.
    timer_->SetInterval(static_cast<unsigned>(std::max(percent_ >= 100 ? lineDelay_ : fadeDelay_, 1)));
}
