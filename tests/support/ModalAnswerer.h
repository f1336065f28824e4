// Answers modal windows from inside their own event loop, as a user would.
//
//     ModalAnswer answer([](ModalWindow& w) {
//         EXPECT_EQ(w.Caption(), "Confirm");
//         w.Press("&Yes");
//     });
//     int result = MessageDlg("Sure?", mtConfirmation, mbYes | mbNo, 0);
//
// Each ModalAnswer answers one modal window: the next one that becomes the
// active modal window after it was made, in the order the answers were made.
// It is a test failure when no modal window came for it (checked when the
// answer goes out of scope, and after its time-out while an event loop
// runs). A modal window that nobody answers, or that stays open after its
// answer, is a failure too and is closed after a few seconds, so a test
// never hangs.
#pragma once

#include "platform/controls/Forms.h"

#include <functional>
#include <memory>
#include <vector>

enum class ModalIcon { None, Information, Warning, Question, Error };

// The active modal window: a message box or a form.
class ModalWindow {
public:
    struct Impl;
    explicit ModalWindow(std::shared_ptr<Impl> impl);

    String Caption() const;
    // The message of a message box; empty for a form.
    String Text() const;
    ModalIcon Icon() const;
    // Captions of the shown buttons, left to right.
    std::vector<String> Buttons() const;
    // Caption of the default button, or empty.
    String DefaultButton() const;
    // Where the shown button with this caption is, in the window's own
    // coordinates; empty when there is none.
    TRect ButtonBounds(const String& caption) const;
    // The form when the window is one.
    TCustomForm* Form() const;
    // Still shown.
    bool IsOpen() const;

    // Clicks the shown, enabled button with this caption; a failure when there is none.
    void Press(const String& caption);
    // Presses and releases a key (a virtual-key code) on the focused control.
    void PressKey(unsigned short key);
    // Uses the window's close button.
    void Close();

private:
    std::shared_ptr<Impl> impl_;
};

class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(ModalWindow&)> answer, int timeoutMs = 5000);
    ~ModalAnswer();
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;
    bool Answered() const;

    struct Pending;

private:
    std::shared_ptr<Pending> pending_;
};

// Starts and stops the watch over modal windows (the test main does both).
void InstallModalWatch();
void RemoveModalWatch();

// The application's error box with this text, answered with OK.
std::unique_ptr<ModalAnswer> ExpectErrorBox(const String& message);
