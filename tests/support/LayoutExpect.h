// Checks a window's components against a table of places, sizes and captions.
#pragma once

#include "platform/controls/Controls.h"

#include <vector>

struct PlacedControl {
    const char* name;
    int left, top, width, height;
    const char* caption;  // null: not checked
    int tabOrder = -1;    // -1: not checked (or not a windowed control)
};

// Each named component of root is a control at that place and size, relative
// to its parent, with that caption and tab order.
void ExpectPlaced(TComponent* root, const std::vector<PlacedControl>& table);
