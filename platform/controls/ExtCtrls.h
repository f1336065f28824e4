// Panels, images and timers.
#pragma once

#include "platform/controls/Controls.h"

enum TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };
// The layouts' identifiers of the bevels (BevelInner and BevelOuter).
inline constexpr auto BevelIdents = std::to_array<std::pair<const char*, TPanelBevel>>(
    {{"bvNone", bvNone}, {"bvLowered", bvLowered}, {"bvRaised", bvRaised}, {"bvSpace", bvSpace}});

// A container filled with its colour, with optional bevels and a centred caption.
class TPanel : public TCustomControl {
    DECLARE_CLASS_INFO()
public:
    explicit TPanel(TComponent* AOwner);
    TPanelBevel BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TPanelBevel value);
    TPanelBevel BevelInner() const { return bevelInner_; }
    void SetBevelInner(TPanelBevel value);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int value);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    // bsSingle: a one-pixel window-frame line around everything else.
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle value);

protected:
    void Paint() override;
    void AdjustClientRect(TRect& rect) override;

private:
    TBorderStyle borderStyle_ = bsNone;
    TPanelBevel bevelOuter_ = bvRaised;
    TPanelBevel bevelInner_ = bvNone;
    int bevelWidth_ = 1;
    int borderWidth_ = 0;
    TAlignment alignment_ = taCenter;
};

// Shows a picture. Without Stretch or Center the picture is drawn at its
// natural size from the top-left corner and clipped to the control; Stretch
// fits it to the control, Center centres it. An icon is always drawn at its
// own size, from the top-left corner of that place. AutoSize takes the
// picture's size; Transparent leaves out the colour of the picture's
// lower-left pixel.
class TImage : public TGraphicControl {
    DECLARE_CLASS_INFO()
public:
    explicit TImage(TComponent* AOwner);
    ~TImage() override;
    TPicture& Picture();
    TPicture* PictureObject() { return &Picture(); }
    // Copies the picture.
    void SetPicture(const TPicture& value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool value);
    bool Center() const { return center_; }
    void SetCenter(bool value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);
    // Where the picture is drawn, in control coordinates.
    TRect DestRect();

protected:
    void AdjustSize() override;

private:
    void PictureChanged();
    std::unique_ptr<TPicture> picture_;
    bool autoSize_ = false;
    bool stretch_ = false;
    bool center_ = false;
    bool transparent_ = false;
};

// Calls OnTimer every Interval milliseconds on the user-interface thread
// while Enabled, Interval > 0 and OnTimer is set. Interval 0 stops it. A
// timer that cannot start (a period the toolkit cannot hold, no event loop
// in this thread) raises EOutOfResources "Not enough timers available" from
// the setter and stays stopped.
class TTimer : public TComponent {
    DECLARE_CLASS_INFO()
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned value);
    const TNotifyEvent& OnTimer() const { return onTimer_; }
    void SetOnTimer(TNotifyEvent value);

    struct Impl;

private:
    void UpdateTimer();
    std::unique_ptr<Impl> impl_;
    bool enabled_ = true;
    unsigned interval_ = 1000;
    TNotifyEvent onTimer_;
};
