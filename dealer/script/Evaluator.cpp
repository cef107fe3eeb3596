#include "dealer/script/Evaluator.h"

#include "dealer/script/Operators.h"

#include <optional>

namespace tavik::dealer::script {

// Raises the host's nesting counter for one evaluation, unless it stands at the bound; the
// outermost one opens and closes the count of the top-level evaluation.
class NestingGuard {
public:
    NestingGuard(ScriptHost& host, const QString& expression)
        : host_(host)
        , entered_(host.nesting_ < ScriptHost::MaxNesting)
    {
        if (!entered_) {
            ++host_.refusedNesting_;
            return;
        }
        if (host_.nesting_ == 0)
            host_.beginTopLevel(expression);
        ++host_.nesting_;
    }
    ~NestingGuard()
    {
        if (!entered_)
            return;
        if (--host_.nesting_ == 0)
            host_.endTopLevel();
    }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
    bool entered() const { return entered_; }

private:
    ScriptHost& host_;
    bool entered_;
};

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The first characters of the operator words and signs.
bool mayBeOperator(QChar c)
{
    switch (c.unicode()) {
    case u'A':
    case u'a':
    case u'O':
    case u'o':
    case u'+':
    case u'-':
    case u'*':
    case u'/':
    case u'^':
    case u'=':
    case u'>':
    case u'<':
        return true;
    default:
        return false;
    }
}

// How far a token is a number: a run of digits, continued by one "." only when a digit follows.
enum class Numeric { Empty, Digits, Dot, Fraction, No };

Numeric grow(Numeric state, QChar c)
{
    const bool digit = isDigit(c);
    switch (state) {
    case Numeric::Empty:
        return digit ? Numeric::Digits : Numeric::No;
    case Numeric::Digits:
        return digit ? Numeric::Digits : c == u'.' ? Numeric::Dot : Numeric::No;
    case Numeric::Dot:
    case Numeric::Fraction:
        return digit ? Numeric::Fraction : Numeric::No;
    case Numeric::No:
        break;
    }
    return Numeric::No;
}

// One evaluation: the reading of rules 1 to 6 feeding the fold of rules 7 to 10.
class Reader {
public:
    Reader(const QString& expression, int seat, ScriptHost& host)
        : e_(expression)
        , seat_(seat)
        , host_(host)
    {
    }

    Value run()
    {
        const qsizetype n = e_.size();
        for (qsizetype i = 0; i < n; ++i) {
            if (!host_.spend(1))
                return Value(); // past the budget: the whole evaluation ends empty
            const QChar c = e_.at(i);
            const bool last = i == n - 1;
            if (literal_) {
                readLiteral(i);
                continue;
            }
            if (token_.isEmpty() && c == u'"') {
                literal_ = true;
                literalText_.clear();
                continue;
            }
            if (token_.isEmpty() && c == u'(') {
                if (i == 0)
                    continue; // a "(" that opens the expression is dropped, and its ")" with it
                i = readGroup(i);
                continue;
            }
            token_.append(c);
            numeric_ = grow(numeric_, c);
            if (token_.size() == 1 && (c == u')' || c == u' ')) {
                clearToken();
                continue;
            }
            if (token_.size() <= 7 && mayBeOperator(token_.front())) {
                const Operator op = operatorFromToken(token_.toUpper());
                if (op != Operator::None) {
                    if (last || !waitsForNext(op, i))
                        takeOperator(op), clearToken();
                    continue;
                }
            }
            const bool isNumber = numeric_ == Numeric::Digits || numeric_ == Numeric::Fraction;
            if (last) {
                operand(isNumber ? Value::number(leadingNumber(token_)) : Value::text(token_), false);
                clearToken();
                continue;
            }
            const QChar next = e_.at(i + 1);
            if (isNumber) {
                const bool runsOn = isDigit(next)
                    || (numeric_ == Numeric::Digits && next == u'.' && i + 2 < n && isDigit(e_.at(i + 2)));
                if (!runsOn) {
                    operand(Value::number(leadingNumber(token_)), false);
                    clearToken();
                }
                continue;
            }
            if (numeric_ == Numeric::Dot)
                continue; // "2." before a digit: the number goes on
            if (isDigit(next)) {
                operand(Value::text(token_), false);
                clearToken();
            } else if (next == u'(') {
                function_ = token_;
                hasFunction_ = true;
                clearToken();
            }
        }
        if (literal_)
            operand(Value::text(literalText_), false); // a literal left open ends with the text
        if (host_.cut())
            return Value();

        if (soFar_ && pending_ == Operator::None && !right_)
            return soFar_->textForm().isEmpty() ? Value() : *soFar_;
        return result_ ? *result_ : Value();
    }

private:
    void clearToken()
    {
        token_.clear();
        numeric_ = Numeric::Empty;
    }

    // AND and OR wait for " NOT"; "=" waits for ">" or "<"; ">" and "<" wait for "=".
    bool waitsForNext(Operator op, qsizetype i) const
    {
        const QChar next = e_.at(i + 1);
        switch (op) {
        case Operator::And:
        case Operator::Or:
            return QStringView(e_).mid(i + 1, 4).compare(u" NOT", Qt::CaseInsensitive) == 0;
        case Operator::Equal:
            return next == u'>' || next == u'<';
        case Operator::Greater:
        case Operator::Less:
            return next == u'=';
        default:
            return false;
        }
    }

    // Inside a literal every character is kept, two quotes stand for one, one quote ends it.
    void readLiteral(qsizetype& i)
    {
        const QChar c = e_.at(i);
        if (c != u'"') {
            literalText_.append(c);
            return;
        }
        if (i + 1 < e_.size() && e_.at(i + 1) == u'"') {
            literalText_.append(c);
            ++i;
            return;
        }
        literal_ = false;
        operand(Value::text(literalText_), false);
    }

    // The group opened at `open`: its text up to the matching ")" (quotes not considered), or,
    // unmatched, up to the character before the expression's last one. Returns where reading
    // goes on from.
    qsizetype readGroup(qsizetype open)
    {
        const qsizetype n = e_.size();
        qsizetype depth = 1;
        qsizetype close = open + 1;
        for (; close < n; ++close) {
            const QChar c = e_.at(close);
            if (c == u'(') {
                ++depth;
            } else if (c == u')' && --depth == 0) {
                break;
            }
        }
        if (close >= n)
            close = n - 1;
        // Seeking the end reads the group once more: that reading counts too.
        if (!host_.spend(close - open))
            return n;
        const QString text = close > open + 1 ? e_.mid(open + 1, close - open - 1) : QString();
        const bool call = hasFunction_;
        hasFunction_ = false;
        beginOperand();
        Value v = call ? (host_.spend(1) ? host_.call(function_, text, seat_) : Value()) : evaluate(text, seat_, host_);
        if (v.isDone())
            v = Value::boolean(true);
        operand(std::move(v), !call);
        return close;
    }

    bool allThree() const { return soFar_ && pending_ != Operator::None && right_; }

    // Rule 10: an operand that begins while all three are present first folds them.
    void beginOperand()
    {
        if (allThree()) {
            soFar_ = applyOperator(pending_, *soFar_, *right_);
            right_.reset();
            pending_ = Operator::None;
        }
    }

    void operand(Value v, bool plainGroup)
    {
        beginOperand();
        if (!soFar_) {
            soFar_ = std::move(v);
            if (plainGroup)
                pending_ = Operator::None; // -(5) is 5
        } else {
            right_ = std::move(v);
        }
        computeIfReady();
    }

    void takeOperator(Operator op)
    {
        if (allThree()) {
            soFar_ = applyOperator(pending_, *soFar_, *right_);
            right_.reset();
        }
        pending_ = op;
        computeIfReady();
    }

    void computeIfReady()
    {
        if (allThree())
            result_ = applyOperator(pending_, *soFar_, *right_);
    }

    const QString& e_;
    const int seat_;
    ScriptHost& host_;

    QString token_;
    Numeric numeric_ = Numeric::Empty;
    bool literal_ = false;
    QString literalText_;
    QString function_;
    bool hasFunction_ = false;

    std::optional<Value> soFar_;
    std::optional<Value> right_;
    Operator pending_ = Operator::None;
    std::optional<Value> result_;
};

} // namespace

Value evaluate(const QString& expression, std::optional<int> seat, ScriptHost& host)
{
    const NestingGuard guard(host, expression);
    if (!guard.entered() || !host.spend(1))
        return Value();
    Value v = Reader(expression, seat.value_or(host.localSeat()), host).run();
    return host.cut() ? Value() : v;
}

// The count of a top-level evaluation -----------------------------------------------------------

void ScriptHost::beginTopLevel(const QString& expression)
{
    steps_ = 0;
    cut_ = false;
    refusedNesting_ = 0;
    topLevel_ = expression.left(80);
}

void ScriptHost::endTopLevel()
{
    lastCut_ = cut_;
    const QString nested =
        refusedNesting_ == 0
            ? QString()
            : QStringLiteral(" (%1 evaluations nested deeper than %2 refused)").arg(refusedNesting_).arg(MaxNesting);
    if (cut_)
        log(QStringLiteral("Script cut after %1 steps, not evaluated: too much work%2: %3")
                .arg(steps_)
                .arg(nested, topLevel_));
    else if (refusedNesting_ > 0)
        log(QStringLiteral("Script partly evaluated%1: %2").arg(nested, topLevel_));
    cut_ = false;
    refusedNesting_ = 0;
}

bool ScriptHost::firstUnknownCall(const QString& name)
{
    // A script that calls an unknown name calls it again and again: the last one answers at once.
    if (name == lastUnknown_.second && topLevel_ == lastUnknown_.first)
        return false;
    lastUnknown_ = {topLevel_, name};
    // Bounded: a game has a few dozen scripts; past the bound nothing more is logged.
    constexpr qsizetype kMaxLogged = 1000;
    const QString key = topLevel_ + QChar(0) + name.left(80);
    if (unknownLogged_.contains(key) || unknownLogged_.size() >= kMaxLogged)
        return false;
    unknownLogged_.insert(key);
    return true;
}

} // namespace tavik::dealer::script
