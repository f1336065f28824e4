// Menu items, menus and popup menus; Qt menus built from items when they open.
#include "platform/controls/QtMenus.h"

#include "platform/controls/QtControls.h"
#include "platform/graphics/QtGraphics.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QPixmap>

#include <algorithm>

// ---- TMenuItem ----------------------------------------------------------------

const TClassInfo& TMenuItem::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TMenuItem, TComponent>("TMenuItem")
                                       .prop("Caption", &TMenuItem::SetCaption)
                                       .prop("Enabled", &TMenuItem::SetEnabled)
                                       .prop("Visible", &TMenuItem::SetVisible)
                                       .prop("Checked", &TMenuItem::SetChecked)
                                       .prop("Hint", &TMenuItem::SetHint)
                                       .object("Bitmap", &TMenuItem::BitmapObject)
                                       // Key shortcuts are not offered on this platform.
                                       .ignored({"ShortCut"})
                                       .event("OnClick", &TMenuItem::OnClick)
                                       .event("OnMeasureItem", &TMenuItem::OnMeasureItem)
                                       .event("OnAdvancedDrawItem", &TMenuItem::OnAdvancedDrawItem)
                                       .build();
    return info;
}

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
    *alive_ = false;
    // Leaves the parent's items_ first, so the parent keeps no pointer to a freed item.
    if (parent_) parent_->Remove(this);
    // The menu tree holds its items as a windowed control holds its controls:
    // freeing an item frees its sub-items, whoever owns them.
    while (!items_.empty()) {
        TMenuItem* last = items_.back();
        items_.pop_back();
        // Taking the item off the list and clearing parent_ before the delete matters: the
        // sub-item's destructor would otherwise call Remove here, and Remove raises EMenuError for
        // an item that is no longer listed.
        last->parent_ = nullptr;
        delete last;  // also leaves its owner's component list
    }
}

TBitmap& TMenuItem::Bitmap() {
    if (!bitmap_) bitmap_ = std::make_unique<TBitmap>();
    return *bitmap_;
}

void TMenuItem::SetBitmap(const TBitmap& value) {
    // Passing the item's own Bitmap() back in changes nothing; before a picture exists bitmap_ is
    // null and can equal no argument's address.
    if (&value == bitmap_.get()) return;
    Bitmap() = value;
}

TMenuItem* TMenuItem::Items(int index) const {
    if (index < 0 || index >= Count())
        throw EMenuError("Menu index out of range (" + std::to_string(index) + ")");
    return items_[index];
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

// Every check comes before the first change, so a raised EMenuError leaves the tree as it was.
// Count itself is a valid index and appends: with 3 sub-items, 3 adds at the end and 4 raises.
void TMenuItem::Insert(int index, TMenuItem* item) {
    if (!item) throw EMenuError("No menu item to insert");
    if (item->parent_) throw EMenuError("Menu item '" + item->Caption() + "' is already in a menu");
    // Walks from this item up to the root. The parent check above misses a root item: if A holds B
    // and A has no parent, inserting A into B passes that check, and only this walk meets A and
    // stops the cycle, which would make the recursive walks and the destructor endless.
    for (const TMenuItem* p = this; p; p = p->parent_)
        if (p == item) throw EMenuError("A menu item cannot contain itself");
    if (index < 0 || index > Count())
        throw EMenuError("Menu index out of range (" + std::to_string(index) + ")");
    items_.insert(items_.begin() + index, item);
    item->parent_ = this;
}

void TMenuItem::Delete(int index) {
    // Items raises for a bad index before anything is erased. Clearing parent_ below lets the item
    // be inserted elsewhere; from then on freeing this item no longer frees it.
    TMenuItem* item = Items(index);
    items_.erase(items_.begin() + index);
    item->parent_ = nullptr;
}

void TMenuItem::Remove(TMenuItem* item) {
    int index = IndexOf(item);
    if (index < 0) throw EMenuError("The item is not a sub-item of this menu item");
    Delete(index);
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TMenuItem::Click() {
    if (!enabled_) return;
    if (OnClick) OnClick(this);
}

// A parent that is neither an item nor a menu is ignored, and the item stays outside any tree.
void TMenuItem::SetParentComponent(TComponent* parent) {
    if (auto* item = dynamic_cast<TMenuItem*>(parent)) item->Add(this);
    else if (auto* menu = dynamic_cast<TMenu*>(parent)) menu->Items()->Add(this);
}

// ---- menus --------------------------------------------------------------------

const TClassInfo& TMenu::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TMenu, TComponent>("TMenu")
                                       // Design-time placement of a non-visual component.
                                       .ignored({"Left", "Top"})
                                       .build();
    return info;
}

// The root item has no owner, so the unique_ptr alone frees it; its destructor then frees the
// top-level items and all below them.
TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), items_(std::make_unique<TMenuItem>(nullptr)) {}

TMenu::~TMenu() = default;

const TClassInfo& TMainMenu::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TMainMenu, TMenu>("TMainMenu").build();
    return info;
}

const TClassInfo& TPopupMenu::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TPopupMenu, TMenu>("TPopupMenu")
                                       .prop("AutoPopup", &TPopupMenu::SetAutoPopup)
                                       .prop("OwnerDraw", &TPopupMenu::SetOwnerDraw)
                                       .event("OnPopup", &TPopupMenu::OnPopup)
                                       .build();
    return info;
}

namespace {
const bool menuItemRegistered = RegisterClass(TMenuItem::StaticClassInfo());
const bool mainMenuRegistered = RegisterClass(TMainMenu::StaticClassInfo());
const bool popupMenuRegistered = RegisterClass(TPopupMenu::StaticClassInfo());
}  // namespace

void TPopupMenu::Popup(int X, int Y) {
    // Runs before the items are read, so the handler can still change captions, states or the
    // items themselves for this opening.
    if (OnPopup) OnPopup(this);
    if (ownerDraw_) {
        TMenuItem* chosen = RunOwnerDrawnMenu(Items(), X, Y);
        if (chosen) chosen->Click();
        return;
    }
    QMenu menu;
    TMenuItem* chosen = nullptr;
    std::weak_ptr<bool> chosenAlive;
    QtMenuHandlers handlers;
    // Only records the choice; the item's Click waits until exec has returned. Capturing the
    // locals by reference works because exec blocks inside this function while the menu is open.
    handlers.chosen = [&](TMenuItem* item) {
        chosen = item;
        chosenAlive = item->AliveToken();
    };
    handlers.opening = [](TMenuItem* item) { Guarded([item] { item->Click(); }); };
    FillQtMenu(&menu, Items(), handlers);
    // With nothing to show no menu opens, though OnPopup has already run.
    if (menu.isEmpty()) return;
    menu.exec(QPoint(X, Y));
    // Code that runs while the menu is open may free the chosen item, so its token is checked
    // before the pointer is used.
    if (chosen && !chosenAlive.expired()) chosen->Click();
}

// ---- Qt menus -------------------------------------------------------------------

bool HasVisibleSubItems(const TMenuItem* item) {
    for (int i = 0; i < item->Count(); ++i)
        if (item->Items(i)->Visible()) return true;
    return false;
}

void FillQtMenu(QMenu* menu, TMenuItem* item, const QtMenuHandlers& handlers) {
    // Runs once for the top menu and, through the recursion below, once for each submenu, while
    // that menu is still without actions.
    if (handlers.built) handlers.built(menu);
    for (int i = 0; i < item->Count(); ++i) {
        TMenuItem* sub = item->Items(i);
        // Hidden items get no action, so an action's position in the Qt menu can differ from its
        // item's index.
        if (!sub->Visible()) continue;
        // Tested before the sub-items: an item captioned "-" becomes a separator even when it has
        // some.
        if (sub->IsLine()) {
            menu->addSeparator();
            continue;
        }
        QString text = QString::fromUtf8(sub->Caption());
        // The connections below hold plain item pointers that may outlast the item; each lambda
        // keeps a copy of this token and does nothing once it has expired.
        std::weak_ptr<bool> alive = sub->AliveToken();
        QAction* action = nullptr;
        if (sub->Count() > 0) {
            // The parent menu owns the child, so destroying the top menu frees the submenus too.
            auto* child = new QMenu(text, menu);
            action = menu->addMenu(child);
            if (handlers.opening)
                QObject::connect(child, &QMenu::aboutToShow, child, [sub, alive, opening = handlers.opening] {
                    if (!alive.expired()) opening(sub);
                });
            FillQtMenu(child, sub, handlers);
        } else {
            action = menu->addAction(text);
            if (handlers.chosen)
                QObject::connect(action, &QAction::triggered, menu, [sub, alive, chosen = handlers.chosen] {
                    if (!alive.expired()) chosen(sub);
                });
        }
        action->setEnabled(sub->Enabled());
        // QAction ignores setChecked while it is not checkable, so this comes first. An unchecked
        // item stays uncheckable, and a click cannot give it a mark.
        action->setCheckable(sub->Checked());
        action->setChecked(sub->Checked());
        action->setStatusTip(QString::fromUtf8(GetShortHint(sub->Hint())));
        if (sub->HasBitmap()) {
            // Works on a copy, so the transparency set for the icon does not alter the item's own
            // picture. HasBitmap is asked first because Bitmap() would create an empty one.
            TBitmap picture = sub->Bitmap();
            picture.SetTransparent(true);
            action->setIcon(QIcon(QPixmap::fromImage(QtDrawImageOf(picture))));
        }
    }
}

// ---- a control's popup menu ------------------------------------------------------

TPopupMenu* TControl::PopupMenu() const { return popupMenuAlive_.expired() ? nullptr : popupMenu_; }

void TControl::SetPopupMenu(TPopupMenu* value) {
    popupMenu_ = value;
    // The token of the root item stands for the whole menu, as the menu frees its root with
    // itself. PopupMenu() then answers null instead of a dangling pointer.
    popupMenuAlive_ = value ? value->Items()->AliveToken() : std::weak_ptr<bool>();
    QWidget* w = Internal().ensureWidget();
    // The control's own context menu (an input's edit menu) gives way to the popup menu.
    w->setContextMenuPolicy(value ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
    // The property marks the widget as connected. A second connection would open the menu twice
    // for one request; one is enough, since the handler looks up the control's current menu each
    // time.
    if (w->property("kelvaroPopupHooked").toBool()) return;
    w->setProperty("kelvaroPopupHooked", true);
    QObject::connect(w, &QWidget::customContextMenuRequested, w, [w](const QPoint& at) {
        TControl* control = TControl::Impl::ownControl(w);
        if (!control) return;
        TPopupMenu* menu = control->PopupMenu();
        // A scroll area reports the place in its viewport.
        auto* area = qobject_cast<QAbstractScrollArea*>(w);
        QWidget* receiver = area ? area->viewport() : w;
        QPoint global = receiver->mapToGlobal(at);
        if (!menu || !menu->AutoPopup()) {
            // The menu is gone or does not open by itself: the control's own menu shows.
            w->setContextMenuPolicy(Qt::DefaultContextMenu);
            // The policy was switched to default first, so the resent event reaches the widget's
            // own handling instead of raising this signal again.
            QContextMenuEvent own(QContextMenuEvent::Mouse, at, global);
            QCoreApplication::sendEvent(receiver, &own);
            // A menu that is still set keeps the hook for the next request, when AutoPopup may be
            // on again; without a menu the default policy stays.
            if (menu) w->setContextMenuPolicy(Qt::CustomContextMenu);
            return;
        }
        Guarded([&] {
            // Set before Popup, so an OnPopup handler can already see which control opened the
            // menu.
            menu->PopupComponent = control;
            menu->Popup(global.x(), global.y());
        });
    });
}
