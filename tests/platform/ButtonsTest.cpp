// Buttons with a glyph, and flat speed buttons.
#include "platform/controls/Buttons.h"

#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/Snapshot.h"
#include "tests/support/TestApplication.h"
#include "tests/support/UserInput.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The glyph is left unpainted because only its size matters: at 16 x 14 it is to become an icon of
// that same size, not a strip cut into states.
TEST(BitBtn, showsItsGlyphAndEndsAModalFormWithItsModalResult) {
    TestApplication app;
    TForm form(nullptr);
    form.SetCaption("Pick");
    // Created with the form as owner, so the form frees it; no test here deletes a button itself.
    auto* ok = new TBitBtn(&form);
    ok->SetParent(&form);
    ok->SetCaption("确定(&O)");
    ok->SetModalResult(mrOk);
    TBitmap glyph(16, 14);
    ok->SetGlyph(glyph);
    auto* button = qobject_cast<QPushButton*>(WidgetOf(ok));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_EQ(button->iconSize(), QSize(16, 14));

    // Has to be set up before ShowModal, which does not return until the form is closed; the
    // lambda runs in between and does the pressing.
    ModalAnswer answer([](ModalWindow& w) {
        EXPECT_EQ(w.Buttons(), std::vector<String>{"确定(&O)"});
        w.Press("确定(&O)");
    });
    // No OnClick is set, so mrOk can only come from the button's own ModalResult.
    EXPECT_EQ(form.ShowModal(), mrOk);
}

// A glyph of three 16 x 16 states: red up, green disabled, blue pressed.
TEST(BitBtn, showsTheGlyphStateOfItsButtonState) {
    TestApplication app;
    TForm form(nullptr);
    auto* button = new TBitBtn(&form);
    button->SetParent(&form);
    TBitmap glyph(48, 16);
    const TColor states[] = {clRed, clLime, clBlue};
    // Integer division picks the state by column: x = 15 gives 0 (red), 16 gives 1 (green), 47
    // gives 2 (blue).
    for (int x = 0; x < 48; ++x)
        for (int y = 0; y < 16; ++y) glyph.SetPixel(x, y, states[x / 16]);
    // The lower-left pixel sets the see-through colour. Left red, it would make the whole first
    // state vanish; a colour used nowhere else clears just this corner.
    glyph.SetPixel(0, 15, 0xFF00FF);
    button->SetGlyph(glyph);
    EXPECT_EQ(button->NumGlyphs(), 3) << "three times as wide as high";
    auto* widget = qobject_cast<QPushButton*>(WidgetOf(button));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->iconSize(), QSize(16, 16));
    // Asks the widget for its icon on each call, since a kept QIcon copy would not show the
    // picture swapped in by a press. (8, 8) lies well away from the see-through corner.
    auto centre = [&](QIcon::Mode mode) {
        return widget->icon().pixmap(QSize(16, 16), mode).toImage().pixelColor(8, 8);
    };
    EXPECT_EQ(centre(QIcon::Normal), QColor(Qt::red));
    EXPECT_EQ(centre(QIcon::Disabled), QColor(Qt::green));
    EXPECT_EQ(widget->icon().pixmap(QSize(16, 16)).toImage().pixelColor(0, 15).alpha(), 0) << "see-through corner";
    // QIcon has no mode for "pressed", so the blue state is expected under Normal while the button
    // is down. Emitting the signals runs the connected code without any mouse input.
    emit widget->pressed();
    EXPECT_EQ(centre(QIcon::Normal), QColor(Qt::blue));
    emit widget->released();
    EXPECT_EQ(centre(QIcon::Normal), QColor(Qt::red));

    // An explicit count overrides the three worked out from 48 / 16, so the icon grows from one
    // state to the full width.
    button->SetNumGlyphs(1);
    EXPECT_EQ(widget->iconSize(), QSize(48, 16)) << "one picture: the whole glyph";
}

// ---- speed buttons ----------------------------------------------------------------

// A speed button on a grey panel of a shown form.
class SpeedButtonTest : public ::testing::Test {
protected:
    // The panel fills the borderless form from (0, 0) and has no bevel, so the button's Left and
    // Top are also its pixel position in a snapshot of the form.
    void SetUp() override {
        form = std::make_unique<TForm>(nullptr);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 200, 100);
        panel = new TPanel(form.get());
        panel->SetParent(form.get());
        panel->SetBevelOuter(bvNone);
        panel->SetBounds(0, 0, 200, 100);
        panel->SetColor(Grey);
        button = new TSpeedButton(form.get());
        button->SetParent(panel);
        button->SetLeft(40);
        button->SetTop(30);
        form->Show();
        ProcessEventsFor(10);
    }
    // All three bytes are equal, so the order of the colour channels cannot affect a comparison.
    static constexpr TColor Grey = 0xCFCFCF;
    // Declared before the form: members are destroyed in reverse order, so the form goes while the
    // application still exists.
    TestApplication app;
    std::unique_ptr<TForm> form;
    TPanel* panel = nullptr;
    TSpeedButton* button = nullptr;
};

// SetUp gives only Left and Top, so 23 x 22 is the size the button starts with.
TEST_F(SpeedButtonTest, isA23x22ButtonWhoseGlyphsLowerLeftColourIsSeeThrough) {
    EXPECT_EQ(button->Width(), 23);
    EXPECT_EQ(button->Height(), 22);
    // A 9 x 9 green glyph with a red centre pixel block.
    TBitmap glyph(9, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) glyph.SetPixel(x, y, (x >= 3 && x < 6 && y >= 3 && y < 6) ? clRed : clLime);
    button->SetGlyph(glyph);
    button->SetFlat(true);
    QImage image = Snapshot(form.get());
    // The glyph is centred with integer division: gx = 40 + 14 / 2 = 47 and gy = 30 + 13 / 2 = 36,
    // which puts its red centre at (51, 40).
    int gx = 40 + (23 - 9) / 2, gy = 30 + (22 - 9) / 2;
    EXPECT_EQ(PixelAt(image, gx + 4, gy + 4), clRed);
    // This is the glyph's top-left pixel, not its lower-left one: every pixel of the see-through
    // colour has to vanish, not just the corner that defines it.
    EXPECT_EQ(PixelAt(image, gx, gy), Grey) << "the glyph's lower-left colour shows the parent";
    EXPECT_EQ(PixelAt(image, 40, 30), Grey) << "a flat button shows no frame until the pointer is over it";
    button->SetFlat(false);
    image = Snapshot(form.get());
    EXPECT_NE(PixelAt(image, 40, 30), Grey) << "a raised button has its frame";
}

TEST_F(SpeedButtonTest, aClickRunsOnClickAndAPressReleasedElsewhereDoesNot) {
    int clicks = 0;
    button->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, button);
        ++clicks;
    };
    ClickMouse(button, 10, 10);
    EXPECT_EQ(clicks, 1);
    PressMouse(button, mbLeft, 10, 10);
    // x = 80 is past the button's width of 23, so the release lands outside and the press is
    // dropped.
    ReleaseMouse(button, mbLeft, 80, 10);
    EXPECT_EQ(clicks, 1);
    button->SetEnabled(false);
    ClickMouse(button, 10, 10);
    EXPECT_EQ(clicks, 1) << "a disabled button does nothing";
}

TEST(SpeedButtonLayout, takesItsGlyphFromAStoredPictureAndShowsItsHint) {
    TestApplication app;
    TForm form(nullptr);
    ApplyLayoutText(&form,
                    "object SpeedHost: TForm\n"
                    "  object SpeedButton1: TSpeedButton\n    Left = 138\n    Top = 24\n    Width = 23\n"
                    "    Height = 22\n    Hint = '请选择类别!'\n    Glyph.File = 'test/GraphicsTest2x2.bmp'\n"
                    "    Flat = True\n    ParentShowHint = False\n    ShowHint = True\n  end\n"
                    "end\n",
                    "SpeedHost");
    auto* button = dynamic_cast<TSpeedButton*>(form.FindComponent("SpeedButton1"));
    ASSERT_NE(button, nullptr);
    // The size comes from the picture named by Glyph.File; the button's own 23 x 22 does not
    // stretch it.
    EXPECT_EQ(button->Glyph().Width(), 2);
    EXPECT_TRUE(button->Flat());
    EXPECT_EQ(WidgetOf(button)->toolTip(), "请选择类别!");
}

}  // namespace

namespace {

// "确定(&O)": the O is the access key, shown underlined and pressed with Alt+O;
// "确定(O)" has none, and a plain O presses nothing.
TEST(BitBtn, anAmpersandInTheCaptionMarksTheAccessKey) {
    TestApplication app;
    TForm form(nullptr);
    form.SetBounds(100, 100, 300, 120);
    auto* withKey = new TBitBtn(&form);
    withKey->SetParent(&form);
    withKey->SetBounds(10, 10, 75, 25);
    withKey->SetCaption("确定(&O)");
    withKey->SetModalResult(mrOk);
    auto* plain = new TBitBtn(&form);
    plain->SetParent(&form);
    plain->SetBounds(100, 10, 75, 25);
    plain->SetCaption("取消(C)");
    plain->SetModalResult(mrCancel);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(10, 50, 100, 21);

    std::vector<String> pressed;
    withKey->OnClick = [&](TObject*) { pressed.push_back("O"); };
    plain->OnClick = [&](TObject*) { pressed.push_back("C"); };
    // The order matters: Alt+O closes the form, so the keys that must press nothing come first.
    // Had Alt+C worked, the form would have ended with mrCancel and "C" would be in the list.
    ModalAnswer answer([&](ModalWindow&) {
        edit->SetFocus();
        PressKey('C', ssAlt);
        PressKey('C');
        EXPECT_EQ(edit->Text(), "c") << "a plain letter types into the focused input";
        PressKey('O', ssAlt);
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(pressed, std::vector<String>{"O"});
}

}  // namespace
