/*
 * Binds the splash window's label, picture and close button to its stored layout, and closes the
 * window when the button is clicked.
 */
#include "app/Welcome.h"

TStart* Start = nullptr;

const TClassInfo& TStart::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TStart, TForm>("TStart")
                                       .layout("Welcome.dfm")
                                       .field("Welcome", &TStart::Welcome)
                                       .field("Image1", &TStart::Image1)
                                       .field("BtnClose", &TStart::BtnClose)
                                       .method("BtnCloseClick", &TStart::BtnCloseClick)
                                       .build();
    return info;
}

void TStart::BtnCloseClick(TObject*) {
    // Nothing here shows the button again, so it stays hidden on this instance.
    BtnClose->SetVisible(false);
    Close();
}
