// Message dialogs and message boxes: one modal Qt dialog with an icon, the
// text and a row of buttons. The dialog's "messageIcon" property names its
// icon and its text label is called "message", so tests can read them.
#include "platform/controls/Dialogs.h"

#include "platform/controls/QtControls.h"
#include "platform/controls/QtForms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

#include <utility>
#include <vector>

namespace {

// Shows modal boxes and returns the number of the button pressed. MessageDlg, ShowMessage and
// MessageBoxA each translate their arguments into a BoxDesign, and runBox builds a
// MessageBoxWidget from it and blocks in exec until the box is done. Button clicks, Esc and the
// window's close button all finish through done, whose argument becomes the return value. The mr
// and ID results pass through the same int fields, so each entry point fills in codes of its own
// family.
struct BoxButton {
    String caption;
    int result;
};

// What a box shows and how it may end. Esc and the close button have separate results because a
// caller may want them to differ: MessageDlg with Yes and No returns mrNo (7) for Esc but mrCancel
// (2) for the close button.
struct BoxDesign {
    String caption;
    String text;
    String icon;  // "", "information", "warning", "question", "error"
    std::vector<BoxButton> buttons;
    // Index into buttons, in the order they are shown.
    int defaultIndex = 0;
    int escapeResult = 0;  // 0: Esc presses nothing
    bool closable = true;
    // Used only when closable is true.
    int closeResult = 0;
};

// Builds its whole content in the constructor and keeps only the values that the key, Esc and
// close handlers need afterwards.
class MessageBoxWidget : public QDialog {
public:
    MessageBoxWidget(QWidget* parent, const BoxDesign& design)
        : QDialog(parent), escapeResult_(design.escapeResult), closable_(design.closable), closeResult_(design.closeResult) {
        // CustomizeWindowHint turns off the default title bar buttons, so the close button appears
        // only when it is asked for below.
        Qt::WindowFlags f = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (design.closable) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        setWindowFlags(f);
        setWindowModality(Qt::ApplicationModal);
        setWindowTitle(QString::fromUtf8(design.caption));
        setProperty("messageIcon", QString::fromUtf8(design.icon));

        auto* body = new QHBoxLayout;
        body->setSpacing(12);
        QStyle::StandardPixmap pixmap = QStyle::SP_MessageBoxInformation;
        if (design.icon == "warning") pixmap = QStyle::SP_MessageBoxWarning;
        else if (design.icon == "question") pixmap = QStyle::SP_MessageBoxQuestion;
        else if (design.icon == "error") pixmap = QStyle::SP_MessageBoxCritical;
        if (!design.icon.empty()) {
            auto* icon = new QLabel;
            icon->setObjectName("icon");
            icon->setPixmap(style()->standardIcon(pixmap).pixmap(32, 32));
            icon->setAlignment(Qt::AlignTop);
            body->addWidget(icon);
        }
        // A line may end in CR LF, LF or a lone CR, as on other systems.
        QString shown = QString::fromUtf8(design.text);
        // The pair must be replaced first: with the lone CR first, "a\r\nb" would become "a\n\nb"
        // and show an empty line.
        shown.replace("\r\n", "\n").replace('\r', '\n');
        auto* text = new QLabel(shown);
        text->setObjectName("message");
        // Without this QLabel guesses the format, and a message containing tags could be rendered
        // as markup.
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setMinimumWidth(160);
        body->addWidget(text, 1);

        auto* row = new QHBoxLayout;
        row->addStretch(1);
        QPushButton* defaultButton = nullptr;
        for (size_t i = 0; i < design.buttons.size(); ++i) {
            auto* b = new QPushButton(QString::fromUtf8(design.buttons[i].caption));
            b->setAutoDefault(true);
            b->setMinimumWidth(75);
            int result = design.buttons[i].result;
            // The result is captured by value because the lambda runs long after this loop's
            // variable is gone.
            connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
            row->addWidget(b);
            buttons_.push_back({accessKey(b->text()), b});
            if (static_cast<int>(i) == design.defaultIndex) defaultButton = b;
        }
        row->addStretch(1);

        // The labels and buttons were created without a parent; nesting their layouts in the
        // dialog's own layout makes them its children, so they are destroyed with it.
        auto* all = new QVBoxLayout(this);
        all->addLayout(body);
        all->addSpacing(8);
        all->addLayout(row);
        // Done only now because setDefault registers the button with its dialog, which it has once
        // the layouts are nested.
        if (defaultButton) {
            defaultButton->setDefault(true);
            defaultButton->setFocus(Qt::OtherFocusReason);
        }
    }

protected:
    // A plain letter presses the button whose access key it is, as Alt with it does.
    void keyPressEvent(QKeyEvent* e) override {
        // Shift is allowed, and the key is lower-cased, so both y and Y press "&Yes". Enter and
        // Esc match no access key and go on to QDialog, which presses the default button or calls
        // reject.
        if (!(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && !e->text().isEmpty()) {
            QChar key = e->text().at(0).toLower();
            for (auto& [access, button] : buttons_)
                if (!access.isNull() && access == key && button->isEnabled()) {
                    button->click();
                    return;
                }
        }
        QDialog::keyPressEvent(e);
    }
    // QDialog calls this for Esc. With an escapeResult of 0 it does nothing and the box stays
    // open.
    void reject() override {
        if (escapeResult_) done(escapeResult_);
    }
    // Does not go through reject, so closing the window gives closeResult and not escapeResult.
    // The refusal also covers close requests that do not come from the title bar button.
    void closeEvent(QCloseEvent* e) override {
        if (!closable_) {
            e->ignore();
            return;
        }
        e->accept();
        done(closeResult_);
    }

private:
    // The character after a single '&' of a caption, lower-cased; none without one.
    static QChar accessKey(const QString& caption) {
        for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
            if (caption[i] != '&') continue;
            if (caption[i + 1] != '&') return caption[i + 1].toLower();
            // Skips the second half of "&&", which stands for a literal ampersand, so that it is
            // not taken as the start of an access key.
            ++i;
        }
        return QChar();
    }

    // In row order, and the first match wins: with both "&All" and "Yes to &All" shown, the letter
    // a presses "&All". The pointers do not own the buttons.
    std::vector<std::pair<QChar, QPushButton*>> buttons_;
    int escapeResult_;
    bool closable_;
    int closeResult_;
};

// The owner may be null; it only serves to find the form above which the box is kept.
int runBox(TWinControl* owner, const BoxDesign& design) {
    // A box can be opened from a mouse handler while a control still holds the capture, which must
    // not last through the modal loop.
    ReleaseCapture();
    // Declared before the box, so it lives through exec and is destroyed after the box.
    ModalActivation activation;
    MessageBoxWidget box(nullptr, design);
    // Kept above its owner's window without being its child.
    if (owner)
        if (TCustomForm* form = GetParentForm(owner))
            if (QWidget* w = form->Internal().widget; w && w->windowHandle()) {
                // winId forces the native window into existence; until then windowHandle would
                // return null.
                box.winId();
                box.windowHandle()->setTransientParent(w->windowHandle());
            }
    return box.exec();
}

String applicationTitle() { return Application ? Application->Title() : String(); }

}  // namespace

// Buttons is a set of bits; the table fixes the order in which they appear, whatever the order the
// caller combined them in.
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
    BoxDesign design;
    design.text = Msg;
    switch (DlgType) {
    case mtWarning:
        design.caption = "Warning";
        design.icon = "warning";
        break;
    case mtError:
        design.caption = "Error";
        design.icon = "error";
        break;
    case mtInformation:
        design.caption = "Information";
        design.icon = "information";
        break;
    case mtConfirmation:
        design.caption = "Confirm";
        design.icon = "question";
        break;
    // Leaves the icon name empty, so no icon is shown.
    case mtCustom: design.caption = applicationTitle(); break;
    }
    // Enter prefers OK, then Yes, then the first button; Esc prefers Cancel, then No, then OK, and
    // otherwise does nothing. For mbNo with mbOK the row is No, OK: the default index is 1 and Esc
    // returns mrNo.
    TMsgDlgButtons defaultBit = (Buttons & mbOK) ? mbOK : (Buttons & mbYes) ? mbYes : 0;
    TMsgDlgButtons cancelBit = (Buttons & mbCancel) ? mbCancel : (Buttons & mbNo) ? mbNo : (Buttons & mbOK) ? mbOK : 0;
    for (auto& b : order) {
        if (!(Buttons & b.bit)) continue;
        // The size before the push is the index this button is about to get.
        if (b.bit == defaultBit) design.defaultIndex = static_cast<int>(design.buttons.size());
        if (b.bit == cancelBit) design.escapeResult = b.result;
        design.buttons.push_back({b.caption, b.result});
    }
    if (!defaultBit) design.defaultIndex = 0;
    design.closeResult = mrCancel;
    return runBox(nullptr, design);
}

void ShowMessage(const String& Msg) {
    BoxDesign design;
    design.caption = applicationTitle();
    design.text = Msg;
    design.buttons = {{"OK", mrOk}};
    design.escapeResult = mrOk;
    design.closeResult = mrCancel;
    runBox(nullptr, design);
}

// Flags is read in groups of four bits: the lowest chooses the buttons, the next the icon, the
// third the default button. An empty caption becomes "Error".
int MessageBoxA(TWinControl* Owner, const String& Text, const String& Caption, unsigned Flags) {
    BoxDesign design;
    design.caption = Caption.empty() ? String("Error") : Caption;
    design.text = Text;
    switch (Flags & 0xF0) {
    case MB_ICONERROR: design.icon = "error"; break;
    case MB_ICONQUESTION: design.icon = "question"; break;
    case MB_ICONWARNING: design.icon = "warning"; break;
    case MB_ICONINFORMATION: design.icon = "information"; break;
    default: break;
    }
    switch (Flags & 0xF) {
    case MB_OKCANCEL:
        design.buttons = {{"OK", IDOK}, {"Cancel", IDCANCEL}};
        design.escapeResult = design.closeResult = IDCANCEL;
        break;
    case MB_ABORTRETRYIGNORE:
        design.buttons = {{"&Abort", IDABORT}, {"&Retry", IDRETRY}, {"&Ignore", IDIGNORE}};
        // The escape result stays 0 as well, so the user has to choose one of the buttons.
        design.closable = false;
        break;
    case MB_YESNOCANCEL:
        design.buttons = {{"&Yes", IDYES}, {"&No", IDNO}, {"Cancel", IDCANCEL}};
        design.escapeResult = design.closeResult = IDCANCEL;
        break;
    case MB_YESNO:
        design.buttons = {{"&Yes", IDYES}, {"&No", IDNO}};
        design.closable = false;
        break;
    case MB_RETRYCANCEL:
        design.buttons = {{"&Retry", IDRETRY}, {"Cancel", IDCANCEL}};
        design.escapeResult = design.closeResult = IDCANCEL;
        break;
    default:
        design.buttons = {{"OK", IDOK}};
        design.escapeResult = design.closeResult = IDOK;
        break;
    }
    // Counted from 0 and limited to the last button: with MB_YESNO, 0x100 makes No the default,
    // and 0x200 is cut from 2 to 1 and does the same.
    design.defaultIndex = std::min(static_cast<int>((Flags >> 8) & 0xF), static_cast<int>(design.buttons.size()) - 1);
    return runBox(Owner, design);
}
