#include "app/NeoForm.h"

const TClassInfo& TNorvexForm::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TNorvexForm, TForm>("TNorvexForm")
                                       .layout("NeoForm.dfm")
                                       .field("ImageTop", &TNorvexForm::ImageTop)
                                       .field("ImageLeft", &TNorvexForm::ImageLeft)
                                       .field("ImageLeftTop", &TNorvexForm::ImageLeftTop)
                                       .field("ImageRightTop", &TNorvexForm::ImageRightTop)
                                       .field("ImageRight", &TNorvexForm::ImageRight)
                                       .field("ImageBottom", &TNorvexForm::ImageBottom)
                                       .field("LabelCaption", &TNorvexForm::LabelCaption)
                                       .field("ImageIcon", &TNorvexForm::ImageIcon)
                                       .field("PanelBkGnd", &TNorvexForm::PanelBkGnd)
                                       .field("ImageMax", &TNorvexForm::ImageMax)
                                       .field("ImageMin", &TNorvexForm::ImageMin)
                                       .field("ImageNormal", &TNorvexForm::ImageNormal)
                                       .field("ImageClose", &TNorvexForm::ImageClose)
                                       .field("CoolBar", &TNorvexForm::CoolBar)
                                       .field("MenuBar", &TNorvexForm::MenuBar)
                                       .field("ImageDeactiveLeftTop", &TNorvexForm::ImageDeactiveLeftTop)
                                       .field("ImageDeactiveTop", &TNorvexForm::ImageDeactiveTop)
                                       .field("ImageDeactiveRightTop", &TNorvexForm::ImageDeactiveRightTop)
                                       .field("ImageActiveTop", &TNorvexForm::ImageActiveTop)
                                       .field("ImageActiveLeftTop", &TNorvexForm::ImageActiveLeftTop)
                                       .field("ImageActiveRightTop", &TNorvexForm::ImageActiveRightTop)
                                       .field("ImageActiveMenubar", &TNorvexForm::ImageActiveMenubar)
                                       .field("ImageDeactiveMenubar", &TNorvexForm::ImageDeactiveMenubar)
                                       .field("ImageLeftBottom", &TNorvexForm::ImageLeftBottom)
                                       .field("ImageRightBottom", &TNorvexForm::ImageRightBottom)
                                       .method("FormCreate", &TNorvexForm::FormCreate)
                                       .method("FormResize", &TNorvexForm::FormResize)
                                       .method("ImageCloseClick", &TNorvexForm::ImageCloseClick)
                                       .method("ImageMinClick", &TNorvexForm::ImageMinClick)
                                       .method("ImageNormalClick", &TNorvexForm::ImageNormalClick)
                                       .method("ImageMaxClick", &TNorvexForm::ImageMaxClick)
                                       .method("ImageTopDblClick", &TNorvexForm::ImageTopDblClick)
                                       .method("SetCanResize", &TNorvexForm::SetCanResize)
                                       .method("GetcanResize", &TNorvexForm::GetcanResize)
                                       .method("SetBorderIcons", static_cast<void (TNorvexForm::*)()>(
                                                                     &TNorvexForm::SetBorderIcons))
                                       .method("ImageTopMouseDown", &TNorvexForm::ImageTopMouseDown)
                                       .method("ImageTopMouseUp", &TNorvexForm::ImageTopMouseUp)
                                       .method("ImageTopMouseMove", &TNorvexForm::ImageTopMouseMove)
                                       .method("ImageIconDblClick", &TNorvexForm::ImageIconDblClick)
                                       .method("FormCanResize", &TNorvexForm::FormCanResize)
                                       .build();
    return info;
}

void TNorvexForm::FormCreate(TObject* Sender) {
    PanelBkGnd->SetColor(0xCFCFCF);
    // With an existing window these resize it at once (clamp and layout included).
    SetWidth(PanelBkGnd->Width() + 20);
    SetHeight(PanelBkGnd->Height() + 60);
    LabelCaption->SetCaption(Caption());
    SetBorderIcons();
    SetCanResize(BorderStyle() == bsSizeable || BorderStyle() == bsSizeToolWin);
    SetBorderStyle(bsNone);
    if (Menu()) {
        CoolBar->SetVisible(true);
        MenuBar->SetMenu(Menu());
        SetMenu(nullptr);
    } else {
        CoolBar->SetVisible(false);
    }
    FormResize(Sender);
}

void TNorvexForm::SetBorderIcons() {
    switch (BorderStyle()) {
    case bsNone:
        FShowClose = FShowMax = FShowMin = false;
        break;
    case bsSingle:
    case bsSizeable:
        FShowClose = FShowMax = FShowMin = true;
        break;
    case bsDialog:
    case bsToolWindow:
    case bsSizeToolWin:
        FShowClose = true;
        FShowMax = FShowMin = false;
        break;
    }
    bool icon = BorderStyle() == bsSingle || BorderStyle() == bsSizeable;
    TBorderIcons icons = BorderIcons();
    if (!(icons & biSystemMenu)) {
        FShowClose = FShowMax = FShowMin = false;
        icon = false;
    }
    if (!(icons & biMinimize)) FShowMin = false;
    if (!(icons & biMaximize)) FShowMax = false;
    ImageIcon->SetVisible(icon);
    ImageIcon->SetEnabled(icon);
    ImageClose->SetVisible(FShowClose);
    ImageClose->SetEnabled(FShowClose);
    ImageMax->SetVisible(FShowMax);
    ImageMax->SetEnabled(FShowMax);
    ImageMin->SetVisible(FShowMin);
    ImageMin->SetEnabled(FShowMin);
}

void TNorvexForm::FormResize(TObject*) {
    const int CW = ClientWidth();
    const int CH = ClientHeight();
    const int W = Width();
    ImageTop->SetLeft(0);
    ImageTop->SetTop(0);
    ImageTop->SetWidth(CW);
    ImageBottom->SetWidth(CW);
    ImageBottom->SetTop(CH - 12);
    ImageLeft->SetHeight(CH);
    ImageRight->SetHeight(CH);
    ImageRight->SetLeft(CW - 10);
    ImageLeftBottom->SetLeft(0);
    ImageLeftBottom->SetTop(CH - 12);
    ImageRightBottom->SetLeft(CW - 10);
    ImageRightBottom->SetTop(CH - 12);
    ImageRightTop->SetLeft(CW - 97);
    ImageRightTop->SetTop(0);
    ImageLeftTop->SetLeft(0);
    ImageLeftTop->SetTop(0);
    PanelBkGnd->SetBounds(10, 50, CW - 20, CH - 60);
    ImageMin->SetTop(6);
    ImageMax->SetTop(6);
    ImageNormal->SetTop(6);
    ImageClose->SetTop(6);
    // Caption buttons from the right, 17 pixels a slot.
    int i = 1;
    if (FShowClose) {
        ImageClose->SetLeft(W - 5 - 17 * i);
        ++i;
    }
    if (FShowMax) {
        ImageMax->SetLeft(W - 5 - 17 * i);
        ImageNormal->SetLeft(ImageMax->Left());
        ++i;
    }
    if (FShowMin) ImageMin->SetLeft(W - 5 - 17 * i);
    MenuBar->SetWidth(ImageRightTop->Left() - MenuBar->Left());
    if (FShowMax) {
        bool maximized = WindowState() == wsMaximized;
        ImageNormal->SetEnabled(maximized);
        ImageNormal->SetVisible(maximized);
        ImageMax->SetEnabled(!maximized);
        ImageMax->SetVisible(!maximized);
    }
}

void TNorvexForm::ImageCloseClick(TObject*) { Close(); }

void TNorvexForm::ImageMinClick(TObject*) {
    if (this == Application->MainForm()) Application->Minimize();
    else SetWindowState(wsMinimized);
}

void TNorvexForm::ImageNormalClick(TObject*) { SetWindowState(wsNormal); }

void TNorvexForm::ImageMaxClick(TObject*) { SetWindowState(wsMaximized); }

void TNorvexForm::ImageTopDblClick(TObject*) {
    SetWindowState(WindowState() == wsMaximized ? wsNormal : wsMaximized);
}

void TNorvexForm::SetCanResize(bool Value) {
    if (FCanResize != Value) FCanResize = Value;
}

bool TNorvexForm::GetcanResize() { return FCanResize; }

void TNorvexForm::ImageTopMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    FTitleDrag = true;
    GetCursorPos(FLastCursorPos);
}

void TNorvexForm::ImageTopMouseUp(TObject*, TMouseButton, TShiftState, int, int) { FTitleDrag = false; }

void TNorvexForm::ImageTopMouseMove(TObject*, TShiftState, int, int) {
    if (!FTitleDrag) return;
    GetCursorPos(FCursorPos);
    FDragDX = FCursorPos.x - FLastCursorPos.x;
    FDragDY = FCursorPos.y - FLastCursorPos.y;
    SetBounds(Left() + FDragDX, Top() + FDragDY, Width(), Height());
    GetCursorPos(FLastCursorPos);
}

void TNorvexForm::ImageIconDblClick(TObject*) { Close(); }

void TNorvexForm::FormCanResize(TObject*, int& NewWidth, int& NewHeight, bool& Resize) {
    if (NewWidth >= 800) NewWidth = 800;
    if (NewWidth <= 300) NewWidth = 300;
    if (NewHeight >= 600) NewHeight = 600;
    if (NewHeight <= 200) NewHeight = 200;
    Resize = true;
}

void TNorvexForm::WndProc(TMessage& Message) {
    TForm::WndProc(Message);
    if (Message.Msg != WM_ACTIVATE) return;
    switch (LOWORD(Message.WParam)) {
    case WA_ACTIVE:
    case WA_CLICKACTIVE:
        ImageTop->Picture().Assign(ImageActiveTop->Picture());
        ImageLeftTop->Picture().Assign(ImageActiveLeftTop->Picture());
        ImageRightTop->Picture().Assign(ImageActiveRightTop->Picture());
        CoolBar->SetBitmap(ImageActiveMenubar->Picture().Bitmap());
        break;
    case WA_INACTIVE:
        ImageLeftTop->Picture().Assign(ImageDeactiveLeftTop->Picture());
        ImageTop->Picture().Assign(ImageDeactiveTop->Picture());
        ImageRightTop->Picture().Assign(ImageDeactiveRightTop->Picture());
        CoolBar->SetBitmap(ImageDeactiveMenubar->Picture().Bitmap());
        break;
    default:
        break;
    }
}

void TNorvexForm::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_NCHITTEST) ResizeHitTest(Message);
    else TForm::Dispatch(Message);
}

void TNorvexForm::ResizeHitTest(TMessage& Message) {
    if (!GetcanResize() || WindowState() != wsNormal) {
        TForm::Dispatch(Message);
        return;
    }
    TPoint p = ScreenToClient(TPoint{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)});
    const int x = p.x, y = p.y, W = Width(), H = Height();
    if (x < 5 && y < 5) Message.Result = HTTOPLEFT;
    else if (x > W - 5 && y < 5) Message.Result = HTTOPRIGHT;
    else if (x > W - 5 && y > H - 5) Message.Result = HTBOTTOMRIGHT;
    else if (x < 5 && y > H - 5) Message.Result = HTBOTTOMLEFT;
    else if (x < 5) Message.Result = HTLEFT;
    else if (y < 5) Message.Result = HTTOP;
    else if (x > W - 5) Message.Result = HTRIGHT;
    else if (y > H - 5) Message.Result = HTBOTTOM;
    else TForm::Dispatch(Message);
}

static const bool registered = RegisterClass(TNorvexForm::StaticClassInfo());
