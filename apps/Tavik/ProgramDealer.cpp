/*
 * Passes the dealer's requests on to the language texts, the session, the features and the
 * security object. The constructor attaches this object to the dealer and the destructor detaches
 * it, so the dealer and the other parts, held by reference, must outlive it. The Games folder is
 * resolved once, at construction.
 */
#include "ProgramDealer.h"

#include "dealer/messages/DealerEngine.h"
#include "session/assembly/SessionAssembly.h"

#include "foundation/crypto/Security.h"
#include "foundation/features/Features.h"
#include "foundation/lang/LanguageTexts.h"
#include "platform/DataFolder.h"

namespace tavik::app {

ProgramDealer::ProgramDealer(Parts parts)
    : p_(parts)
    , gamesFolder_(parts.dataFolder.resolve(QStringLiteral("Games")))
{
    p_.dealer.attachProgram(this);
}

ProgramDealer::~ProgramDealer()
{
    p_.dealer.attachProgram(nullptr);
}

// "<CLI>" stands in the place of the target: the text goes to the whole table.
void ProgramDealer::sendText(const QString& textId, const QStringList& args)
{
    // Without arguments value(0) gives a null string and mid(1) an empty list, so no check is
    // needed.
    p_.language.SendText(textId, foundation::LanguageTexts::SendMode::Table, args.value(0), args.mid(1));
}

void ProgramDealer::cardAttack(qint32 cardNumber, qint32 kind)
{
    p_.session.tableServices.cardAttack(cardNumber, kind);
}

void ProgramDealer::sleep(int rounds)
{
    p_.session.net.sleepRounds(rounds);
}

QString ProgramDealer::version() const
{
    // The active version goes before the program's own; with neither, the plain version text is
    // returned.
    const auto& version = p_.features.ActiveVersion() ? p_.features.ActiveVersion() : p_.features.OwnVersion();
    return version ? version->Name : p_.features.ownVersionText();
}

bool ProgramDealer::addGameText(const QString& key, const QString& text)
{
    return p_.language.AddGameText(key, text);
}

void ProgramDealer::removeGameText(const QString& key)
{
    p_.language.RemoveGameText(key);
}

QString ProgramDealer::sharedKey() const
{
    return p_.security.SharedKey();
}

} // namespace tavik::app
