// The snapshot behind a dataset: column descriptions, the rows packed into
// large blocks, and the buffer of the row in edit or insert state.
// Internal to the data layer's .cpp files.
#pragma once

#include "platform/data/DB.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

enum class CellType : std::uint8_t { Null = 0, Integer = 1, Float = 2, Text = 3, Blob = 4 };

struct CellView {
    CellType type = CellType::Null;
    std::string_view bytes;
};

// An unpacked value (edit buffer).
struct Cell {
    CellType type = CellType::Null;
    String bytes;
    CellView view() const { return {type, bytes}; }
};

struct ColumnInfo {
    String name;
    TFieldType type = ftUnknown;
    int size = 0;
    bool readOnly = false;
    // The base table column it comes from; empty for a computed column.
    String table;
    String origin;
    // Belongs to the base table's primary key; rowid: that key is the table's row id.
    bool key = false;
    bool rowid = false;
};

// Bump allocation in blocks of 1 MiB; freed all at once.
class RowArena {
public:
    char* allocate(std::size_t size);
    void clear();

private:
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* next_ = nullptr;
    std::size_t left_ = 0;
};

// A packed row: one 32-bit end offset per column (cell type in the top three
// bits, end of its bytes in the rest, counted from the end of the offsets),
// then the bytes of all cells.
struct TDataSetSnapshot {
    std::vector<ColumnInfo> columns;
    // A null entry is the pending new row (only while inserting).
    std::vector<const char*> rows;
    RowArena arena;
    // The row in edit or insert state, and which of its columns were written.
    std::vector<Cell> buffer;
    std::vector<bool> written;

    int columnCount() const { return static_cast<int>(columns.size()); }
    // Stores a row of columnCount() cells and returns it.
    const char* pack(const CellView* cells);
    static CellView cell(const char* row, int column, int columnCount);
    CellView cell(int row, int column) const;
    void clear();
};
