// The menu bar's drop-down tracking: a tool button linked to a menu item runs
// the item's Click and drops its sub-items down below the button; while a
// drop-down is open, pointing at another grouped button, Right and Left pass
// it on, a press on a button closes it or passes it there.
#include "platform/controls/QtToolBar.h"

#include "platform/controls/Menus.h"
#include "platform/controls/QtControls.h"
#include "platform/controls/QtMenus.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegion>
#include <QTimer>

#include <algorithm>

namespace {

class DropDownFilter : public QObject {
public:
    DropDownFilter(TToolBar::BarImpl* bar, QObject* parent) : QObject(parent), bar_(bar), alive_(bar->alive) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        auto* menu = qobject_cast<QMenu*>(watched);
        if (!menu || alive_.expired()) return false;
        return bar_->filter(menu, e);
    }

private:
    TToolBar::BarImpl* bar_;
    std::weak_ptr<bool> alive_;
};

}  // namespace

bool TToolBar::BarImpl::canDrop(TToolButton* b) const {
    if (!b || !b->Visible() || !b->Enabled() || !b->Grouped()) return false;
    TMenuItem* item = b->MenuItem();
    return item && HasVisibleSubItems(item);
}

TToolButton* TToolBar::BarImpl::buttonAt(const QPoint& global) const {
    for (TToolButton* b : buttons) {
        QWidget* w = b->Internal().widget;
        if (!w || !w->isVisible()) continue;
        // Only the part of the button that shows counts (a cool bar may cut the bar off).
        if (w->visibleRegion().contains(w->mapFromGlobal(global))) return b;
    }
    return nullptr;
}

TToolButton* TToolBar::BarImpl::neighbour(TToolButton* from, int step) const {
    int n = static_cast<int>(buttons.size());
    auto it = std::find(buttons.begin(), buttons.end(), from);
    if (it == buttons.end() || n < 2) return nullptr;
    int index = static_cast<int>(it - buttons.begin());
    for (int i = 1; i < n; ++i) {
        TToolButton* b = buttons[((index + step * i) % n + n) % n];
        if (canDrop(b)) return b;
    }
    return nullptr;
}

bool TToolBar::BarImpl::insideOpenMenus(const QPoint& global) const {
    if (!dropDown) return false;
    std::vector<QMenu*> menus{dropDown.data()};
    for (QMenu* m : dropDown->findChildren<QMenu*>()) menus.push_back(m);
    for (QMenu* m : menus)
        if (m->isVisible() && m->geometry().contains(global)) return true;
    return false;
}

void TToolBar::BarImpl::close() {
    if (QMenu* m = dropDown) m->hide();  // its aboutToHide clears the state
}

bool TToolBar::BarImpl::track(TToolButton* button, bool byKey) {
    TMenuItem* item = button->MenuItem();
    if (!item) return false;
    std::weak_ptr<bool> barAlive = alive, buttonAlive = button->Internal().alive, itemAlive = item->AliveToken();
    item->Click();
    if (barAlive.expired() || buttonAlive.expired() || itemAlive.expired()) return false;
    if (button->ToolBar() != self || !HasVisibleSubItems(item)) return false;
    QWidget* bw = button->Internal().widget;
    if (!bw) return false;
    close();
    // The popup takes the mouse from here on: the press on the button captures nothing.
    if (GetCaptureControl() == button) ReleaseCapture();

    // A child of the button's widget, so it has the button's font; it deletes itself on closing.
    auto* menu = new QMenu(bw);
    auto* watcher = new DropDownFilter(this, menu);
    QtMenuHandlers handlers;
    handlers.opening = [](TMenuItem* i) { Guarded([i] { i->Click(); }); };
    // A chosen entry runs once the menu has finished with the release that
    // chose it: the handler may open a modal window, and that window's loop
    // would otherwise free the closed menu while it is still handling it.
    handlers.chosen = [](TMenuItem* i) {
        std::weak_ptr<bool> itemAlive = i->AliveToken();
        QTimer::singleShot(0, qApp, [i, itemAlive] {
            if (!itemAlive.expired()) Guarded([i] { i->Click(); });
        });
    };
    handlers.built = [watcher](QMenu* m) { m->installEventFilter(watcher); };
    FillQtMenu(menu, item, handlers);
    std::weak_ptr<bool> token = alive;
    QObject::connect(menu, &QMenu::aboutToHide, menu, [this, token, menu] {
        if (!token.expired() && dropDown == menu) {
            TToolButton* b = dropButton;
            dropButton = nullptr;
            dropDown = nullptr;
            if (b) {
                ToolButtonReadPointer(b);
                b->Invalidate();
            }
        }
        menu->deleteLater();
    });
    dropDown = menu;
    dropButton = button;
    button->Invalidate();
    menu->popup(bw->mapToGlobal(QPoint(0, bw->height())));
    if (byKey) {
        // Reached with the keyboard: the first entry that can be chosen is selected.
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && a->isEnabled() && a->isVisible()) {
                menu->setActiveAction(a);
                break;
            }
    }
    return true;
}

bool TToolBar::BarImpl::filter(QMenu* menu, QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseMove: {
        QPoint g = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
        if (insideOpenMenus(g)) return false;
        TToolButton* b = buttonAt(g);
        if (!b || b == dropButton || !canDrop(b)) return false;
        Guarded([&] { track(b, false); });
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        QPoint g = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
        if (insideOpenMenus(g)) return false;
        TToolButton* b = buttonAt(g);
        if (!b) return false;
        // The press is the bar's: the closing menu must not hand it on again.
        menu->setAttribute(Qt::WA_NoMouseReplay);
        if (dropDown) dropDown->setAttribute(Qt::WA_NoMouseReplay);
        if (b == dropButton) {
            close();
        } else if (b->Enabled() && b->MenuItem()) {
            close();
            Guarded([&] { track(b, false); });
        } else {
            close();
        }
        return true;
    }
    case QEvent::KeyPress: {
        int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Right) {
            QAction* a = menu->activeAction();
            if (a && a->menu()) return false;  // opens the entry's sub-menu
        } else if (key == Qt::Key_Left) {
            if (menu != dropDown) return false;  // closes the sub-menu
        } else {
            return false;
        }
        if (TToolButton* next = neighbour(dropButton, key == Qt::Key_Right ? 1 : -1))
            Guarded([&] { track(next, true); });
        return true;
    }
    default:
        return false;
    }
}
