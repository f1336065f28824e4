// A fresh application object for one test: its own main form, title and
// termination. It frees its forms when the test ends and puts the previous
// application back.
#pragma once

#include "platform/controls/Forms.h"

#include <memory>

class TestApplication {
public:
    TestApplication() : previous_(Application), app_(std::make_unique<TApplication>()) { Application = app_.get(); }
    ~TestApplication() {
        app_.reset();
        Application = previous_;
    }
    TestApplication(const TestApplication&) = delete;
    TestApplication& operator=(const TestApplication&) = delete;
    TApplication* operator->() const { return app_.get(); }
    TApplication* get() const { return app_.get(); }

private:
    TApplication* previous_;
    std::unique_ptr<TApplication> app_;
};

// Handles events for a while (a test that waits for timers or deferred work).
void ProcessEventsFor(int milliseconds);
