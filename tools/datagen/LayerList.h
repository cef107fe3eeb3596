#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace datagen {

// The list of the library layers (docs/layers.txt), read by the include check and the link check.
//
// Every C++ source (.cpp, .h) of the tree belongs to a unit: its top folder, or the folder below
// the top for session/, for a window library's ui/ folder and for a folder the list names as a
// unit of its own ("session/net", "chat/ui", "table/core"); sources directly in session/ are the
// unit "session".
//
// The list has three kinds of lines; lines beginning with "#" are comments.
// - "unit: lower units it includes". The allowed links are the list's links and what they reach
//   in turn, so a unit names only the units right below it; a unit that reaches itself is
//   reported. Units missing from the list may include nothing of another unit.
// - "source/File.cpp: units": a link against the layers that is still to be broken; that file
//   alone may include those units, and a listed link the file no longer has is reported.
// - "target = units": a target of the build and the units its sources are made of. A unit
//   belongs to one target at most; a target may be made of several units.
struct LayerList {
    QSet<QString> units;                     // every unit with a line of its own
    QHash<QString, QSet<QString>> reach;     // unit -> every unit it may include
    QHash<QString, QSet<QString>> backLinks; // source file -> units it still includes against the layers
    QHash<QString, QStringList> targetUnits; // build target -> its units
    QHash<QString, QString> targetOfUnit;    // unit -> its build target

    // The unit of a root-relative, "/"-separated path; empty for a file at the top.
    QString unitOf(const QString& path) const;
    // True when `from` may include `to`: the same unit, or one its links reach.
    bool allows(const QString& from, const QString& to) const;
};

LayerList readLayerList(const QString& listPath, QStringList& report);

// One quoted #include of a source below root that reaches into another unit of the tree.
struct UnitInclude {
    QString path;   // the including source, relative to root
    qsizetype line; // from 1
    QString unit;   // its unit
    QString target; // the included header, relative to root
    QString other;  // the header's unit
};

// Every include between units of the sources below root. Each include is resolved beside the
// including file first, then from root (so "SessionNet.h", "../net/SessionNet.h" and
// "session/net/SessionNet.h" are one header); a header of a folder the tree lacks (a system
// header, say) is nobody's unit. Tests and tools are not read: folders named tests, fixtures or
// fuzz anywhere, and at the top tests, tools, bench, data, cmake, scripts and folders beginning
// with "build" or ".".
QList<UnitInclude> scanIncludes(const QString& root, const LayerList& list, QStringList& report);

} // namespace datagen
