// The category picker's stored layout; what its caller does with it is the
// contacts window's (KelvaroTest).
#include "contacts/SelectDBLCBUnit.h"

#include "tests/support/LayoutExpect.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

namespace {

TEST(SelectDBLCBForm, hasItsStoredLayoutWithNothingBoundAndNoDefaultOrCancelButton) {
    // Has to exist before the form is created and, being declared first, is destroyed after it.
    TestApplication app;
    app->CreateForm(SelectDBLCBForm);
    // CreateForm has filled the global pointer; from here on the unique_ptr owns the form and
    // deletes it at the end of the test.
    std::unique_ptr<TSelectDBLCBForm> d(SelectDBLCBForm);
    EXPECT_EQ(d->Caption(), "请选择");
    EXPECT_EQ(d->LabelCaption->Caption(), "请选择");
    EXPECT_EQ(d->Width(), 320);
    EXPECT_EQ(d->Height(), 223);
    EXPECT_EQ(d->PanelBkGnd->Width(), 300);
    EXPECT_EQ(d->PanelBkGnd->Height(), 163);
    EXPECT_FALSE(d->OnCanResize) << "no clamp bound";
    EXPECT_TRUE(d->ImageClose->Visible());
    EXPECT_TRUE(d->ImageIcon->Visible());
    // Being invisible is not enough: the two images are also disabled and have no click handler,
    // so nothing can set them off.
    for (TImage* hidden : {d->ImageMax, d->ImageMin}) {
        EXPECT_FALSE(hidden->Visible());
        EXPECT_FALSE(hidden->Enabled());
        EXPECT_FALSE(hidden->OnClick);
    }
    ExpectPlaced(d.get(), {{"Label1", 49, 36, 50, 13, "请选择:"},
                           {"DBLookupComboBox1", 103, 32, 145, 20, nullptr, 0},
                           {"BitBtn1", 53, 131, 75, 25, "确定", 1},
                           {"BitBtn2", 165, 131, 75, 25, "取消", 2}});
    EXPECT_FALSE(d->Label1->AutoSize());
    // The layout names neither a list nor a key field, so the combo box has nothing to offer until
    // a caller binds it.
    EXPECT_EQ(d->DBLookupComboBox1->ListSource(), nullptr);
    EXPECT_EQ(d->DBLookupComboBox1->KeyField(), "");
    EXPECT_EQ(d->BitBtn1->ModalResult(), mrOk);
    EXPECT_EQ(d->BitBtn2->ModalResult(), mrCancel);
    // With neither property set, Enter and Esc are not tied to a button.
    for (TBitBtn* b : {d->BitBtn1, d->BitBtn2}) {
        EXPECT_FALSE(b->Default());
        EXPECT_FALSE(b->Cancel());
    }
    // Clears just the global name. The form lives on in d until the end of the scope, and no later
    // test finds a pointer to a deleted form.
    SelectDBLCBForm = nullptr;
}

}  // namespace
