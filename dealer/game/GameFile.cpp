/*
 * Turns the text of a game file into dealer state line by line, and applies entries that arrive
 * singly from another dealer's state. Reader cuts a line into an upper-cased key and a value,
 * records the pair in GameInfo and then runs the key's effect on the state, the panel or the host.
 * finishGameLoad belongs after readGameFile, since it checks the stamp and fills defaults from
 * what the whole file left behind. applyReceivedGameInfo shares part of the effects but drops a
 * value it cannot read, where a file load stops with an error.
 */
#include "dealer/game/GameFile.h"

#include "dealer/state/DealerState.h"

#include "foundation/text/TextHelpers.h"
#include "session/proto/Numbers.h"

#include <QStringList>

#include <cmath>

namespace tavik::dealer {

namespace {

// A whole number written with an optional sign and blanks around it.
std::optional<qint32> wholeNumber(const QString& text)
{
    return session::proto::parseInt32(foundation::TrimBlanks(text));
}

// Thrown by the entry handlers and caught in run and received, so it does not leave Reader. run
// turns it into a file error; received ignores it.
struct Failure {
    QString description;
};

// Besides True and False in any case, a number counts by being non-zero: "-1" is true, "0" is
// false. Other text, such as "yes", throws.
bool truthValue(const QString& key, const QString& value)
{
    if (value.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (value.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        throw Failure{key + QStringLiteral(": ") + value + QStringLiteral(" is no truth value")};
    return number != 0;
}

// The built-in names are compared with exact case and win over CardStates; a word found in neither
// gives 0.
qint32 initialState(const DealerState& s, const QString& word)
{
    static const QList<QPair<QString, qint32>> kStates = {
        {QStringLiteral("STATE_ATTACKING"), 1},   {QStringLiteral("STATE_BLOCKING"), 2},
        {QStringLiteral("STATE_EFFECT"), 4},      {QStringLiteral("STATE_AIM"), 8},
        {QStringLiteral("STATE_FACEDOWN"), 16},   {QStringLiteral("STATE_CONTROLGIVEN"), 32},
        {QStringLiteral("STATE_DOESNOTUNTAP"), 64}, {QStringLiteral("STATE_FLIPPED"), 128},
    };
    for (const auto& [name, bits] : kStates) {
        if (word == name)
            return bits;
    }
    return s.CardStates.value(word, 0);
}

// Works directly on the target it is given, which must outlive it. The section flag and the list
// of added texts belong to one pass over a file, so each load and each received entry gets its own
// Reader.
class Reader {
public:
    explicit Reader(GameLoadTarget& t) : t_(t), s_(t.state) {}

    foundation::Expected<void> run(const QString& text)
    {
        QString all = text;
        all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // Lines take effect as they are read, so when one fails, the effects of those before it
        // remain in the target.
        for (const QString& raw : all.split(QLatin1Char('\n'))) {
            try {
                if (!line(raw))
                    return foundation::fail(QStringLiteral("Bad Version"), kGameBadVersion);
            } catch (const Failure& f) {
                return foundation::fail(f.description, kGameFileError);
            }
        }
        return {};
    }

private:
    // False when the version check failed.
    bool line(QString l)
    {
        l.remove(QLatin1Char('\t'));
        const qsizetype colon = l.indexOf(QLatin1Char(':'));
        const qsizetype semi = l.indexOf(QLatin1Char(';'));
        // Skips lines without a key and lines whose ":" is already inside a comment: in "; note:
        // x" the semicolon is at 0 and the colon at 6.
        if (colon < 1 || (semi >= 0 && semi < colon))
            return true;
        // "DECK:1=Main ; first" is cut to "DECK:1=Main ", giving key DECK and value "1=Main". The
        // key is not trimmed, so a blank before the colon becomes part of it.
        const QString content = semi >= 0 ? l.left(semi) : l;
        const QString key = content.left(colon).toUpper();
        const QString value = foundation::TrimBlanks(content.mid(colon + 1));

        bool stored = false;
        // In both sections GameInfo keeps the first value of a key. Message texts get the prefix
        // "MESSAGE " there, which keeps them apart from a game entry of the same name.
        if (messages_) {
            const QString k = QStringLiteral("MESSAGE ") + key;
            if (!s_.GameInfo.contains(k))
                s_.GameInfo.insert(k, value);
            if (t_.host.addGameText(key, value))
                addedTexts_ << key;
        } else if (!s_.GameInfo.contains(key)) {
            s_.GameInfo.insert(key, value);
            stored = true;
        }
        // Runs for repeated keys too, which lets several DECK, STATE or CARD lines add up. It must
        // also run inside the message section, or the second MESSAGESECTION could not close it.
        return special(key, value, stored);
    }

    int decks() const { return s_.seatCount(); }

    bool special(const QString& key, const QString& value, bool stored)
    {
        if (key == u"MINVERSION") {
            // A number with too few parts, such as "1.2", is a file error and not a failed version
            // check.
            if (value.split(QLatin1Char('.')).size() < 3)
                throw Failure{QStringLiteral("MINVERSION needs three numbers: ") + value};
            // An equal version passes.
            return foundation::CompareVersions(value, t_.version) <= 0;
        }
        if (sharedEntry(key, value))
            return true;
        if (key == u"GAMESTAMP")
            gameStamp(value);
        else if (key == u"MESSAGESECTION")
            messages_ = !messages_;
        else if (key == u"DEALERPLAYLOGIC")
            playLogic(value, stored);
        else if (key == u"CARDSET")
            t_.host.countCardSets();
        else if (key == u"CAPTION")
            caption(value);
        else if (key == u"DEALERRETURNDECK")
            returnDeck(value);
        else if (key == u"INITIALCARDSTATE")
            s_.InitialCardState = initialState(s_, value);
        else if (key == u"STATE")
            state(value);
        else if (key == u"CARD")
            card(value);
        return true;
    }

    // The entries a loaded file and a received dealer state apply alike; false for another key.
    bool sharedEntry(const QString& key, const QString& value)
    {
        // A repeated switch sets its field again, although line keeps the first text in GameInfo.
        // STARTINGSTATE rewrites its GameInfo value in upper case because state stores the names
        // in GameStates that way.
        if (key == u"LOCKDEALER")
            s_.LockDealer = truthValue(key, value);
        else if (key == u"HIDESTATEMENU")
            s_.HideStateMenu = truthValue(key, value);
        else if (key == u"DISABLEAUTOKICK")
            s_.DisableAutoKick = truthValue(key, value);
        else if (key == u"CHECKCARDS")
            s_.CheckCards = truthValue(key, value);
        else if (key == u"GAME")
            s_.panel.dealerName = value;
        else if (key == u"DEALER")
            s_.panel.visible = truthValue(key, value);
        else if (key == u"DEALERDECKS")
            dealerDecks(value);
        else if (key == u"DECK")
            deckNames(value);
        else if (key == u"STARTINGSTATE")
            s_.GameInfo.insert(key, value.toUpper());
        else if (key == u"CONTROLDECK")
            deckSeats(value, &session::model::Zone::ControlTo);
        else if (key == u"REVEALDECK")
            deckSeats(value, &session::model::Zone::RevealTo);
        else if (key == u"DRAWDECK")
            deckSeats(value, &session::model::Zone::DrawTo);
        else
            return false;
        return true;
    }

    void gameStamp(const QString& value)
    {
        // Outside the message section line has already stored the stamp under its own key.
        if (!messages_)
            return;
        // Inside the message section line has just filed the stamp as a game text. That is undone
        // here and the value moves to GAMESTAMP, where finishGameLoad looks for it. A stamp placed
        // there follows the text gameChecksum digests, so it does not alter the checksum.
        s_.GameInfo.remove(QStringLiteral("MESSAGE GAMESTAMP"));
        // The host's text is removed only if this pass added it.
        if (addedTexts_.removeOne(QStringLiteral("GAMESTAMP")))
            t_.host.removeGameText(QStringLiteral("GAMESTAMP"));
        if (!s_.GameInfo.contains(QStringLiteral("GAMESTAMP")))
            s_.GameInfo.insert(QStringLiteral("GAMESTAMP"), value);
    }

    void playLogic(const QString& value, bool stored)
    {
        // Repeated lines are joined: "A" followed by "B" leaves "A AND B". stored marks the line
        // that has just been recorded, which would otherwise be compared with itself, and a value
        // equal to the text so far in any case is not added again.
        const QString key = QStringLiteral("DEALERPLAYLOGIC");
        const QString old = s_.GameInfo.value(key);
        if (!s_.GameInfo.contains(key))
            s_.GameInfo.insert(key, value);
        else if (!stored && old.compare(value, Qt::CaseInsensitive) != 0)
            s_.GameInfo.insert(key, old + QStringLiteral(" AND ") + value);
    }

    void dealerDecks(const QString& value)
    {
        DealerPanelModel& panel = s_.panel;
        // A number is held between 0 and the deck count. Text that is neither a number nor PLAYERS
        // leaves decksShown alone, but the panel is still placed.
        if (const auto n = wholeNumber(value)) {
            panel.decksShown = std::clamp(*n, 0, decks());
        } else if (value.compare(u"PLAYERS", Qt::CaseInsensitive) == 0) {
            // The highest occupied seat decides, not the number of players: with players at 0 and
            // 3 four decks are shown, including the empty seats between.
            int highest = -1;
            for (int i = 0; i < decks(); ++i)
                if (t_.host.playerName(i))
                    highest = i;
            panel.decksShown = highest + 1;
        }
        // Centres the panel vertically at the right edge of the window: a window height of 800 and
        // a panel height of 200 give top 300.
        panel.top = static_cast<qint32>(std::lround(t_.windowHeight / 2.0 - panel.height / 2.0));
        panel.left = t_.windowWidth - panel.width;
    }

    // "n=" + part, n from 1; the deck index, or a failure for a number outside the decks.
    std::pair<QString, QString> split(const QString& part, const char* what)
    {
        // Cuts at the first "=", so the second half may hold more of them. Neither half is
        // trimmed.
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq < 0)
            throw Failure{QString::fromLatin1(what) + QStringLiteral(" part without \"=\": ") + part};
        return {part.left(eq), part.mid(eq + 1)};
    }

    void nameDeck(int index, const QString& name)
    {
        // An index without a dealer deck is passed over silently.
        const auto deck = s_.dealerDeck(index);
        if (!deck)
            return;
        QString shown = name;
        // "<P>" stands for the name of the player at the deck's own index. Without such a player
        // the deck keeps its present name.
        if (name.compare(u"<P>", Qt::CaseInsensitive) == 0) {
            const auto player = t_.host.playerName(index);
            if (!player)
                return;
            shown = *player;
        }
        deck->Init(shown);
        if (PanelDeck* pile = s_.panel.deck(index))
            pile->name = shown;
    }

    void deckNames(const QString& value)
    {
        // Commas part the list before names are read, so a name cannot contain one. "1=Main,2=<P>"
        // names deck 0 Main and deck 1 after player 1.
        for (const QString& part : value.split(QLatin1Char(','))) {
            const auto [left, name] = split(part, "DECK");
            if (foundation::TrimBlanks(left).compare(u"ALLDECKS", Qt::CaseInsensitive) == 0) {
                for (int i = 0; i < decks(); ++i)
                    nameDeck(i, name);
                continue;
            }
            const auto n = wholeNumber(left);
            // Stricter than deckSeats: a number outside the decks fails here, while there it is
            // skipped.
            if (!n || *n < 1 || *n > decks())
                throw Failure{QStringLiteral("DECK part names no dealer deck: ") + part};
            nameDeck(*n - 1, name);
        }
    }

    qint16 seatValue(const QString& part, const QString& value, int deck)
    {
        // PLAYER gives the deck to the seat of the same index. A written number is used as it
        // stands, without the minus 1 that deck numbers get.
        if (value.compare(u"PLAYER", Qt::CaseInsensitive) == 0)
            return static_cast<qint16>(deck);
        const auto n = session::proto::parseInt16(foundation::TrimBlanks(value));
        if (!n)
            throw Failure{QStringLiteral("deck seat is neither PLAYER nor a number: ") + part};
        return *n;
    }

    // The member pointer picks the zone field to set, so CONTROLDECK, REVEALDECK and DRAWDECK
    // share one parser.
    void deckSeats(const QString& value, qint16 session::model::Zone::*field)
    {
        for (const QString& part : value.split(QLatin1Char(','))) {
            const QString trimmed = foundation::TrimBlanks(part);
            // "ALLDECKS =v": the blank before "=" is part of the form.
            if (trimmed.section(QLatin1Char(' '), 0, 0).compare(u"ALLDECKS", Qt::CaseInsensitive) == 0
                && trimmed.contains(QLatin1Char(' '))) {
                const QString rest = foundation::TrimBlanks(trimmed.section(QLatin1Char(' '), 1));
                if (!rest.startsWith(QLatin1Char('=')))
                    throw Failure{QStringLiteral("ALLDECKS part without \"=\": ") + part};
                // seatValue is called again for each deck because PLAYER means another seat every
                // time: "ALLDECKS =PLAYER" gives deck 0 seat 0 and deck 1 seat 1.
                for (int i = 0; i < decks(); ++i)
                    s_.dealerDeck(i).get()->*field = seatValue(part, rest.mid(1), i);
                continue;
            }
            const qsizetype eq = part.indexOf(QLatin1Char('='));
            const auto n = eq < 0 ? std::nullopt : wholeNumber(part.left(eq));
            if (!n)
                continue; // neither numbered nor an ALLDECKS part
            if (*n < 1 || *n > decks())
                continue;
            s_.dealerDeck(*n - 1).get()->*field = seatValue(part, part.mid(eq + 1), *n - 1);
        }
    }

    void caption(const QString& value)
    {
        // "DRAW=Take one" is stored as "CAPTION DRAW" with the text "Take one". The name keeps its
        // written case in that key.
        const auto [name, text] = split(value, "CAPTION");
        const QString key = QStringLiteral("CAPTION ") + name;
        if (s_.GameInfo.contains(key))
            throw Failure{QStringLiteral("a second CAPTION for ") + name};
        s_.GameInfo.insert(key, text);
        // Drops the raw line that was stored under the bare key, as only the entries per name are
        // meant to remain.
        s_.GameInfo.remove(QStringLiteral("CAPTION"));
        if (name.compare(u"DRAW", Qt::CaseInsensitive) == 0)
            s_.panel.drawCaption = text;
    }

    void returnDeck(const QString& value)
    {
        const auto n = wholeNumber(value);
        if (!n)
            throw Failure{QStringLiteral("DEALERRETURNDECK is no number: ") + value};
        // Stored from 0, so "3" becomes "2". This overwrites the raw value, and the 64-bit
        // subtraction cannot overflow.
        s_.GameInfo.insert(QStringLiteral("DEALERRETURNDECK"), QString::number(qint64(*n) - 1));
    }

    void state(const QString& value)
    {
        // "Wait,4,Please wait" adds state WAIT with number 4, a panel entry "Wait" tagged
        // "WAIT:4", and "Please wait" in GameInfo under WAIT.
        const qsizetype comma = value.indexOf(QLatin1Char(','));
        if (comma < 0)
            throw Failure{QStringLiteral("STATE without a number: ") + value};
        const QString name = value.left(comma);
        const QString rest = value.mid(comma + 1);
        const qsizetype second = rest.indexOf(QLatin1Char(','));
        const qint32 number = wholeNumber(second < 0 ? rest : rest.left(second)).value_or(0);
        const QString upper = name.toUpper();
        // An unreadable number counts as 0 and defines no state. The first definition of a name
        // wins, which also prevents a second panel entry.
        if (number != 0 && !s_.GameStates.contains(upper)) {
            s_.GameStates.insert(upper, number);
            s_.panel.addStateEntry(name, upper + QLatin1Char(':') + QString::number(number));
        }
        // The text is everything after the second comma, further commas included. It is stored
        // even when the number was refused.
        if (second >= 0)
            s_.GameInfo.insert(upper, rest.mid(second + 1));
        s_.GameInfo.remove(QStringLiteral("STATE"));
    }

    void card(const QString& value)
    {
        const auto [title, text] = split(value, "CARD");
        bool numeric = false;
        const double number = text.toDouble(&numeric);
        const QString stored = numeric ? QString::number(std::llround(number)) : text;
        // Numbers are rounded to whole ones, so "Storm%=2.6" stores "3". One that rounds to 0 is
        // not stored, and the first value of a title stays.
        if (!(numeric && std::llround(number) == 0) && !s_.CardValues.contains(title))
            s_.CardValues.insert(title, stored);
        QString plain = title;
        plain.remove(QLatin1Char('%'));
        // MAXLEN holds the length of the longest title seen, not counting "%"; "Storm%" counts 5.
        // Titles whose value was not stored count as well.
        const qint64 longest = s_.GameInfo.value(QStringLiteral("MAXLEN")).toLongLong();
        if (plain.size() > longest || !s_.GameInfo.contains(QStringLiteral("MAXLEN")))
            s_.GameInfo.insert(QStringLiteral("MAXLEN"), QString::number(std::max<qint64>(plain.size(), longest)));
        s_.GameInfo.remove(QStringLiteral("CARD"));
    }

public:
    // A GAMEINFO entry of a received dealer state (name upper-cased), after it is stored: its
    // effect on the state and the panel. False when MINVERSION is not met. A value the entry's
    // effect cannot read leaves that effect out.
    bool received(const QString& key, const QString& value)
    {
        // Always true except for an unmet MINVERSION, as a Failure is swallowed below. Parts of a
        // list handled before the failure keep their effect.
        try {
            if (key == u"MINVERSION")
                return foundation::CompareVersions(value, t_.version) <= 0;
            if (sharedEntry(key, value))
                return true;
            if (key == u"DRAW")
                s_.panel.drawTag = value;
            else if (key == u"DEAL")
                s_.panel.dealItem = true;
            else if (key == u"INITIALCARDSTATE")
                s_.InitialCardState = initialState(s_, value.toUpper());
            // The Draw item's caption, which a loaded file gives its panel: a joiner shows the same.
            else if (key == u"CAPTION DRAW")
                s_.panel.drawCaption = value;
            // A game text travels as its GAMEINFO entry; the joiner adds it as the loader does.
            else if (key.startsWith(u"MESSAGE "))
                t_.host.addGameText(key.mid(8), value);
        } catch (const Failure&) {
        }
        return true;
    }

private:
    GameLoadTarget& t_;
    DealerState& s_;
    // True between one MESSAGESECTION line and the next.
    bool messages_ = false;
    // Keys of the texts the host accepted during this pass; gameStamp uses it to know what it may
    // take back.
    QStringList addedTexts_;
};

} // namespace

// On an error the target is left partly filled, up to the failing line.
foundation::Expected<void> readGameFile(const QString& text, GameLoadTarget& target)
{
    return Reader(target).run(text);
}

bool applyReceivedGameInfo(GameLoadTarget& target, const QString& key, const QString& value)
{
    // Stored before the effect runs, so that the upper-case rewrite of STARTINGSTATE is what
    // remains.
    target.state.GameInfo.insert(key, value);
    return Reader(target).received(key, value);
}

void finishGameLoad(GameLoadTarget& t, const QString& checksum, const QString& sharedKey)
{
    DealerState& s = t.state;
    // Unofficial is only ever set here, not cleared. A missing stamp counts as a wrong one,
    // because isOfficial refuses an empty stamp.
    if (!isOfficial(s.info(QStringLiteral("GAMESTAMP")), checksum, sharedKey)) {
        s.Unofficial = true;
        s.panel.color = DealerPanelModel::kUnofficialColor;
    }
    for (const char16_t* key : {u"DRAWTARGET", u"DEALTARGET"}) {
        if (!s.GameInfo.contains(QString::fromUtf16(key)))
            s.GameInfo.insert(QString::fromUtf16(key), QStringLiteral("HAND"));
    }
    // 0 is the first deck, in the form returnDeck stores, counted from 0.
    if (!s.GameInfo.contains(QStringLiteral("DEALERRETURNDECK")))
        s.GameInfo.insert(QStringLiteral("DEALERRETURNDECK"), QStringLiteral("0"));
    s.panel.dealItem = s.GameInfo.contains(QStringLiteral("DEAL"));
    // Resolved only now because STATE lines may follow STARTINGSTATE in the file. With WAIT
    // defined as 4 each seat starts with "4"; an undefined name gives an empty string, and without
    // the entry the seats are left as they are.
    if (s.GameInfo.contains(QStringLiteral("STARTINGSTATE"))) {
        const QString start = s.info(QStringLiteral("STARTINGSTATE"));
        const QString value = s.GameStates.contains(start) ? QString::number(s.GameStates.value(start)) : QString();
        for (int i = 0; i < s.seatCount(); ++i)
            s.PlayerStates[i] = value;
    }
}

// Accepts only a name that stays a single path component: "a..b" passes, while "..", "games/a" and
// "C:a" do not. Backslash and colon are refused on every platform, as are control characters.
bool isPlainGameName(const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20
            || c.unicode() == 0x7F)
            return false;
    }
    return true;
}

} // namespace tavik::dealer
