/*
 * Looks up each table row's component by name and compares its geometry, then its caption and tab
 * order where the row asks for them. A missing control is reported and the remaining rows still
 * run.
 */
#include "tests/support/LayoutExpect.h"

#include <gtest/gtest.h>

void ExpectPlaced(TComponent* root, const std::vector<PlacedControl>& table) {
    for (const PlacedControl& p : table) {
        SCOPED_TRACE(p.name);
        auto* control = dynamic_cast<TControl*>(root->FindComponent(p.name));
        if (!control) {
            ADD_FAILURE() << "no control " << p.name;
            continue;
        }
        EXPECT_EQ(control->Left(), p.left);
        EXPECT_EQ(control->Top(), p.top);
        EXPECT_EQ(control->Width(), p.width);
        EXPECT_EQ(control->Height(), p.height);
        if (p.caption) {
            EXPECT_EQ(control->Caption(), p.caption);
        }
        if (p.tabOrder >= 0) {
            auto* win = dynamic_cast<TWinControl*>(control);
            // ASSERT_NE returns from the function, so a row that gives a tab order for a control
            // without a window ends the whole check.
            ASSERT_NE(win, nullptr);
            EXPECT_EQ(win->TabOrder(), p.tabOrder);
        }
    }
}
