#pragma once

#include "deckeditor/layout/LayoutTable.h"

#include <QByteArray>

#include <optional>

namespace tavik::deckeditor::layout {

// Layout files: 8-bit text (Windows-1252) of "key:value" lines ended by CR LF (LF alone is read
// too), the entries in table order and then "END". Older files separate a record's fields with
// "," and are recognised by their many commas.
enum class LayoutReadOutcome {
    Table, // read to its end or its END line
    NoFile,
    Unreadable,   // a line without ":", a key twice, a number beyond 16 bits: no table
    Corrupt,      // a record of more than 16 fields or with a number as Visible
    NeedsUpgrade, // the old comma form; read again with the user's answer
};

struct LayoutRead {
    LayoutReadOutcome outcome = LayoutReadOutcome::NoFile;
    LayoutTable table;
    // With the answer Yes: the converted file, to be written in place of the old one.
    std::optional<QByteArray> upgraded;
};

enum class UpgradeAnswer { NotAsked, Yes, No };

// More commas than this mark the old form.
constexpr int kOldFormCommas = 3000;

// Reads a file's bytes (none: the file is missing). A value of 10 fields or fewer is dropped
// unless its key holds RESOLUTION or SHOWMAIN; other keys' values are padded to 16 fields; a
// numeric value becomes a 16-bit number.
LayoutRead ReadLayoutFile(const std::optional<QByteArray>& bytes, UpgradeAnswer answer = UpgradeAnswer::NotAsked);

// The file of a table: its entries in order, then "END".
QByteArray WriteLayoutFile(const LayoutTable& table);

} // namespace tavik::deckeditor::layout
