// Tool bars, tool buttons and cool bars.
//
// A TToolBar lays its TToolButtons out in one row, in the order they were
// put on the bar, from the bar's left edge (inside its edges). A button is
// ButtonHeight high, but never higher than the bar's client area; with
// AutoSize and captions shown it is as wide as its caption plus a margin,
// else ButtonWidth wide. Hidden buttons take no room. Other controls on the
// bar (push buttons, inputs) follow the tool buttons in the order they were
// put on it, each keeping its own size; they are placed when the bar is
// loaded or resized and when its tool buttons change.
//
// A tool button linked to a menu item (MenuItem) acts as an entry of a menu
// bar: a left press runs the item's Click at once and then drops the item's
// sub-items down below the button. While such a drop-down is open, pointing
// at another grouped button of the bar passes to that button's drop-down, and
// so do Right on an entry without sub-items (to the next button) and Left on
// an entry of the drop-down's first level (to the previous button); buttons
// whose items have no sub-items are passed over. Passing to a button runs its
// item's Click too. Choosing an entry runs the entry's Click.
//
// A TCoolBar holds bands, one row each; a band names the control it holds.
// The control keeps its own place inside the cool bar and is cut off at the
// cool bar's edges. The cool bar's Bitmap is tiled behind the bands.
//
// Where the parts live: ComCtrls.cpp (layout and painting), ToolBarDropDown.cpp
// (the drop-down tracking), QtToolBar.h (the bar's state both share); the menu
// items in Menus.h; the program's own menu bar built on TToolBar in app/MenuBar.
#pragma once

#include "platform/controls/Controls.h"

#include <functional>
#include <memory>
#include <vector>

class TMenuItem;
class TToolButton;

using TEdgeBorders = unsigned;
constexpr TEdgeBorders ebLeft = 1, ebTop = 2, ebRight = 4, ebBottom = 8;
enum TEdgeStyle { esNone, esRaised, esLowered };
// The layouts' identifiers of the edges, shared by the tool bar and the cool bar.
inline constexpr auto EdgeBorderIdents = std::to_array<std::pair<const char*, unsigned>>(
    {{"ebLeft", ebLeft}, {"ebTop", ebTop}, {"ebRight", ebRight}, {"ebBottom", ebBottom}});
inline constexpr auto EdgeStyleIdents = std::to_array<std::pair<const char*, TEdgeStyle>>(
    {{"esNone", esNone}, {"esRaised", esRaised}, {"esLowered", esLowered}});

class TToolBar : public TWinControl {
    DECLARE_CLASS_INFO()
public:
    explicit TToolBar(TComponent* AOwner);
    ~TToolBar() override;

    // The buttons in the bar's order.
    int ButtonCount() const;
    TToolButton* Buttons(int index) const;

    bool Flat() const { return flat_; }
    void SetFlat(bool value);
    bool ShowCaptions() const { return showCaptions_; }
    void SetShowCaptions(bool value);
    // The parent's background shows through the bar.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);
    TEdgeBorders EdgeBorders() const { return edgeBorders_; }
    void SetEdgeBorders(TEdgeBorders value);
    TEdgeStyle EdgeInner() const { return edgeInner_; }
    void SetEdgeInner(TEdgeStyle value);
    TEdgeStyle EdgeOuter() const { return edgeOuter_; }
    void SetEdgeOuter(TEdgeStyle value);
    // The bar takes the size of its row of buttons.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    int ButtonHeight() const { return buttonHeight_; }
    void SetButtonHeight(int value);
    int ButtonWidth() const { return buttonWidth_; }
    void SetButtonWidth(int value);

    // The components a saved layout would hold as the bar's children: its buttons.
    virtual void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root);

    // Whether a button's drop-down is open, and which.
    TToolButton* DroppedButton() const;
    // Closes an open drop-down; nothing runs.
    void CloseDropDown();

    struct BarImpl;

protected:
    friend class TToolButton;
    // A button's parent became this bar (it goes last) or stopped being it.
    virtual void InsertButton(TToolButton* Button);
    virtual void RemoveButton(TToolButton* Button);
    // Places the buttons again (and sizes the bar with AutoSize).
    void ArrangeButtons();
    void AdjustSize() override;
    void Resize() override;
    void FontChanged() override;
    void Loaded() override;

private:
    std::unique_ptr<BarImpl> bar_;
    bool flat_ = false;
    bool showCaptions_ = false;
    bool transparent_ = false;
    TEdgeBorders edgeBorders_ = ebTop;
    TEdgeStyle edgeInner_ = esRaised;
    TEdgeStyle edgeOuter_ = esLowered;
    bool autoSize_ = false;
    int buttonHeight_ = 22;
    int buttonWidth_ = 23;
};

class TToolButton : public TGraphicControl {
    DECLARE_CLASS_INFO()
public:
    explicit TToolButton(TComponent* AOwner);
    ~TToolButton() override;

    // With captions shown, the button is as wide as its caption.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    // Grouped buttons pass an open drop-down to one another.
    bool Grouped() const { return grouped_; }
    void SetGrouped(bool value) { grouped_ = value; }
    // Shown pressed in.
    bool Down() const { return down_; }
    void SetDown(bool value);

    // The linked menu item; none once that item has been freed. Linking
    // copies the item's caption, enabled state, hint, visibility and checked
    // state (as Down) once: later changes of the item do not reach the button.
    TMenuItem* MenuItem() const;
    void SetMenuItem(TMenuItem* value);

    // The tool bar the button is on, if any.
    TToolBar* ToolBar() const;
    void SetParent(TWinControl* AParent) override;
    void SetVisible(bool value) override;

    // Runs the linked item's Click and then drops its sub-items down below
    // the button (what a left press does). True when a drop-down opened.
    bool CheckMenuDropdown();

    struct ButtonImpl;
    ButtonImpl& ButtonInternal() { return *button_; }

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void TextChanged() override;
    void FontChanged() override;

private:
    std::unique_ptr<ButtonImpl> button_;
    bool autoSize_ = false;
    bool grouped_ = false;
    bool down_ = false;
    TMenuItem* item_ = nullptr;
    std::weak_ptr<bool> itemAlive_;
};

enum TCoolBandMaximize { bmNone, bmClick, bmDblClick };

class TCoolBar;

// One band of a cool bar: a row holding a control.
class TCoolBand : public TPersistent {
    DECLARE_CLASS_INFO()
public:
    explicit TCoolBand(TCoolBar* bar) : bar_(bar) {}

    // The control in the band; none once that control has been freed.
    TControl* Control() const;
    void SetControl(TControl* value);
    int MinHeight() const { return minHeight_; }
    void SetMinHeight(int value);
    int Width() const { return width_; }
    void SetWidth(int value) { width_ = value; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int value) { imageIndex_ = value; }
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    const String& Text() const { return text_; }
    void SetText(const String& value) { text_ = value; }
    // The band's row height: its minimum height, or its control's height when that is higher.
    int Height() const;

private:
    TCoolBar* bar_;
    TControl* control_ = nullptr;
    std::weak_ptr<bool> controlAlive_;
    int minHeight_ = 25;
    int width_ = 0;
    int imageIndex_ = -1;
    bool visible_ = true;
    String text_;
};

class TCoolBar : public TWinControl {
    DECLARE_CLASS_INFO()
public:
    explicit TCoolBar(TComponent* AOwner);
    ~TCoolBar() override;

    // The background behind the bands, tiled; assigning copies.
    TBitmap& Bitmap();
    TBitmap* BitmapObject() { return &Bitmap(); }
    void SetBitmap(const TBitmap& value);

    int BandCount() const { return static_cast<int>(bands_.size()); }
    TCoolBand* Bands(int index) const;
    TCoolBand* AddBand();
    void ClearBands();

    // Only the height follows the bands: the sum of the visible bands' heights.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    // bsNone or bsSingle (a line around each band).
    TBorderStyle BandBorderStyle() const { return bandBorderStyle_; }
    void SetBandBorderStyle(TBorderStyle value);
    TCoolBandMaximize BandMaximize() const { return bandMaximize_; }
    void SetBandMaximize(TCoolBandMaximize value) { bandMaximize_ = value; }
    TEdgeBorders EdgeBorders() const { return edgeBorders_; }
    void SetEdgeBorders(TEdgeBorders value);
    TEdgeStyle EdgeInner() const { return edgeInner_; }
    void SetEdgeInner(TEdgeStyle value);
    TEdgeStyle EdgeOuter() const { return edgeOuter_; }
    void SetEdgeOuter(TEdgeStyle value);

    // The bands changed: size again (AutoSize) and repaint.
    void BandsChanged();

protected:
    void AdjustSize() override;

private:
    std::unique_ptr<TBitmap> bitmap_;
    std::vector<std::unique_ptr<TCoolBand>> bands_;
    bool autoSize_ = false;
    TBorderStyle bandBorderStyle_ = bsSingle;
    TCoolBandMaximize bandMaximize_ = bmClick;
    TEdgeBorders edgeBorders_ = ebTop;
    TEdgeStyle edgeInner_ = esRaised;
    TEdgeStyle edgeOuter_ = esLowered;
};
