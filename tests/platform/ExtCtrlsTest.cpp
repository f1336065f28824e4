// Panels, images and timers.
#include "platform/controls/ExtCtrls.h"

#include "platform/controls/Forms.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/Snapshot.h"
#include "tests/support/TestApplication.h"

#include <QApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A white borderless form with an image at (10, 10).
class ExtCtrlsTest : public ::testing::Test {
protected:
    // The form and its image are laid out before Show, and a short run of events lets the window
    // come up before a test looks at it. The image covers x 10 to 59 and y 10 to 49 of the white
    // form.
    void SetUp() override {
        form = std::make_unique<TForm>(nullptr);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 300, 250);
        form->SetColor(clWhite);
        image = new TImage(form.get());
        image->SetParent(form.get());
        image->SetBounds(10, 10, 50, 40);
        form->Show();
        ProcessEventsFor(10);
    }
    // Assigns a copy of a 4 x 3 picture: the lower-left pixel green, the
    // lower-right blue, the rest red.
    void givePicture() {
        // The bitmap and the picture are locals that end with this method, so the image must hold
        // data of its own afterwards.
        TBitmap bmp(4, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) bmp.SetPixel(x, y, clRed);
        // The lower-left pixel names the colour that SetTransparent leaves out. It differs from
        // the red around it so that a test can tell the two apart.
        bmp.SetPixel(0, 2, clLime);
        bmp.SetPixel(3, 2, clBlue);
        TPicture p;
        p.SetGraphic(&bmp);
        image->SetPicture(p);
    }
    // Members are destroyed in reverse order, so the form goes first, while the application still
    // exists. Keep this declaration above the form.
    TestApplication app;
    std::unique_ptr<TForm> form;
    TImage* image = nullptr;
};

TEST_F(ExtCtrlsTest, anAutoSizedImageTakesThePicturesSize) {
    // Set before the picture is given, so it is the picture's arrival that must shrink the image
    // from 50 x 40.
    image->SetAutoSize(true);
    givePicture();
    EXPECT_EQ(image->Width(), 4);
    EXPECT_EQ(image->Height(), 3);
}

TEST_F(ExtCtrlsTest, stretchAndCenterChooseWhereThePictureGoes) {
    // Centred, the left edge is (50 - 4) / 2 = 23 and the top is (40 - 3) / 2 = 18, rounded down
    // from 18.5. When both flags are set, stretching wins and the whole image is filled.
    const struct {
        bool stretch, center;
        std::vector<int> rect;
    } cases[] = {
        {false, false, {0, 0, 4, 3}},
        {false, true, {23, 18, 27, 21}},
        {true, false, {0, 0, 50, 40}},
        {true, true, {0, 0, 50, 40}},
    };
    givePicture();
    for (auto& c : cases) {
        image->SetStretch(c.stretch);
        image->SetCenter(c.center);
        TRect r = image->DestRect();
        EXPECT_EQ((std::vector<int>{r.Left, r.Top, r.Right, r.Bottom}), c.rect) << c.stretch << c.center;
    }
}

TEST_F(ExtCtrlsTest, aPictureIsDrawnAtItsSizeClippedAndTransparentLeavesOutTheLowerLeftColour) {
    givePicture();
    // The image now covers x 10 to 12, so the blue pixel, which would fall on (13, 12), must leave
    // the form's white in place.
    image->SetBounds(10, 10, 3, 3);  // clips the picture's last column
    QImage shown = Snapshot(form.get());
    EXPECT_EQ(PixelAt(shown, 10, 10), clRed);
    EXPECT_EQ(PixelAt(shown, 10, 12), clLime);
    EXPECT_EQ(PixelAt(shown, 13, 12), clWhite) << "the blue column is clipped";
    image->SetTransparent(true);
    shown = Snapshot(form.get());
    EXPECT_EQ(PixelAt(shown, 10, 12), clWhite) << "the lower-left colour is see-through";
    EXPECT_EQ(PixelAt(shown, 11, 11), clRed);
    image->SetPicture(TPicture());
    shown = Snapshot(form.get());
    EXPECT_EQ(PixelAt(shown, 11, 11), clWhite) << "an empty picture shows nothing";
}

TEST_F(ExtCtrlsTest, aStretchedPictureFillsTheImage) {
    givePicture();
    // Twice the picture's size, so each picture pixel becomes a 2 x 2 block. Blue, at (3, 2),
    // covers x 6 to 7 and y 4 to 5, and (7, 5) is its last corner.
    image->SetBounds(10, 10, 8, 6);
    image->SetStretch(true);
    QImage shown = Snapshot(form.get());
    EXPECT_EQ(PixelAt(shown, 10 + 7, 10 + 5), clBlue);
    EXPECT_EQ(PixelAt(shown, 10, 10 + 5), clLime);
}

TEST_F(ExtCtrlsTest, anIconKeepsItsOwnSizeFromTheTopLeftCornerEvenWhenStretched) {
    // The icon is 32 x 32: blue in its top-left 20 x 20, red elsewhere.
    image->Picture().LoadFromStoredFile("test/ControlsIcon.ico");
    // Smaller than the icon on purpose. Shrunk to 20, the blue part would end after 12 pixels;
    // centred, the offset (20 - 32) / 2 = -6 would bring icon pixel 25 to the corner. Either way
    // pixel 19 would be red.
    image->SetBounds(100, 10, 20, 20);
    image->SetStretch(true);
    image->SetCenter(true);
    image->SetTransparent(true);
    QImage shown = Snapshot(form.get());
    EXPECT_EQ(PixelAt(shown, 100, 10), clBlue);
    EXPECT_EQ(PixelAt(shown, 100 + 19, 10 + 19), clBlue) << "neither shrunk nor centred";
    EXPECT_EQ(PixelAt(shown, 100 + 20, 10 + 20), clWhite) << "cut at the image's edge";
}

TEST_F(ExtCtrlsTest, aPanelFillsItselfWithItsColourInsideItsBevel) {
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(100, 100, 80, 60);
    panel->SetColor(0xCFCFCF);
    QImage shown = Snapshot(form.get());
    EXPECT_EQ(PixelAt(shown, 140, 130), 0xCFCFCF);
    // System colours are turned into plain RGB values first, because the snapshot holds only
    // those.
    EXPECT_EQ(PixelAt(shown, 100, 100), ColorToRGB(clBtnHighlight)) << "raised: light top-left edge";
    EXPECT_EQ(PixelAt(shown, 179, 159), ColorToRGB(clBtnShadow)) << "raised: dark bottom-right edge";
    panel->SetBevelOuter(bvNone);
    shown = Snapshot(form.get());
    EXPECT_EQ(PixelAt(shown, 100, 100), 0xCFCFCF);
}

TEST_F(ExtCtrlsTest, aSingleBorderFramesThePanelAndInsetsItsAlignedChildren) {
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(100, 100, 80, 60);
    panel->SetBevelOuter(bvNone);
    panel->SetBorderStyle(bsSingle);
    panel->SetBorderWidth(2);
    panel->SetColor(clGreen);
    auto* inner = new TPanel(form.get());
    inner->SetParent(panel);
    inner->SetAlign(alClient);
    // The frame takes 1 pixel and the border width 2 on each side, so the child starts at 3 and
    // loses 6 of its 80 pixels in width.
    EXPECT_EQ(inner->Left(), 3) << "one pixel of border plus the border width";
    EXPECT_EQ(inner->Width(), 80 - 6);
    inner->SetVisible(false);
    QImage shown = Snapshot(form.get());
    EXPECT_EQ(PixelAt(shown, 100, 100), ColorToRGB(clWindowFrame));
    EXPECT_EQ(PixelAt(shown, 179, 159), ColorToRGB(clWindowFrame));
    EXPECT_EQ(PixelAt(shown, 101, 101), clGreen) << "the border width shows the panel's colour";
}

TEST(Timer, ticksOnTheUserInterfaceThreadWhileEnabledWithAnIntervalAndAHandler) {
    TestApplication app;
    TTimer timer(nullptr);
    timer.SetEnabled(false);
    timer.SetInterval(20);
    int ticks = 0;
    bool onUiThread = true;
    timer.SetOnTimer([&](TObject* sender) {
        ++ticks;
        // Joined with its earlier value, the flag stays false after one bad tick, even if later
        // ticks are right.
        onUiThread = onUiThread && sender == &timer && QThread::currentThread() == qApp->thread();
    });
    ProcessEventsFor(80);
    EXPECT_EQ(ticks, 0) << "disabled";
    timer.SetEnabled(true);
    ProcessEventsFor(150);
    // About seven ticks fit into 150 ms; asking for three leaves room for a slow machine.
    EXPECT_GE(ticks, 3);
    EXPECT_TRUE(onUiThread);
    timer.SetInterval(0);
    int stopped = ticks;
    ProcessEventsFor(80);
    EXPECT_EQ(ticks, stopped) << "interval 0 stops it";
    // The handler goes before the interval comes back, so the missing handler is the one thing
    // that keeps the timer still.
    timer.SetOnTimer(nullptr);
    timer.SetInterval(20);
    ProcessEventsFor(80);
    EXPECT_EQ(ticks, stopped) << "no handler, no timer";
}

TEST(Timer, anErrorInTheHandlerGoesToTheExceptionBoxAndTheTimerGoesOn) {
    TestApplication app;
    TTimer timer(nullptr);
    timer.SetInterval(10);
    int ticks = 0;
    String shown;
    ModalAnswer answer([&](ModalWindow& w) {
        shown = w.Text();
        w.Press("OK");
    });
    timer.SetOnTimer([&](TObject*) {
        // Only the first tick throws. The later ticks show that the timer outlived the error and
        // its box.
        if (++ticks == 1) throw EConvertError("'x' is not a valid integer value");
    });
    ProcessEventsFor(200);
    timer.SetEnabled(false);
    EXPECT_EQ(shown, "'x' is not a valid integer value.");
    EXPECT_GE(ticks, 3);
}

TEST(Timer, aTimerThatCannotStartSaysSoAndStaysStopped) {
    TestApplication app;
    TTimer timer(nullptr);
    int ticks = 0;
    timer.SetOnTimer([&](TObject*) { ++ticks; });
    timer.SetEnabled(false);
    try {
        // Both calls are inside the try, so the test holds whichever of them reports the error.
        timer.SetInterval(4000000000u);  // beyond any period the toolkit holds
        timer.SetEnabled(true);
        ADD_FAILURE() << "no error";
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.Message(), "Not enough timers available");
    }
    // Enabled is not set again here: it must have stayed true through the failed start for this
    // interval to bring ticks.
    timer.SetInterval(10);
    ProcessEventsFor(60);
    EXPECT_GE(ticks, 1) << "a period it can hold starts it again";
    try {
        // This time the timer is running, so the failed change must also stop the old 10 ms
        // period.
        timer.SetInterval(4000000000u);
        ADD_FAILURE() << "no error";
    } catch (const EOutOfResources&) {
    }
    int stopped = ticks;
    ProcessEventsFor(60);
    EXPECT_EQ(ticks, stopped) << "the failed start leaves it stopped";
}

}  // namespace
