// Message dialogs and boxes, answered from inside their loop.
#include "platform/controls/Dialogs.h"

#include "platform/controls/StdCtrls.h"

#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

namespace {

// Closing the window and pressing Esc differ here: closing reports mrCancel although there is no
// Cancel button, while Esc presses No.
TEST(MessageDlg, aConfirmationAsksWithYesAndNo) {
    TestApplication app;
    const struct {
        const char* how;
        std::function<void(ModalWindow&)> act;
        int result;
    } cases[] = {
        {"Yes pressed", [](ModalWindow& w) { w.Press("&Yes"); }, mrYes},
        {"No pressed", [](ModalWindow& w) { w.Press("&No"); }, mrNo},
        {"closed", [](ModalWindow& w) { w.Close(); }, mrCancel},
        {"Enter: the default button", [](ModalWindow& w) { w.PressKey(VK_RETURN); }, mrYes},
        {"Esc: the cancel button", [](ModalWindow& w) { w.PressKey(VK_ESCAPE); }, mrNo},
    };
    for (auto& c : cases) {
        // The answer has to exist before MessageDlg is called, because that call returns only once
        // the box has been answered.
        ModalAnswer answer([&](ModalWindow& w) {
            EXPECT_EQ(w.Caption(), "Confirm");
            EXPECT_EQ(w.Icon(), ModalIcon::Question);
            EXPECT_EQ(w.Text(), "确实要修改记录吗?");
            EXPECT_EQ(w.Buttons(), (std::vector<String>{"&Yes", "&No"}));
            EXPECT_EQ(w.DefaultButton(), "&Yes");
            // Comes after the checks, since acting on the box ends it.
            c.act(w);
        });
        EXPECT_EQ(MessageDlg("确实要修改记录吗?", mtConfirmation, mbYes | mbNo, 0), c.result) << c.how;
    }
}

// With Yes as the only button, Esc has nothing to press and the box stays open. Closing the window
// still works and reports mrCancel, not mrYes.
TEST(MessageDlg, aSingleYesButtonHasNoCancelButton) {
    TestApplication app;
    ModalAnswer answer([](ModalWindow& w) {
        EXPECT_EQ(w.Buttons(), std::vector<String>{"&Yes"});
        w.PressKey(VK_ESCAPE);
        EXPECT_TRUE(w.IsOpen()) << "Esc presses nothing";
        w.Close();
    });
    EXPECT_EQ(MessageDlg("姓名不能为空!", mtConfirmation, mbYes, 0), mrCancel);
}

TEST(MessageDlg, aPlainLetterPressesTheButtonWithThatAccessKey) {
    TestApplication app;
    const struct {
        TMsgDlgButtons buttons;
        std::vector<unsigned short> keys;  // pressed in turn; the last one answers
        int result;
    } cases[] = {
        {mbYes | mbNo, {'Y'}, mrYes},
        {mbYes | mbNo, {'N'}, mrNo},
        {mbYes | mbNo, {'Q', 'N'}, mrNo},  // a letter of no button presses nothing
        {mbYes, {'N', 'Y'}, mrYes},
        {mbAbortRetryIgnore, {'R'}, mrRetry},
        {mbYesToAll | mbNoToAll, {'O'}, mrNoToAll},
    };
    // For the keys Q and N the box must survive Q and then answer mrNo. With Yes alone, even N is
    // a letter of no button.
    for (auto& c : cases) {
        ModalAnswer answer([&](ModalWindow& w) {
            // Stops before the last key. Writing i + 1 on the left avoids subtracting from an
            // unsigned size.
            for (size_t i = 0; i + 1 < c.keys.size(); ++i) {
                w.PressKey(c.keys[i]);
                EXPECT_TRUE(w.IsOpen()) << "key " << char(c.keys[i]);
            }
            w.PressKey(c.keys.back());
        });
        EXPECT_EQ(MessageDlg("确实要删除记录吗?", mtConfirmation, c.buttons, 0), c.result) << char(c.keys.back());
    }
    // The same letters work in a box opened through MessageBoxA.
    ModalAnswer box([](ModalWindow& w) { w.PressKey('N'); });
    EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_YESNO), IDNO);
}

TEST(MessageDlg, theWindowActiveBeforeABoxIsActiveAgainAfterIt) {
    TestApplication app;
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(10, 10, 300, 200);
    auto* edit = CreateComponent<TEdit>(form.get());
    edit->SetParent(form.get());
    form->Show();
    ProcessEventsFor(20);
    // The form and its input must be active to begin with, or finding them active afterwards would
    // prove nothing.
    ASSERT_TRUE(form->Active());
    ASSERT_TRUE(edit->Focused());
    // The three ways to open a box. Enter answers each of them, so one answerer serves for all.
    const std::function<void()> boxes[] = {
        [] { MessageDlg("确实要修改记录吗?", mtConfirmation, mbYes | mbNo, 0); },
        [] { ShowMessage("notice"); },
        [] { MessageBoxA(nullptr, "error", "Vardeldata", MB_ICONERROR); },
    };
    for (auto& show : boxes) {
        // Starts as true so that the check below fails if the answerer never ran.
        bool formActiveInBox = true;
        ModalAnswer answer([&](ModalWindow& w) {
            formActiveInBox = form->Active();
            w.PressKey(VK_RETURN);
        });
        show();
        // Gives the window system time to hand activation back to the form before it is checked.
        ProcessEventsFor(20);
        EXPECT_FALSE(formActiveInBox);
        EXPECT_TRUE(form->Active());
        EXPECT_TRUE(edit->Focused()) << "the keyboard focus is back where it was";
    }
}

TEST(MessageDlg, otherKindsHaveTheirTitleIconAndButtonOrder) {
    TestApplication app;
    const struct {
        TMsgDlgType type;
        TMsgDlgButtons buttons;
        const char* caption;
        ModalIcon icon;
        std::vector<String> captions;
        const char* defaultButton;
    } cases[] = {
        {mtWarning, mbOK, "Warning", ModalIcon::Warning, {"OK"}, "OK"},
        {mtError, mbOKCancel, "Error", ModalIcon::Error, {"OK", "Cancel"}, "OK"},
        {mtInformation, mbYesNoCancel, "Information", ModalIcon::Information, {"&Yes", "&No", "Cancel"}, "&Yes"},
        {mtCustom, mbAbortRetryIgnore, "", ModalIcon::None, {"&Abort", "&Retry", "&Ignore"}, "&Abort"},
    };
    for (auto& c : cases) {
        ModalAnswer answer([&](ModalWindow& w) {
            // A custom dialog has no title of its own and takes the application's, so the empty
            // caption in its row is not compared.
            EXPECT_EQ(w.Caption(), c.type == mtCustom ? app->Title() : String(c.caption));
            EXPECT_EQ(w.Icon(), c.icon);
            EXPECT_EQ(w.Buttons(), c.captions);
            // The default is the first button in every row, whatever the kind.
            EXPECT_EQ(w.DefaultButton(), c.defaultButton);
            w.Press(c.captions.back());
        });
        // Translates the last button's caption into its result: "Cancel" gives mrCancel, "&Ignore"
        // gives mrIgnore, the rest mrOk. A new row that ends in another button needs its own
        // branch here.
        int expected = c.captions.back() == "Cancel" ? mrCancel : c.captions.back() == "&Ignore" ? mrIgnore : mrOk;
        EXPECT_EQ(MessageDlg("text", c.type, c.buttons, 0), expected);
    }
}

// Like a custom MessageDlg, the box has no icon and borrows the application's title, but it offers
// only OK and returns nothing.
TEST(ShowMessage, isAPlainBoxCaptionedWithTheApplicationTitle) {
    TestApplication app;
    ModalAnswer answer([&](ModalWindow& w) {
        EXPECT_EQ(w.Caption(), app->Title());
        EXPECT_EQ(w.Icon(), ModalIcon::None);
        EXPECT_EQ(w.Text(), "在About窗口请按键:Alt+字符(3)!会有情况发生呦!");
        EXPECT_EQ(w.Buttons(), std::vector<String>{"OK"});
        w.Press("OK");
    });
    ShowMessage("在About窗口请按键:Alt+字符(3)!会有情况发生呦!");
}

TEST(ShowMessage, everyKindOfLineEndStartsANewLine) {
    TestApplication app;
    const std::pair<const char*, const char*> cases[] = {
        {"一\r\r二", "一\n\n二"}, {"一\r\n二", "一\n二"}, {"一\n二\r", "一\n二\n"}};
    // A carriage return followed by a line feed counts as one line end, while two carriage returns
    // count as two. A lone one at the very end is kept as an empty last line.
    for (const auto& [text, shown] : cases) {
        // The expected text is copied into a String, so the comparison is by content and not by
        // pointer.
        ModalAnswer answer([shown = String(shown)](ModalWindow& w) {
            EXPECT_EQ(w.Text(), shown);
            w.Press("OK");
        });
        ShowMessage(text);
    }
}

// Icon and button flags are independent and combined with |. MB_ICONERROR alone names no buttons
// and so gets a single OK. The results are the ID constants, not the mr values of MessageDlg.
TEST(MessageBoxA, theFlagsChooseIconAndButtons) {
    TestApplication app;
    const struct {
        unsigned flags;
        ModalIcon icon;
        std::vector<String> buttons;
        const char* press;
        int result;
    } cases[] = {
        {MB_ICONERROR, ModalIcon::Error, {"OK"}, "OK", IDOK},
        {MB_OKCANCEL | MB_ICONQUESTION, ModalIcon::Question, {"OK", "Cancel"}, "Cancel", IDCANCEL},
        {MB_YESNO | MB_ICONWARNING, ModalIcon::Warning, {"&Yes", "&No"}, "&No", IDNO},
        {MB_YESNOCANCEL | MB_ICONINFORMATION, ModalIcon::Information, {"&Yes", "&No", "Cancel"}, "&Yes", IDYES},
    };
    for (auto& c : cases) {
        ModalAnswer answer([&](ModalWindow& w) {
            EXPECT_EQ(w.Caption(), "郑重声明!");
            EXPECT_EQ(w.Text(), "该数据库程序已经运行!");
            EXPECT_EQ(w.Icon(), c.icon);
            EXPECT_EQ(w.Buttons(), c.buttons);
            w.Press(c.press);
        });
        EXPECT_EQ(MessageBoxA(nullptr, "该数据库程序已经运行!", "郑重声明!", c.flags), c.result);
    }
}

// A box with nothing but OK has one possible result, so closing it counts as OK. A MessageDlg with
// a single Yes button reports mrCancel instead.
TEST(MessageBoxA, closingABoxWithOnlyOkAnswersOk) {
    TestApplication app;
    ModalAnswer answer([](ModalWindow& w) { w.Close(); });
    EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_OK | MB_ICONERROR), IDOK);
}

// Without a Cancel button neither closing nor Esc has a result to give, so both leave the box
// open. MessageDlg with the same two buttons accepts both.
TEST(MessageBoxA, aYesNoBoxCannotBeClosedWithoutAnAnswer) {
    TestApplication app;
    ModalAnswer answer([](ModalWindow& w) {
        w.Close();
        w.PressKey(VK_ESCAPE);
        EXPECT_TRUE(w.IsOpen());
        w.Press("&Yes");
    });
    EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_YESNO), IDYES);
}

}  // namespace
