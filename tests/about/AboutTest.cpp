// The About box: its layout, the access code typed with Alt across the
// boxes of one run, and the hint behind the money-green fader.
#include "about/About.h"

#include "tests/support/ModalAnswerer.h"
#include "tests/support/Snapshot.h"
#include "tests/support/TestApplication.h"
#include "tests/support/UserInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// KeyBuffer outlives the boxes, so it is emptied on both sides of a test: a leftover letter would
// sit before the code and spoil the next match.
class AboutBoxTest : public ::testing::Test {
protected:
    void SetUp() override { KeyBuffer.clear(); }  // a fresh run of the program
    void TearDown() override { KeyBuffer.clear(); }

    // Opens a new box as the user sees it: shown, the OK button focused.
    std::unique_ptr<TAboutBox> open() {
        // CreateForm stores the new form in the global AboutBox, and the unique_ptr takes charge
        // of deleting it, so a test can end one box and open another in the same run.
        app->CreateForm(AboutBox);
        std::unique_ptr<TAboutBox> box(AboutBox);
        box->Show();
        box->OKButton->SetFocus();
        ProcessEventsFor(10);
        return box;
    }
    // Letters go out as key codes, which equal ASCII for capitals and digits; lower-case text
    // would press other keys.
    void type(const char* letters, TShiftState shift = ssAlt) {
        for (const char* c = letters; *c; ++c) PressKey(static_cast<unsigned short>(*c), shift);
    }

    TestApplication app;
};

TEST_F(AboutBoxTest, theStoredLayoutGivesTheBoxItsFrameAndItsHiddenStarField) {
    auto box = open();
    EXPECT_EQ(box->Width(), 320);
    EXPECT_EQ(box->Height(), 260);
    EXPECT_EQ(box->PanelBkGnd->Width(), 300);
    EXPECT_EQ(box->PanelBkGnd->Height(), 200);
    EXPECT_EQ(box->ImageClose->Left(), 298);
    EXPECT_TRUE(box->ImageIcon->Visible());
    EXPECT_FALSE(box->ImageMin->Visible());
    EXPECT_EQ(box->LabelCaption->Caption(), "AboutBox");
    EXPECT_TRUE(box->KeyPreview());
    EXPECT_EQ(box->Label1->Caption(), "Kelvaro.");
    EXPECT_EQ(box->Label2->Caption(), "0.12");
    EXPECT_EQ(box->TextFader1->Lines().Count(), 4);
    EXPECT_EQ(box->TextFader1->Lines()[3], "");
    EXPECT_EQ(box->TextFader2->Color(), clMoneyGreen);
    EXPECT_EQ(box->TextFader3->Lines().Count(), 6);
    EXPECT_EQ(box->TextFader3->Lines()[0], "For my dear my queen!");
    EXPECT_EQ(box->TextFader3->Lines()[5], "Happy birthday!");
    EXPECT_TRUE(box->OKButton->Default());
    EXPECT_EQ(box->OKButton->ModalResult(), mrOk);

    EXPECT_FALSE(box->Panel2->Visible());
    auto bounds = [](TControl* c) { return std::vector<int>{c->Left(), c->Top(), c->Width(), c->Height()}; };
    // The panel is one pixel larger than the star field on each side: 1 + 275 + 1 = 277 and 1 +
    // 155 + 1 = 157.
    EXPECT_EQ(bounds(box->Panel2), (std::vector<int>{2, 2, 277, 157}));
    TLightSpeed* stars = box->LightSpeed1;
    EXPECT_EQ(bounds(stars), (std::vector<int>{1, 1, 275, 155}));
    EXPECT_EQ(stars->CenterX(), 130);
    EXPECT_EQ(stars->CenterY(), 80);
    EXPECT_EQ(stars->StarsCount(), 100);
    EXPECT_EQ(stars->Options(), loColored | loMultiplay);
    EXPECT_EQ(stars->Timer()->Interval(), 50u) << "running from the layout on";
    EXPECT_EQ(stars->Hint(), "只有1次机会呦！@_@");
    EXPECT_TRUE(stars->ShowHint());
    for (TTextFader* f : {box->TextFader1, box->TextFader2, box->TextFader3}) EXPECT_TRUE(f->Active());
}

TEST_F(AboutBoxTest, theCodeAsTheFirstThreeAltLettersRevealsThePanelAtTheThird) {
    auto box = open();
    type("Q");
    type("X");
    EXPECT_FALSE(box->Panel2->Visible());
    type("V");
    EXPECT_TRUE(box->Panel2->Visible());
    type("AB");
    EXPECT_TRUE(box->Panel2->Visible()) << "nothing hides it again";
    EXPECT_EQ(KeyBuffer, "QXVAB");
}

// The shift state must be Alt and nothing else, and the key a letter. An ignored press leaves the
// buffer empty, so the code typed afterwards still takes the first three places.
TEST_F(AboutBoxTest, onlyLettersWithAltAloneCount) {
    struct Press {
        unsigned short key;
        TShiftState shift;
    } ignored[] = {{'Q', 0}, {'Q', ssShift}, {'Q', ssAlt | ssShift}, {'Q', ssAlt | ssCtrl}, {'Q', ssCtrl},
                   {'1', ssAlt}, {VK_SPACE, ssAlt}, {VK_MENU, ssAlt}};
    auto box = open();
    for (const Press& p : ignored) PressKey(p.key, p.shift);
    EXPECT_EQ(KeyBuffer, "");
    type("QXV");
    EXPECT_TRUE(box->Panel2->Visible());
}

// The first box leaves Q in the buffer and the second adds XV: the match looks at the run's
// letters, not at those of one box.
TEST_F(AboutBoxTest, theCodeMaySpanTwoOpeningsOfTheBox) {
    {
        auto first = open();
        type("Q");
        EXPECT_FALSE(first->Panel2->Visible());
    }
    auto second = open();
    type("XV");
    EXPECT_TRUE(second->Panel2->Visible());
}

// After AQXV the buffer ends in the code but does not equal it, so matching the last three letters
// would break this test. The second box just lengthens it to AQXVQXV.
TEST_F(AboutBoxTest, aWrongFirstLetterEndsEveryChanceForTheRun) {
    {
        auto first = open();
        type("AQXV");
        EXPECT_FALSE(first->Panel2->Visible());
    }
    auto second = open();
    type("QXV");
    EXPECT_FALSE(second->Panel2->Visible());
}

// Visibility belongs to the box, the letters to the run. The second box starts with QXV already in
// the buffer, and its first Q makes that QXVQ: a test for a mere prefix would reveal the panel
// here.
TEST_F(AboutBoxTest, afterARevealTheNextBoxStartsHiddenForGood) {
    {
        auto first = open();
        type("QXV");
        EXPECT_TRUE(first->Panel2->Visible());
    }
    auto second = open();
    EXPECT_FALSE(second->Panel2->Visible());
    type("QXV");
    EXPECT_FALSE(second->Panel2->Visible());
}

TEST_F(AboutBoxTest, theStarsAreAlreadyInFlightWhenThePanelIsRevealed) {
    auto box = open();
    TLightSpeed* stars = box->LightSpeed1;
    // The field ticks on its own timer while its panel is hidden; wait until
    // some star has left the square in which stars are born.
    auto farthest = [&] {
        // Slots count from 1, and a StarColor of -1 marks an empty one. Gives the largest tail
        // offset from the centre along either axis, 0 without stars.
        double best = 0;
        for (int i = 1; i <= TLightSpeed::MaxStars; ++i)
            if (stars->Stars(i).StarColor != -1)
                best = std::max({best, std::fabs(double(stars->Stars(i).TailX)), std::fabs(double(stars->Stars(i).TailY))});
        return best;
    };
    // Gives up after 500 rounds. Birth offsets reach 19 at most, so a star needs several moves to
    // pass 40.
    for (int i = 0; i < 500 && farthest() <= 40; ++i) ProcessEventsFor(10);
    EXPECT_FALSE(box->Panel2->Visible());
    type("QXV");
    ASSERT_TRUE(box->Panel2->Visible());
    EXPECT_GT(farthest(), 40) << "spread over the field, not starting from the centre";
}

TEST_F(AboutBoxTest, aClickOnTheMoneyGreenFaderTellsOfTheKeysUntilThePanelCoversIt) {
    auto box = open();
    String text, caption;
    {
        // Must be in place before the click, which opens a modal box; the texts are copied out and
        // checked after it has closed.
        ModalAnswer answer([&](ModalWindow& w) {
            text = w.Text();
            caption = w.Caption();
            w.Press("OK");
        });
        ClickMouse(box->TextFader2, 100, 8);
    }
    EXPECT_EQ(text, "在About窗口请按键:Alt+字符(3)!会有情况发生呦!");
    EXPECT_EQ(caption, app->Title());
    box->OKButton->SetFocus();  // the box is active again
    ProcessEventsFor(20);
    type("QXV");
    ASSERT_TRUE(box->Panel2->Visible());
    ClickMouse(box->TextFader2, 100, 8);  // an unanswered message box would fail the test
    ProcessEventsFor(50);
}

TEST_F(AboutBoxTest, okClosesTheModalBox) {
    // Not through open(), since ShowModal shows the box itself. Return reaches the default button,
    // OK, whose modal result ends the call.
    app->CreateForm(AboutBox);
    std::unique_ptr<TAboutBox> box(AboutBox);
    ModalAnswer answer([](ModalWindow& w) { w.PressKey(VK_RETURN); });
    EXPECT_EQ(box->ShowModal(), mrOk);
}

}  // namespace
