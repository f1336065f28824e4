// Key routing: Qt's key events turned into OnKeyDown, OnKeyPress and OnKeyUp
// of the focused control (or of the active form when nothing has the focus),
// each offered first to the control's form when the form's KeyPreview is on.
// Mouse routing is in MouseRouting.cpp.
#include "platform/controls/QtControls.h"

#include "platform/controls/Forms.h"

#include <QApplication>

TShiftState ShiftStateOf(Qt::KeyboardModifiers m, Qt::MouseButtons b) {
    TShiftState s = 0;
    if (m & Qt::ShiftModifier) s |= ssShift;
    if (m & Qt::AltModifier) s |= ssAlt;
    if (m & Qt::ControlModifier) s |= ssCtrl;
    if (b & Qt::LeftButton) s |= ssLeft;
    if (b & Qt::RightButton) s |= ssRight;
    if (b & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

unsigned short VirtualKeyOf(int k) {
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) return static_cast<unsigned short>(k);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return static_cast<unsigned short>(VK_F1 + (k - Qt::Key_F1));
    switch (k) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    default: return 0;
    }
}

namespace {

// Keys go to the focused control, or to the active form when nothing has the focus.
bool isKeyTarget(const TControl::Impl& d) {
    if (!d.isWinControl || !d.widget) return false;
    QWidget* focus = QApplication::focusWidget();
    if (focus) return focus == d.widget;
    return d.isForm && d.widget->isActiveWindow();
}

// The one way a key reaches program code: the control's form sees it first
// when its KeyPreview is on, then the control itself (`handle` runs KeyDown,
// KeyUp or KeyPress on one of them). False when the form consumed the key
// (set it to 0) or the control went away meanwhile: the control is not asked.
template <class K, class Handle>
bool offerKey(TControl::Impl& d, K& key, Handle handle) {
    std::weak_ptr<bool> token = d.alive;
    TCustomForm* form = GetParentForm(d.self);
    if (form && form != d.self && form->KeyPreview()) {
        Guarded([&] { handle(static_cast<TWinControl*>(form), key); });
        if (key == 0 || token.expired()) return false;
    }
    Guarded([&] { handle(static_cast<TWinControl*>(d.self), key); });
    return true;
}

}  // namespace

bool TControl::Impl::keyDown(QKeyEvent* e, bool shortcutOverride) {
    if (!isKeyTarget(*this)) return false;
    if (!shortcutOverride && reportedKey == e->key()) {
        reportedKey = 0;
        return false;
    }
    reportedKey = 0;
    unsigned short key = VirtualKeyOf(e->key());
    if (!key) return false;
    TShiftState s = ShiftStateOf(e->modifiers(), Qt::NoButton);
    std::weak_ptr<bool> token = alive;
    if (!offerKey(*this, key, [s](TWinControl* c, unsigned short& k) { c->KeyDown(k, s); })) return true;
    if (key == 0 || token.expired()) return true;
    // The key press that follows this override was reported now.
    if (shortcutOverride) reportedKey = e->key();
    return false;
}

bool TControl::Impl::keyUp(QKeyEvent* e) {
    if (!isKeyTarget(*this)) return false;
    unsigned short key = VirtualKeyOf(e->key());
    if (!key) return false;
    TShiftState s = ShiftStateOf(e->modifiers(), Qt::NoButton);
    if (!offerKey(*this, key, [s](TWinControl* c, unsigned short& k) { c->KeyUp(k, s); })) return true;
    return key == 0;
}

bool TControl::Impl::keyPress(QKeyEvent* e) {
    if (!isKeyTarget(*this)) return false;
    QByteArray text = e->text().toUtf8();
    if (text.size() != 1) return false;
    char c = text[0];
    if (!offerKey(*this, c, [](TWinControl* w, char& k) { w->KeyPress(k); })) return true;
    return c == 0;
}
