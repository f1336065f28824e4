// Radio buttons: one choice among the buttons of a parent.
#include "platform/controls/RadioButton.h"

#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "tests/support/Snapshot.h"
#include "tests/support/TestApplication.h"
#include "tests/support/UserInput.h"

#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks that radio buttons exclude each other within one parent only. SetUp puts buttons 0 to 2
// on the first panel and button 3 alone on the second, and each button's handler adds its index to
// `clicks`. Tests compare the states of all four and that log after mouse clicks, calls from the
// program and an access key.
class RadioButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm>(nullptr);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 300, 200);
        for (TPanel*& p : panels) {
            p = new TPanel(form.get());
            p->SetParent(form.get());
            p->SetBounds(&p == &panels[0] ? 0 : 150, 0, 150, 200);
        }
        for (int i = 0; i < 4; ++i) {
            auto* b = new TRadioButton(form.get());
            // i / 3 picks the panel and i % 3 the row: button 2 is at y = 54 on the first panel,
            // button 3 at y = 6 on the second.
            b->SetParent(panels[i / 3]);
            b->SetBounds(6, 6 + 24 * (i % 3), 90, 17);
            b->SetCaption(i == 0 ? "&QQ" : "选项" + IntToStr(i));
            b->OnClick = [this, i](TObject*) { clicks.push_back(i); };
            buttons.push_back(b);
        }
        form->Show();
        WidgetOf(form.get())->activateWindow();
        ProcessEventsFor(10);
    }
    std::vector<bool> checked() {
        std::vector<bool> v;
        for (TRadioButton* b : buttons) v.push_back(b->Checked());
        return v;
    }
    TestApplication app;
    std::unique_ptr<TForm> form;
    TPanel* panels[2] = {};
    std::vector<TRadioButton*> buttons;
    std::vector<int> clicks;
};

TEST_F(RadioButtonTest, choosingOneUnchoosesTheOthersOfItsParentOnly) {
    EXPECT_EQ(checked(), (std::vector<bool>{false, false, false, false})) << "none is chosen at first";
    ClickMouse(buttons[1], 6, 8);
    EXPECT_EQ(checked(), (std::vector<bool>{false, true, false, false}));
    ClickMouse(buttons[3], 6, 8);
    EXPECT_EQ(checked(), (std::vector<bool>{false, true, false, true})) << "another parent is another group";
    ClickMouse(buttons[2], 6, 8);
    EXPECT_EQ(checked(), (std::vector<bool>{false, false, true, true}));
    ClickMouse(buttons[2], 6, 8);
    EXPECT_TRUE(buttons[2]->Checked()) << "a click on the chosen one keeps it chosen";
    // Clicking the chosen button again logs a second 2, while a button that loses the choice logs
    // nothing.
    EXPECT_EQ(clicks, (std::vector<int>{1, 3, 2, 2}));

    buttons[0]->SetChecked(true);
    EXPECT_EQ(checked(), (std::vector<bool>{true, false, false, true}));
    buttons[0]->SetChecked(false);
    EXPECT_EQ(checked(), (std::vector<bool>{false, false, false, true})) << "the program can choose none again";
    // Choosing from the program runs the click as well, hence the 0; taking the choice away does
    // not.
    EXPECT_EQ(clicks, (std::vector<int>{1, 3, 2, 2, 0}));
}

TEST_F(RadioButtonTest, theAccessKeyChoosesTheButton) {
    auto* widget = qobject_cast<QRadioButton*>(WidgetOf(buttons[0]));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->text().toStdString(), "&QQ");
    PressKey('Q', ssAlt);
    // The toolkit shows the press for a moment before it chooses.
    for (int i = 0; i < 100 && !buttons[0]->Checked(); ++i) ProcessEventsFor(20);
    EXPECT_TRUE(buttons[0]->Checked());
    EXPECT_EQ(clicks, std::vector<int>{0});
}

}  // namespace
