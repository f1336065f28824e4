// The modal watch: an application-wide event filter notes every modal window
// that is shown, and a polling timer (it runs inside every modal loop) hands
// the active one to the next waiting answer.
#include "tests/support/ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

namespace {

// Used twice for a window: from its showing until an answer takes it, and again from that moment
// until it should have closed.
constexpr int kUnansweredMs = 3000;

// The control's address is stored on the widget as an integer property; a widget without that
// property gives null.
TControl* controlOfWidget(const QWidget* w) {
    QVariant v = w->property("kelvaroControl");
    return v.isValid() ? reinterpret_cast<TControl*>(v.value<quintptr>()) : nullptr;
}

// Visibility is asked relative to w, so the result does not depend on w itself being on screen.
// The order is by top edge, then left edge: buttons at (90,10), (5,40) and (10,10) come out as
// (10,10), (90,10), (5,40).
std::vector<QAbstractButton*> shownButtons(QWidget* w) {
    std::vector<QAbstractButton*> list;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(w)) list.push_back(b);
    std::stable_sort(list.begin(), list.end(), [w](QAbstractButton* a, QAbstractButton* b) {
        QPoint pa = a->mapTo(w, QPoint(0, 0)), pb = b->mapTo(w, QPoint(0, 0));
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return list;
}

// A window may refuse close(), so one that is still visible has its modal loop ended directly: a
// QDialog through done, a form through its modal result.
void closeHard(QWidget* w) {
    w->close();
    if (!w->isVisible()) return;
    if (auto* d = qobject_cast<QDialog*>(w)) d->done(0);
    else if (auto* f = dynamic_cast<TCustomForm*>(controlOfWidget(w))) f->SetModalResult(mrCancel);
}

// Qt's codes for letters and digits equal the virtual-key codes, so those pass through unchanged:
// 'A' returns 0x41 with the text "a". A key outside the table returns 0 with empty text.
int qtKeyOf(unsigned short vk, QString& text) {
    text.clear();
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) {
        text = QChar(vk).toLower();
        return vk;
    }
    switch (vk) {
    case VK_RETURN: text = "\r"; return Qt::Key_Return;
    case VK_ESCAPE: text = QChar(27); return Qt::Key_Escape;
    case VK_SPACE: text = " "; return Qt::Key_Space;
    case VK_TAB: text = "\t"; return Qt::Key_Tab;
    case VK_LEFT: return Qt::Key_Left;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_UP: return Qt::Key_Up;
    case VK_DOWN: return Qt::Key_Down;
    default: return 0;
    }
}

}  // namespace

// The pointer turns null when Qt destroys the widget, so a ModalWindow can outlive its window; its
// methods test for that first.
struct ModalWindow::Impl {
    QPointer<QWidget> widget;
};

// Shared by the ModalAnswer, the watch's queue and the callback that runs the answer, so it stays
// valid whichever of them goes first. The two flags tell the destructor whether a failure is still
// to be reported.
struct ModalAnswer::Pending {
    std::function<void(ModalWindow&)> answer;
    QElapsedTimer armed;
    int timeoutMs = 5000;
    bool answered = false;
    bool timedOut = false;
};

namespace {

// Pairs two lists: answers waiting in the order they were armed, and modal windows seen on screen.
// A seen window takes at most one answer per showing, and an answer leaves the queue when it is
// handed out, times out or is disarmed.
class ModalWatch : public QObject {
public:
    ModalWatch() {
        qApp->installEventFilter(this);
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
        timer_.start();
    }
    ~ModalWatch() override { qApp->removeEventFilter(this); }

    void arm(std::shared_ptr<ModalAnswer::Pending> p) { queue_.push_back(std::move(p)); }
    // Does nothing for an answer that has already left the queue.
    void disarm(const std::shared_ptr<ModalAnswer::Pending>& p) {
        queue_.erase(std::remove(queue_.begin(), queue_.end(), p), queue_.end());
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (w->isWindow() && w->isModal()) {
                // A window shown again starts afresh, with a new clock and the right to another
                // answer, even if no tick ran while it was hidden.
                seen_.erase(std::remove_if(seen_.begin(), seen_.end(), [w](const Seen& s) { return s.widget == w; }),
                            seen_.end());
                Seen s;
                s.widget = w;
                s.since.start();
                seen_.push_back(s);
            }
        }
        // Events are only observed, so they go on to their receivers.
        return false;
    }

private:
    struct Seen {
        QPointer<QWidget> widget;
        QElapsedTimer since;
        bool answered = false;
        bool reported = false;
    };

    // The order counts: expired answers go first so that they cannot take a window, then closed
    // windows are dropped, and only then is the active window matched.
    void tick() {
        for (auto it = queue_.begin(); it != queue_.end();) {
            auto& p = *it;
            if (p->armed.elapsed() > p->timeoutMs) {
                // Set so that the destructor does not report the same answer a second time.
                p->timedOut = true;
                ADD_FAILURE() << "No modal window appeared within " << p->timeoutMs << " ms";
                it = queue_.erase(it);
            } else {
                ++it;
            }
        }
        seen_.erase(std::remove_if(seen_.begin(), seen_.end(),
                                   [](const Seen& s) { return !s.widget || !s.widget->isVisible(); }),
                    seen_.end());
        QWidget* active = QApplication::activeModalWidget();
        for (Seen& s : seen_) {
            // Windows beneath the active one are passed over, since a user could not reach them
            // either.
            if (s.widget != active) continue;
            if (!s.answered && !queue_.empty()) {
                auto p = queue_.front();
                queue_.pop_front();
                // The answer is popped and the window marked before the callback runs, so a later
                // tick cannot hand out either of them twice. The restarted clock gives the answer
                // its own 3000 ms to close the window.
                s.answered = true;
                s.since.restart();
                QPointer<QWidget> w = s.widget;
                // Answered from a timer of its own, so that a modal window the
                // answer opens is watched again by this timer.
                QTimer::singleShot(0, this, [p, w] {
                    // The window can vanish before this callback runs. The answer then stays
                    // unanswered, and its destructor reports that.
                    if (!w) return;
                    // Set before the call, so an answer that throws is reported for the exception
                    // and not also as missing.
                    p->answered = true;
                    auto impl = std::make_shared<ModalWindow::Impl>();
                    impl->widget = w;
                    ModalWindow window(impl);
                    // An exception must not travel through Qt's event loop, so it is turned into a
                    // test failure here.
                    try {
                        p->answer(window);
                    } catch (const std::exception& e) {
                        ADD_FAILURE() << "The answer to a modal window threw: " << e.what();
                    }
                });
            } else if (!s.reported && s.since.elapsed() > kUnansweredMs) {
                // Keeps the failure and the forced close from repeating at each 20 ms tick.
                s.reported = true;
                ADD_FAILURE() << "Modal window \"" << s.widget->windowTitle().toStdString() << "\" "
                              << (s.answered ? "stayed open after its answer" : "was not answered")
                              << "; closing it";
                closeHard(s.widget);
            }
        }
    }

    QTimer timer_;
    std::deque<std::shared_ptr<ModalAnswer::Pending>> queue_;
    std::vector<Seen> seen_;
};

// A pointer rather than a plain static object, so the watch can be made and destroyed at chosen
// moments.
std::unique_ptr<ModalWatch>& watch() {
    static std::unique_ptr<ModalWatch> w;
    return w;
}

}  // namespace

void InstallModalWatch() {
    if (!watch()) watch() = std::make_unique<ModalWatch>();
}

// Must run while the QApplication still exists, because the watch's destructor removes its event
// filter from it.
void RemoveModalWatch() { watch().reset(); }

// The clock starts here and not when the event loop does. With the default 5000 ms, a test that
// works for 6 s before it opens its window fails at the first tick.
ModalAnswer::ModalAnswer(std::function<void(ModalWindow&)> answer, int timeoutMs)
    : pending_(std::make_shared<Pending>()) {
    pending_->answer = std::move(answer);
    pending_->timeoutMs = timeoutMs;
    pending_->armed.start();
    InstallModalWatch();
    watch()->arm(pending_);
}

ModalAnswer::~ModalAnswer() {
    // The watch may have been removed before this object; then there is no queue to leave.
    if (watch()) watch()->disarm(pending_);
    if (!pending_->answered && !pending_->timedOut) ADD_FAILURE() << "No modal window came to be answered";
}

bool ModalAnswer::Answered() const { return pending_->answered; }

// ---- ModalWindow ---------------------------------------------------------------------

ModalWindow::ModalWindow(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

String ModalWindow::Caption() const { return impl_->widget ? impl_->widget->windowTitle().toStdString() : String(); }

// Finds the label by its object name, "message"; a window without one gives an empty string.
String ModalWindow::Text() const {
    if (!impl_->widget) return {};
    auto* label = impl_->widget->findChild<QLabel*>("message");
    return label ? label->text().toStdString() : String();
}

// Read from a property of the widget; a missing or unknown value gives None.
ModalIcon ModalWindow::Icon() const {
    if (!impl_->widget) return ModalIcon::None;
    QString kind = impl_->widget->property("messageIcon").toString();
    if (kind == "information") return ModalIcon::Information;
    if (kind == "warning") return ModalIcon::Warning;
    if (kind == "question") return ModalIcon::Question;
    if (kind == "error") return ModalIcon::Error;
    return ModalIcon::None;
}

std::vector<String> ModalWindow::Buttons() const {
    std::vector<String> captions;
    if (!impl_->widget) return captions;
    for (QAbstractButton* b : shownButtons(impl_->widget)) captions.push_back(b->text().toStdString());
    return captions;
}

// Only a QPushButton can be a default button, so other kinds of shown button are skipped.
String ModalWindow::DefaultButton() const {
    if (!impl_->widget) return {};
    for (QAbstractButton* b : shownButtons(impl_->widget))
        if (auto* p = qobject_cast<QPushButton*>(b); p && p->isDefault()) return p->text().toStdString();
    return {};
}

TRect ModalWindow::ButtonBounds(const String& caption) const {
    if (!impl_->widget) return {};
    for (QAbstractButton* b : shownButtons(impl_->widget))
        if (b->text().toStdString() == caption) {
            QPoint at = b->mapTo(impl_->widget, QPoint(0, 0));
            // Right and bottom are left plus width and top plus height: an 80 by 25 button at
            // (10,20) gives (10,20,90,45).
            return Rect(at.x(), at.y(), at.x() + b->width(), at.y() + b->height());
        }
    return {};
}

TCustomForm* ModalWindow::Form() const {
    return impl_->widget ? dynamic_cast<TCustomForm*>(controlOfWidget(impl_->widget)) : nullptr;
}

bool ModalWindow::IsOpen() const { return impl_->widget && impl_->widget->isVisible(); }

// The caption must match exactly, including any & that marks the shortcut letter.
void ModalWindow::Press(const String& caption) {
    if (!impl_->widget) {
        ADD_FAILURE() << "The modal window is gone";
        return;
    }
    for (QAbstractButton* b : shownButtons(impl_->widget))
        if (b->text().toStdString() == caption && b->isEnabled()) {
            b->click();
            // Leaves at once, since the click may have closed the window and the rest of the list
            // may no longer be valid.
            return;
        }
    // Lists the disabled buttons too, so a button that was found but could not be pressed shows up
    // in the message.
    String all;
    for (const String& c : Buttons()) all += " \"" + c + "\"";
    ADD_FAILURE() << "No button \"" << caption << "\" in \"" << Caption() << "\"; it has" << all;
}

void ModalWindow::PressKey(unsigned short key) {
    QWidget* w = impl_->widget;
    if (!w) return;
    QWidget* target = QApplication::focusWidget();
    // Focus may be nowhere or in another window; the key then goes to the modal window itself.
    if (!target || target->window() != w) target = w;
    QString text;
    int qtKey = qtKeyOf(key, text);
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QPointer<QWidget> still = target;
    if (!still) return;
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

void ModalWindow::Close() {
    if (impl_->widget) impl_->widget->close();
}

// The caller must keep the returned object until the box has been shown, because destroying it
// earlier withdraws the answer and records a failure. The title is read when the box is answered,
// not when this is called.
std::unique_ptr<ModalAnswer> ExpectErrorBox(const String& message) {
    return std::make_unique<ModalAnswer>([message](ModalWindow& w) {
        EXPECT_EQ(w.Caption(), Application->Title());
        EXPECT_EQ(w.Text(), message);
        EXPECT_EQ(w.Icon(), ModalIcon::Error);
        w.Press("OK");
    });
}
