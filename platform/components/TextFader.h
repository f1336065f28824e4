// TTextFader: a label that shows its Lines one at a time. Once a line is
// fully shown it is held LineDelay milliseconds; then the next line fades in
// over it, FadeStep percent every FadeDelay milliseconds. After the last line
// the first follows again, endlessly with RepeatCount 0, else until the lines
// have been shown RepeatCount times (the last one stays). Each line is broken
// at words within the width (WordWrap) and placed by Alignment, centred
// vertically, with no prefix characters; the fader fills its rectangle with
// its colour. Active starts the cycle 5 ms later (after loading, for a
// layout), the first line fading in from an empty text. The timer runs
// whether or not the fader can be seen.
#pragma once

#include "platform/controls/Controls.h"
#include "platform/controls/ExtCtrls.h"

class TTextFader : public TGraphicControl {
    DECLARE_CLASS_INFO()
public:
    explicit TTextFader(TComponent* AOwner);
    ~TTextFader() override;

    TStrings& Lines() { return lines_; }
    TStrings* LinesObject() { return &lines_; }
    bool Active() const { return active_; }
    void SetActive(bool value);
    int LineDelay() const { return lineDelay_; }
    void SetLineDelay(int value) { lineDelay_ = value; }
    int FadeDelay() const { return fadeDelay_; }
    void SetFadeDelay(int value) { fadeDelay_ = value; }
    int FadeStep() const { return fadeStep_; }
    void SetFadeStep(int value) { fadeStep_ = value; }
    int RepeatCount() const { return repeatCount_; }
    void SetRepeatCount(int value) { repeatCount_ = value; }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);

    // Where the cycle is: the line fading in or shown (-1 before the first),
    // how far it has faded in (0..100), and the text it fades in over.
    int LineIndex() const { return index_; }
    int FadePercent() const { return percent_; }
    const String& PreviousText() const { return previous_; }
    // The timer that drives the cycle: its interval is the wait before the next step.
    TTimer* Timer() const { return timer_; }

protected:
    void Loaded() override;

private:
    void Start();
    void Step();
    String LineText(int index) const;

    TStrings lines_;
    bool active_ = false;
    int lineDelay_ = 2000;
    int fadeDelay_ = 30;
    int fadeStep_ = 4;
    int repeatCount_ = 0;
    bool wordWrap_ = true;
    TAlignment alignment_ = taCenter;
    TTimer* timer_ = nullptr;
    int index_ = -1;
    int percent_ = 100;
    int rounds_ = 0;
    String previous_;
};
