/*
 * Turns one request to mark or unmark a card into an ordered list of steps, without sending
 * anything or changing the card. cardAttack decides whether the change is announced, adds the
 * combat, tap and text steps if it is, and closes with the state message, whose value newCardState
 * computes. The caller has to carry out the steps in list order.
 */
#include "table/core/CardAttack.h"

#include "foundation/text/Escape.h"

namespace tavik::table::core {

namespace {

constexpr qint32 kKept = kFaceDown | kDoesNotUntap | kFlipped;

using foundation::TextId;

// The announcement of a bit being set: its text id, the line without localised messages, and
// whether the actor's name is an argument.
struct Announcement {
    qint32 bit;
    TextId textId;
    bool named;
};
// Face down has no entry, so setting it yields the state message alone. plainLine needs a case for
// each bit listed here, or its text comes out empty.
constexpr Announcement kAnnouncements[] = {
    {kAttacking, TextId(9105), true}, {kBlocking, TextId(9104), true},      {kEffect, TextId(9106), true},
    {kTargeted, TextId(9107), false}, {kDoesNotUntap, TextId(9147), false}, {kFlipped, TextId(9149), false},
};

QString plainLine(qint32 bit, const QString& name, const QString& title)
{
    switch (bit) {
    case kAttacking:
        return u'*' + name + QStringLiteral(" attacks with \t#") + title;
    case kBlocking:
        return u'*' + name + QStringLiteral(" defends with \t#") + title;
    case kEffect:
        return u'*' + name + QStringLiteral(" Uses the effect of \t#") + title + u' ';
    case kTargeted:
        return u'#' + title + QStringLiteral("\t* is targeted");
    case kDoesNotUntap:
        return u'#' + title + QStringLiteral("\t* is set to not untap as normal");
    case kFlipped:
        return u'#' + title + QStringLiteral("\t* is Flipped");
    }
    return {};
}

} // namespace

qint32 newCardState(qint32 old, qint32 bit)
{
    switch (bit) {
    case kAttacking:
    case kBlocking:
    case kEffect:
    case kTargeted:
        // Marking a face-down attacker (17) as a blocker gives 2 | (17 & kKept) = 18: the attack
        // bit goes, face down stays. kControlGiven is not in kKept, so it is dropped too.
        return (old & bit) ? (old & ~bit) : (bit | (old & kKept));
    case kFaceDown:
    case kDoesNotUntap:
    case kFlipped:
        return (old & bit) ? (old & ~bit) : (old | bit);
    default:
        // A whole value (the dealer's) replaces the set; asked for again it clears those bits.
        return (bit != 0 && (old & bit) == bit) ? (old & ~bit) : bit;
    }
}

QList<AttackStep> cardAttack(const AttackCard& card, int combatIndex, bool numberedTexts, qint32 bit, bool tap)
{
    QList<AttackStep> steps;
    const auto send = [&steps](const QString& m) { steps.append({m, std::nullopt, {}}); };
    const bool setting = !(card.state & bit);
    const Announcement* announcement = nullptr;
    for (const Announcement& a : kAnnouncements)
        if (a.bit == bit)
            announcement = &a;
    bool announce = setting && announcement;
    // An attack mark on a tapped card, or on one that already blocks, still changes the state but
    // brings no combat, tap or text step.
    if (bit == kAttacking && ((card.state & (kAttacking | kBlocking)) || card.tapped))
        announce = false;
    if (announce) {
        const QString number = QString::number(card.number);
        if (bit == kAttacking) {
            if (combatIndex != 1) {
                send(QStringLiteral("=PHASE;I=2"));
                send(QStringLiteral("=COMBAT;I=1"));
            }
            if (tap)
                send(QStringLiteral("=T;I=") + number);
        } else if (bit == kBlocking && combatIndex != 2) {
            send(QStringLiteral("=COMBAT;I=2"));
        }
        const QString name = foundation::EscapeField(card.actor);
        const QString title = foundation::EscapeField(card.title);
        if (numberedTexts)
            steps.append({QString(), announcement->textId,
                          announcement->named ? QStringList{name, title} : QStringList{title}});
        else
            send(QStringLiteral("=H;T=") + plainLine(bit, name, title));
    }
    // This step is added even when nothing was announced, so clearing a mark yields just this one.
    send(QStringLiteral("=S;I=") + QString::number(card.number) + QStringLiteral(";B=")
         + QString::number(newCardState(card.state, bit)));
    return steps;
}

} // namespace tavik::table::core
