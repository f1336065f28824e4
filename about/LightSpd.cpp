/*
 * Animates a star field from a timer. Each tick sizes the birth square from the control, then
 * walks the slot table: a living star has its old streak painted over, a free slot may receive a
 * new star, and both then share the same steps of growing, brightening, drawing and testing for
 * departure. StarColor is both the colour and the mark of a slot in use. Positions stay floats
 * relative to the centre and are rounded only for drawing.
 */
#include "about/LightSpd.h"

#include "platform/text/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// The star arithmetic: float fields, every intermediate value in extended
// precision (long double: 64-bit mantissa on this machine), rounding to the
// nearest integer with ties to even.
namespace {

using Extended = long double;

int Round(Extended value) { return static_cast<int>(std::llrint(value)); }

int Channel(std::int32_t color, int shift) { return (color >> shift) & 0xFF; }

// With channels from 0 to 255 the result lies between 0 and 16777215, so no real colour can
// collide with the free mark -1. Channel undoes this with shifts 16, 8 and 0.
std::int32_t StarRGB(int blue, int green, int red) { return blue * 65536 + green * 256 + red; }

}  // namespace

const TClassInfo& TLightSpeed::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TLightSpeed, TGraphicControl>("TLightSpeed")
                                       .prop("StarsCount", &TLightSpeed::SetStarsCount)
                                       .prop("Brightness", &TLightSpeed::SetBrightness)
                                       .enumeration("Speed", &TLightSpeed::SetSpeed,
                                                    {{"lsSlower", lsSlower},
                                                     {"lsSlow", lsSlow},
                                                     {"lsNormal", lsNormal},
                                                     {"lsFast", lsFast},
                                                     {"lsFaster", lsFaster},
                                                     {"lsLight", lsLight}})
                                       .set("Options", &TLightSpeed::SetOptions,
                                            {{"loColored", loColored}, {"loMultiplay", loMultiplay}})
                                       .prop("Interval", &TLightSpeed::SetInterval)
                                       .prop("Active", &TLightSpeed::SetActive)
                                       .prop("CenterX", &TLightSpeed::SetCenterX)
                                       .prop("CenterY", &TLightSpeed::SetCenterY)
                                       .method("TimerTick", &TLightSpeed::TimerTick)
                                       .build();
    return info;
}

namespace {
const bool lightSpeedRegistered = RegisterClass(TLightSpeed::StaticClassInfo());
}

TLightSpeed::TLightSpeed(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetControlStyle(ControlStyle() | csReplicatable);
    SetBounds(Left(), Top(), 200, 160);
    SetAlign(alNone);
    SetColor(TColor(0));
    // Must follow SetBounds: 200 by 160 gives a centre of 100, 80. Later resizing does not move
    // it; the CenterX and CenterY setters do.
    FCenterX = Width() / 2;
    FCenterY = Height() / 2;
    Randomize();
    // The same bytes turn the floats into NaN, which does no harm because birth fills each field
    // before it is read.
    std::memset(FStars.data(), 0xFF, sizeof(FStars));  // every StarColor reads -1: all slots free
    FTimer = new TTimer(this);  // owned by the control
    FTimer->SetInterval(0);
    FTimer->SetOnTimer([this](TObject* Sender) { TimerTick(Sender); });
}

TLightSpeed::~TLightSpeed() = default;

void TLightSpeed::SetActive(bool value) {
    if (value == FActive) return;
    FActive = value;
    // Interval 0 stops the timer, so FInterval keeps the wanted value while the animation is off.
    FTimer->SetInterval(value ? static_cast<unsigned>(FInterval) : 0);
}

void TLightSpeed::SetInterval(int value) {
    if (value == FInterval) return;
    FInterval = value;
    if (FActive) FTimer->SetInterval(static_cast<unsigned>(FInterval));
}

void TLightSpeed::Paint() {
    TCanvas& canvas = Canvas();
    canvas.Brush().Color = Color();
    canvas.FillRect(Rect(0, 0, Width(), Height()));
}

// Serves for erasing as well as drawing. The two strokes cover the same pixels only if the star's
// ends, origin and pen width are untouched in between, which is why the star carries its own
// origin.
void TLightSpeed::Streak(const TStar& star, TColor color) {
    TCanvas& canvas = Canvas();
    canvas.Pen().Width = star.PenWidth;
    canvas.Pen().Color = color;
    canvas.MoveTo(Round(star.OriginX + Extended(star.TailX)), Round(star.OriginY + Extended(star.TailY)));
    canvas.LineTo(Round(star.OriginX + Extended(star.HeadX)), Round(star.OriginY + Extended(star.HeadY)));
}

void TLightSpeed::TimerTick(TObject*) {
    // A control of 200 by 160 gives min(50, 40) = 40 and a reference radius of sqrt(800), rounded
    // to 28. These are updated even when the tick then returns because the control is hidden.
    int s = std::min(Width() / 4, Height() / 4);
    FSpawnWidth = s;
    FSpawnHeight = s;
    FRefRadius = Round(std::sqrt(Extended(s * s) / Extended(2.0f)));
    if (!Visible() && !(ComponentState() & csDesigning)) return;
    // No start point lies farther than 6 from the centre in a square of side
    // below 10: such a small field bears no stars.
    const bool canBear = s >= 10;
    for (int i = 1; i <= MaxStars; ++i) {
        TStar& star = Stars(i);
        if (star.StarColor != -1) {
            // Erase before anything moves, while the fields still describe the streak on screen.
            Streak(star, Color());
        } else {
            // The count is checked for free slots only, so lowering it lets living stars finish
            // their flight and merely stops their replacement.
            if (i > FStarsCount || !canBear) continue;
            float d;
            // For a side of 40 each offset runs from -20 to 19. The loop ends only because canBear
            // holds: with side 10 the corner (-5, -5) lies 7.07 away, just far enough.
            do {
                star.TailX = static_cast<float>(Random(FSpawnWidth) - FSpawnWidth / 2);
                star.TailY = static_cast<float>(Random(FSpawnHeight) - FSpawnHeight / 2);
                d = static_cast<float>(std::sqrt(Extended(star.TailX) * star.TailX + Extended(star.TailY) * star.TailY));
            } while (!(d > 6.0f));
            // Always above 1, so a star can only move outwards. At lsNormal (2) and radius 28, a
            // start 10 away gives 3 / (100 / 28 * 5) + 1, about 1.168, and one 20 away about
            // 1.042.
            star.Factor = static_cast<float>(Extended(FSpeed + 1) / ((Extended(d) * d / FRefRadius) * Extended(5.0f)) +
                                             Extended(1.0f));
            // The head starts one growth step and one percent beyond the tail, and this ratio
            // lasts, so each streak ends just past the place where the next begins.
            star.HeadX = static_cast<float>(Extended(star.TailX) * star.Factor * 1.01L);
            star.HeadY = static_cast<float>(Extended(star.TailY) * star.Factor * 1.01L);
            int blue = Random(64), green = blue, red = blue;
            if (FOptions & loColored) {
                green = Random(64);
                red = Random(64);
            }
            blue = std::min(255, FBrightness + blue);
            green = std::min(255, FBrightness + green);
            red = std::min(255, FBrightness + red);
            star.StarColor = StarRGB(blue, green, red);
            star.PenWidth = 1;
            // Two separate chances of 1 in 20: about one star in 400 gets width 3.
            if (Random(20) == 0) ++star.PenWidth;
            if (Random(20) == 0) ++star.PenWidth;
        }
        star.OriginX = FCenterX;
        star.OriginY = FCenterY;
        star.TailX = static_cast<float>(Extended(star.TailX) * star.Factor);
        star.HeadX = static_cast<float>(Extended(star.HeadX) * star.Factor);
        star.TailY = static_cast<float>(Extended(star.TailY) * star.Factor);
        star.HeadY = static_cast<float>(Extended(star.HeadY) * star.Factor);
        if (FOptions & loMultiplay) {
            // The fourth power makes fast stars brighten sooner: 1.168 gives k = 2, adding 0 or 1
            // per tick, while 1.042 gives k = 1 and adds nothing.
            int k = Round(Extended(star.Factor) * star.Factor * star.Factor * star.Factor);
            int blue = std::min(255, Channel(star.StarColor, 16) + Random(k));
            int green = blue, red = blue;
            if (FOptions & loColored) {
                green = std::min(255, Channel(star.StarColor, 8) + Random(k));
                red = std::min(255, Channel(star.StarColor, 0) + Random(k));
            }
            star.StarColor = StarRGB(blue, green, red);
        }
        Streak(star, star.StarColor);
        // The tail is the inner end, so once it is over 5 pixels outside, the whole streak is out
        // of view and the slot can be freed without erasing.
        Extended tailX = star.OriginX + Extended(star.TailX), tailY = star.OriginY + Extended(star.TailY);
        if (tailX < Extended(-5.0f) || tailX > Extended(ClientWidth() + 5) || tailY < Extended(-5.0f) ||
            tailY > Extended(ClientHeight() + 5))
            star.StarColor = -1;
    }
}
