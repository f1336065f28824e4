// Labels (drawn on the parent), push buttons (QPushButton), text inputs
// (QLineEdit), drop-down lists (QComboBox), memos (QPlainTextEdit) and check
// boxes (QCheckBox).
#include "platform/controls/StdCtrls.h"

#include "platform/controls/Forms.h"
#include "platform/controls/QtControls.h"
#include "platform/graphics/QtGraphics.h"
#include "platform/shell/WindowHandles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QValidator>

#include <functional>
#include <limits>

namespace {

// Gives the horizontal part of the drawing flags; the label's painter adds the vertical and
// wrapping parts. The default branch takes taLeftJustify and any value outside the enumeration, so
// a stray value still draws at the left.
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
    // Built on the first call and then shared. Being local to the function, it is ready even when
    // the registration below asks for it during static initialization.
    static const TClassInfo info = ClassBuilder<TLabel, TGraphicControl>("TLabel")
                                       .prop("AutoSize", &TLabel::SetAutoSize)
                                       .prop("Transparent", &TLabel::SetTransparent)
                                       .prop("WordWrap", &TLabel::SetWordWrap)
                                       .enumeration("Alignment", &TLabel::SetAlignment, AlignmentIdents)
                                       .build();
    return info;
}

namespace {
// The constant exists for its initializer, which registers the class while the program starts. The
// other classes here register in the same way.
const bool labelRegistered = RegisterClass(TLabel::StaticClassInfo());
}

// A label has no Qt widget here: the painter draws it in its own coordinates, from (0, 0). It
// reads the fields anew at each painting, so a setter that changes only the look needs no more
// than Invalidate.
TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    Impl& d = Internal();
    d.usesSurface = false;
    d.width = 65;
    d.height = 17;
    d.parentColor = true;
    // Added to the inherited style bits, while the button, combo box and check box constructors
    // below replace the whole set.
    d.style |= csReplicatable;
    d.painter = [this](QPainter& p, const QRect&) {
        QRect r(0, 0, Width(), Height());
        // The background must go down before the text. A transparent label skips it, and what is
        // already painted below stays visible.
        if (!transparent_) p.fillRect(r, QtColorOf(Color()));
        p.setFont(QtFontOf(Font()));
        p.setPen(QtColorOf(Enabled() ? Font().Color() : clGrayText));
        int flags = alignmentFlags(alignment_) | Qt::AlignTop | (wordWrap_ ? Qt::TextWordWrap : 0);
        p.drawText(r, flags, ShownCaption(Caption()));
    };
}

// Switching it off leaves the label at its last size, because AdjustSize then returns at once.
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

// With AutoSize off AdjustSize does nothing, yet the text breaks differently, so the repaint is
// asked for separately.
void TLabel::SetWordWrap(bool value) {
    wordWrap_ = value;
    AdjustSize();
    Invalidate();
}

// Measures the caption as the painter draws it, with the same font, the same ShownCaption text and
// the same wrapping, and then sets the bounds. With wrapping the width is given and the height
// follows; without it both come from the text.
void TLabel::AdjustSize() {
    if (!autoSize_) return;
    QFontMetrics fm(QtFontOf(Font()));
    QString text = ShownCaption(Caption());
    // An empty caption is measured as one space, so the label keeps the height of a line instead
    // of shrinking to nothing.
    if (text.isEmpty()) text = " ";
    int w, h;
    if (wordWrap_) {
        // The present width is the wrapping limit, raised to at least 1 so that the rectangle is
        // never empty. The large height only leaves room for the lines to run down.
        QRect r = fm.boundingRect(QRect(0, 0, std::max(Width(), 1), 100000), Qt::TextWordWrap, text);
        w = Width();
        h = r.height();
    } else {
        QRect r = fm.boundingRect(QRect(0, 0, 100000, 100000), 0, text);
        w = r.width();
        h = r.height();
    }
    int left = Left();
    // Keeps the right edge in place: with Left 100, Width 65 and a text 40 wide, left becomes 125
    // and the edge stays at 165. This needs the old width, so it comes before SetBounds. Other
    // alignments keep the left edge.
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
    // In a Qt dialog an auto-default button becomes the default one on getting the focus. Off, so
    // that the mark follows SetDefault.
    w->setAutoDefault(false);
    // The button is looked up through the widget at the time of the click, and a widget without a
    // control ignores the click. Calling the virtual Click gives mouse and keyboard the same path
    // as a call from the program.
    QObject::connect(w, &QPushButton::clicked, w, [w] {
        if (auto* button = static_cast<TButton*>(w->control())) Guarded([button] { button->Click(); });
    });
    d.attachWidget(w);
    SetTabStop(true);
}

// The field is set first, so Default() answers correctly whatever the cast to QPushButton yields.
void TButton::SetDefault(bool value) {
    default_ = value;
    if (auto* b = dynamic_cast<QPushButton*>(Internal().ensureWidget())) b->setDefault(value);
}

// The form gets the result before the OnClick handler runs, so the handler finds it already set. A
// button whose ModalResult is mrNone also writes that value, replacing an earlier result. A button
// outside a form just clicks.
void TButton::Click() {
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(modalResult_);
    TWinControl::Click();
}

// The caption goes over with its '&', since QPushButton itself reads that as the access key.
void TButton::TextChanged() {
    if (auto* b = dynamic_cast<QPushButton*>(Internal().ensureWidget())) b->setText(QString::fromUtf8(Caption()));
}

// ---- inputs: shared ------------------------------------------------------------------

namespace {

// Characters of a text (not UTF-16 units).
qsizetype charCount(const QString& s) { return s.toUcs4().size(); }

// True while the component is being loaded. The Change methods and SetChecked ask it so that
// values set during loading do not run the program's handlers.
bool isLoading(const TComponent* c) { return (c->ComponentState() & csLoading) != 0; }

}  // namespace

// ---- TEdit ----------------------------------------------------------------------------

namespace {

// Judges what the user types into an edit against the text it had before:
// ES_NUMBER refuses inserted characters other than 0 to 9, MaxLength refuses
// growing beyond its limit. Text set by the program is never judged (QLineEdit
// does not validate setText), so it shows unchanged.
class EditValidator : public QValidator {
public:
    // Style and limit come as functions, so a later SetStyle or SetMaxLength counts from the next
    // keystroke without touching the validator. The accepted text is a pointer into the edit's own
    // state, which must exist for as long as the validator can be asked.
    EditValidator(QObject* parent, std::function<long()> style, std::function<int()> maxLength,
                  const QString* accepted)
        : QValidator(parent), style_(std::move(style)), maxLength_(std::move(maxLength)), accepted_(accepted) {}

    // Answers Acceptable or Invalid, never Intermediate; on Invalid QLineEdit takes the user's
    // change back as a whole. A paste that is too long is therefore refused, not cut to fit.
    State validate(QString& input, int&) const override {
        const QString& before = *accepted_;
        // The text already shown passes even when it breaks the rules, since the program may have
        // set it.
        if (input == before) return Acceptable;
        // Only the new characters are judged, so letters set by the program do not block typing.
        // From "12a4" to "12a54" the head is 3 and the tail 1, which leaves just the "5" to check.
        if (style_() & ES_NUMBER) {
            // The inserted part: what lies between the common beginning and end.
            qsizetype head = 0, max = std::min(input.size(), before.size());
            while (head < max && input[head] == before[head]) ++head;
            // The tail may not run into the head. Typing a third "a" after "aa" gives head 2 and
            // room for a tail of 0, so the new "a" is checked and refused; an unlimited tail of 2
            // would leave nothing to check.
            qsizetype tail = 0;
            while (tail < max - head && input[input.size() - 1 - tail] == before[before.size() - 1 - tail]) ++tail;
            // After a plain deletion this range is empty, so deleting passes.
            for (qsizetype i = head; i < input.size() - tail; ++i)
                if (input[i] < '0' || input[i] > '9') return Invalid;
        }
        // A text over the limit may still shrink or keep its length. With a limit of 5 and 8
        // characters set by the program, deleting down to 7 passes and growing to 9 is refused.
        int limit = maxLength_();
        if (limit > 0) {
            qsizetype n = charCount(input);
            if (n > limit && n > charCount(before)) return Invalid;
        }
        return Acceptable;
    }

private:
    std::function<long()> style_;
    std::function<int()> maxLength_;
    // Not owned: it points to EditImpl::accepted, which SetText and the textChanged handler keep
    // current.
    const QString* accepted_;
};

}  // namespace

// The Qt side of an edit. The validator holds the address of accepted, so this object must stay
// where it is while the validator is in use.
struct TEdit::EditImpl {
    QLineEdit* line = nullptr;
    QString accepted;  // the text as last shown, for the validator
    bool settingText = false;
};

const TClassInfo& TEdit::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TEdit, TWinControl>("TEdit")
                                       .prop("Text", &TEdit::SetText)
                                       .prop("MaxLength", &TEdit::SetMaxLength)
                                       .prop("ReadOnly", &TEdit::SetReadOnly)
                                       .enumeration("BorderStyle", &TEdit::SetBorderStyle, ControlBorderStyleIdents)
                                       .event("OnChange", &TEdit::OnChange)
                                       .build();
    return info;
}

namespace {
const bool editRegistered = RegisterClass(TEdit::StaticClassInfo());
}

// Sets up one path for all changes of the text: QLineEdit reports textChanged for typing and for
// SetText alike, and the handler records the text and calls Change.
TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner), edit_(std::make_unique<EditImpl>()) {
    Impl& d = Internal();
    d.width = 121;
    d.height = 21;
    d.color = clWindow;
    // Clicks reach OnClick through the platform's mouse routing.
    auto* w = new ControlWidget<QLineEdit>(this);
    edit_->line = w;
    // The program may show any length; typing is limited by the validator.
    w->setMaxLength(std::numeric_limits<int>::max());
    // The validator belongs to the line edit and dies with it, but its functions read this
    // control; the destructor detaches it for that reason.
    w->setValidator(new EditValidator(w, [this] { return style_; }, [this] { return maxLength_; }, &edit_->accepted));
    // The accepted text is updated before Change, so the next edit is compared with the right text
    // even if an OnChange handler sets another one. A line edit that no longer has its control is
    // ignored.
    QObject::connect(w, &QLineEdit::textChanged, w, [this, w](const QString& text) {
        if (!w->control()) return;
        edit_->accepted = text;
        Guarded([this] { Change(); });
    });
    d.attachWidget(w);
    SetTabStop(true);
    // Gives the edit a window handle through which GWL_STYLE reads style_ and writes through
    // SetStyle, so that ReadOnly follows a style set that way.
    handle_ = RegisterWindowHandle({GWL_STYLE, [this] { return style_; }, [this](long v) { SetStyle(v); }, {}});
    PushInputPalette(w, this);
}

TEdit::~TEdit() {
    // The line edit outlives this object for a moment (it loses the focus
    // while the control goes away): it must not ask the validator, which
    // reads this edit's state, any more.
    edit_->line->setValidator(nullptr);
    // The registered functions capture this edit, so the handle has to go before the edit does.
    UnregisterWindowHandle(handle_);
}

String TEdit::Text() const { return edit_->line->text().toUtf8().toStdString(); }

// Setting the same text again returns early: no OnChange runs and the cursor stays where the user
// left it.
void TEdit::SetText(const String& value) {
    QString text = QString::fromUtf8(value);
    if (text == edit_->line->text()) return;
    // Recorded before setText, so the validator finds the new text equal to the accepted one if it
    // is asked about it.
    edit_->accepted = text;
    edit_->line->setText(text);
    // Shown from its first character, as a desktop edit shows a text set by the program.
    edit_->line->setCursorPosition(0);
}

// A negative limit becomes 0, which means no limit. Text already shown is not shortened.
void TEdit::SetMaxLength(int value) { maxLength_ = std::max(value, 0); }

// Read-only is kept in the field, in the ES_READONLY bit and in the line edit; this method and
// SetStyle must each keep all three in step.
void TEdit::SetReadOnly(bool value) {
    readOnly_ = value;
    style_ = value ? (style_ | ES_READONLY) : (style_ & ~ES_READONLY);
    edit_->line->setReadOnly(value);
}

// Any value other than bsNone counts as bsSingle.
void TEdit::SetBorderStyle(TBorderStyle value) {
    borderStyle_ = value == bsNone ? bsNone : bsSingle;
    edit_->line->setFrame(borderStyle_ == bsSingle);
    // Without a frame the text starts at the input's top, not in its middle.
    edit_->line->setAlignment(Qt::AlignLeft | (borderStyle_ == bsSingle ? Qt::AlignVCenter : Qt::AlignTop));
}

// Takes over all bits as given. Only ES_READONLY needs passing on to the line edit; ES_NUMBER
// works by itself because the validator reads style_ at each edit.
void TEdit::SetStyle(long value) {
    style_ = value;
    bool ro = (value & ES_READONLY) != 0;
    if (ro != readOnly_) {
        readOnly_ = ro;
        edit_->line->setReadOnly(ro);
    }
}

void TEdit::SelectAll() { edit_->line->selectAll(); }

void TEdit::Change() {
    if (isLoading(this)) return;
    if (OnChange) OnChange(this);
}

// The line edit does not follow the control's Font and Color by itself, so every change of either
// is pushed to it.
void TEdit::FontChanged() { PushInputPalette(edit_->line, this); }
void TEdit::ColorChanged() { PushInputPalette(edit_->line, this); }

// ---- TComboBox ------------------------------------------------------------------------

struct TComboBox::ComboImpl {
    QComboBox* box = nullptr;
    // The master list: the rows of the box are a copy, rebuilt whenever this list reports a
    // change.
    TStrings items;
    bool filling = false;  // the program is changing the list or the text
};

const TClassInfo& TComboBox::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TComboBox, TWinControl>("TComboBox")
                                       .prop("Text", &TComboBox::SetText)
                                       .object("Items", &TComboBox::ItemsObject)
                                       .prop("ItemIndex", &TComboBox::SetItemIndex)
                                       .prop("DropDownCount", &TComboBox::SetDropDownCount)
                                       .prop("ItemHeight", &TComboBox::SetItemHeight)
                                       .enumeration("Style", &TComboBox::SetStyle,
                                                    {{"csDropDown", csDropDown},
                                                     {"csSimple", csSimple},
                                                     {"csDropDownList", csDropDownList}})
                                       .event("OnChange", &TComboBox::OnChange)
                                       .build();
    return info;
}

namespace {
const bool comboRegistered = RegisterClass(TComboBox::StaticClassInfo());
}

// Connects three Qt signals. Which of the first two counts as a change depends on the style, so
// that one pick in an editable box, which alters both text and index, does not run OnChange twice.
TComboBox::TComboBox(TComponent* AOwner) : TWinControl(AOwner), combo_(std::make_unique<ComboImpl>()) {
    Impl& d = Internal();
    d.width = 145;
    d.height = 21;
    d.color = clWindow;
    // OnClick comes from picking an item, not from every mouse click.
    d.style = csCaptureMouse | csSetCaption | csDoubleClicks;
    auto* w = new ControlWidget<QComboBox>(this);
    combo_->box = w;
    w->setEditable(true);
    // Otherwise Enter would add the typed text to the rows of the box, which would then differ
    // from Items.
    w->setInsertPolicy(QComboBox::NoInsert);
    w->setMaxVisibleItems(dropDownCount_);
    w->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    QObject::connect(w, &QComboBox::editTextChanged, w, [this, w](const QString&) {
        if (!w->control() || combo_->filling || style_ == csDropDownList) return;
        Guarded([this] { Change(); });
    });
    // Without an input line a new index is the sign of a change. The filling test keeps the
    // program's own changes quiet.
    QObject::connect(w, &QComboBox::currentIndexChanged, w, [this, w](int) {
        if (!w->control() || combo_->filling || style_ != csDropDownList) return;
        Guarded([this] { Change(); });
    });
    // Qt sends activated for the user's picks, also when the same item is picked again, so it
    // needs no filling test. Such a repeated pick runs OnClick without OnChange.
    QObject::connect(w, &QComboBox::activated, w, [this, w](int) {
        if (!w->control()) return;
        Guarded([this] { Click(); });
    });
    // Rebuilds the rows and restores the choice by its text, not its number: if "b" was row 1 and
    // an item is inserted above it, row 2 is picked afterwards.
    combo_->items.OnChange = [this](TObject*) {
        QComboBox* box = combo_->box;
        combo_->filling = true;
        // Must be read before clear, which removes the rows the text may come from.
        QString text = QString::fromUtf8(Text());
        box->clear();
        for (const String& item : combo_->items.Lines()) box->addItem(QString::fromUtf8(item));
        // SetText raises and lowers the flag itself, so it is lowered here first; it is a plain
        // flag and does not count nested uses.
        combo_->filling = false;
        SetText(text.toUtf8().toStdString());
    };
    d.attachWidget(w);
    SetTabStop(true);
    PushInputPalette(w, this);
}

// The list's handler captures this control, so it is removed before the members are destroyed.
TComboBox::~TComboBox() { combo_->items.OnChange = nullptr; }

String TComboBox::Text() const { return combo_->box->currentText().toUtf8().toStdString(); }

// Picks the first row with exactly this text, so among equal items the topmost wins. Without a
// match an editable box shows the text as typed text, and a csDropDownList box ends with nothing
// picked. OnChange does not run.
void TComboBox::SetText(const String& value) {
    QComboBox* box = combo_->box;
    QString text = QString::fromUtf8(value);
    int match = -1;
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i) == text) {
            match = i;
            break;
        }
    combo_->filling = true;
    if (match >= 0) box->setCurrentIndex(match);
    else if (box->isEditable()) box->setEditText(text);
    else box->setCurrentIndex(-1);
    combo_->filling = false;
}

TStrings& TComboBox::Items() { return combo_->items; }

// Qt keeps the current index while the user types over a picked item. If "b" was picked and the
// line now reads "bx", the texts differ and the answer is -1.
int TComboBox::ItemIndex() const {
    QComboBox* box = combo_->box;
    int i = box->currentIndex();
    if (i >= 0 && box->itemText(i) == box->currentText()) return i;
    return -1;
}

// Any value outside the rows, not just -1, clears the choice and, in an editable box, the text
// too. OnChange stays quiet.
void TComboBox::SetItemIndex(int value) {
    QComboBox* box = combo_->box;
    combo_->filling = true;
    if (value < 0 || value >= box->count()) {
        box->setCurrentIndex(-1);
        if (box->isEditable()) box->setEditText(QString());
    } else {
        box->setCurrentIndex(value);
    }
    combo_->filling = false;
}

// At least one row is shown, so 0 and negative values become 1.
void TComboBox::SetDropDownCount(int value) {
    dropDownCount_ = std::max(value, 1);
    combo_->box->setMaxVisibleItems(dropDownCount_);
}

// Switches between the editable and the pick-only box and carries the text across. csSimple is
// handled like csDropDown.
void TComboBox::SetStyle(TComboBoxStyle value) {
    if (value == style_) return;
    // Saved first, because making the box not editable removes its input line together with the
    // typed text.
    QString text = QString::fromUtf8(Text());
    style_ = value;
    combo_->filling = true;
    combo_->box->setEditable(value != csDropDownList);
    // Going back to an editable box creates a new input line, so the settings made in the
    // constructor have to be made again.
    if (value != csDropDownList) {
        combo_->box->setInsertPolicy(QComboBox::NoInsert);
        combo_->box->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    }
    combo_->filling = false;
    // Finds the text among the items again; typed text that matches none is lost on the change to
    // csDropDownList.
    SetText(text.toUtf8().toStdString());
    PushInputPalette(combo_->box, this);
}

void TComboBox::Change() {
    if (isLoading(this)) return;
    if (OnChange) OnChange(this);
}

void TComboBox::FontChanged() { PushInputPalette(combo_->box, this); }
void TComboBox::ColorChanged() { PushInputPalette(combo_->box, this); }

// ---- TMemo ----------------------------------------------------------------------------

namespace {

// The editor's content with line ends as "\n"; no character is replaced.
QString memoContent(const QPlainTextEdit* editor) {
    // toPlainText would turn no-break spaces into ordinary ones. The raw text keeps them, but
    // marks paragraph and line ends with Unicode separators, which the loop turns into "\n".
    QString raw = editor->document()->toRawText();
    for (QChar& c : raw)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = '\n';
    return raw;
}

}  // namespace

struct TMemo::MemoImpl {
    QPlainTextEdit* editor = nullptr;
    TStrings lines;
    // True while one side is being copied to the other, so that the copy does not start another
    // one back.
    bool syncing = false;
};

const TClassInfo& TMemo::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TMemo, TWinControl>("TMemo")
                                       .object("Lines", &TMemo::LinesObject)
                                       .prop("WordWrap", &TMemo::SetWordWrap)
                                       .prop("ReadOnly", &TMemo::SetReadOnly)
                                       .enumeration("ScrollBars", &TMemo::SetScrollBars,
                                                    {{"ssNone", ssNone},
                                                     {"ssHorizontal", ssHorizontal},
                                                     {"ssVertical", ssVertical},
                                                     {"ssBoth", ssBoth}})
                                       .event("OnChange", &TMemo::OnChange)
                                       .build();
    return info;
}

namespace {
const bool memoRegistered = RegisterClass(TMemo::StaticClassInfo());
}

// Keeps the editor and Lines equal by two handlers, each copying the whole content to the other
// side. The wrapping and scroll bar settings made here match the initial field values.
TMemo::TMemo(TComponent* AOwner) : TWinControl(AOwner), memo_(std::make_unique<MemoImpl>()) {
    Impl& d = Internal();
    d.width = 185;
    d.height = 89;
    d.color = clWindow;
    auto* w = new ControlWidget<QPlainTextEdit>(this);
    memo_->editor = w;
    // Tab moves on to the next control; Enter starts a new line.
    w->setTabChangesFocus(true);
    w->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    w->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    w->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // An edit by the user refills Lines before Change, so an OnChange handler reads the new lines.
    // When the change came from Lines the copy is skipped, but Change still runs.
    QObject::connect(w, &QPlainTextEdit::textChanged, w, [this, w] {
        if (!w->control()) return;
        if (!memo_->syncing) {
            memo_->syncing = true;
            memo_->lines.SetText(memoContent(w).toUtf8().toStdString());
            memo_->syncing = false;
        }
        Guarded([this] { Change(); });
    });
    // Lines are joined without a final line end: "a" and "b" become "a\nb". Changes that came from
    // the editor stop at the first test; setting the text again would reset the cursor at each
    // keystroke.
    memo_->lines.OnChange = [this](TObject*) {
        if (memo_->syncing) return;
        QStringList list;
        for (const String& l : memo_->lines.Lines()) list << QString::fromUtf8(l);
        memo_->syncing = true;
        memo_->editor->setPlainText(list.join('\n'));
        memo_->syncing = false;
    };
    d.attachWidget(w);
    SetTabStop(true);
    PushInputPalette(w, this);
}

// As in the combo box, the list must not call back into a memo that is being destroyed.
TMemo::~TMemo() { memo_->lines.OnChange = nullptr; }

String TMemo::Text() const {
    QString text = memoContent(memo_->editor);
    text.replace('\n', QStringLiteral("\r\n"));
    return text.toUtf8().toStdString();
}

// Brings all line ends to "\n" before comparing, so the same content with other line ends changes
// nothing. CR LF must be replaced before the lone CR, or "a\r\nb" would become "a\n\nb". Lines
// follows through textChanged.
void TMemo::SetText(const String& value) {
    QString text = QString::fromUtf8(value);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace('\r', '\n');
    if (text == memoContent(memo_->editor)) return;
    memo_->editor->setPlainText(text);
}

TStrings& TMemo::Lines() { return memo_->lines; }

void TMemo::SetWordWrap(bool value) {
    wordWrap_ = value;
    memo_->editor->setLineWrapMode(value ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

// Each bar is either always shown or always hidden; none comes and goes with the length of the
// content.
void TMemo::SetScrollBars(TScrollStyle value) {
    scrollBars_ = value;
    bool h = value == ssHorizontal || value == ssBoth, v = value == ssVertical || value == ssBoth;
    memo_->editor->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    memo_->editor->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TMemo::SetReadOnly(bool value) {
    readOnly_ = value;
    memo_->editor->setReadOnly(value);
}

void TMemo::Change() {
    if (isLoading(this)) return;
    if (OnChange) OnChange(this);
}

void TMemo::FontChanged() { PushInputPalette(memo_->editor, this); }
void TMemo::ColorChanged() { PushInputPalette(memo_->editor, this); }

// ---- TCheckBox ------------------------------------------------------------------------

const TClassInfo& TCheckBox::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TCheckBox, TWinControl>("TCheckBox").prop("Checked", &TCheckBox::SetChecked).build();
    return info;
}

namespace {
const bool checkBoxRegistered = RegisterClass(TCheckBox::StaticClassInfo());
}

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner) {
    Impl& d = Internal();
    d.width = 97;
    d.height = 17;
    // OnClick comes from the toggle, not from every mouse click.
    d.style = csCaptureMouse | csSetCaption | csDoubleClicks;
    auto* w = new ControlWidget<QCheckBox>(this);
    // Uses clicked, which setChecked does not send, so a change by the program does not arrive
    // here as one by the user.
    QObject::connect(w, &QCheckBox::clicked, w, [this, w](bool checked) {
        if (w->control()) toggledByUser(checked);
    });
    d.attachWidget(w);
    SetTabStop(true);
}

// The new state is stored before Click, so an OnClick handler reads it, and setting the same value
// again from there returns at once. Without a widget just the field changes.
void TCheckBox::SetChecked(bool value) {
    if (value == checked_) return;
    checked_ = value;
    if (auto* box = dynamic_cast<QCheckBox*>(Internal().widget.data())) {
        QSignalBlocker block(box);
        box->setChecked(value);
    }
    // Both conditions silence only the click; the state has already changed.
    if (!isLoading(this) && !clicksDisabled_) Click();
}

// Qt has already moved the tick, so only the field follows. ClicksDisabled is not asked, as it
// concerns changes by the program.
void TCheckBox::toggledByUser(bool value) {
    checked_ = value;
    Guarded([this] { Click(); });
}

void TCheckBox::TextChanged() {
    if (auto* box = dynamic_cast<QCheckBox*>(Internal().widget.data())) box->setText(QString::fromUtf8(Caption()));
}
