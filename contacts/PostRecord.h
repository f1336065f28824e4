// How every window stores a record: the one place that decides what a failed
// write leaves behind.
#pragma once

#include "platform/data/DB.h"

#include <functional>

// Writes the row that dataSet holds in edit or insert state: store puts the
// window's inputs into it, then the row is posted. The pointer shows the wait
// cursor while the write runs (it may wait for another program's lock).
//
// When storing or posting fails, nothing stays pending: the row is dropped
// (the dataset back in browse state, its grid showing what is stored) and
// the error box says the record was not stored and why. The window's inputs
// keep what the user typed, so the same button tries again. When another
// program changed or deleted the row since it was read, the dataset is
// opened again on that row (its first row when the row is gone) and
// showStored shows it, so the window shows the record as it is stored now.
void PostRecord(TDataSet* dataSet, const std::function<void()>& store, const std::function<void()>& showStored);
