// TLightSpeed: a flight through a star field. Short streaks are born near a
// centre point and rush outwards, faster the nearer to the centre they were
// born, growing longer (and, if so set, brighter) until they leave the
// control. Each tick of the control's timer erases every living star's last
// streak, moves the star and draws it again, straight onto the parent's
// window; Paint only fills the background.
#pragma once

#include "platform/controls/Controls.h"
#include "platform/controls/ExtCtrls.h"

#include <array>
#include <cstdint>

enum TLightSpeedSpeed : std::uint8_t { lsSlower, lsSlow, lsNormal, lsFast, lsFaster, lsLight };

using TLightSpeedOptions = std::uint8_t;
// loColored: each channel gets its own shade and brightening; loMultiplay: stars brighten while they fly.
constexpr TLightSpeedOptions loColored = 1, loMultiplay = 2;

// One slot of the star table; StarColor -1 marks a free slot.
struct TStar {
    std::int32_t StarColor;
    std::int32_t OriginX, OriginY;  // the centre at which the star was last drawn
    std::int32_t PenWidth;
    float TailX, TailY;  // inner end of the streak, relative to the origin
    float HeadX, HeadY;  // outer end
    float Factor;        // growth per tick, fixed at birth
};

class TLightSpeed : public TGraphicControl {
    DECLARE_CLASS_INFO()
public:
    static constexpr int MaxStars = 255;

    explicit TLightSpeed(TComponent* AOwner);
    ~TLightSpeed() override;

    // Plain values: assigning them repaints nothing; the next tick reads them.
    std::uint8_t StarsCount() const { return FStarsCount; }
    void SetStarsCount(int value) { FStarsCount = static_cast<std::uint8_t>(value); }
    std::uint8_t Brightness() const { return FBrightness; }
    void SetBrightness(int value) { FBrightness = static_cast<std::uint8_t>(value); }
    TLightSpeedSpeed Speed() const { return FSpeed; }
    void SetSpeed(TLightSpeedSpeed value) { FSpeed = value; }
    TLightSpeedOptions Options() const { return FOptions; }
    void SetOptions(unsigned value) { FOptions = static_cast<TLightSpeedOptions>(value); }
    int CenterX() const { return FCenterX; }
    void SetCenterX(int value) { FCenterX = value; }
    int CenterY() const { return FCenterY; }
    void SetCenterY(int value) { FCenterY = value; }

    // Run and stop the timer; starting it may raise "Not enough timers available".
    bool Active() const { return FActive; }
    void SetActive(bool value);
    int Interval() const { return FInterval; }
    void SetInterval(int value);

    // One animation step (the timer's handler).
    void TimerTick(TObject* Sender);

    // The star table, slots 1 to MaxStars.
    TStar& Stars(int slot) { return FStars.at(static_cast<std::size_t>(slot - 1)); }
    int SpawnWidth() const { return FSpawnWidth; }
    int SpawnHeight() const { return FSpawnHeight; }
    int RefRadius() const { return FRefRadius; }
    TTimer* Timer() const { return FTimer; }

protected:
    void Paint() override;

private:
    void Streak(const TStar& star, TColor color);

    std::uint8_t FStarsCount = 100;
    std::uint8_t FBrightness = 96;
    TLightSpeedSpeed FSpeed = lsNormal;
    TLightSpeedOptions FOptions = loColored | loMultiplay;
    std::int32_t FInterval = 50;
    std::int32_t FCenterX = 0;
    std::int32_t FCenterY = 0;
    bool FActive = false;
    TTimer* FTimer = nullptr;
    std::array<TStar, MaxStars> FStars;
    std::int32_t FSpawnWidth = 0;
    std::int32_t FSpawnHeight = 0;
    std::int32_t FRefRadius = 0;
};
