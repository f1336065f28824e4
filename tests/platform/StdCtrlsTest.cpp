// Labels and push buttons.
#include "platform/controls/StdCtrls.h"

#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "tests/support/Snapshot.h"
#include "tests/support/TestApplication.h"
#include "tests/support/UserInput.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A white borderless form with a grey panel at (10, 100).
class StdCtrlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm>(nullptr);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 300, 250);
        form->SetColor(clWhite);
        panel = new TPanel(form.get());
        panel->SetParent(form.get());
        panel->SetBevelOuter(bvNone);
        panel->SetBounds(10, 100, 200, 120);
        panel->SetColor(0xCFCFCF);
        form->Show();
        ProcessEventsFor(10);
    }
    TLabel* label(const String& caption) {
        auto* l = new TLabel(form.get());
        l->SetParent(panel);
        l->SetLeft(4);
        l->SetTop(4);
        l->SetCaption(caption);
        return l;
    }
    TestApplication app;
    std::unique_ptr<TForm> form;
    TPanel* panel = nullptr;
};

TEST_F(StdCtrlsTest, anAutoSizedLabelTakesTheSizeOfItsShownText) {
    TLabel* a = label("&Yes");
    TLabel* b = label("Yes");
    EXPECT_EQ(a->Width(), b->Width()) << "the access-key mark is not drawn";
    EXPECT_GT(a->Height(), 0);
    EXPECT_GT(label("a&&b")->Width(), label("ab")->Width()) << "&& shows one &";
    EXPECT_EQ(label("a&b")->Width(), label("ab")->Width());
    int narrow = b->Width();
    b->SetCaption("Yes, with more words");
    EXPECT_GT(b->Width(), narrow);
    int wide = b->Width();
    b->SetAutoSize(false);
    b->SetCaption("Y");
    EXPECT_EQ(b->Width(), wide) << "without AutoSize the size stays";
    b->Font().SetHeight(-30);
    EXPECT_EQ(b->Width(), wide);
    a->Font().SetHeight(-30);
    EXPECT_GT(a->Height(), 30 - 1) << "a bigger font makes an auto-sized label taller";
}

TEST_F(StdCtrlsTest, aLabelTakesItsParentsColourAndATransparentOneShowsTheParent) {
    TLabel* l = label("   ");
    EXPECT_EQ(l->Color(), 0xCFCFCF);
    l->SetColor(clRed);
    QImage opaque = Snapshot(form.get());
    EXPECT_EQ(PixelAt(opaque, 10 + 4 + 1, 100 + 4 + 1), clRed);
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
    button->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, button);
        ++clicks;
    };
    ClickMouse(button, 10, 10);
    EXPECT_EQ(clicks, 1);
    PressMouse(button, mbLeft, 10, 10);
    ReleaseMouse(button, mbLeft, 100, 10);  // released off the button
    EXPECT_EQ(clicks, 1);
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
    button->Click();
    EXPECT_EQ(form->ModalResult(), mrOk);
    EXPECT_TRUE(form->Visible()) << "a form that is not modal stays open";
}

}  // namespace
