// Platform-internal: menu items as Qt menus. Include only from platform .cpp files.
#pragma once

#include "platform/controls/Menus.h"

#include <QMenu>

#include <functional>

// What a menu built from items reports back. Each callback gets a live item.
struct QtMenuHandlers {
    // An entry was chosen (triggered).
    std::function<void(TMenuItem*)> chosen;
    // The sub-menu of an entry that has sub-items is about to open.
    std::function<void(TMenuItem*)> opening;
    // Every QMenu built: the one filled and each sub-menu, as it is made.
    std::function<void(QMenu*)> built;
};

// Fills `menu` with the visible sub-items of `item`, in order: captions,
// enabled and checked states, bitmaps (lower-left colour see-through),
// separators for "-" captions and sub-menus (children of `menu`) for items
// with sub-items.
void FillQtMenu(QMenu* menu, TMenuItem* item, const QtMenuHandlers& handlers);
// Whether the item has a visible sub-item to show.
bool HasVisibleSubItems(const TMenuItem* item);

// Shows the visible sub-items of `item` as an owner-drawn menu (see
// TPopupMenu) with its top-left corner at the screen point (x, y) and returns
// when it has closed: the chosen item, still alive, or nullptr.
TMenuItem* RunOwnerDrawnMenu(TMenuItem* item, int x, int y);
