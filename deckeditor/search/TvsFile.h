#pragma once

#include "deckeditor/search/SearchForm.h"

#include <QByteArray>
#include <QStringList>

namespace tavik::deckeditor::search {

// Search files ("*.tvs"): Windows-1252 text, lines ended by CR LF, in the window's control order.
//   -TAG:VALUE   a ticked check box ("1", "2" greyed), or the text of a combo or text box
//                without surrounding spaces (empty ones are not written)
//   -TAG-        starts a list's section: one selected name a line, then a line "-"
//   -END-        the last line
// Colour buttons are not written.
namespace TvsFile {

QByteArray write(const SearchForm& form);

// Reads a file's bytes into the form (which the caller has reset); lines may end in LF alone.
// Nothing from the file can become SQL text: a drop-down list takes only one of its items, an
// editable combo box a new item only when it fits (a whole number for the mana values), a check
// box only 0, 1 or 2; a list takes any name (a name no row has gets the id 0, which matches
// nothing). The value is one log line for each entry refused; lines of unknown tags and any other
// line are ignored.
QStringList read(const QByteArray& bytes, SearchForm& form);

} // namespace TvsFile

} // namespace tavik::deckeditor::search
