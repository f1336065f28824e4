// Platform-internal: the Qt side of a tool bar, shared by ComCtrls.cpp (the
// bar's buttons and their layout) and ToolBarDropDown.cpp (the menu bar's
// drop-down tracking). Include only from platform .cpp files.
#pragma once

#include "platform/controls/ComCtrls.h"

#include <QMenu>
#include <QPoint>
#include <QPointer>

#include <memory>
#include <vector>

class QEvent;

struct TToolBar::BarImpl {
    explicit BarImpl(TToolBar* s) : self(s) {}
    ~BarImpl() { *alive = false; }

    TToolBar* self;
    std::vector<TToolButton*> buttons;
    QPointer<QMenu> dropDown;
    TToolButton* dropButton = nullptr;
    bool arranging = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    // Runs the button's item's Click, then opens the drop-down of its sub-items.
    bool track(TToolButton* button, bool byKey);
    void close();
    bool canDrop(TToolButton* button) const;
    // The button of this bar shown at a screen point.
    TToolButton* buttonAt(const QPoint& global) const;
    // The next (step 1) or previous (step -1) button that has a drop-down, round the bar.
    TToolButton* neighbour(TToolButton* from, int step) const;
    bool insideOpenMenus(const QPoint& global) const;
    // While the drop-down is open: the event of one of its menus.
    bool filter(QMenu* menu, QEvent* e);
};

// Whether the pointer is over the button, read anew from the pointer's place
// (ComCtrls.cpp): while a drop-down held the pointer, no leave reached it.
void ToolButtonReadPointer(TToolButton* button);
