/*
 * Turns a form designed with an ordinary border into a borderless one framed by pictures, and
 * takes over the work the system border would do. FormCreate reads the design border style, icons
 * and menu into flags and the menu bar, and only then drops the border. FormResize places the
 * pictures, client panel and caption buttons from those flags and the current size. The mouse
 * handlers move the window by a stored cursor position, while Dispatch answers the hit test so
 * that the edges resize it. WndProc swaps the title pictures when activation changes.
 */
#include "app/NeoForm.h"

namespace {

// The skin's measures, each tied to the pictures of forms/pictures/ it places.
// The title bar: frame_top_*.bmp, frame_lefttop_*.bmp and frame_righttop_*.bmp are 50 high.
constexpr int TitleHeight = 50;
// The frame's strips: frame_left.bmp and the visible part of frame_right.bmp
// (13 wide, its outer 3 columns hang outside the window) are 10 wide at the
// window's edges; frame_bottom.bmp and the bottom corners are 12 high.
constexpr int SideFrameWidth = 10;
constexpr int BottomFrameHeight = 12;
// The client panel PanelBkGnd leaves the frame and the title bar free: 10 at
// the left, right and bottom (the part of the bottom strip it does not cover),
// TitleHeight at the top.
constexpr int PanelInset = 10;
// frame_righttop_*.bmp (100 wide) starts this far from the right edge; its
// last 3 columns hang outside, as frame_right.bmp's do.
constexpr int RightTopOffset = 97;
// The caption buttons (button_*.bmp, 17 x 19): a slot each from the right,
// 5 pixels from the window's right edge, 6 below its top.
constexpr int CaptionButtonSlot = 17;
constexpr int CaptionButtonRightMargin = 5;
constexpr int CaptionButtonTop = 6;
// The window's size stays within what the pictures cover: the top, bottom and
// menu-bar pictures are 800 wide, the side pictures 600 high. 300 x 200 is the
// smallest size the skin is laid out for (title-bar corners 85 + 100 wide, the
// caption buttons and a client panel).
constexpr int MaxSkinWidth = 800, MaxSkinHeight = 600;
constexpr int MinSkinWidth = 300, MinSkinHeight = 200;
// The band along each edge where the pointer resizes the window.
constexpr int ResizeBorder = 5;
// The grey behind the client panel's windows.
constexpr TColor PanelColor = 0xCFCFCF;

}  // namespace

const TClassInfo& TNorvexForm::StaticClassInfo() {
    // Built once, on the first call. The strings are the names looked up at run time, so renaming
    // a member here must keep its string in step with the layout.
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

// Everything derived from the design border must be read before the border style becomes bsNone.
// The flags come first, then the border goes, then the menu moves, and the layout runs last.
void TNorvexForm::FormCreate(TObject* Sender) {
    PanelBkGnd->SetColor(PanelColor);
    // With an existing window these resize it at once (clamp and layout included).
    SetWidth(PanelBkGnd->Width() + 2 * PanelInset);
    SetHeight(PanelBkGnd->Height() + TitleHeight + PanelInset);
    LabelCaption->SetCaption(Caption());
    // Must run while BorderStyle still holds the design value: under bsNone it would switch every
    // caption button and the icon off.
    SetBorderIcons();
    // Also reads the design style. Only the two sizeable styles let ResizeHitTest offer resize
    // zones later.
    SetCanResize(BorderStyle() == bsSizeable || BorderStyle() == bsSizeToolWin);
    SetBorderStyle(bsNone);
    if (Menu()) {
        CoolBar->SetVisible(true);
        // The menu bar takes the menu before the form lets go of it, as Menu() returns null
        // afterwards. Leaving it on the form too would keep the form's own menu beside the skinned
        // one.
        MenuBar->SetMenu(Menu());
        SetMenu(nullptr);
    } else {
        CoolBar->SetVisible(false);
    }
    // Lays out once more with the final flags and no border, even if the sizes set above caused no
    // resize.
    FormResize(Sender);
}

// The border style grants the buttons first, and the border icons can then only take them away. A
// bsSizeable form with biSystemMenu and biMinimize but no biMaximize ends with close and minimise.
// Positions are not set here: FormResize must run afterwards to close the gaps between the
// buttons.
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
    // Without the system menu nothing remains, whatever the other icons say; the two tests below
    // can only clear flags.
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

// Computes each position from the current size and not from the previous position, so it may run
// any number of times. For a 400 x 300 client area the right strip starts at 390, the bottom strip
// at 288 and the right title corner at 303.
void TNorvexForm::FormResize(TObject*) {
    const int CW = ClientWidth();
    const int CH = ClientHeight();
    const int W = Width();
    ImageTop->SetLeft(0);
    ImageTop->SetTop(0);
    ImageTop->SetWidth(CW);
    ImageBottom->SetWidth(CW);
    ImageBottom->SetTop(CH - BottomFrameHeight);
    ImageLeft->SetHeight(CH);
    ImageRight->SetHeight(CH);
    ImageRight->SetLeft(CW - SideFrameWidth);
    ImageLeftBottom->SetLeft(0);
    ImageLeftBottom->SetTop(CH - BottomFrameHeight);
    ImageRightBottom->SetLeft(CW - SideFrameWidth);
    ImageRightBottom->SetTop(CH - BottomFrameHeight);
    ImageRightTop->SetLeft(CW - RightTopOffset);
    ImageRightTop->SetTop(0);
    ImageLeftTop->SetLeft(0);
    ImageLeftTop->SetTop(0);
    // At 400 x 300 the panel gets 380 x 240 at (10, 50). The inset is wider than ResizeBorder, so
    // at the left, right and bottom the panel leaves the resize band uncovered.
    PanelBkGnd->SetBounds(PanelInset, TitleHeight, CW - 2 * PanelInset, CH - TitleHeight - PanelInset);
    ImageMin->SetTop(CaptionButtonTop);
    ImageMax->SetTop(CaptionButtonTop);
    ImageNormal->SetTop(CaptionButtonTop);
    ImageClose->SetTop(CaptionButtonTop);
    // Caption buttons from the right, a slot each.
    auto slotLeft = [W](int i) { return W - CaptionButtonRightMargin - CaptionButtonSlot * i; };
    // Only a shown button uses up a slot, so the row has no holes. In a window 400 wide, close,
    // maximise and minimise stand at 378, 361 and 344; without maximise, minimise moves up to 361.
    int i = 1;
    if (FShowClose) {
        ImageClose->SetLeft(slotLeft(i));
        ++i;
    }
    if (FShowMax) {
        ImageMax->SetLeft(slotLeft(i));
        // Restore and maximise share one slot, because only one of the two is visible at a time.
        ImageNormal->SetLeft(ImageMax->Left());
        ++i;
    }
    if (FShowMin) ImageMin->SetLeft(slotLeft(i));
    // The bar ends where the right title corner begins, so that corner must already be in its new
    // place.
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
    // For the main form the whole application is minimised; another window minimises just itself.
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

// Starts a drag from the cursor's screen position. The X and Y arguments are left unused: they are
// relative to the control, which moves along with the window.
void TNorvexForm::ImageTopMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    FTitleDrag = true;
    GetCursorPos(FLastCursorPos);
}

void TNorvexForm::ImageTopMouseUp(TObject*, TMouseButton, TShiftState, int, int) { FTitleDrag = false; }

void TNorvexForm::ImageTopMouseMove(TObject*, TShiftState, int, int) {
    // Moves without a preceding mouse down are plain hovering and must not shift the window.
    if (!FTitleDrag) return;
    GetCursorPos(FCursorPos);
    // The window moves by the distance since the last stored position: from (500, 300) to (512,
    // 295) gives 12 and -5, so a left edge at 100 goes to 112.
    FDragDX = FCursorPos.x - FLastCursorPos.x;
    FDragDY = FCursorPos.y - FLastCursorPos.y;
    SetBounds(Left() + FDragDX, Top() + FDragDY, Width(), Height());
    // The next move counts from here. Without this, the distance already covered would be added
    // again on each move.
    GetCursorPos(FLastCursorPos);
}

void TNorvexForm::ImageIconDblClick(TObject*) { Close(); }

// Clamps the proposed size in place and accepts it, so a request is corrected and not refused:
// 1024 x 150 becomes 800 x 200.
void TNorvexForm::FormCanResize(TObject*, int& NewWidth, int& NewHeight, bool& Resize) {
    if (NewWidth >= MaxSkinWidth) NewWidth = MaxSkinWidth;
    if (NewWidth <= MinSkinWidth) NewWidth = MinSkinWidth;
    if (NewHeight >= MaxSkinHeight) NewHeight = MaxSkinHeight;
    if (NewHeight <= MinSkinHeight) NewHeight = MinSkinHeight;
    Resize = true;
}

// The base class handles the message first; the pictures change afterwards, and only for
// WM_ACTIVATE.
void TNorvexForm::WndProc(TMessage& Message) {
    TForm::WndProc(Message);
    if (Message.Msg != WM_ACTIVATE) return;
    // The activation state is in the low word alone; the high word tells whether the window is
    // minimised and would spoil the comparison.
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

// The hit test is caught here, ahead of the base class, because a borderless window has no system
// frame to report resize edges.
void TNorvexForm::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_NCHITTEST) ResizeHitTest(Message);
    else TForm::Dispatch(Message);
}

void TNorvexForm::ResizeHitTest(TMessage& Message) {
    // A fixed-size or maximised window has no resize zones and gets the default answer.
    if (!GetcanResize() || WindowState() != wsNormal) {
        TForm::Dispatch(Message);
        return;
    }
    // The message carries screen coordinates. They are read as signed values, since a monitor left
    // of or above the primary one has negative positions.
    TPoint p = ScreenToClient(TPoint{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)});
    const int x = p.x, y = p.y, W = Width(), H = Height();
    const int B = ResizeBorder;
    // Corners are tested before edges, or the point (2, 2) would count as the left edge only. At
    // 400 x 300, (2, 150) gives HTLEFT and (398, 298) gives HTBOTTOMRIGHT; points inside the bands
    // go to the base class.
    if (x < B && y < B) Message.Result = HTTOPLEFT;
    else if (x > W - B && y < B) Message.Result = HTTOPRIGHT;
    else if (x > W - B && y > H - B) Message.Result = HTBOTTOMRIGHT;
    else if (x < B && y > H - B) Message.Result = HTBOTTOMLEFT;
    else if (x < B) Message.Result = HTLEFT;
    else if (y < B) Message.Result = HTTOP;
    else if (x > W - B) Message.Result = HTRIGHT;
    else if (y > H - B) Message.Result = HTBOTTOM;
    else TForm::Dispatch(Message);
}

// The variable exists so that the registration runs during static initialisation, before main. The
// class info is a local static, so it is built in time for this call.
static const bool registered = RegisterClass(TNorvexForm::StaticClassInfo());
