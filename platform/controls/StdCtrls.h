// Labels and push buttons.
#pragma once

#include "platform/controls/Controls.h"

// A caption drawn on its parent. With AutoSize (the default) it takes the
// size of its text; Transparent leaves the parent's background showing. A
// single '&' marks the access key and is not drawn ("&&" draws one '&').
class TLabel : public TGraphicControl {
    DECLARE_CLASS_INFO()
public:
    explicit TLabel(TComponent* AOwner);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);

protected:
    void AdjustSize() override;
    void TextChanged() override;
    void FontChanged() override;

private:
    bool autoSize_ = true;
    bool transparent_ = false;
    bool wordWrap_ = false;
    TAlignment alignment_ = taLeftJustify;
};

// A push button. Clicking it in a modal form with a ModalResult other than
// mrNone ends the modal display with that result. Enter presses the Default
// button (or the focused button), Esc the Cancel button.
class TButton : public TWinControl {
    DECLARE_CLASS_INFO()
public:
    explicit TButton(TComponent* AOwner);
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult value) { modalResult_ = value; }
    bool Default() const { return default_; }
    void SetDefault(bool value);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool value) { cancel_ = value; }
    // Presses the button: sets the form's modal result, then runs OnClick.
    void Click() override;

protected:
    void TextChanged() override;

private:
    TModalResult modalResult_ = mrNone;
    bool default_ = false;
    bool cancel_ = false;
};
