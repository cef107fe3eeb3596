// The script evaluator: the case table of tests/fixtures/script_cases.tsv, the text forms and
// leading numbers of values, and the nesting bound.
#include "dealer/script/Evaluator.h"
#include "dealer/script/StubHost.h"
#include "dealer/script/Value.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>

using namespace tavik::dealer::script;

namespace {

// Done is asked first so that a done value shows under that name in the table, whatever its kind.
QString kindOrDone(const Value& v) { return v.isDone() ? QStringLiteral("Done") : kindName(v.kind()); }

TEST(ScriptCases, TableOfExpressions)
{
    QFile file(TAVIK_FIXTURES + QStringLiteral("/script_cases.tsv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    int rows = 0;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        // The newline that ends the file leaves one empty string at the end, which is skipped; an
        // empty line anywhere else falls short of four fields and fails the test.
        if (line.startsWith(u'#') || (line.isEmpty() && n == lines.size() - 1))
            continue;
        QStringList f = line.split(u'\t');
        ASSERT_GE(f.size(), 4) << "line " << n + 1;
        // The text and calls columns may be left off when empty, so rows are padded to six fields.
        while (f.size() < 6)
            f.append(QString());
        const QString& expression = f[0];
        // The expression is filled in last, so a percent sign and digit inside it cannot be taken
        // for a placeholder.
        SCOPED_TRACE(QStringLiteral("line %1: [%2]").arg(n + 1).arg(expression).toStdString());

        StubHost host;
        for (const QString& binding : f[2].split(u'|', Qt::SkipEmptyParts)) {
            // The first equals sign splits, so the bound script may contain more of them.
            const qsizetype eq = binding.indexOf(u'=');
            host.bind(binding.left(eq), binding.mid(eq + 1));
        }
        std::optional<int> seat;
        // An empty column means no seat, which differs from seat 0.
        if (!f[1].isEmpty())
            seat = f[1].toInt();
        const Value v = evaluate(expression, seat, host);
        EXPECT_EQ(kindOrDone(v).toStdString(), f[3].toStdString());
        // A done value's text is a NUL character, so the table leaves that column empty.
        EXPECT_EQ((v.isDone() ? QString() : v.textForm()).toStdString(), f[4].toStdString());
        EXPECT_EQ(host.calls().join(u'|').toStdString(), f[5].toStdString());
        EXPECT_TRUE(host.logLines().isEmpty());
        EXPECT_EQ(host.nesting(), 0);
        ++rows;
    }
    // Without this a table of comments alone would pass.
    EXPECT_GT(rows, 0);
}

TEST(ScriptValues, TextForms)
{
    const struct {
        Value value;
        const char* text;
    } cases[] = {
        {Value(), ""},
        {Value::boolean(true), "True"},
        {Value::boolean(false), "False"},
        {Value::int16(-32768), "-32768"},
        {Value::int32(2147483647), "2147483647"},
        {Value::number(5.0), "5"},
        {Value::number(2.5), "2.5"},
        {Value::number(0.1), "0.1"},
        {Value::number(-0.0), "0"},
        {Value::number(1e21), "1e+21"},
        {Value::number(1.0 / 3.0), "0.3333333333333333"},
        {Value::text(QStringLiteral("abc")), "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.textForm().toStdString(), c.text);
    EXPECT_TRUE(Value::number(INFINITY).isEmpty());
    EXPECT_TRUE(Value::number(NAN).isEmpty());
    EXPECT_TRUE(Value::done().isDone());
    EXPECT_EQ(Value::done().textForm(), QString(QChar(0)));
}

TEST(ScriptValues, LeadingNumbers)
{
    // The count includes leading blanks: two of them and the seven characters of -12.5e2 make 9.
    // An exponent or point without digits after it is not taken, so 1e and 2. stop at 1. For
    // 1e-400 the number underflows to 0 but all 6 characters count, which tells it from abc.
    const struct {
        const char* text;
        double number;
        qsizetype consumed;
    } cases[] = {
        {"12abc", 12, 2},     {"  -12.5e2x", -1250, 9}, {"+3", 3, 2},   {".5", 0.5, 2},
        {"1e", 1, 1},         {"1E+2", 100, 4},         {"2.", 2, 1},   {"abc", 0, 0},
        {"", 0, 0},           {"-", 0, 0},              {"True", 0, 0}, {"1e-400", 0, 6},
    };
    for (const auto& c : cases) {
        // Starting at -1 exposes a call that leaves the count unset, even where 0 is expected.
        qsizetype consumed = -1;
        EXPECT_EQ(leadingNumber(QString::fromLatin1(c.text), &consumed), c.number) << c.text;
        EXPECT_EQ(consumed, c.consumed) << c.text;
    }
    EXPECT_TRUE(std::isinf(leadingNumber(u"1e400")));
    EXPECT_TRUE(isNumberText(u" 7.5 "));
    EXPECT_FALSE(isNumberText(u"7x"));
    EXPECT_FALSE(isNumberText(u" "));
}

// A function that evaluates its own call again stops at the bound: empty, one log line, and
// the counter back at zero.
TEST(ScriptNesting, SelfCallingFunctionEndsAtTheBound)
{
    StubHost host;
    host.bind(QStringLiteral("R"), QStringLiteral("R()"));
    const Value v = evaluate(QStringLiteral("R()"), std::nullopt, host);
    EXPECT_TRUE(v.isEmpty());
    EXPECT_EQ(host.logLines().size(), 1);
    EXPECT_EQ(host.calls().size(), ScriptHost::MaxNesting);
    EXPECT_EQ(host.nesting(), 0);

    // The bound is per chain, not per run: the next evaluation works again.
    host.clearRecords();
    EXPECT_EQ(evaluate(QStringLiteral("1 + 1"), std::nullopt, host).textForm(), QStringLiteral("2"));
    EXPECT_TRUE(host.logLines().isEmpty());
}

TEST(ScriptNesting, DeepGroupsAndLongInputStayBounded)
{
    StubHost host;
    const QString deep = QStringLiteral("1 + ") + QString(5000, u'(') + QStringLiteral("2") + QString(5000, u')');
    // The group past the bound is empty, which counts 0 next to the number.
    EXPECT_EQ(evaluate(deep, std::nullopt, host).textForm(), QStringLiteral("1"));
    // One line for the whole chain, though 5000 groups are open.
    EXPECT_EQ(host.logLines().size(), 1);
    EXPECT_EQ(host.nesting(), 0);

    // A long word and a long digit run are read in one pass.
    host.clearRecords();
    // A word with no binding evaluates to itself as text, here at its full length.
    EXPECT_EQ(evaluate(QString(1 << 20, u'x'), std::nullopt, host).textValue().size(), 1 << 20);
    // 65536 nines exceed the range of a double, and a number that is not finite becomes the empty
    // value.
    EXPECT_TRUE(evaluate(QString(1 << 16, u'9'), std::nullopt, host).isEmpty());
}

} // namespace
