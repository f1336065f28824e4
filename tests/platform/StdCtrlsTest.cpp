// Labels, push buttons, text inputs, drop-down lists, memos and check boxes.
#include "platform/controls/StdCtrls.h"

#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Menus.h"
#include "tests/support/Snapshot.h"
#include "tests/support/TestApplication.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A white borderless form with a grey panel at (10, 100).
class StdCtrlsTest : public ::testing::Test {
protected:
    // The form is passed as owner to everything made here and in the tests, while SetParent
    // decides where a control is shown. Both are needed: an owner alone places nothing on the
    // panel.
    void SetUp() override {
        form = std::make_unique<TForm>(nullptr);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 300, 250);
        form->SetColor(clWhite);
        panel = new TPanel(form.get());
        panel->SetParent(form.get());
        // Without a bevel the panel's surface is one flat colour, so a sampled pixel can be
        // compared with that colour exactly.
        panel->SetBevelOuter(bvNone);
        panel->SetBounds(10, 100, 200, 120);
        // The three bytes are equal, so the value reads the same whether a colour is stored red
        // first or blue first.
        panel->SetColor(0xCFCFCF);
        form->Show();
        // Showing a form takes effect through events, so they are run here before a test takes
        // pictures or sends input.
        ProcessEventsFor(10);
    }
    // Puts a new label at (4, 4) on the panel, which is (14, 104) on the form. Labels made by
    // repeated calls lie on top of each other. That is harmless for comparing sizes, but a test
    // that samples pixels should make one label.
    TLabel* label(const String& caption) {
        auto* l = new TLabel(form.get());
        l->SetParent(panel);
        l->SetLeft(4);
        l->SetTop(4);
        l->SetCaption(caption);
        return l;
    }
    // Must stay declared before the form: members are destroyed in reverse order, and the
    // application object has to outlive the widgets that the form holds.
    TestApplication app;
    std::unique_ptr<TForm> form;
    TPanel* panel = nullptr;
};

// Compares widths with each other and not with fixed pixel counts, so the result does not hang on
// the font of the machine.
TEST_F(StdCtrlsTest, anAutoSizedLabelTakesTheSizeOfItsShownText) {
    TLabel* a = label("&Yes");
    TLabel* b = label("Yes");
    EXPECT_EQ(a->Width(), b->Width()) << "the access-key mark is not drawn";
    EXPECT_GT(a->Height(), 0);
    EXPECT_GT(label("a&&b")->Width(), label("ab")->Width()) << "&& shows one &";
    EXPECT_EQ(label("a&b")->Width(), label("ab")->Width());
    // Kept as a number because the label resizes itself as soon as its caption changes.
    int narrow = b->Width();
    b->SetCaption("Yes, with more words");
    EXPECT_GT(b->Width(), narrow);
    int wide = b->Width();
    b->SetAutoSize(false);
    b->SetCaption("Y");
    EXPECT_EQ(b->Width(), wide) << "without AutoSize the size stays";
    // A font change is a second way to trigger a resize, so it too must leave the width alone once
    // AutoSize is off.
    b->Font().SetHeight(-30);
    EXPECT_EQ(b->Width(), wide);
    // Label a still has AutoSize on, so the same font change that left b alone must make this one
    // at least 30 pixels high.
    a->Font().SetHeight(-30);
    EXPECT_GT(a->Height(), 30 - 1) << "a bigger font makes an auto-sized label taller";
}

TEST_F(StdCtrlsTest, aLabelTakesItsParentsColourAndATransparentOneShowsTheParent) {
    // Blanks give the label an area without drawing any glyph in it, so the sampled pixel can hold
    // nothing but background.
    TLabel* l = label("   ");
    EXPECT_EQ(l->Color(), 0xCFCFCF);
    l->SetColor(clRed);
    QImage opaque = Snapshot(form.get());
    // Panel offset plus label offset plus one pixel inwards: the point (15, 105) of the form lies
    // just inside the label.
    EXPECT_EQ(PixelAt(opaque, 10 + 4 + 1, 100 + 4 + 1), clRed);
    // The label's own colour is still red here. The grey found below therefore comes from the
    // panel showing through, not from a changed colour.
    l->SetTransparent(true);
    QImage seeThrough = Snapshot(form.get());
    EXPECT_EQ(PixelAt(seeThrough, 10 + 4 + 1, 100 + 4 + 1), 0xCFCFCF);
}

TEST_F(StdCtrlsTest, aButtonIsPressedByMouseSpaceAndItsAccessKey) {
    auto* button = new TButton(form.get());
    button->SetParent(panel);
    button->SetBounds(20, 20, 75, 25);
    button->SetCaption("&Go");
    int clicks = 0;
    // The handler counts by reference, so the number can be checked after each way of pressing.
    // Every step below relies on the count left by the step before.
    button->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, button);
        ++clicks;
    };
    ClickMouse(button, 10, 10);
    EXPECT_EQ(clicks, 1);
    PressMouse(button, mbLeft, 10, 10);
    // The button is 75 wide, so x = 100 lies outside it. The release there must cancel the press
    // that began inside.
    ReleaseMouse(button, mbLeft, 100, 10);  // released off the button
    EXPECT_EQ(clicks, 1);
    // The space key goes to the control with the focus, so the button needs it first. The access
    // key pressed afterwards is found through the caption's "&G".
    button->SetFocus();
    PressKey(VK_SPACE);
    EXPECT_EQ(clicks, 2);
    PressKey('G', ssAlt);
    ProcessEventsFor(300);  // the button shows itself pressed for a moment first
    EXPECT_EQ(clicks, 3);
    button->SetEnabled(false);
    ClickMouse(button, 10, 10);
    EXPECT_EQ(clicks, 3) << "a disabled button does nothing";
}

TEST_F(StdCtrlsTest, aButtonsModalResultGoesToItsForm) {
    auto* button = new TButton(form.get());
    button->SetParent(panel);
    button->SetModalResult(mrOk);
    // Clicks from code while the form is shown without being modal. The result must be stored on
    // the form, yet nothing may close it.
    button->Click();
    EXPECT_EQ(form->ModalResult(), mrOk);
    EXPECT_TRUE(form->Visible()) << "a form that is not modal stays open";
}

// ---- inputs ------------------------------------------------------------------------

// A control of kind T on the fixture's panel.
template <class T>
T* input(TForm* form, TWinControl* parent, int left, int top, int width, int height) {
    // The form becomes the owner and `parent` the place where the control appears. The bounds are
    // set last and count from the parent's corner.
    auto* c = new T(form);
    c->SetParent(parent);
    c->SetBounds(left, top, width, height);
    return c;
}

// What an input method hands over when the user has composed a text.
void commitText(const QString& text) {
    // The text goes to whichever widget holds the focus, so callers must focus their control
    // first. The assertion below leaves this helper only; the calling test carries on after the
    // failure.
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    // Committed text arrives without key presses. A filter that looks at keys alone would let it
    // through, which is why the digit and length tests use this path as well.
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(target, &e);
}

// Each character is sent as a virtual key code, so letters must be written in upper case: 'A' is
// the A key, while 'a' (0x61) is the code of a number pad key. With no Shift held, "A1" arrives as
// "a1".
void typeKeys(const char* keys) {
    for (const char* k = keys; *k; ++k) PressKey(static_cast<unsigned short>(*k));
}

// Opens the control's context menu with a right click and reads the entries
// of the menu that shows; `choose` picks one (or none with -1).
QStringList rightClickMenu(TControl* control, int choose = -1) {
    QStringList shown;
    // A context menu may run its own event loop and hold up the click that opened it. The timer
    // still fires inside such a loop, so it can read and close the menu from there.
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // No menu is up yet, so the timer keeps running and looks again 20 ms later.
        if (!menu) return;
        // Stopped before anything is triggered, so a handler that runs events cannot start this
        // code a second time.
        timer.stop();
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) shown << a->text();
        // This list still holds the separators, which `shown` leaves out. `choose` therefore
        // counts them: with entries A, separator, B, the value 2 picks B.
        QList<QAction*> actions = menu->actions();
        if (choose >= 0 && choose < actions.size()) actions[choose]->trigger();
        // Needed even when nothing was chosen: an open menu would catch the input that follows and
        // could keep the click from returning.
        menu->close();
    });
    timer.start();
    PressMouse(control, mbRight, 5, 5);
    ReleaseMouse(control, mbRight, 5, 5);
    // Covers a menu that opens without blocking: 100 ms leaves room for several looks by the
    // timer. If no menu appears at all, the returned list is empty.
    ProcessEventsFor(100);
    return shown;
}

TEST_F(StdCtrlsTest, aDigitsOnlyEditRefusesTypedNonDigitsButShowsProgramTextUnchanged) {
    auto* edit = input<TEdit>(form.get(), panel, 4, 4, 120, 21);
    // The first style is kept so that the later check can show that adding one bit left all the
    // others as they were.
    long style = GetWindowLongA(edit->Handle(), GWL_STYLE);
    ASSERT_NE(style, 0) << "an edit's handle has style bits";
    EXPECT_EQ(style & ES_NUMBER, 0);
    edit->SetFocus();
    typeKeys("A1");
    EXPECT_EQ(edit->Text(), "a1") << "any character goes in before the style is set";

    // What the program's routine does: adds ES_NUMBER to the existing bits.
    SetWindowLongA(edit->Handle(), GWL_STYLE, GetWindowLongA(edit->Handle(), GWL_STYLE) | ES_NUMBER);
    EXPECT_EQ(GetWindowLongA(edit->Handle(), GWL_STYLE), style | ES_NUMBER);
    edit->SetText("19a5 年");
    EXPECT_EQ(edit->Text(), "19a5 年") << "program text is shown unchanged";
    // The typing below must land behind the program's text, so the cursor is moved there
    // explicitly.
    PressKey(VK_END);
    typeKeys("7X");
    PressKey(VK_SPACE);
    // Of the five inputs 7, X, space, 年 and 8, just the two digits may arrive, so "78" is added to
    // the end. The last two test committed text, where one is refused and one accepted.
    commitText("年");
    commitText("8");
    EXPECT_EQ(edit->Text(), "19a5 年78");
    PressKey(VK_BACK);
    EXPECT_EQ(edit->Text(), "19a5 年7") << "deleting is never refused";
    PressKey(VK_HOME);
    typeKeys("0");
    EXPECT_EQ(edit->Text(), "019a5 年7") << "a digit goes in beside other characters";

    // Fetched before the delete, since the edit cannot be asked for its handle afterwards.
    HWND handle = edit->Handle();
    delete edit;
    EXPECT_EQ(GetWindowLongA(handle, GWL_STYLE), 0) << "a freed input's handle names nothing";
    // Zero is what the call reports on failure. On a live handle it would return the previous
    // style bits.
    EXPECT_EQ(SetWindowLongA(handle, GWL_STYLE, ES_NUMBER), 0);
}

TEST_F(StdCtrlsTest, aNarrowEditShowsProgramTextFromItsFirstCharacter) {
    // Two edits of the count box's size: the program fills both, and the
    // user takes the second one back to its first character with Home. A
    // third control takes the focus, so neither shows a cursor.
    auto* shown = input<TEdit>(form.get(), panel, 4, 4, 40, 21);
    auto* home = input<TEdit>(form.get(), panel, 4, 30, 40, 21);
    auto* other = input<TEdit>(form.get(), panel, 4, 60, 40, 21);
    // Digits that may nearly fill the box, digits far too long for it, and wide characters, so the
    // start of the text is checked for each kind of overflow.
    const char* texts[] = {"100000", "1234567890123456789", "张三李四王五赵六"};
    for (const char* text : texts) {
        for (TEdit* e : {shown, home}) e->SetText(text);
        home->SetFocus();
        // End scrolls a long text to its far side and Home brings it back, which makes this edit
        // the reference for how the start of a text looks.
        PressKey(VK_END);
        PressKey(VK_HOME);
        other->SetFocus();
        ProcessEventsFor(10);
        EXPECT_EQ(Snapshot(shown), Snapshot(home)) << text << ": the program's text starts at its first character";
    }
    // Scrolled to the end by the user, an edit shows the next program text from its start again.
    home->SetFocus();
    PressKey(VK_END);
    // Set while this edit is scrolled to its end. The roles are now swapped: `shown` is taken to
    // its start with Home and serves as the reference.
    home->SetText("99999999999999999999");
    shown->SetText("99999999999999999999");
    shown->SetFocus();
    PressKey(VK_HOME);
    other->SetFocus();
    ProcessEventsFor(10);
    EXPECT_EQ(Snapshot(home), Snapshot(shown));
}

TEST_F(StdCtrlsTest, maxLengthStopsTypingButNeverCutsProgramText) {
    auto* edit = input<TEdit>(form.get(), panel, 4, 4, 120, 21);
    int changes = 0;
    edit->OnChange = [&](TObject*) { ++changes; };
    edit->SetMaxLength(4);
    // Six characters against a limit of four: the limit binds the user's typing, not text set by
    // the program.
    edit->SetText("一二三四五六");
    EXPECT_EQ(edit->Text(), "一二三四五六");
    EXPECT_EQ(changes, 1);
    edit->SetText("一二三四五六");
    EXPECT_EQ(changes, 1) << "the same text again changes nothing";
    edit->SetFocus();
    PressKey(VK_END);
    typeKeys("7");
    EXPECT_EQ(edit->Text(), "一二三四五六") << "no typing beyond the limit";
    edit->SetText("");
    // Reset after the text is emptied, because that step may itself count as a change.
    changes = 0;
    typeKeys("ABCDEF");
    EXPECT_EQ(edit->Text(), "abcd");
    // Six keys were pressed but four got in, and a refused key must not report a change.
    EXPECT_EQ(changes, 4);
    commitText("中");
    EXPECT_EQ(edit->Text(), "abcd");
    // The text is at its limit, so typing works again only because the selected characters make
    // room for the new one.
    edit->SelectAll();
    typeKeys("Z");
    EXPECT_EQ(edit->Text(), "z") << "typing over a selection replaces it";
    // The new text is three characters but seven bytes in UTF-8, so a limit of four that counted
    // bytes would refuse it.
    commitText("中文");
    EXPECT_EQ(edit->Text(), "z中文") << "characters count, not bytes";
}

TEST_F(StdCtrlsTest, aReadOnlyOrDisabledEditTakesNoTyping) {
    auto* edit = input<TEdit>(form.get(), panel, 4, 4, 120, 21);
    edit->SetText("keep");
    edit->SetReadOnly(true);
    // The property must also show up in the style bits, where code that works on the handle looks
    // for it.
    EXPECT_NE(GetWindowLongA(edit->Handle(), GWL_STYLE) & ES_READONLY, 0);
    edit->SetFocus();
    typeKeys("X");
    EXPECT_EQ(edit->Text(), "keep");
    // Lifted first, so that what follows tests the disabled state alone.
    edit->SetReadOnly(false);
    edit->SetEnabled(false);
    EXPECT_FALSE(edit->CanFocus());
    ClickMouse(edit, 5, 5);
    typeKeys("X");
    EXPECT_EQ(edit->Text(), "keep");
    edit->SetText("set");
    EXPECT_EQ(edit->Text(), "set") << "the program still writes a disabled input";
}

TEST_F(StdCtrlsTest, aBorderlessEditShowsNoFrameAndItsTextFromTheTop) {
    // At 40 pixels the edits are much higher than a line of text, which makes text at the top easy
    // to tell from text in the middle.
    auto* framed = input<TEdit>(form.get(), panel, 4, 4, 90, 40);
    auto* borderless = input<TEdit>(form.get(), panel, 100, 4, 90, 40);
    EXPECT_EQ(framed->BorderStyle(), bsSingle);
    borderless->SetBorderStyle(bsNone);
    for (TEdit* e : {framed, borderless}) {
        e->SetColor(clWhite);
        e->SetText("WWW");
    }
    ProcessEventsFor(10);
    QImage f = Snapshot(framed), b = Snapshot(borderless);
    // The point (0, 20) is halfway down the left edge, where a frame would be drawn.
    EXPECT_NE(PixelAt(f, 0, 20), clWhite) << "a framed edit has its frame";
    EXPECT_EQ(PixelAt(b, 0, 20), clWhite) << "a borderless one is its colour up to the edge";
    EXPECT_EQ(PixelAt(b, 45, 39), clWhite);
    // The text's lowest dark row lies in the upper half of the input.
    int lowest = -1;
    // Rows are scanned from top to bottom and later hits overwrite earlier ones, so the last dark
    // row remains. If nothing was drawn, -1 remains, and the first check below reports that
    // separately from a wrong position.
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (qGray(b.pixel(x, y)) < 128) lowest = y;
    EXPECT_GE(lowest, 0) << "the text is drawn";
    EXPECT_LT(lowest, b.height() / 2);
}

TEST_F(StdCtrlsTest, aMemosTextJoinsItsLinesWithCrLfWithoutAFinalLineEnd) {
    auto* memo = input<TMemo>(form.get(), panel, 4, 4, 150, 80);
    // `set` is what the program writes, `text` what it reads back, and `lines` the count. A lone
    // \n or \r ends a line too and comes back as \r\n. "a\r\n" counts as one line, since nothing
    // follows the line end, whereas an empty line in the middle does count.
    struct Case {
        const char* set;
        const char* text;
        int lines;
    } cases[] = {
        {"a\r\nb", "a\r\nb", 2},          {"a\nb\rc", "a\r\nb\r\nc", 3}, {"a\r\n", "a\r\n", 1},
        {"x\r\n\r\ny", "x\r\n\r\ny", 3}, {"", "", 0},                    {"甲\r\n乙", "甲\r\n乙", 2},
    };
    for (const Case& c : cases) {
        memo->SetText(c.set);
        EXPECT_EQ(memo->Text(), c.text) << c.set;
        EXPECT_EQ(memo->Lines().Count(), c.lines) << c.set;
    }
    memo->SetText("a\r\nb");
    EXPECT_EQ(memo->Lines()[1], "b");
    EXPECT_EQ(memo->Lines().Text(), "a\r\nb\r\n") << "the list's own text ends every line";
    // The list ends every line, the memo's text does not: adding "c" puts one line end before it
    // and none after.
    memo->Lines().Add("c");
    EXPECT_EQ(memo->Text(), "a\r\nb\r\nc");
    memo->Lines().Clear();
    EXPECT_EQ(memo->Text(), "");

    int changes = 0;
    memo->OnChange = [&](TObject*) { ++changes; };
    memo->SetFocus();
    typeKeys("A");
    PressKey(VK_RETURN);
    typeKeys("B");
    EXPECT_EQ(memo->Text(), "a\r\nb") << "Enter starts a new line";
    EXPECT_EQ(memo->Lines().Count(), 2);
    EXPECT_EQ(memo->Lines()[0], "a");
    // The two letters and the Enter key each count as one change.
    EXPECT_EQ(changes, 3);
}

TEST_F(StdCtrlsTest, aMemoWrapsLongLinesUnlessWordWrapIsOff) {
    auto* memo = input<TMemo>(form.get(), panel, 4, 4, 80, 80);
    memo->SetText("one two three four five six seven eight nine ten");
    // The line layout is computed as events run, so it is read only after they have.
    ProcessEventsFor(10);
    auto* editor = qobject_cast<QPlainTextEdit*>(WidgetOf(memo));
    ASSERT_NE(editor, nullptr);
    // Counts the rows that the first paragraph takes up on screen. The text has no line end, so it
    // is a single paragraph and this covers all of it.
    auto lineCount = [&] { return editor->document()->firstBlock().layout()->lineCount(); };
    EXPECT_GT(lineCount(), 1);
    memo->SetWordWrap(false);
    ProcessEventsFor(10);
    EXPECT_EQ(lineCount(), 1);
    // Lines() counts lines of the text, not rows on screen, so it must be 1 however the memo
    // wraps.
    EXPECT_EQ(memo->Lines().Count(), 1) << "wrapping makes no lines of the text";
}

TEST_F(StdCtrlsTest, anEditableDropDownTakesAnyTextAndPicksItemsOfTheSameText) {
    auto* combo = input<TComboBox>(form.get(), panel, 4, 4, 60, 21);
    int changes = 0, picks = 0;
    combo->OnChange = [&](TObject*) { ++changes; };
    combo->OnClick = [&](TObject*) { ++picks; };
    combo->Items().Add("鼠");
    combo->Items().Add("牛");
    combo->Items().Add("虎");
    EXPECT_EQ(combo->Text(), "");
    // Setting a text that equals an item selects that item; any other text is kept, with the index
    // at -1.
    combo->SetText("牛");
    EXPECT_EQ(combo->ItemIndex(), 1);
    combo->SetText("不在列表");
    EXPECT_EQ(combo->Text(), "不在列表");
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(changes, 0) << "text set by the program is no change by the user";
    combo->SetText("");
    combo->SetFocus();
    typeKeys("QQ");
    EXPECT_EQ(combo->Text(), "qq");
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(changes, 2);
    combo->SetText("鼠");
    // The text set just before selected item 0, so Down moves to item 1.
    PressKey(VK_DOWN);
    EXPECT_EQ(combo->Text(), "牛") << "the arrow key picks the next item";
    // Still one pick in total: the items selected earlier through SetText did not count as clicks.
    EXPECT_EQ(picks, 1);
    combo->SetItemIndex(2);
    EXPECT_EQ(combo->Text(), "虎");
    // Removing the first item moves 虎 from index 2 to index 1. The index has to follow the text
    // instead of pointing past the end.
    combo->Items().Delete(0);
    EXPECT_EQ(combo->Text(), "虎") << "changing the items keeps the text";
    EXPECT_EQ(combo->ItemIndex(), 1);

    combo->SetStyle(csDropDownList);
    combo->SetText("不在列表");
    EXPECT_EQ(combo->Text(), "") << "a list without typing shows only its items";
    combo->SetText("牛");
    // 牛 is first in the list since the deletion above, hence index 0 and no longer 1.
    EXPECT_EQ(combo->ItemIndex(), 0);
}

TEST_F(StdCtrlsTest, aCheckBoxClicksWhenTheUserTogglesItAndWhenTheProgramChangesIt) {
    auto* box = input<TCheckBox>(form.get(), panel, 4, 4, 60, 17);
    box->SetCaption("姓名");
    std::vector<bool> clicks;
    // Records the state seen inside the handler, which shows that the box has already changed when
    // OnClick runs.
    box->OnClick = [&](TObject*) { clicks.push_back(box->Checked()); };
    ClickMouse(box, 6, 8);
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(clicks, (std::vector<bool>{true}));
    box->SetChecked(false);
    EXPECT_EQ(clicks, (std::vector<bool>{true, false})) << "a change by the program clicks";
    box->SetChecked(false);
    EXPECT_EQ(clicks.size(), 2u) << "setting the same state does not";
    box->SetFocus();
    PressKey(VK_SPACE);
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(clicks.size(), 3u);
}

TEST_F(StdCtrlsTest, withClicksDisabledTheProgramChangesOnlyTheTick) {
    auto* box = input<TCheckBox>(form.get(), panel, 4, 4, 60, 17);
    int clicks = 0;
    box->OnClick = [&](TObject*) { ++clicks; };
    box->SetClicksDisabled(true);
    box->SetChecked(true);
    EXPECT_TRUE(box->Checked());
    // Looks at the Qt widget as well, since silencing the click must not leave the visible tick
    // behind the control's own state.
    EXPECT_TRUE(qobject_cast<QCheckBox*>(WidgetOf(box))->isChecked());
    EXPECT_EQ(clicks, 0);
    // The box is ticked at this point, so the user's click clears it. That leaves a real change
    // for the last step, as setting an unchanged state would not click.
    ClickMouse(box, 6, 8);
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(clicks, 1) << "the user's toggle still clicks";
    box->SetClicksDisabled(false);
    box->SetChecked(true);
    EXPECT_EQ(clicks, 2);
}

TEST_F(StdCtrlsTest, aPopupMenuReplacesTheInputsOwnContextMenu) {
    auto* edit = input<TEdit>(form.get(), panel, 4, 4, 120, 21);
    // Read before a popup menu is assigned, to show that the input has a menu of its own to be
    // replaced.
    QStringList standard = rightClickMenu(edit);
    EXPECT_GT(standard.size(), 2) << "an input's own menu (copy, paste ...)";

    auto* menu = new TPopupMenu(form.get());
    auto* item = new TMenuItem(form.get());
    item->SetCaption("不会汉字！用拼音吧！");
    menu->Items()->Add(item);
    int chosen = 0;
    item->OnClick = [&](TObject*) { ++chosen; };
    edit->SetPopupMenu(menu);
    EXPECT_EQ(edit->PopupMenu(), menu);
    EXPECT_EQ(rightClickMenu(edit, 0), QStringList{"不会汉字！用拼音吧！"});
    EXPECT_EQ(chosen, 1);
    // One menu can serve several inputs, so it notes which of them it was opened for.
    EXPECT_EQ(menu->PopupComponent, edit);

    auto* memo = input<TMemo>(form.get(), panel, 4, 30, 120, 60);
    memo->SetPopupMenu(menu);
    EXPECT_EQ(rightClickMenu(memo), QStringList{"不会汉字！用拼音吧！"}) << "a memo too";
    EXPECT_EQ(chosen, 1) << "closing the menu chooses nothing";

    // The edit and the memo both still refer to this menu. Deleting it must clear the reference,
    // or the next right click would use a freed object.
    delete menu;
    EXPECT_EQ(edit->PopupMenu(), nullptr) << "a freed menu is no longer the input's";
    EXPECT_GT(rightClickMenu(edit).size(), 2);
}

// Needs no fixture, as the controls come from the layout text. The application is again declared
// before the form so that it is destroyed after it.
TEST(StdCtrlsLayout, aLayoutSetsTheInputsPropertiesAndTheirPopupMenu) {
    TestApplication app;
    TForm form(nullptr);
    // Edit11 names PopMenuPY before that object appears in the text. Such a reference can be
    // settled only once the later objects exist, so this order is part of what is tested.
    ApplyLayoutText(&form,
                    "object InputsHost: TForm\n"
                    "  object Edit11: TEdit\n    MaxLength = 4\n    Text = 'abc'\n    PopupMenu = PopMenuPY\n"
                    "    Font.Color = clBlue\n  end\n"
                    "  object Edit_ShuXiang: TComboBox\n    ItemHeight = 13\n    DropDownCount = 12\n"
                    "    Items.Strings = (\n      '鼠'\n      '牛')\n  end\n"
                    "  object Memo_List: TMemo\n    WordWrap = False\n    ScrollBars = ssVertical\n"
                    "    Lines.Strings = (\n      'one'\n      'two')\n  end\n"
                    "  object cbAll: TCheckBox\n    Caption = 'All'\n    Checked = True\n  end\n"
                    "  object PopMenuPY: TPopupMenu\n    object nPinYin: TMenuItem\n      Caption = 'x'\n    end\n  end\n"
                    "end\n",
                    "InputsHost");
    // The cast gives null for a missing component and for one of another type. The ASSERT below
    // covers both before any pointer is used.
    auto* edit = dynamic_cast<TEdit*>(form.FindComponent("Edit11"));
    auto* combo = dynamic_cast<TComboBox*>(form.FindComponent("Edit_ShuXiang"));
    auto* memo = dynamic_cast<TMemo*>(form.FindComponent("Memo_List"));
    auto* box = dynamic_cast<TCheckBox*>(form.FindComponent("cbAll"));
    ASSERT_TRUE(edit && combo && memo && box);
    EXPECT_EQ(edit->MaxLength(), 4);
    EXPECT_EQ(edit->Text(), "abc");
    EXPECT_EQ(edit->PopupMenu(), form.FindComponent("PopMenuPY"));
    EXPECT_EQ(edit->Font().Color(), clBlue);
    EXPECT_EQ(combo->Items().Count(), 2);
    EXPECT_EQ(combo->DropDownCount(), 12);
    // The value must reach the Qt widget, not just be remembered by the control.
    EXPECT_EQ(qobject_cast<QComboBox*>(WidgetOf(combo))->maxVisibleItems(), 12);
    EXPECT_EQ(combo->Text(), "") << "items are no text";
    EXPECT_EQ(memo->Text(), "one\r\ntwo");
    EXPECT_FALSE(memo->WordWrap());
    EXPECT_EQ(memo->ScrollBars(), ssVertical);
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(box->Caption(), "All");
}

}  // namespace
