// The text fader: its cycle of lines, step by step through its own timer,
// the blend of a fade, and where the text goes.
#include "platform/components/TextFader.h"

#include "platform/controls/Forms.h"
#include "tests/support/Snapshot.h"
#include "tests/support/TestApplication.h"

#include <QColor>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Runs a fader on a small white form and checks its state, its pixels and its timer settings. Most
// tests never wait for real time: step() calls the timer's handler directly, and wait() reads the
// interval the fader then asks for. SetUp leaves the fader without lines and inactive, so a test
// adds its lines first and then activates it. With the default settings a line takes 25 steps to
// fade in, 4 percent each, and the step counts in the tests build on that.
class TextFaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = new TForm(app.get());
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 300, 200);
        form->SetColor(clWhite);
        fader = new TTextFader(form);
        fader->SetParent(form);
        fader->SetBounds(10, 10, 200, 40);
        // The fader needs a pure white background of its own: the pixel tests treat whatever
        // differs from clWhite as text.
        fader->SetParentColor(false);
        fader->SetColor(clWhite);
        fader->Font().SetColor(clBlack);
        fader->Font().SetHeight(-16);
        form->Show();
    }
    // What the fader's timer does when its interval has passed.
    void step(int times = 1) {
        // The handler is called whether or not the timer is enabled, so a stopped cycle has to be
        // checked with wait() and not by counting steps.
        for (int i = 0; i < times; ++i) fader->Timer()->OnTimer()(fader->Timer());
    }
    // 0 stands for a stopped timer, whatever interval is still set on it.
    unsigned wait() const { return fader->Timer()->Enabled() ? fader->Timer()->Interval() : 0; }
    QImage shown() { return Snapshot(fader); }

    TestApplication app;
    TForm* form = nullptr;
    TTextFader* fader = nullptr;
};

// One expected state of the cycle. The rows build on each other, so removing or reordering one
// shifts all rows after it.
struct CycleMoment {
    int steps;  // timer steps taken since the previous row
    int index;
    int percent;
    // Empty before the first line, and also when the line being faded out is itself the empty one.
    const char* previous;
    unsigned wait;  // ms to the next step
};

TEST_F(TextFaderTest, showsTheLinesInOrderHoldingEachAndFadingTheNextInOverItEndlessly) {
    fader->Lines().Add("one");
    fader->Lines().Add("two");
    fader->Lines().Add("");
    EXPECT_EQ(wait(), 0u) << "inactive";
    fader->SetActive(true);
    EXPECT_EQ(fader->LineIndex(), -1);
    EXPECT_EQ(wait(), 5u) << "the cycle starts 5 ms later";
    // Rows 1 to 3 take 1 + 1 + 23 = 25 steps, and 25 * 4 = 100 percent. The step that changes the
    // line already shows 4 percent of it, so later lines are split into 1 + 24. The empty third
    // line gets a full turn like the others.
    const CycleMoment cycle[] = {
        {1, 0, 4, "", 30},      {1, 0, 8, "", 30},        {23, 0, 100, "", 2000}, {1, 1, 4, "one", 30},
        {24, 1, 100, "one", 2000}, {1, 2, 4, "two", 30},  {24, 2, 100, "two", 2000},
        {1, 0, 4, "", 30},  // after the last line the first again
        {24, 0, 100, "", 2000}, {1, 1, 4, "one", 30},
    };
    int row = 0;
    for (const CycleMoment& m : cycle) {
        step(m.steps);
        EXPECT_EQ(fader->LineIndex(), m.index) << "row " << row;
        EXPECT_EQ(fader->FadePercent(), m.percent) << "row " << row;
        EXPECT_EQ(fader->PreviousText(), m.previous) << "row " << row;
        EXPECT_EQ(wait(), m.wait) << "row " << row;
        ++row;
    }
    fader->SetActive(false);
    EXPECT_EQ(wait(), 0u);
}

TEST_F(TextFaderTest, aRepeatCountEndsTheCycleOnItsLastLine) {
    fader->Lines().Add("one");
    fader->Lines().Add("two");
    fader->SetRepeatCount(1);
    fader->SetLineDelay(500);
    fader->SetFadeStep(50);
    fader->SetFadeDelay(10);
    fader->SetActive(true);
    step(2);
    EXPECT_EQ(fader->FadePercent(), 100);
    EXPECT_EQ(wait(), 500u);
    // A fade step of 50 needs two steps per line. Two of these three bring the second line to 100
    // percent; the third would start the first line again if the cycle went on.
    step(3);
    EXPECT_EQ(fader->LineIndex(), 1);
    EXPECT_EQ(wait(), 0u) << "shown once: it stops on the last line";
}

TEST_F(TextFaderTest, aLayoutThatStoresActiveStartsTheCycleAfterLoading) {
    auto* host = new TForm(app.get());
    // Active comes before the lines in this text, so the start must not depend on lines being
    // there when Active is read.
    ApplyLayoutText(host, R"(object Host: TForm
  object Fader: TTextFader
    Active = True
    Lines.Strings = (
      'a'
      'b')
  end
end
)",
                    "test");
    auto* loaded = dynamic_cast<TTextFader*>(host->FindComponent("Fader"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Lines().Count(), 2);
    EXPECT_TRUE(loaded->Timer()->Enabled());
    EXPECT_EQ(loaded->Timer()->Interval(), 5u);
    // Here the real timer has to fire, so events are processed, for at most 500 rounds of 10 ms.
    // The loop ends at the first line, long before its fade and hold could lead to the second.
    for (int i = 0; i < 500 && loaded->LineIndex() < 0; ++i) ProcessEventsFor(10);
    EXPECT_EQ(loaded->LineIndex(), 0) << "its timer runs, seen or not";
}

// Every channel of every pixel at p percent is the picture before the fade
// times (100 - p) plus the one after it times p.
TEST_F(TextFaderTest, aFadeBlendsTheNextLineOverThePreviousInStepsOfItsPercent) {
    fader->Lines().Add("MWMW MWMW");
    fader->Lines().Add("");
    fader->SetActive(true);
    QImage at0 = shown();  // the empty text the first line fades in from
    step();
    QImage at4 = shown();
    step(24);
    QImage at100 = shown();
    int inked = 0, worst = 0;
    for (int y = 0; y < at0.height(); ++y)
        for (int x = 0; x < at0.width(); ++x) {
            QColor a = at0.pixelColor(x, y), b = at100.pixelColor(x, y), m = at4.pixelColor(x, y);
            if (b != a) ++inked;
            // Both sides are scaled by 100 to stay in whole numbers. From 255 to 0 the exact value
            // is 255 * 96 = 24480; a channel of 244 gives 24400 and 245 gives 24500, both within
            // the limit of 100.
            for (auto [from, to, mix] : {std::tuple{a.red(), b.red(), m.red()}, std::tuple{a.green(), b.green(), m.green()},
                                         std::tuple{a.blue(), b.blue(), m.blue()}})
                worst = std::max(worst, std::abs(mix * 100 - (from * 96 + to * 4)));
        }
    EXPECT_GT(inked, 20) << "the line shows at 100 percent";
    EXPECT_LE(worst, 100) << "off by more than one step of a channel";
    EXPECT_EQ(PixelAt(at0, 1, 1), clWhite) << "the fader's colour as background";

    // The next line (empty) fades the text out again.
    step(25);
    QImage out = shown();
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) ASSERT_EQ(PixelAt(out, x, y), clWhite);
}

// The rectangle around every pixel that is not the background.
TRect inkBox(const QImage& image) {
    // Starts inside out, so the first text pixel sets all four sides. An image without text keeps
    // Right below Left, which callers can test for.
    TRect box = Rect(image.width(), image.height(), -1, -1);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (PixelAt(image, x, y) != clWhite) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                // Right and Bottom lie one past the last text pixel: a single pixel at x = 5 gives
                // Left 5, Right 6 and a width of 1.
                box.Right = std::max(box.Right, x + 1);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
    return box;
}

TEST_F(TextFaderTest, aLineIsBrokenAtWordsAndCentredBothWays) {
    fader->SetBounds(10, 10, 90, 120);
    fader->Lines().Add("ab");
    fader->Lines().Add("ab cd ef gh ij kl");
    fader->SetActive(true);
    step(25);
    TRect one = inkBox(shown());
    // 25 steps complete the long line and the 26th starts the first one again at 4 percent. The
    // long line is still there at 96 percent, and even faint pixels count for the box.
    step(26);
    TRect wrapped = inkBox(shown());
    ASSERT_GT(one.Right, one.Left);
    EXPECT_GT(wrapped.Height(), 2 * one.Height()) << "the long line takes several rows";
    EXPECT_LE(wrapped.Width(), 90);
    for (TRect box : {one, wrapped}) {
        // The fader is 90 wide and 120 high, so its middle is at 45 and 60. The tolerance allows
        // for letters that do not fill their cell evenly.
        EXPECT_NEAR((box.Left + box.Right) / 2.0, 45, 3) << "centred across";
        EXPECT_NEAR((box.Top + box.Bottom) / 2.0, 60, 5) << "centred down";
    }
    // The new alignment has to show at once, without another timer step.
    fader->SetAlignment(taLeftJustify);
    EXPECT_LE(inkBox(shown()).Left, 3);
}

}  // namespace
