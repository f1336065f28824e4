// The fixture of the contact book's dialog tests: the program's data module
// and main window, connected to a scratch database of their own, which the
// test arranges and checks with SQLite directly. The datasets stay closed
// until a test opens them, so rows it writes first are in their snapshots.
#pragma once

#include "app/MainUnit.h"
#include "contacts/DataMain.h"
#include "tests/support/ScratchDatabase.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class ContactBookTest : public ::testing::Test {
protected:
    void SetUp() override;

    // Runs statements on the database file behind the program's back.
    void exec(const std::string& sql) { RawDatabase(file_).exec(sql); }
    // The rows of a query on the file, columns joined by "|".
    std::vector<std::string> rows(const std::string& sql) const { return QueryRows(file_, sql); }

    // Declared first, so it runs last: no global names a freed window.
    struct ResetGlobals {
        ~ResetGlobals();
    } resetGlobals_;
    ScratchFolder folder_{"kelvaro-book"};
    std::string file_;
    TestApplication app_;
};
