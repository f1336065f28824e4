// The star field: one tick at a time with scripted draws of the random
// generator; the expected values are worked out from the formulas by hand
// (single-precision fields, extended intermediates, rounding to even).
#include "about/LightSpd.h"

#include "platform/controls/Forms.h"
#include "tests/support/Snapshot.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

namespace {

// Replaces the generator by a list of draws and records each draw's bound.
class ScriptedDraws {
public:
    // The source holds a pointer to this object, which must therefore stay where it is while
    // installed. A bound is recorded before the script is consulted, so ranges also shows draws
    // that the script did not foresee.
    ScriptedDraws() {
        previous_ = SetRandomSource([this](int range) {
            ranges.push_back(range);
            if (draws.empty()) {
                ADD_FAILURE() << "a draw below " << range << " that the script does not hold";
                return 0;
            }
            int d = draws.front();
            draws.pop_front();
            // Random gives 0 for a bound of 1 or less, so a scripted 0 is accepted there too.
            EXPECT_LT(d, std::max(range, 1)) << "the script's draw is out of range";
            return d;
        });
    }
    ~ScriptedDraws() { SetRandomSource(previous_); }
    void add(const std::vector<int>& values) { draws.insert(draws.end(), values.begin(), values.end()); }

    std::deque<int> draws;
    std::vector<int> ranges;

private:
    TRandomSource previous_;
};

// The About box's instance: 275 x 155 at (1, 1) of a black-bordered panel,
// centre (130, 80).
class LightSpeedTest : public ::testing::Test {
protected:
    // The application owns the form, and the form owns the panel and the field, so nothing is
    // deleted here. The white panel behind the black field lets a pixel tell a hidden field from a
    // cleared one.
    void SetUp() override {
        form = new TForm(app.get());
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 300, 200);
        panel = new TPanel(form);
        panel->SetBevelOuter(bvNone);
        panel->SetColor(clWhite);
        panel->SetBounds(0, 0, 277, 157);
        panel->SetParent(form);
        field = new TLightSpeed(form);
        field->SetBounds(1, 1, 275, 155);
        field->SetParent(panel);
        field->SetCenterX(130);
        field->SetCenterY(80);
        form->Show();
    }
    // Runs the timer's handler directly. The field is inactive, so no tick comes in between and a
    // test knows which draws belong to which step.
    void tick() { field->TimerTick(field->Timer()); }
    // A pixel of the field, in the field's coordinates.
    TColor pixel(int x, int y) { return PixelAt(Snapshot(panel), x + 1, y + 1); }

    TestApplication app;
    // Declared after app, so the script is in force before SetUp builds the field and is taken out
    // again before the application goes.
    ScriptedDraws random;
    TForm* form = nullptr;
    TPanel* panel = nullptr;
    TLightSpeed* field = nullptr;
};

TEST(LightSpeedCreation, holdsItsDefaultsAndAnEmptyTable) {
    TestApplication app;
    TLightSpeed field(nullptr);
    EXPECT_EQ(field.StarsCount(), 100);
    EXPECT_EQ(field.Brightness(), 96);
    EXPECT_EQ(field.Speed(), lsNormal);
    EXPECT_EQ(field.Options(), loColored | loMultiplay);
    EXPECT_EQ(field.Interval(), 50);
    EXPECT_FALSE(field.Active());
    EXPECT_EQ(field.Width(), 200);
    EXPECT_EQ(field.Height(), 160);
    EXPECT_EQ(field.CenterX(), 100);
    EXPECT_EQ(field.CenterY(), 80);
    EXPECT_EQ(field.Color(), clBlack);
    EXPECT_FALSE(field.ParentColor());
    EXPECT_TRUE(field.ControlStyle() & csReplicatable);
    EXPECT_EQ(field.Timer()->Interval(), 0u) << "stopped";
    for (int i = 1; i <= TLightSpeed::MaxStars; ++i) ASSERT_EQ(field.Stars(i).StarColor, -1) << "slot " << i;
}

TEST_F(LightSpeedTest, theTickSizesTheSpawnSquareAndTheReferenceRadius) {
    struct Case {
        int width, height, side, radius;
    } cases[] = {{275, 155, 38, 27}, {200, 160, 40, 28}, {160, 400, 40, 28}, {44, 41, 10, 7}};
    field->SetStarsCount(0);
    for (const Case& c : cases) {
        field->SetBounds(1, 1, c.width, c.height);
        tick();
        EXPECT_EQ(field->SpawnWidth(), c.side) << c.width << " x " << c.height;
        EXPECT_EQ(field->SpawnHeight(), c.side);
        EXPECT_EQ(field->RefRadius(), c.radius) << c.width << " x " << c.height;
    }
}

TColor starRGB(int blue, int green, int red) { return blue * 65536 + green * 256 + red; }

// A star born from two offset draws (each a draw below 38 less 19), after
// its first move.
struct Birth {
    // Draws 26 and 19 mean an offset of (7, 0). The expected factor is 1 + 16.2 / squared
    // distance, here 1 + 16.2 / 49 = 1.3306. The tail is the offset times the factor, 9.314, and
    // the head is the tail times the factor times 1.01, 12.518.
    int drawX, drawY;
    float factor;
    int k;
    float tailX, tailY, headX, headY;
    int fromX, fromY, toX, toY;  // the first streak, in the field's pixels
};

TEST_F(LightSpeedTest, aNewStarGrowsByTheFactorOfItsStartDistance) {
    const Birth births[] = {
        // squared start distance 37: the fastest star
        {25, 20, 1.43783784f, 4, 8.62702751f, 1.43783784f, 12.5283079f, 2.08805156f, 139, 81, 143, 82},
        {20, 25, 1.43783784f, 4, 1.43783784f, 8.62702751f, 2.08805156f, 12.5283079f, 131, 89, 132, 93},
        // squared distance 722, the far corner: the slowest one
        {0, 0, 1.02243769f, 1, -19.4263153f, -19.4263153f, -20.0608196f, -20.0608196f, 111, 61, 110, 60},
        {26, 19, 1.3306123f, 3, 9.31428623f, 0.0f, 12.5176401f, 0.0f, 139, 80, 143, 80},
    };
    field->SetStarsCount(1);
    field->SetOptions(loMultiplay);
    for (const Birth& b : births) {
        // Frees the slot, so that the tick puts a new star in it instead of moving the last one
        // on.
        field->Stars(1).StarColor = -1;
        // In the order asked for: two offsets, one grey tone below 64, two draws below 20 that
        // decide the pen width, and the brightening draw. The zeros for tone and brightening leave
        // the colour at the plain brightness, 96.
        random.add({b.drawX, b.drawY, 0, 5, 5, 0});
        tick();
        const TStar& star = field->Stars(1);
        EXPECT_EQ(star.Factor, b.factor) << b.drawX << "," << b.drawY;
        EXPECT_EQ(random.ranges.back(), b.k) << "the brightening draw is below k";
        EXPECT_EQ(star.TailX, b.tailX);
        EXPECT_EQ(star.TailY, b.tailY);
        EXPECT_EQ(star.HeadX, b.headX);
        EXPECT_EQ(star.HeadY, b.headY);
        EXPECT_EQ(star.OriginX, 130);
        EXPECT_EQ(star.OriginY, 80);
        EXPECT_EQ(pixel(b.fromX, b.fromY), starRGB(96, 96, 96)) << "the streak starts at the tail";
        EXPECT_NE(pixel(b.toX, b.toY), starRGB(96, 96, 96)) << "and leaves the head's pixel out";
    }
    EXPECT_TRUE(random.draws.empty());
}

TEST_F(LightSpeedTest, aStartPointAtDistanceSixOrLessIsDrawnAgain) {
    field->SetStarsCount(1);
    field->SetOptions(0);
    // (6, 0), (0, -6) and (4, 4) lie no farther than 6; (7, 0) is taken.
    random.add({25, 19, 19, 13, 23, 23, 26, 19, 0, 5, 5});
    tick();
    // A refused point costs both its draws: four pairs make the eight bounds of 38. Without
    // loMultiplay no brightening draw follows the tone and the two pen draws.
    EXPECT_EQ(random.ranges, (std::vector<int>{38, 38, 38, 38, 38, 38, 38, 38, 64, 20, 20}));
    EXPECT_EQ(field->Stars(1).Factor, 1.3306123f);
    EXPECT_EQ(field->Stars(1).TailX, 9.31428623f);
}

// The colour of a star born with the given draws, after its first and its
// second tick, and the bounds of the draws asked for.
struct ColourCase {
    const char* name;
    TLightSpeedOptions options;
    int brightness;
    std::vector<int> draws;  // after the two start offsets (7, 0): k is 3
    std::vector<int> ranges;
    TColor first, second;
    // In these cases 1, plus one for each 0 among the two draws below 20: 5 and 5 give 1, 0 and 5
    // give 2, 0 and 0 give 3.
    int penWidth;
};

// Tones are brightness plus draw, in the order blue, green, red, and the first tick already
// brightens. In the coloured brightening case blue goes 96 + 10 + 2 = 108, then 109. A channel
// stops at 255: 200 + 60 does, while 200 + 10 + 2 = 212 goes on to 214.
TEST_F(LightSpeedTest, theOptionsDecideHowAStarIsColouredAndBrightened) {
    const ColourCase cases[] = {
        {"grey, unchanging", 0, 96, {10, 5, 5}, {64, 20, 20}, starRGB(106, 106, 106), starRGB(106, 106, 106), 1},
        {"coloured, unchanging", loColored, 96, {10, 20, 30, 5, 5}, {64, 64, 64, 20, 20}, starRGB(106, 116, 126),
         starRGB(106, 116, 126), 1},
        {"grey, brightening evenly", loMultiplay, 96, {10, 0, 5, 2, 1}, {64, 20, 20, 3, 3}, starRGB(108, 108, 108),
         starRGB(109, 109, 109), 2},
        {"coloured, each channel brightening", loColored | loMultiplay, 96, {10, 20, 30, 5, 0, 2, 1, 0, 1, 1, 2},
         {64, 64, 64, 20, 20, 3, 3, 3, 3, 3, 3}, starRGB(108, 117, 126), starRGB(109, 118, 128), 2},
        {"bright, clamped at 255", loColored | loMultiplay, 200, {60, 63, 10, 0, 0, 2, 2, 2, 2, 2, 2},
         {64, 64, 64, 20, 20, 3, 3, 3, 3, 3, 3}, starRGB(255, 255, 212), starRGB(255, 255, 214), 3},
        {"brightness 255", 0, 255, {63, 5, 5}, {64, 20, 20}, starRGB(255, 255, 255), starRGB(255, 255, 255), 1},
    };
    field->SetStarsCount(1);
    for (const ColourCase& c : cases) {
        field->Stars(1).StarColor = -1;
        field->SetOptions(c.options);
        field->SetBrightness(c.brightness);
        random.ranges.clear();
        random.add({26, 19});
        random.add(c.draws);
        tick();
        EXPECT_EQ(field->Stars(1).StarColor, c.first) << c.name;
        EXPECT_EQ(field->Stars(1).PenWidth, c.penWidth) << c.name;
        // A living star draws again just for brightening, with the same bound of 3 as at birth.
        tick();
        EXPECT_EQ(field->Stars(1).StarColor, c.second) << c.name;
        std::vector<int> asked(random.ranges.begin() + 2, random.ranges.end());
        EXPECT_EQ(asked, c.ranges) << c.name;
        EXPECT_TRUE(random.draws.empty()) << c.name;
    }
}

// A star placed by hand with centre (0, 0) and factor 2: its tail after the
// move, against the bounds -5 and the client size + 5.
TEST_F(LightSpeedTest, onlyATailBeyondTheBoundsFreesTheSlot) {
    // With factor 2 the tail doubles: -2.5 reaches -5 and 140 reaches 280 = 275 + 5, both still
    // kept, while the next float beyond either is freed. Likewise 80 reaches 160 = 155 + 5.
    struct Case {
        float tailX, tailY;
        bool kept;
    } cases[] = {
        {-2.5f, 0, true},     {std::nextafter(-2.5f, -3.0f), 0, false}, {140.0f, 0, true},
        {std::nextafter(140.0f, 141.0f), 0, false}, {0, -2.5f, true}, {0, 80.0f, true},
        {0, std::nextafter(80.0f, 81.0f), false},
    };
    // A count of 0 stops births but not the flight of a star already in the table, so a freed slot
    // stays empty to be checked.
    field->SetStarsCount(0);
    field->SetOptions(0);
    field->SetCenterX(0);
    field->SetCenterY(0);
    for (const Case& c : cases) {
        TStar& star = field->Stars(1);
        star = TStar{int(clWhite), 0, 0, 1, c.tailX, c.tailY, c.tailX, c.tailY, 2.0f};
        tick();
        EXPECT_EQ(star.StarColor != -1, c.kept) << c.tailX << ", " << c.tailY;
    }
}

TEST_F(LightSpeedTest, withoutStarsOnlyTheBackgroundShows) {
    SetRandomSource(nullptr);  // the real generator: no draw may be asked for anyway
    field->SetStarsCount(0);
    for (int i = 0; i < 20; ++i) tick();
    for (int i = 1; i <= TLightSpeed::MaxStars; ++i) ASSERT_EQ(field->Stars(i).StarColor, -1);
    QImage shown = Snapshot(panel);
    for (int y = 1; y < 156; ++y)
        for (int x = 1; x < 276; ++x) ASSERT_EQ(PixelAt(shown, x, y), clBlack) << x << "," << y;
}

TEST_F(LightSpeedTest, aStreakIsDrawnInItsColourFromTailToHeadAndErasedAtTheNextTick) {
    field->SetStarsCount(1);
    field->SetOptions(0);
    random.add({26, 19, 10, 5, 5});
    tick();
    TColor grey = starRGB(106, 106, 106);
    EXPECT_EQ(pixel(138, 80), clBlack);
    for (int x = 139; x <= 142; ++x) EXPECT_EQ(pixel(x, 80), grey) << x;
    EXPECT_EQ(pixel(143, 80), clBlack) << "the line leaves its end point out";
    EXPECT_EQ(pixel(140, 79), clBlack);

    // A moved centre: erased where it was last drawn, drawn at the new one.
    field->SetCenterX(60);
    // The old streak must be erased from the origin it was drawn with, although the centre has
    // moved. The new one runs from 60 + 12.39, pixel 72, to 60 + 16.66, pixel 77, which is left
    // out.
    tick();
    for (int x = 139; x <= 142; ++x) EXPECT_EQ(pixel(x, 80), clBlack) << "no trail at " << x;
    EXPECT_EQ(pixel(71, 80), clBlack);
    for (int x = 72; x <= 76; ++x) EXPECT_EQ(pixel(x, 80), grey) << x;
    EXPECT_EQ(pixel(77, 80), clBlack);
}

TEST_F(LightSpeedTest, hiddenTheFieldFreezesAndShownAgainItGoesOnAfterAClearedBackground) {
    field->SetStarsCount(1);
    field->SetOptions(0);
    random.add({26, 19, 10, 5, 5});
    tick();
    TStar before = field->Stars(1);
    field->SetVisible(false);
    tick();
    tick();
    EXPECT_EQ(field->Stars(1).TailX, before.TailX) << "frozen";
    EXPECT_EQ(field->SpawnWidth(), 38) << "the sizes are still worked out";
    EXPECT_EQ(pixel(140, 80), clWhite) << "nothing drawn: the panel shows";
    field->SetVisible(true);
    EXPECT_EQ(pixel(140, 80), clBlack) << "Paint clears it";
    tick();
    // One move on from 9.314: 9.314 * 1.3306 = 12.394. The two ticks while hidden count for
    // nothing.
    EXPECT_EQ(field->Stars(1).TailX, 12.3937035f) << "the flight goes on";
    EXPECT_EQ(pixel(140, 80), clBlack) << "erased before the move";
    EXPECT_EQ(pixel(143, 80), starRGB(106, 106, 106));
}

// Painting restores the background without the stars. The star itself is kept, and the next tick
// draws it one move further, from pixel 142.
TEST_F(LightSpeedTest, aRepaintClearsTheStreaksUntilTheNextTick) {
    field->SetStarsCount(1);
    field->SetOptions(0);
    random.add({26, 19, 10, 5, 5});
    tick();
    field->Invalidate();
    EXPECT_EQ(pixel(140, 80), clBlack);
    tick();
    EXPECT_EQ(pixel(143, 80), starRGB(106, 106, 106));
}

// An interval set while inactive is kept and reaches the timer on activation; 0 on the timer means
// stopped.
TEST_F(LightSpeedTest, theTimerRunsOnlyWhileActiveAtTheIntervalGivenLast) {
    EXPECT_EQ(field->Timer()->Interval(), 0u);
    field->SetInterval(70);
    EXPECT_EQ(field->Timer()->Interval(), 0u) << "inactive: still stopped";
    field->SetActive(true);
    EXPECT_EQ(field->Timer()->Interval(), 70u);
    field->SetInterval(90);
    EXPECT_EQ(field->Timer()->Interval(), 90u);
    field->SetActive(false);
    EXPECT_EQ(field->Timer()->Interval(), 0u);
}

TEST_F(LightSpeedTest, aTimerThatCannotStartIsReportedToWhoeverAssigned) {
    SetRandomSource(nullptr);
    field->SetStarsCount(0);
    // Accepted without an error while inactive; it is starting the timer that raises.
    field->SetInterval(-1);
    try {
        field->SetActive(true);
        ADD_FAILURE() << "no error";
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.Message(), "Not enough timers available");
    }
    // The error does not undo the activation, so a usable interval alone starts the timer below.
    EXPECT_TRUE(field->Active());
    EXPECT_EQ(field->SpawnWidth(), 0) << "no tick yet";
    field->SetInterval(10);
    // SpawnWidth is 0 until the first tick works it out, so it tells whether one has arrived.
    for (int i = 0; i < 500 && field->SpawnWidth() == 0; ++i) ProcessEventsFor(10);
    EXPECT_EQ(field->SpawnWidth(), 38) << "ticks arrive through the message loop";
}

}  // namespace
