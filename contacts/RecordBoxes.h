// The boxes of the record windows: the confirmation box that a change or a
// deletion asks first, and the check message of an operation refused before
// it stores anything. Both are the message dialog of the confirmation kind.
#pragma once

#include "platform/text/SysUtils.h"

// "&Yes" and "&No", Yes the default: true only for Yes.
bool confirmed(const String& question);
// The single button "&Yes".
void checkMessage(const String& text);
