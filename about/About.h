// TAboutBox: the product name and version, an icon and the author's contact
// details in fading lines. A hidden dedication panel with a star field is
// revealed by a three-letter access code typed with Alt held.
#pragma once

#include "about/LightSpd.h"
#include "app/NeoForm.h"
#include "platform/components/TextFader.h"

class TAboutBox : public TNorvexForm {
    DECLARE_CLASS_INFO()
public:
    explicit TAboutBox(TComponent* AOwner) : TNorvexForm(AOwner) {}

    TPanel* Panel1 = nullptr;
    TImage* ProgramIcon = nullptr;
    TLabel* ProductName = nullptr;
    TLabel* Version = nullptr;
    TLabel* Comments = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr;
    TLabel* Label7 = nullptr;
    TTextFader* TextFader1 = nullptr;
    TTextFader* TextFader2 = nullptr;
    TButton* OKButton = nullptr;
    TPanel* Panel2 = nullptr;
    TLightSpeed* LightSpeed1 = nullptr;
    TTextFader* TextFader3 = nullptr;

    void FormKeyDown(TObject* Sender, unsigned short& Key, TShiftState Shift);
    void TextFader2Click(TObject* Sender);
};

extern TAboutBox* AboutBox;

// Every Alt+letter typed in any About box of the run, in order: only ever
// appended to, so the code can be typed once, as the first letters of the run.
extern String KeyBuffer;
