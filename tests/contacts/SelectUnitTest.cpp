// The search dialog: its stored layout, and what its OK hands over in SearchSQL.
#include "contacts/SelectUnit.h"

#include "contacts/SelectDateUnit.h"
#include "tests/support/LayoutExpect.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/Snapshot.h"
#include "tests/support/TestApplication.h"
#include "tests/support/UserInput.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// SearchSQL and the two form pointers are globals, so the fixture puts them back after each test.
// Within one test open may run several times, and SearchSQL then carries over from one dialog to
// the next, which the test about keeping an earlier search depends on.
class SelectFormTest : public ::testing::Test {
protected:
    void TearDown() override {
        SelectForm = nullptr;
        SelectDateForm = nullptr;
        SearchSQL = {};
    }
    // Opens the dialog and lets answer act in it; returns the modal result.
    int open(std::function<void(TSelectForm*, ModalWindow&)> answer) {
        app->CreateForm(SelectForm);
        // CreateForm fills the global, and this pointer owns the dialog from here on. It is
        // declared before modal, so the dialog is destroyed last, when open returns.
        std::unique_ptr<TSelectForm> dialog(SelectForm);
        // The answer has to be in place before ShowModal, which returns only once the dialog is
        // closed, so answer must end by closing it. A failed ASSERT_NE leaves this lambda only,
        // not the test.
        ModalAnswer modal([answer](ModalWindow& w) {
            auto* d = dynamic_cast<TSelectForm*>(w.Form());
            ASSERT_NE(d, nullptr);
            answer(d, w);
        });
        return dialog->ShowModal();
    }
    TestApplication app;
};

TEST_F(SelectFormTest, theDialogHasItsStoredLayout) {
    open([](TSelectForm* d, ModalWindow& w) {
        EXPECT_EQ(w.Caption(), "请选择要查询的选项");
        EXPECT_EQ(d->Width(), 450);
        EXPECT_EQ(d->Height(), 380);
        EXPECT_EQ(d->PanelBkGnd->Width(), 430);
        EXPECT_EQ(d->PanelBkGnd->Height(), 320);
        EXPECT_TRUE(d->ImageClose->Visible());
        EXPECT_TRUE(d->ImageIcon->Visible());
        // Each entry gives left, top, width and height, then a caption where there is one to
        // compare. The two panels stack to fill PanelBkGnd: Panel2 starts at 279, where Panel1
        // ends, and 279 + 41 = 320.
        ExpectPlaced(d, {
                            {"Panel1", 0, 0, 430, 279, nullptr},
                            {"Panel2", 0, 279, 430, 41, nullptr},
                            {"Label1", 77, 56, 120, 12, "请输入要查询的内容:"},
                            {"Edit1", 197, 48, 145, 20, nullptr},
                            {"sbDate", 344, 49, 23, 22, nullptr},
                            {"GroupBox1", 79, 104, 289, 145, "请选择1项查询条件:"},
                            {"rbBirth", 6, 26, 90, 17, "生日"},
                            {"rbTel", 6, 47, 90, 17, "家庭电话"},
                            {"rbAddr", 6, 74, 90, 17, "目前住址"},
                            {"rbHome", 6, 98, 90, 17, "籍贯"},
                            {"rbQQ", 6, 124, 90, 17, "QQ"},
                            {"rbEmail", 150, 22, 90, 17, "Email"},
                            {"rbHy", 150, 46, 90, 17, "所从事行业"},
                            {"rbCa", 150, 72, 90, 17, "公司地址"},
                            {"rbSeeAddr", 150, 98, 90, 17, "结识地点"},
                            {"rbSeeTime", 150, 125, 113, 14, "结识时间"},
                            {"btOk", 104, 7, 75, 25, "确定(&O)"},
                            {"btCancel", 275, 7, 75, 25, "取消(&C)"},
                        });
        EXPECT_EQ(d->Edit1->Text(), "");
        EXPECT_EQ(d->Edit1->MaxLength(), 0) << "no length limit";
        EXPECT_EQ(d->sbDate->Hint(), "");
        EXPECT_EQ(d->sbDate->Glyph().Width(), 16);
        EXPECT_EQ(d->btOk->ModalResult(), mrOk);
        EXPECT_EQ(d->btCancel->ModalResult(), mrCancel);
        // With neither button marked Default or Cancel, Enter and Esc have no button to fall to;
        // the key presses further down confirm it.
        for (TBitBtn* b : {d->btOk, d->btCancel}) {
            EXPECT_FALSE(b->Default());
            EXPECT_FALSE(b->Cancel());
        }
        for (TRadioButton* r : {d->rbBirth, d->rbTel, d->rbAddr, d->rbHome, d->rbQQ, d->rbEmail, d->rbHy, d->rbSeeTime,
                                d->rbSeeAddr, d->rbCa})
            EXPECT_FALSE(r->Checked()) << r->Name();
        EXPECT_TRUE(d->Edit1->Focused()) << "the search input comes first";
        // Enter and Esc in the input press nothing.
        w.PressKey(VK_RETURN);
        w.PressKey(VK_ESCAPE);
        EXPECT_TRUE(w.IsOpen());
        w.Press("取消(&C)");
    });
    EXPECT_TRUE(SearchSQL.Empty());
}

TEST_F(SelectFormTest, okHandsOverTheChosenOptionsColumnAndTheWholeInput) {
    // The column is often not the option's caption: "生日" searches 出生日期, "家庭电话" 固定电话 and "公司地址"
    // 工作地址. Pointers to members are used because every pass opens a new dialog.
    const std::pair<TRadioButton* TSelectForm::*, const char*> options[] = {
        {&TSelectForm::rbBirth, "出生日期"}, {&TSelectForm::rbTel, "固定电话"},   {&TSelectForm::rbAddr, "目前住址"},
        {&TSelectForm::rbHome, "籍贯"},      {&TSelectForm::rbQQ, "QQ"},          {&TSelectForm::rbEmail, "E-Mail"},
        {&TSelectForm::rbHy, "行业"},        {&TSelectForm::rbSeeTime, "结识时间"}, {&TSelectForm::rbSeeAddr, "结识地点"},
        {&TSelectForm::rbCa, "工作地址"},
    };
    for (const auto& [option, column] : options) {
        int result = open([option](TSelectForm* d, ModalWindow& w) {
            d->Edit1->SetText(" 值 ");
            ClickCentre(d->*option);
            w.Press("确定(&O)");
        });
        EXPECT_EQ(result, mrOk);
        // SearchSQL is not emptied between passes. The ten columns all differ, so a pass that
        // wrote nothing would still hold the previous column and fail here.
        EXPECT_EQ(SearchSQL.Column, column);
        EXPECT_EQ(SearchSQL.Value, " 值 ") << "not trimmed";
    }
}

TEST_F(SelectFormTest, okWithoutAnOptionAndCancelKeepTheEarlierSearch) {
    // OK closes with mrOk even when no option is chosen, so the modal result alone does not tell
    // that a search was set; SearchSQL stays empty.
    EXPECT_EQ(open([](TSelectForm* d, ModalWindow& w) {
                  d->Edit1->SetText("张");
                  w.Press("确定(&O)");
              }),
              mrOk);
    EXPECT_TRUE(SearchSQL.Empty());
    open([](TSelectForm* d, ModalWindow& w) {
        d->Edit1->SetText("长沙");
        ClickCentre(d->rbAddr);
        w.Press("确定(&O)");
    });
    // Without an option the new text is dropped as well: column and value stay together as 目前住址
    // and 长沙, never 目前住址 with 北京.
    open([](TSelectForm* d, ModalWindow& w) {
        d->Edit1->SetText("北京");
        w.Press("确定(&O)");
    });
    EXPECT_EQ(SearchSQL.Column, "目前住址");
    EXPECT_EQ(SearchSQL.Value, "长沙");
    EXPECT_EQ(open([](TSelectForm* d, ModalWindow& w) {
                  d->Edit1->SetText("武汉");
                  ClickCentre(d->rbQQ);
                  w.Press("取消(&C)");
              }),
              mrCancel);
    EXPECT_EQ(SearchSQL.Value, "长沙");
}

TEST_F(SelectFormTest, theAccessKeyPressesOkAndTheDateButtonFillsTheInput) {
    // The date text expected below is in the Chinese short form, year first and without leading
    // zeros, so the locale is set before the dialog opens.
    setenv("LC_ALL", "zh_CN.UTF-8", 1);
    int result = open([](TSelectForm* d, ModalWindow&) {
        // The picker opens modally inside the click on sbDate, so its answer must be waiting
        // before that click.
        ModalAnswer picker([](ModalWindow& p) {
            dynamic_cast<TSelectDateForm*>(p.Form())->MonthCalendar1->SetDate(EncodeDate(1990, 5, 3));
            p.Press("确定(O)");
        });
        ClickCentre(d->sbDate);
        // Only the start is compared, because more text follows the date after the space.
        EXPECT_TRUE(d->Edit1->Text().starts_with("1990/5/3 ")) << d->Edit1->Text();
        ClickCentre(d->rbBirth);
        WidgetOf(d)->activateWindow();  // back from the picker, as the user sees it
        ProcessEventsFor(10);
        // Alt+O is the access key that the ampersand in "确定(&O)" marks.
        PressKey('O', ssAlt);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(SearchSQL.Column, "出生日期");
    EXPECT_TRUE(SearchSQL.Value.starts_with("1990/5/3 "));
}

}  // namespace
