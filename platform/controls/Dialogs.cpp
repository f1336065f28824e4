// Message dialogs and message boxes: one modal Qt dialog with an icon, the
// text and a row of buttons. The dialog's "messageIcon" property names its
// icon and its text label is called "message", so tests can read them.
#include "platform/controls/Dialogs.h"

#include "platform/controls/QtControls.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

#include <vector>

namespace {

struct BoxButton {
    String caption;
    int result;
};

struct BoxSpec {
    String caption;
    String text;
    String icon;  // "", "information", "warning", "question", "error"
    std::vector<BoxButton> buttons;
    int defaultIndex = 0;
    int escapeResult = 0;  // 0: Esc presses nothing
    bool closable = true;
    int closeResult = 0;
};

class MessageBoxWidget : public QDialog {
public:
    MessageBoxWidget(QWidget* parent, const BoxSpec& spec)
        : QDialog(parent), escapeResult_(spec.escapeResult), closable_(spec.closable), closeResult_(spec.closeResult) {
        Qt::WindowFlags f = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (spec.closable) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        setWindowFlags(f);
        setWindowModality(Qt::ApplicationModal);
        setWindowTitle(QString::fromUtf8(spec.caption));
        setProperty("messageIcon", QString::fromUtf8(spec.icon));

        auto* body = new QHBoxLayout;
        body->setSpacing(12);
        QStyle::StandardPixmap pixmap = QStyle::SP_MessageBoxInformation;
        if (spec.icon == "warning") pixmap = QStyle::SP_MessageBoxWarning;
        else if (spec.icon == "question") pixmap = QStyle::SP_MessageBoxQuestion;
        else if (spec.icon == "error") pixmap = QStyle::SP_MessageBoxCritical;
        if (!spec.icon.empty()) {
            auto* icon = new QLabel;
            icon->setObjectName("icon");
            icon->setPixmap(style()->standardIcon(pixmap).pixmap(32, 32));
            icon->setAlignment(Qt::AlignTop);
            body->addWidget(icon);
        }
        auto* text = new QLabel(QString::fromUtf8(spec.text));
        text->setObjectName("message");
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setMinimumWidth(160);
        body->addWidget(text, 1);

        auto* row = new QHBoxLayout;
        row->addStretch(1);
        QPushButton* defaultButton = nullptr;
        for (size_t i = 0; i < spec.buttons.size(); ++i) {
            auto* b = new QPushButton(QString::fromUtf8(spec.buttons[i].caption));
            b->setAutoDefault(true);
            b->setMinimumWidth(75);
            int result = spec.buttons[i].result;
            connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
            row->addWidget(b);
            if (static_cast<int>(i) == spec.defaultIndex) defaultButton = b;
        }
        row->addStretch(1);

        auto* all = new QVBoxLayout(this);
        all->addLayout(body);
        all->addSpacing(8);
        all->addLayout(row);
        if (defaultButton) {
            defaultButton->setDefault(true);
            defaultButton->setFocus(Qt::OtherFocusReason);
        }
    }

protected:
    void reject() override {
        if (escapeResult_) done(escapeResult_);
    }
    void closeEvent(QCloseEvent* e) override {
        if (!closable_) {
            e->ignore();
            return;
        }
        e->accept();
        done(closeResult_);
    }

private:
    int escapeResult_;
    bool closable_;
    int closeResult_;
};

int runBox(TWinControl* owner, const BoxSpec& spec) {
    ReleaseCapture();
    MessageBoxWidget box(nullptr, spec);
    // Kept above its owner's window without being its child.
    if (owner)
        if (TCustomForm* form = GetParentForm(owner))
            if (QWidget* w = form->Internal().widget; w && w->windowHandle()) {
                box.winId();
                box.windowHandle()->setTransientParent(w->windowHandle());
            }
    return box.exec();
}

String applicationTitle() { return Application ? Application->Title() : String(); }

}  // namespace

int MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int) {
    static const struct {
        TMsgDlgButtons bit;
        const char* caption;
        int result;
    } order[] = {
        {mbYes, "&Yes", mrYes},          {mbNo, "&No", mrNo},
        {mbOK, "OK", mrOk},              {mbCancel, "Cancel", mrCancel},
        {mbAbort, "&Abort", mrAbort},    {mbRetry, "&Retry", mrRetry},
        {mbIgnore, "&Ignore", mrIgnore}, {mbAll, "&All", mrAll},
        {mbNoToAll, "N&o to All", mrNoToAll}, {mbYesToAll, "Yes to &All", mrYesToAll},
        {mbHelp, "&Help", mrNone},
    };
    BoxSpec spec;
    spec.text = Msg;
    switch (DlgType) {
    case mtWarning:
        spec.caption = "Warning";
        spec.icon = "warning";
        break;
    case mtError:
        spec.caption = "Error";
        spec.icon = "error";
        break;
    case mtInformation:
        spec.caption = "Information";
        spec.icon = "information";
        break;
    case mtConfirmation:
        spec.caption = "Confirm";
        spec.icon = "question";
        break;
    case mtCustom: spec.caption = applicationTitle(); break;
    }
    TMsgDlgButtons defaultBit = (Buttons & mbOK) ? mbOK : (Buttons & mbYes) ? mbYes : 0;
    TMsgDlgButtons cancelBit = (Buttons & mbCancel) ? mbCancel : (Buttons & mbNo) ? mbNo : (Buttons & mbOK) ? mbOK : 0;
    for (auto& b : order) {
        if (!(Buttons & b.bit)) continue;
        if (b.bit == defaultBit) spec.defaultIndex = static_cast<int>(spec.buttons.size());
        if (b.bit == cancelBit) spec.escapeResult = b.result;
        spec.buttons.push_back({b.caption, b.result});
    }
    if (!defaultBit) spec.defaultIndex = 0;
    spec.closeResult = mrCancel;
    return runBox(nullptr, spec);
}

void ShowMessage(const String& Msg) {
    BoxSpec spec;
    spec.caption = applicationTitle();
    spec.text = Msg;
    spec.buttons = {{"OK", mrOk}};
    spec.escapeResult = mrOk;
    spec.closeResult = mrCancel;
    runBox(nullptr, spec);
}

int MessageBoxA(TWinControl* Owner, const String& Text, const String& Caption, unsigned Flags) {
    BoxSpec spec;
    spec.caption = Caption.empty() ? String("Error") : Caption;
    spec.text = Text;
    switch (Flags & 0xF0) {
    case MB_ICONERROR: spec.icon = "error"; break;
    case MB_ICONQUESTION: spec.icon = "question"; break;
    case MB_ICONWARNING: spec.icon = "warning"; break;
    case MB_ICONINFORMATION: spec.icon = "information"; break;
    default: break;
    }
    switch (Flags & 0xF) {
    case MB_OKCANCEL:
        spec.buttons = {{"OK", IDOK}, {"Cancel", IDCANCEL}};
        spec.escapeResult = spec.closeResult = IDCANCEL;
        break;
    case MB_ABORTRETRYIGNORE:
        spec.buttons = {{"&Abort", IDABORT}, {"&Retry", IDRETRY}, {"&Ignore", IDIGNORE}};
        spec.closable = false;
        break;
    case MB_YESNOCANCEL:
        spec.buttons = {{"&Yes", IDYES}, {"&No", IDNO}, {"Cancel", IDCANCEL}};
        spec.escapeResult = spec.closeResult = IDCANCEL;
        break;
    case MB_YESNO:
        spec.buttons = {{"&Yes", IDYES}, {"&No", IDNO}};
        spec.closable = false;
        break;
    case MB_RETRYCANCEL:
        spec.buttons = {{"&Retry", IDRETRY}, {"Cancel", IDCANCEL}};
        spec.escapeResult = spec.closeResult = IDCANCEL;
        break;
    default:
        spec.buttons = {{"OK", IDOK}};
        spec.escapeResult = spec.closeResult = IDOK;
        break;
    }
    spec.defaultIndex = std::min(static_cast<int>((Flags >> 8) & 0xF), static_cast<int>(spec.buttons.size()) - 1);
    return runBox(Owner, spec);
}
