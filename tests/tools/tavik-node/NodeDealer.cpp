/*
 * Passes the dealer's requests on to the Machine that owns this object: attacks, sleeps, the
 * version and the key always have a target, while the text calls do nothing without a data folder.
 */
#include "NodeDealer.h"

#include "Node.h"

namespace tavik::tools {

NodeDealer::NodeDealer(Machine& m, const Options& o)
    : m_(m)
    , gamesFolder_(o.has("data") ? o.value("data") + QStringLiteral("/Games") : QString())
{
}

// The first argument fills the target's place and the rest go to the text: "<CLI>", "7" sends "7"
// as the only argument.
void NodeDealer::sendText(const QString& textId, const QStringList& args)
{
    // "<CLI>" stands in the place of the target.
    if (m_.services)
        m_.services->texts.SendText(textId, foundation::LanguageTexts::SendMode::Table, args.value(0), args.mid(1));
}

void NodeDealer::cardAttack(qint32 cardNumber, qint32 kind)
{
    m_.session.tableServices.cardAttack(cardNumber, kind);
}

void NodeDealer::sleep(int rounds)
{
    m_.session.net.sleepRounds(rounds);
}

QString NodeDealer::version() const
{
    return m_.net.ownVersion;
}

bool NodeDealer::addGameText(const QString& key, const QString& text)
{
    return m_.services && m_.services->texts.AddGameText(key, text);
}

void NodeDealer::removeGameText(const QString& key)
{
    if (m_.services)
        m_.services->texts.RemoveGameText(key);
}

QString NodeDealer::sharedKey() const
{
    return m_.security.SharedKey();
}

} // namespace tavik::tools
