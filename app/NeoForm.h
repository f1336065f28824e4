// TNorvexForm: the skinned window base. A borderless form that draws its own
// frame, title bar, caption buttons and menu bar from the pictures of its
// stored layout, and gives derived windows the client panel PanelBkGnd.
#pragma once

#include "app/MenuBar.h"
#include "platform/controls/ComCtrls.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrls.h"

class TNorvexForm : public TForm {
    DECLARE_CLASS_INFO()
public:
    explicit TNorvexForm(TComponent* AOwner) : TForm(AOwner) {}

    TImage* ImageTop = nullptr;
    TImage* ImageLeft = nullptr;
    TImage* ImageLeftTop = nullptr;
    TImage* ImageRightTop = nullptr;
    TImage* ImageRight = nullptr;
    TImage* ImageBottom = nullptr;
    TLabel* LabelCaption = nullptr;
    TImage* ImageIcon = nullptr;
    TPanel* PanelBkGnd = nullptr;
    TImage* ImageMax = nullptr;
    TImage* ImageMin = nullptr;
    TImage* ImageNormal = nullptr;
    TImage* ImageClose = nullptr;
    TCoolBar* CoolBar = nullptr;
    TMenuBar* MenuBar = nullptr;
    TImage* ImageDeactiveLeftTop = nullptr;
    TImage* ImageDeactiveTop = nullptr;
    TImage* ImageDeactiveRightTop = nullptr;
    TImage* ImageActiveTop = nullptr;
    TImage* ImageActiveLeftTop = nullptr;
    TImage* ImageActiveRightTop = nullptr;
    TImage* ImageActiveMenubar = nullptr;
    TImage* ImageDeactiveMenubar = nullptr;
    TImage* ImageLeftBottom = nullptr;
    TImage* ImageRightBottom = nullptr;

    // Handlers bound by name from the stored layouts.
    void FormCreate(TObject* Sender);
    void FormResize(TObject* Sender);
    void ImageCloseClick(TObject* Sender);
    void ImageMinClick(TObject* Sender);
    void ImageNormalClick(TObject* Sender);
    void ImageMaxClick(TObject* Sender);
    void ImageTopDblClick(TObject* Sender);
    void SetCanResize(bool Value);
    bool GetcanResize();
    // Chooses the caption buttons and the title icon from the design border
    // style and border icons.
    void SetBorderIcons();
    void ImageTopMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ImageTopMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ImageTopMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void ImageIconDblClick(TObject* Sender);
    void FormCanResize(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize);

    void WndProc(TMessage& Message) override;
    void Dispatch(TMessage& Message) override;

protected:
    // The window's answer to the hit test: resize zones along the edges.
    void ResizeHitTest(TMessage& Message);

private:
    bool FCanResize = false;
    bool FTitleDrag = false;
    int FDragDX = 0;
    int FDragDY = 0;
    TPoint FCursorPos;
    TPoint FLastCursorPos;
    bool FShowClose = false;
    bool FShowMax = false;
    bool FShowMin = false;
};
