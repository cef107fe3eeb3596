#pragma once

#include "foundation/Expected.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace tavik::dealer::chooser {

// The card sets the database offers for sealed play and drafts, ordered by name: the sets with a
// starter (StarterExists not 0) and the sets with boosters (commons per booster not 0). The
// error when the query fails.
foundation::Expected<QStringList> starterSets(QSqlDatabase db);
foundation::Expected<QStringList> boosterSets(QSqlDatabase db);

// A set list line looked up again as a set name (LIKE, so in any case): the stored name, or the
// empty text when no set matches any more (or the lookup fails).
QString lookUpSet(QSqlDatabase db, const QString& line);

} // namespace tavik::dealer::chooser
