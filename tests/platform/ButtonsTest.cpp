// Buttons with a glyph.
#include "platform/controls/Buttons.h"

#include "platform/controls/Forms.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/Snapshot.h"
#include "tests/support/TestApplication.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

TEST(BitBtn, showsItsGlyphAndEndsAModalFormWithItsModalResult) {
    TestApplication app;
    TForm form(nullptr);
    form.SetCaption("Pick");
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

    ModalAnswer answer([](ModalWindow& w) {
        EXPECT_EQ(w.Buttons(), std::vector<String>{"确定(&O)"});
        w.Press("确定(&O)");
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
}

}  // namespace
