// The group box: its frame and caption, and the controls it holds.
#include "platform/controls/GroupBox.h"

#include "platform/controls/Forms.h"
#include "platform/controls/RadioButton.h"
#include "tests/support/Snapshot.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds a form from layout text, checks where the nested radio button lands, then renders the
// group box and probes single pixels of its frame, fill and caption gap. The row found for the
// frame's top line anchors most of the later probes, so it is searched for rather than fixed. The
// probes use the box's own coordinates, since the snapshot is of the group and not the form.
TEST(GroupBox, drawsAnEtchedFrameBelowItsCaptionAndHoldsItsControlsInItsOwnPlaces) {
    TestApplication app;
    TForm form(nullptr);
    form.SetBorderStyle(bsNone);
    form.SetBounds(0, 0, 400, 200);
    form.SetColor(clWhite);
    ApplyLayoutText(&form,
                    "object GroupHost: TForm\n"
                    "  object Group: TGroupBox\n"
                    "    Left = 79\n    Top = 20\n    Width = 289\n    Height = 145\n"
                    "    Caption = '请选择1项查询条件:'\n"
                    "    Color = 13619151\n"
                    "    object Option: TRadioButton\n"
                    "      Left = 150\n      Top = 98\n      Width = 90\n      Height = 17\n"
                    "      Caption = '结识地点'\n"
                    "    end\n"
                    "  end\n"
                    "end\n",
                    "GroupHost");
    auto* group = dynamic_cast<TGroupBox*>(form.FindComponent("Group"));
    auto* option = dynamic_cast<TRadioButton*>(form.FindComponent("Option"));
    // A missing name or a wrong type both give null here, and ASSERT leaves the test before either
    // pointer is used.
    ASSERT_NE(group, nullptr);
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->Parent(), group);
    // Subtracting the two screen origins cancels the form's position. A button placed relative to
    // the form would give 150 - 79 = 71 instead.
    EXPECT_EQ(option->ClientToScreen(TPoint{0, 0}).x - group->ClientToScreen(TPoint{0, 0}).x, 150);
    EXPECT_EQ(option->ClientToScreen(TPoint{0, 0}).y - group->ClientToScreen(TPoint{0, 0}).y, 98);
    form.Show();

    QImage image = Snapshot(group);
    // Equals the layout's decimal colour: 207 * 65536 + 207 * 256 + 207 = 13619151. With three
    // equal bytes, red and blue order cannot matter.
    const TColor grey = 0xCFCFCF;
    // Find the frame's top line: the first row of the left edge's shadow.
    int top = -1;
    for (int y = 0; y < image.height() && top < 0; ++y)
        if (PixelAt(image, 0, y) == ColorToRGB(clBtnShadow)) top = y;
    // If no row matched, top is still -1 and the test stops here.
    ASSERT_GT(top, 2) << "the frame's top runs through the caption, not along the box's top edge";
    EXPECT_EQ(PixelAt(image, 1, top + 1), ColorToRGB(clBtnHighlight)) << "etched";
    EXPECT_EQ(PixelAt(image, group->Width() - 2, top + 20), ColorToRGB(clBtnShadow)) << "right edge";
    EXPECT_EQ(PixelAt(image, 30, group->Height() - 2), ColorToRGB(clBtnShadow)) << "bottom edge";
    EXPECT_EQ(PixelAt(image, 40, top + 20), grey) << "the inside shows the box's colour";
    // The caption stands over the top line: somewhere along it the line is interrupted.
    bool interrupted = false;
    for (int x = 10; x < 100; ++x)
        if (PixelAt(image, x, top) != ColorToRGB(clBtnShadow)) interrupted = true;
    EXPECT_TRUE(interrupted);
    EXPECT_EQ(PixelAt(image, 200, top), ColorToRGB(clBtnShadow)) << "the line runs on after the caption";
}

}  // namespace
