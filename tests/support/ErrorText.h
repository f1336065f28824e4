// What an action raised, as text: the message of the platform exception it
// threw, or "<no error>" when it ran through.
#pragma once

#include "platform/text/SysUtils.h"

#include <functional>
#include <string>

inline std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Exception& e) {
        return e.Message();
    }
    return "<no error>";
}
