// A radio button: one choice among the radio buttons of the same parent.
#pragma once

#include "platform/controls/Controls.h"

// Its caption stands at the right of the round mark; a single '&' marks the
// access key (Alt and the letter choose it). Choosing one radio button, by
// the user or by setting Checked, unchooses the others of its parent; none
// is chosen until one is. OnClick runs when the user chooses it and when the
// program sets Checked to true on an unchosen one.
class TRadioButton : public TWinControl {
    DECLARE_CLASS_INFO()
public:
    explicit TRadioButton(TComponent* AOwner);
    ~TRadioButton() override;
    bool Checked() const;
    void SetChecked(bool value);

protected:
    void TextChanged() override;

private:
    struct RadioImpl;
    std::unique_ptr<RadioImpl> radio_;
};
