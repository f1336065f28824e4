// Owner-drawn popup menus: a popup window over a bitmap surface that the
// items' own handlers (or the standard drawing) paint, item by item.
#include "platform/controls/QtMenus.h"

#include "platform/controls/QtControls.h"
#include "platform/graphics/QtGraphics.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kFrame = 1;       // the menu's frame around its surface
constexpr int kLineHeight = 8;  // a separator's standard height

// The font that items are measured and drawn with when nobody sets another.
const TFont& menuFont() {
    static const TFont font;
    return font;
}

// Measuring and drawing both take the picture column from here, so they have to agree. An item
// without a bitmap still gets 16, which lines its caption up with those beside small pictures; a
// 24 wide bitmap widens the column to 24 for its own item only.
int pictureRoom(TMenuItem* item) { return std::max(16, item->HasBitmap() ? item->Bitmap().Width() : 0); }

// The margins match the offsets in DrawMenuItem. A caption 50 wide and 13 high beside a 16 by 16
// bitmap gives height max(19, 20) = 20 and width 4 + 16 + 6 + 50 + 20 = 96; the last 20 leave room
// for the sub-menu sign.
void standardSize(TMenuItem* item, TCanvas& canvas, int& width, int& height) {
    if (item->IsLine()) {
        // A separator asks for no width of its own and is stretched to the widest item later.
        width = 0;
        height = kLineHeight;
        return;
    }
    int picture = item->HasBitmap() ? item->Bitmap().Height() : 0;
    height = std::max(canvas.TextHeight(item->Caption()) + 6, picture + 4);
    width = 4 + pictureRoom(item) + 6 + canvas.TextWidth(item->Caption()) + 20;
}

struct Entry {
    TMenuItem* item;
    // Program handlers may free items while the menu is up, so this token is checked before the
    // raw pointer is used.
    std::weak_ptr<bool> alive;
    QRect rect;
    bool live() const { return !alive.expired(); }
};

class OwnerDrawnMenu;

// Shows the surface and passes the pointer on to the menu.
class MenuSurface : public QWidget {
public:
    MenuSurface(OwnerDrawnMenu* menu, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;

private:
    OwnerDrawnMenu* menu_;
};

// One level of the menu. build() measures the items and paints them into surface_, then run()
// shows the window and blocks in a local event loop until it is hidden. Pointer and key input
// changes selected_, which repaints just the items concerned, or ends in activate(), which records
// the choice and closes.
class OwnerDrawnMenu : public QWidget {
public:
    explicit OwnerDrawnMenu(TMenuItem* root) : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint) {
        // The menu lives on the stack of RunOwnerDrawnMenu, so close() must hide it and not delete
        // it.
        setAttribute(Qt::WA_DeleteOnClose, false);
        for (int i = 0; i < root->Count(); ++i) {
            TMenuItem* item = root->Items(i);
            if (item->Visible()) entries_.push_back(Entry{item, item->AliveToken(), QRect()});
        }
    }

    // Measures every item, lays them out and draws them all; false when there is nothing to show.
    bool build() {
        int width = 0, top = 0;
        for (Entry& e : entries_) {
            int w = 0, h = 0;
            // The handler of the item before may have left another font, brush or pen on the
            // shared canvas.
            resetCanvas();
            standardSize(e.item, canvas(), w, h);
            if (e.item->OnMeasureItem) Guarded([&] { e.item->OnMeasureItem(e.item, &canvas(), w, h); });
            if (!e.live()) return false;
            // The width stays 0 until all items are measured. Heights of 20, 8 and 20 give tops of
            // 0, 20 and 28 and a surface 48 high.
            e.rect = QRect(0, top, 0, std::max(h, 0));
            top += std::max(h, 0);
            width = std::max(width, w);
        }
        if (width <= 0 || top <= 0) return false;
        for (Entry& e : entries_) e.rect.setWidth(width);
        surface_.SetSize(width, top);
        QtImageOf(surface_).fill(QtColorOf(clMenu));
        // view_ is still null here, so drawItem paints the surface without asking for an update.
        for (int i = 0; i < static_cast<int>(entries_.size()); ++i) drawItem(i);
        view_ = new MenuSurface(this, this);
        view_->setObjectName(QStringLiteral("kelvaroMenuSurface"));
        view_->setGeometry(kFrame, kFrame, width, top);
        resize(width + 2 * kFrame, top + 2 * kFrame);
        return true;
    }

    TMenuItem* run(int x, int y) {
        QRect area = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect();
        if (area.isValid()) {
            // right() is the last pixel inside, hence the + 1: on an area from 0 to 1919, a menu
            // 200 wide asked for at 1800 moves to 1720. The outer max lets the left edge win when
            // the menu is wider than the area.
            x = std::max(area.left(), std::min(x, area.right() + 1 - width()));
            y = std::max(area.top(), std::min(y, area.bottom() + 1 - height()));
        }
        move(x, y);
        QEventLoop loop;
        loop_ = &loop;
        show();
        loop.exec();
        // The loop is local to this call, so a later hide event must not find a pointer to it.
        loop_ = nullptr;
        return chosen_ && !chosenAlive_.expired() ? chosen_ : nullptr;
    }

    const TBitmap& surface() const { return surface_; }

    int indexAt(QPoint p) const {
        for (int i = 0; i < static_cast<int>(entries_.size()); ++i)
            if (entries_[i].rect.contains(p)) return i;
        return -1;
    }

    // Separators and freed items count as no selection. A disabled item can be highlighted, though
    // activate() refuses it.
    void select(int index) {
        if (index >= 0 && (!entries_[index].live() || entries_[index].item->IsLine())) index = -1;
        if (index == selected_) return;
        int old = selected_;
        // Set before drawing, because drawItem compares its index with selected_ to decide on the
        // highlight.
        selected_ = index;
        if (old >= 0) drawItem(old);
        if (index >= 0) drawItem(index);
    }

    // The pointer moved over the surface; a release counts only after the
    // pointer moved or a button was pressed in the menu (the release of the
    // button that opened it chooses nothing).
    void pointerMoved(QPoint p) {
        armed_ = true;
        select(indexAt(p));
    }
    void pointerPressed() { armed_ = true; }
    void pointerReleased(QPoint p) {
        if (!armed_) return;
        int index = indexAt(p);
        if (index >= 0) activate(index);
    }
    void pointerLeft() {
        // While a sub-menu is open, the item it belongs to keeps its highlight.
        if (!subMenuOpen_) select(-1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QtColorOf(clBtnShadow));
        p.drawRect(0, 0, width() - 1, height() - 1);
    }
    void hideEvent(QHideEvent* e) override {
        QWidget::hideEvent(e);
        // However the popup gets closed, it passes through here, and so run() returns; without a
        // choice the result is nullptr.
        if (loop_) loop_->quit();
    }
    void keyPressEvent(QKeyEvent* e) override {
        switch (e->key()) {
        case Qt::Key_Up: step(-1); break;
        case Qt::Key_Down: step(1); break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (selected_ >= 0) activate(selected_);
            break;
        case Qt::Key_Right:
            if (selected_ >= 0 && entries_[selected_].item->Count() > 0) activate(selected_);
            break;
        case Qt::Key_Left:
        // In a sub-menu this goes back one level, as the parent menu stays open when it receives
        // nullptr.
        case Qt::Key_Escape: close(); break;
        default: QWidget::keyPressEvent(e);
        }
    }

private:
    TCanvas& canvas() { return surface_.Canvas(); }

    // Every request gets the canvas in the same state.
    void resetCanvas() {
        canvas().Font().Assign(menuFont());
        canvas().Brush().Style = bsSolid;
        canvas().Brush().Color = clMenu;
        canvas().Pen().Color = clBlack;
        canvas().Pen().Style = psSolid;
        canvas().Pen().Width = 1;
    }

    void drawItem(int index) {
        Entry& e = entries_[index];
        if (!e.live()) return;
        TOwnerDrawState state = 0;
        if (index == selected_) state |= odSelected;
        if (!e.item->Enabled()) state |= odDisabled | odGrayed;
        if (e.item->Checked()) state |= odChecked;
        resetCanvas();
        // The right and bottom of this rectangle lie just outside it, while QRect::right() is the
        // last pixel inside, so the edges are computed from width and height.
        TRect r = Rect(e.rect.left(), e.rect.top(), e.rect.left() + e.rect.width(), e.rect.top() + e.rect.height());
        Guarded([&] { DrawMenuItem(e.item, &canvas(), r, state); });
        if (view_) view_->update();
    }

    void step(int direction) {
        int n = static_cast<int>(entries_.size());
        int i = selected_;
        for (int tries = 0; tries < n; ++tries) {
            // With nothing selected, Down starts at the first item and Up at the last. Adding n
            // keeps the remainder positive: from 0 upwards among 5 items, (0 - 1 + 5) % 5 = 4. The
            // limit of n tries ends the search when only separators are left.
            i = i < 0 ? (direction > 0 ? 0 : n - 1) : (i + direction + n) % n;
            if (entries_[i].live() && !entries_[i].item->IsLine()) {
                select(i);
                return;
            }
        }
    }

    void activate(int index) {
        Entry& e = entries_[index];
        if (!e.live() || e.item->IsLine() || !e.item->Enabled()) return;
        if (e.item->Count() > 0) {
            select(index);
            QPoint at = view_->mapToGlobal(QPoint(e.rect.right() + 1, e.rect.top()));
            subMenuOpen_ = true;
            // Blocks in the sub-menu's own event loop. A choice made there is taken over as this
            // level's choice, so the levels close one after another from the innermost outwards.
            TMenuItem* sub = RunOwnerDrawnMenu(e.item, at.x(), at.y());
            subMenuOpen_ = false;
            if (!sub) return;
            chosen_ = sub;
        } else {
            chosen_ = e.item;
        }
        chosenAlive_ = chosen_->AliveToken();
        close();
    }

    std::vector<Entry> entries_;
    TBitmap surface_;
    MenuSurface* view_ = nullptr;
    QEventLoop* loop_ = nullptr;
    int selected_ = -1;
    bool armed_ = false;
    bool subMenuOpen_ = false;
    TMenuItem* chosen_ = nullptr;
    std::weak_ptr<bool> chosenAlive_;
};

MenuSurface::MenuSurface(OwnerDrawnMenu* menu, QWidget* parent) : QWidget(parent), menu_(menu) {
    // Without tracking, Qt reports moves only while a button is held, and the highlight would not
    // follow the pointer.
    setMouseTracking(true);
}

void MenuSurface::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Items are already painted into the surface, so a repaint of the window runs no program
    // handlers.
    p.drawImage(0, 0, QtImageOf(menu_->surface()));
}

void MenuSurface::mouseMoveEvent(QMouseEvent* e) { menu_->pointerMoved(e->position().toPoint()); }
void MenuSurface::mousePressEvent(QMouseEvent*) { menu_->pointerPressed(); }
void MenuSurface::mouseReleaseEvent(QMouseEvent* e) { menu_->pointerReleased(e->position().toPoint()); }
void MenuSurface::leaveEvent(QEvent*) { menu_->pointerLeft(); }

}  // namespace

TMenuItem* RunOwnerDrawnMenu(TMenuItem* item, int x, int y) {
    OwnerDrawnMenu menu(item);
    if (!menu.build()) return nullptr;
    return menu.run(x, y);
}

void DrawMenuItem(TMenuItem* MenuItem, TCanvas* ACanvas, TRect ARect, TOwnerDrawState State) {
    if (!MenuItem || !ACanvas) return;
    // An item's own handler replaces the standard drawing completely, separators included.
    if (MenuItem->OnAdvancedDrawItem) {
        MenuItem->OnAdvancedDrawItem(MenuItem, ACanvas, ARect, State);
        return;
    }
    TCanvas& c = *ACanvas;
    c.Brush().Style = bsSolid;
    if (MenuItem->IsLine()) {
        c.Brush().Color = clMenu;
        c.FillRect(ARect);
        // Two one-pixel lines make the groove: for a top of 20 and a height of 8, the shadow lies
        // at 23 and the highlight at 24.
        int y = ARect.Top + ARect.Height() / 2 - 1;
        c.Brush().Color = clBtnShadow;
        c.FillRect(Rect(ARect.Left + 1, y, ARect.Right - 1, y + 1));
        c.Brush().Color = clBtnHighlight;
        c.FillRect(Rect(ARect.Left + 1, y + 1, ARect.Right - 1, y + 2));
        return;
    }
    bool selected = State & odSelected;
    c.Brush().Color = selected ? clHighlight : clMenu;
    c.FillRect(ARect);
    int room = pictureRoom(MenuItem);
    int left = ARect.Left + 4;
    if (MenuItem->HasBitmap()) {
        TBitmap picture = MenuItem->Bitmap();
        picture.SetTransparent(true);
        c.Draw(left + (room - picture.Width()) / 2, ARect.Top + (ARect.Height() - picture.Height()) / 2, picture);
    } else if (MenuItem->Checked()) {
        c.Brush().Style = bsClear;
        c.Font().SetColor(selected ? clHighlightText : clMenuText);
        c.TextOut(left + 3, ARect.Top + (ARect.Height() - c.TextHeight("v")) / 2, "\u2713");
    }
    // A clear brush keeps the text from filling its background over the highlight.
    c.Brush().Style = bsClear;
    bool disabled = State & (odDisabled | odGrayed);
    // Grey wins over the highlight colour, so a disabled item still looks disabled while selected.
    c.Font().SetColor(disabled ? clGrayText : selected ? clHighlightText : clMenuText);
    c.TextOut(left + room + 6, ARect.Top + (ARect.Height() - c.TextHeight(MenuItem->Caption())) / 2,
              MenuItem->Caption());
    if (MenuItem->Count() > 0) {
        // The sign of a sub-menu at the right end.
        c.Brush().Style = bsSolid;
        // Takes the colour just set for the caption, so the sign also follows the disabled and
        // selected states.
        c.Brush().Color = c.Font().Color();
        int cy = ARect.Top + ARect.Height() / 2;
        // Four columns, 7, 5, 3 and 1 pixels high, form a triangle pointing right, centred on cy.
        for (int i = 0; i < 4; ++i) c.FillRect(Rect(ARect.Right - 12 + i, cy - 3 + i, ARect.Right - 11 + i, cy + 4 - i));
    }
}
