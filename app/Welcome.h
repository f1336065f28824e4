// TStart: the splash window shown at start-up and from the Help menu.
#pragma once

#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrls.h"

class TStart : public TForm {
    DECLARE_CLASS_INFO()
public:
    explicit TStart(TComponent* AOwner) : TForm(AOwner) {}

    TLabel* Welcome = nullptr;
    TImage* Image1 = nullptr;
    TButton* BtnClose = nullptr;

    void BtnCloseClick(TObject* Sender);
};

extern TStart* Start;
