#include "deckeditor/tools/CardToolsHost.h"

#include "foundation/text/Escape.h"

namespace tavik::deckeditor::tools {

void Announce(CardToolsHost& host, foundation::TextId id, const QString& englishTail)
{
    const QString name = foundation::EscapeField(host.table().localName());
    if (host.featureEnabled && host.featureEnabled(kNumberedTextsFeature) && host.sendText)
        host.sendText(id, {name});
    else
        host.table().execute(QStringLiteral("=H;T=*") + name + englishTail);
}

void AnnounceViewingDecks(CardToolsHost& host)
{
    const bool male = host.context.regKeys.get(QStringLiteral("Male"), QStringLiteral("1")).trimmed() != QLatin1String("0");
    const QString pronoun = host.context.texts.text(male ? foundation::TextId(9156) : foundation::TextId(9157));
    Announce(host, male ? foundation::TextId(9113) : foundation::TextId(9114),
             QStringLiteral(" is viewing ") + pronoun + QStringLiteral(" decks..."));
}

} // namespace tavik::deckeditor::tools
