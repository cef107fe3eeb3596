#pragma once

#include "deckeditor/spoiler/SpoilerWriter.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

namespace tavik::foundation {
class ErrorReporter;
class Texts;
} // namespace tavik::foundation
namespace tavik::platform {
class ProgressReporter;
class Prompts;
} // namespace tavik::platform

namespace tavik::deckeditor::spoiler {

// What writing a card-set file of the card grid uses of the program.
struct SpoilerServices {
    const foundation::Texts& texts;
    platform::Prompts& prompts;
    foundation::ErrorReporter& errors;
    platform::ProgressReporter& progress;
    // The folder the file's own folder is made in (the data folder).
    QString dataRoot;
    // The card picture folder on this machine; the copies are read only from inside it.
    QString pictureFolder;
    std::function<QString(qint64 cardId)> artistOf;
    QDate today;
};

struct SpoilerResult {
    QString file; // the file's path
    int largeCopies = 0;
    int smallCopies = 0;
};

// Writes the cards as a card-set file in a folder of its own: asks for the name (proposing one
// from the sets), then whether to copy the pictures (Yes), write the file alone (No) or stop;
// makes the folders, writes the file and copies each card's pictures from the picture folder as
// "<CardID>.<extension>" into SmallJPG and LargeJPG. A folder that cannot be made and a picture
// that cannot be copied (or whose path leaves the picture folder) are reported and skipped; a
// file that cannot be created stops the command. nullopt when nothing was written.
std::optional<SpoilerResult> CreateSpoiler(const QList<SpoilerCard>& cards, SpoilerServices& services);

// The artist of a card ("" when it has none).
QString ArtistOf(QSqlDatabase db, qint64 cardId);

} // namespace tavik::deckeditor::spoiler
