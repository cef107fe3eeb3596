/*
 * Forwards the table core's text requests to the program's language texts, adding only the
 * translation of the sender marker when a line is sent.
 */
#include "session/apply/TableTexts.h"

#include "foundation/lang/LanguageTexts.h"

namespace tavik::session::apply {

QString LanguageTableTexts::text(foundation::TextId id, const QStringList& args) const
{
    return texts_.GetText(id, args);
}

QString LanguageTableTexts::localizeZoneName(const QString& word) const
{
    return texts_.LocalizeZoneName(word);
}

void LanguageTableTexts::sendText(foundation::TextId id, int target, const QStringList& args)
{
    // kSender becomes an absent target, so the marker value never reaches SendText as a seat
    // number.
    if (target == kSender)
        texts_.SendText(id, foundation::LanguageTexts::SendMode::Table, std::nullopt, args);
    else
        texts_.SendText(id, foundation::LanguageTexts::SendMode::Table, target, args);
}

} // namespace tavik::session::apply
