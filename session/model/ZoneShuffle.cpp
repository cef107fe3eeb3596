// The shuffles of a zone. Only the machine that shuffles draws random numbers; the resulting
// order travels to the others as a message, so these formulas need not agree across versions,
// but they are kept exactly so that a given sequence of draws gives a known order.
#include "session/model/Zone.h"

#include "session/model/CardInfoProvider.h"
#include "session/model/Rng.h"
#include "session/model/ShuffleOptions.h"

#include "foundation/ScreenScale.h"


namespace tavik::session::model {

using foundation::roundHalfEven; // fractions round to the nearest, halves to even

namespace {

// One third as the double-precision constant the formulas have always used.
constexpr double kOneThird = 0.3333333333333333;

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\r' || c == u'\n';
}

// The record's type text trimmed of spaces, CR and LF at both ends.
QString typeText(const CardTraits& traits)
{
    const QString text = traits.SpellTypeName + QLatin1Char(' ') + traits.CreatureClassName;
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpace(text.at(begin)))
        ++begin;
    while (end > begin && isSpace(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// A land has "Land" (any case) somewhere after the first character of its type text;
// a text that begins with "Land" does not count.
bool isSeparatedLand(const CardInfoProvider& records, const Card& card)
{
    const auto traits = records.cardTraits(card.GetID());
    if (!traits)
        return false;
    return typeText(*traits).indexOf(QLatin1String("Land"), 0, Qt::CaseInsensitive) >= 1;
}

} // namespace

void Zone::Shuffle(const ShuffleOptions& options, Rng& rng, const CardInfoProvider& records)
{
    RandomShuffle(rng);
    if (options.SeparateLands)
        SeperateShuffle(records);
    if (options.RandomShuffle || (!options.SplitShuffle && !options.CutDeck)) {
        for (int pass = 0; pass < 7; ++pass)
            RandomShuffle(rng);
    }
    if (options.SplitShuffle) {
        for (int pass = 0; pass < 7; ++pass)
            SplitShuffle(rng);
    }
    if (options.CutDeck) {
        for (int pass = 0; pass < 3; ++pass)
            CutShuffle(rng);
    }
}

void Zone::RandomShuffle(Rng& rng)
{
    const int n = GetCount();
    for (int a = n; a >= 1; --a) {
        int r = rng.RandomNumber(n) + 1;
        while (r == a && n != 1)
            r = rng.RandomNumber(n) + 1;
        if (r == a)
            continue;
        // The card at position a becomes position r - 1 (position 1 when r is 1), so a moved
        // card never lands at the bottom.
        std::shared_ptr<Card> card = Remove(a);
        const int target = r >= 2 ? r - 1 : 1;
        cards_.insert(cards_.begin() + (target - 1), std::move(card));
    }
}

void Zone::SeperateShuffle(const CardInfoProvider& records)
{
    CardList lands;
    std::size_t i = 0;
    while (i < cards_.size()) {
        if (isSeparatedLand(records, *cards_[i])) {
            lands.push_back(std::move(cards_[i]));
            cards_.erase(cards_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (auto it = lands.rbegin(); it != lands.rend(); ++it)
        AddCardTop(std::move(*it));
}

void Zone::SplitShuffle(Rng& rng)
{
    const int n = GetCount();
    const int m = roundHalfEven(n / 3.0 - 1);
    const int r = rng.RandomNumber(m);
    const int k = roundHalfEven(r + 1 + n * kOneThird);
    if (k >= n)
        return;
    CardList side(cards_.begin(), cards_.begin() + k);
    cards_.erase(cards_.begin(), cards_.begin() + k);
    // The split cards go after positions 1, 3, 5, ... of the rest, then to the bottom.
    int j = 1;
    for (auto& card : side) {
        cards_.insert(cards_.begin() + j, std::move(card));
        j += 2;
        if (GetCount() < j)
            j = GetCount();
    }
}

void Zone::CutShuffle(Rng& rng)
{
    const int n = GetCount();
    const int m = roundHalfEven(n / 5.0 - 1);
    const int r = rng.RandomNumber(m) + 1;
    const int k = roundHalfEven(r + 2.0 * n / 5.0);
    if (cards_.empty())
        return;
    for (int step = 0; step < k; ++step) {
        std::shared_ptr<Card> top = std::move(cards_.front());
        cards_.erase(cards_.begin());
        cards_.push_back(std::move(top));
    }
}

} // namespace tavik::session::model
