/*
 * Registers the About box's components and handlers by name with its layout, and handles two of
 * its events. Letters typed with Alt collect in a buffer that outlives any one box, and a match
 * with the access code makes the second panel visible. A click on one of the fading texts shows a
 * message about such key presses.
 */
#include "about/About.h"

#include "platform/controls/Dialogs.h"

TAboutBox* AboutBox = nullptr;
String KeyBuffer;

namespace {
const String AccessCode = "QXV";
}

const TClassInfo& TAboutBox::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TAboutBox, TNorvexForm>("TAboutBox")
                                       .layout("About.dfm")
                                       .field("Panel1", &TAboutBox::Panel1)
                                       .field("ProgramIcon", &TAboutBox::ProgramIcon)
                                       .field("ProductName", &TAboutBox::ProductName)
                                       .field("Version", &TAboutBox::Version)
                                       .field("Comments", &TAboutBox::Comments)
                                       .field("Label1", &TAboutBox::Label1)
                                       .field("Label2", &TAboutBox::Label2)
                                       .field("Label4", &TAboutBox::Label4)
                                       .field("Label5", &TAboutBox::Label5)
                                       .field("Label7", &TAboutBox::Label7)
                                       .field("TextFader1", &TAboutBox::TextFader1)
                                       .field("TextFader2", &TAboutBox::TextFader2)
                                       .field("OKButton", &TAboutBox::OKButton)
                                       .field("Panel2", &TAboutBox::Panel2)
                                       .field("LightSpeed1", &TAboutBox::LightSpeed1)
                                       .field("TextFader3", &TAboutBox::TextFader3)
                                       .method("FormKeyDown", &TAboutBox::FormKeyDown)
                                       .method("TextFader2Click", &TAboutBox::TextFader2Click)
                                       .build();
    return info;
}

void TAboutBox::FormKeyDown(TObject*, unsigned short& Key, TShiftState Shift) {
    // After masking, Alt must stand alone: Ctrl+Alt or Shift+Alt gives another value and is
    // ignored, while mouse-button bits do not matter. Key is a virtual key code, which for letters
    // equals the capital's ASCII code, so the buffer holds capitals whatever the Caps Lock state.
    if ((Shift & (ssShift | ssAlt | ssCtrl)) != ssAlt || Key < 'A' || Key > 'Z') return;
    KeyBuffer += static_cast<char>(Key);
    if (KeyBuffer == AccessCode) Panel2->SetVisible(true);
}

void TAboutBox::TextFader2Click(TObject*) { ShowMessage("在About窗口请按键:Alt+字符(3)!会有情况发生呦!"); }
