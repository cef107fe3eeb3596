#pragma once

#include <QString>
#include <QStringView>

#include <QtGlobal>

namespace tavik::dealer::script {

enum class ValueKind { Empty, Bool, Int16, Int32, Double, Text };

// One value of a game script: empty, a truth value, a 16-bit or 32-bit whole number (as
// functions return them), a number with fraction (every number written in an expression) or a
// text. A number with fraction is always finite: a result that is not becomes empty.
class Value {
public:
    Value() = default;
    static Value boolean(bool b);
    static Value int16(qint16 n);
    static Value int32(qint32 n);
    static Value number(double d);
    static Value text(QString t);
    // What functions that only act return: the text of one NUL character.
    static Value done();

    ValueKind kind() const { return kind_; }
    bool isEmpty() const { return kind_ == ValueKind::Empty; }
    bool isDone() const;

    bool boolValue() const { return kind_ == ValueKind::Bool && whole_ != 0; }
    qint64 wholeValue() const { return whole_; }
    double numberValue() const { return number_; }
    const QString& textValue() const { return text_; }

    // The empty text, "True"/"False", decimal digits, the shortest C-locale form of a
    // fraction, or the text itself.
    QString textForm() const;
    // The number the text form begins with (0 when none), as next to a value of another kind.
    double leadingNumber() const;

    bool operator==(const Value& other) const;

private:
    ValueKind kind_ = ValueKind::Empty;
    qint64 whole_ = 0;     // Bool (1/0), Int16, Int32
    double number_ = 0;    // Double
    QString text_;         // Text
};

// "Empty", "Bool", "Int16", "Int32", "Double", "Text".
QString kindName(ValueKind kind);

// Shortest C-locale form of a finite number, "-0" written as "0".
QString numberText(double d);

// The number a text begins with: blanks skipped, an optional sign, digits with an optional "."
// and digits, an optional exponent. 0 when there are no digits; infinite when the number is too
// large for a double. `consumed`, when given, receives how many characters were read.
double leadingNumber(QStringView text, qsizetype* consumed = nullptr);

// Whether the whole text, blanks around it aside, is one number as leadingNumber reads it.
bool isNumberText(QStringView text);

} // namespace tavik::dealer::script
