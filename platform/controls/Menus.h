// Menus: items in a tree, the window's main menu and popup menus.
//
// A TMenuItem holds its sub-items in order. In a layout, an item nested in
// a menu or in another item becomes its last sub-item. An item frees its
// sub-items when it is freed, and leaves its parent item then.
//
// An item's Click runs its OnClick only while the item is enabled. Menus are
// turned into the window system's menus only when they open, so an opening
// always shows the items' current captions and states.
#pragma once

#include "platform/classes/Classes.h"
#include "platform/graphics/Graphics.h"

#include <functional>
#include <memory>
#include <vector>

// Misuse of the menu tree (an item inserted twice, an index out of range).
class EMenuError : public Exception { using Exception::Exception; };

class TMenu;

// How an owner-drawn item is to be drawn.
using TOwnerDrawState = unsigned;
constexpr TOwnerDrawState odSelected = 1, odGrayed = 2, odDisabled = 4, odChecked = 8, odFocused = 16,
                          odDefault = 32;

// Asked of an owner-drawn item before its menu is drawn: Width and Height
// come in as the item's standard size and may be changed.
using TMenuMeasureItemEvent = std::function<void(TObject* Sender, TCanvas* ACanvas, int& Width, int& Height)>;
// Draws an owner-drawn item into ARect (the item's place in the menu).
using TAdvancedMenuDrawItemEvent =
    std::function<void(TObject* Sender, TCanvas* ACanvas, TRect ARect, TOwnerDrawState State)>;

class TMenuItem : public TComponent {
    DECLARE_CLASS_INFO()
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    const String& Caption() const { return caption_; }
    void SetCaption(const String& value) { caption_ = value; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value) { enabled_ = value; }
    bool Visible() const { return visible_; }
    void SetVisible(bool value) { visible_ = value; }
    bool Checked() const { return checked_; }
    void SetChecked(bool value) { checked_ = value; }
    const String& Hint() const { return hint_; }
    void SetHint(const String& value) { hint_ = value; }
    // The picture shown beside the caption; created when first asked for.
    TBitmap& Bitmap();
    TBitmap* BitmapObject() { return &Bitmap(); }
    void SetBitmap(const TBitmap& value);  // copies
    bool HasBitmap() const { return bitmap_ && !bitmap_->Empty(); }
    // A caption of "-" makes the item a separator line.
    bool IsLine() const { return caption_ == "-"; }

    int Count() const { return static_cast<int>(items_.size()); }
    // Raises EMenuError outside 0 .. Count - 1.
    TMenuItem* Items(int index) const;
    TMenuItem* operator[](int index) const { return Items(index); }
    void Add(TMenuItem* item);
    // Raises EMenuError when the item already has a parent or would contain itself.
    void Insert(int index, TMenuItem* item);
    // Takes the sub-item out of this item without freeing it.
    void Delete(int index);
    void Remove(TMenuItem* item);
    int IndexOf(const TMenuItem* item) const;
    // The item this one is a sub-item of (none for a menu's root item).
    TMenuItem* Parent() const { return parent_; }

    // Runs OnClick when the item is enabled; a disabled item does nothing.
    virtual void Click();

    // Expires when the item is freed: holders of a pointer to the item (a
    // linked tool button, an open menu) check it before they use the item.
    std::weak_ptr<bool> AliveToken() const { return alive_; }

    // Nested in a layout: becomes the last sub-item of the item or menu.
    void SetParentComponent(TComponent* parent) override;

    TNotifyEvent OnClick;
    // Used while the item's menu is owner-drawn (TPopupMenu::OwnerDraw).
    TMenuMeasureItemEvent OnMeasureItem;
    TAdvancedMenuDrawItemEvent OnAdvancedDrawItem;

private:
    String caption_;
    bool enabled_ = true;
    bool visible_ = true;
    bool checked_ = false;
    String hint_;
    std::unique_ptr<TBitmap> bitmap_;
    std::vector<TMenuItem*> items_;
    TMenuItem* parent_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class TMenu : public TComponent {
    DECLARE_CLASS_INFO()
public:
    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;
    // The root item: its sub-items are the menu's top-level items.
    TMenuItem* Items() const { return items_.get(); }

private:
    std::unique_ptr<TMenuItem> items_;
};

// A window's main menu: its top-level items make the menu bar.
class TMainMenu : public TMenu {
    DECLARE_CLASS_INFO()
public:
    explicit TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}
};

// A menu that opens at a point of the screen.
//
// Owner-drawn (OwnerDraw set), an opening first measures every visible item
// of the level it shows, in order (OnMeasureItem with the standard size),
// then lays the items out from row 0 down, each exactly as high as measured,
// the menu as wide as its widest item, and asks each to draw itself
// (OnAdvancedDrawItem, or DrawMenuItem's standard drawing when it has no
// handler) on a canvas over the menu's own surface, in the surface's
// coordinates; the surface keeps what was drawn. When an item's highlight
// changes, that item alone is asked again. The canvas comes to every request
// with the menu font and a solid brush in the menu colour. An item with
// sub-items opens them as an owner-drawn menu of their own beside it.
//
// Standard size of an item: a separator is 8 pixels high; any other item is
// as high as the larger of its caption's text height + 6 and its picture's
// height + 4, and as wide as 4 + the picture room (its picture's width, at
// least 16) + 6 + the caption's width + 20.
class TPopupMenu : public TMenu {
    DECLARE_CLASS_INFO()
public:
    explicit TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

    // Runs OnPopup, then opens the menu with its top-left corner at the
    // screen point (X, Y) and returns when it has closed. The chosen item's
    // Click runs after the menu has closed; a click elsewhere chooses nothing.
    virtual void Popup(int X, int Y);

    bool OwnerDraw() const { return ownerDraw_; }
    void SetOwnerDraw(bool value) { ownerDraw_ = value; }

    // Whether the menu's control opens it on a right click by itself.
    bool AutoPopup() const { return autoPopup_; }
    void SetAutoPopup(bool value) { autoPopup_ = value; }
    // The component that opened the menu last (set by that component).
    TComponent* PopupComponent = nullptr;

    TNotifyEvent OnPopup;

private:
    bool autoPopup_ = true;
    bool ownerDraw_ = false;
};

// The standard drawing of an owner-drawn item into ARect: the background in
// the menu colour, or the highlight colour when State holds odSelected; the
// picture (its lower-left colour see-through) and the caption after it,
// grey when the item is disabled; a separator as a sunken line. An item with
// an OnAdvancedDrawItem handler is drawn by that handler instead.
void DrawMenuItem(TMenuItem* MenuItem, TCanvas* ACanvas, TRect ARect, TOwnerDrawState State);
