// Radio buttons over QRadioButton: Qt's auto-exclusive group of siblings is
// the group, and the widget's state is the one truth about the choice.
#include "platform/controls/RadioButton.h"

#include "platform/controls/QtControls.h"

#include <QRadioButton>
#include <QSignalBlocker>

namespace {

// The whole control reacts to the mouse, not only its mark and caption.
class RadioWidget : public ControlWidget<QRadioButton> {
public:
    using ControlWidget<QRadioButton>::ControlWidget;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace

struct TRadioButton::RadioImpl {
    QRadioButton* button = nullptr;
};

const TClassInfo& TRadioButton::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TRadioButton, TWinControl>("TRadioButton").prop("Checked", &TRadioButton::SetChecked).build();
    return info;
}

namespace {
const bool radioButtonRegistered = RegisterClass(TRadioButton::StaticClassInfo());
}

TRadioButton::TRadioButton(TComponent* AOwner) : TWinControl(AOwner), radio_(std::make_unique<RadioImpl>()) {
    Impl& d = Internal();
    d.width = 113;
    d.height = 17;
    // OnClick comes from choosing, not from every mouse click.
    d.style = csCaptureMouse | csSetCaption | csDoubleClicks;
    auto* w = new RadioWidget(this);
    radio_->button = w;
    w->setAutoExclusive(true);
    QObject::connect(w, &QRadioButton::clicked, w, [this, w] {
        if (w->control()) Guarded([this] { Internal().callClick(); });
    });
    d.attachWidget(w);
    SetTabStop(true);
}

TRadioButton::~TRadioButton() = default;

bool TRadioButton::Checked() const { return radio_->button->isChecked(); }

void TRadioButton::SetChecked(bool value) {
    QRadioButton* w = radio_->button;
    if (value == w->isChecked()) return;
    {
        QSignalBlocker block(w);
        // An auto-exclusive button cannot be unchecked by itself.
        w->setAutoExclusive(value);
        w->setChecked(value);
        w->setAutoExclusive(true);
    }
    if (value && !(ComponentState() & csLoading)) Internal().callClick();
}

void TRadioButton::TextChanged() { radio_->button->setText(QString::fromUtf8(Caption())); }
