/*
 * Turns the text of automation commands into keys, control paths and arguments, and keys back into
 * the text they type. The functions keep no state beyond two constant name tables and touch no
 * widgets. Parsing is all or nothing: one unreadable chord, path element or number gives nullopt
 * for the whole text, so a caller never acts on half a command. parseUiArg is the exception, since
 * whatever is not one or two numbers counts as an item's text.
 */
#include "lookfeel/automation/UiParse.h"

#include <QHash>

namespace tavik::lookfeel::automation {

namespace {

// The names are in lower case because parseChord lowers its input before the lookup. Characters
// that separate chords or their parts need a name here: "+" can only be written as "plus", a blank
// as "space".
const QHash<QString, int>& namedKeys()
{
    static const QHash<QString, int> keys = {
        {QStringLiteral("enter"), Qt::Key_Return},      {QStringLiteral("return"), Qt::Key_Return},
        {QStringLiteral("tab"), Qt::Key_Tab},           {QStringLiteral("esc"), Qt::Key_Escape},
        {QStringLiteral("escape"), Qt::Key_Escape},     {QStringLiteral("space"), Qt::Key_Space},
        {QStringLiteral("backspace"), Qt::Key_Backspace}, {QStringLiteral("del"), Qt::Key_Delete},
        {QStringLiteral("delete"), Qt::Key_Delete},     {QStringLiteral("ins"), Qt::Key_Insert},
        {QStringLiteral("insert"), Qt::Key_Insert},     {QStringLiteral("home"), Qt::Key_Home},
        {QStringLiteral("end"), Qt::Key_End},           {QStringLiteral("pgup"), Qt::Key_PageUp},
        {QStringLiteral("pageup"), Qt::Key_PageUp},     {QStringLiteral("pgdn"), Qt::Key_PageDown},
        {QStringLiteral("pagedown"), Qt::Key_PageDown}, {QStringLiteral("up"), Qt::Key_Up},
        {QStringLiteral("down"), Qt::Key_Down},         {QStringLiteral("left"), Qt::Key_Left},
        {QStringLiteral("right"), Qt::Key_Right},       {QStringLiteral("plus"), Qt::Key_Plus},
        {QStringLiteral("minus"), Qt::Key_Minus},       {QStringLiteral("comma"), Qt::Key_Comma},
        {QStringLiteral("period"), Qt::Key_Period},
    };
    return keys;
}

// Looked up after "kp_" is cut off. "enter" is Key_Enter here but Key_Return in namedKeys, as Qt
// tells the two keys apart.
const QHash<QString, int>& keypadKeys()
{
    static const QHash<QString, int> keys = {
        {QStringLiteral("add"), Qt::Key_Plus},      {QStringLiteral("subtract"), Qt::Key_Minus},
        {QStringLiteral("multiply"), Qt::Key_Asterisk}, {QStringLiteral("divide"), Qt::Key_Slash},
        {QStringLiteral("decimal"), Qt::Key_Period}, {QStringLiteral("enter"), Qt::Key_Enter},
    };
    return keys;
}

// Every part but the last must be a modifier and the last must be a key: "ctrl+shift+f5" gives
// Control and Shift with Key_F5, while "ctrl" alone or "a+b" gives nullopt.
std::optional<QKeyCombination> parseChord(const QString& chord)
{
    const QStringList parts = chord.split(QLatin1Char('+'));
    Qt::KeyboardModifiers modifiers;
    std::optional<int> key;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString part = parts.at(i).trimmed().toLower();
        const bool last = i == parts.size() - 1;
        if (!last) {
            if (part == QLatin1String("ctrl") || part == QLatin1String("control"))
                modifiers |= Qt::ControlModifier;
            else if (part == QLatin1String("shift"))
                modifiers |= Qt::ShiftModifier;
            else if (part == QLatin1String("alt"))
                modifiers |= Qt::AltModifier;
            else if (part == QLatin1String("meta"))
                modifiers |= Qt::MetaModifier;
            else
                return std::nullopt;
            continue;
        }
        // The ASCII test keeps out letters such as "é", for which the offset from 'a' would give
        // an unrelated key code. "d" becomes Key_A + 3, which is Key_D.
        if (part.size() == 1 && part.at(0).unicode() < 128 && part.at(0).isLetterOrNumber()) {
            key = part.at(0).isLetter() ? Qt::Key_A + (part.at(0).unicode() - 'a') : Qt::Key_0 + (part.at(0).unicode() - '0');
        } else if (part.startsWith(QLatin1Char('f')) && part.size() > 1) {
            // A lone "f" was already taken as the letter above. "f5" gives Key_F1 + 4; "f0", "f36"
            // and "fx" are refused.
            bool ok = false;
            const int n = part.mid(1).toInt(&ok);
            if (!ok || n < 1 || n > 35)
                return std::nullopt;
            key = Qt::Key_F1 + (n - 1);
        } else if (part.startsWith(QLatin1String("kp_"))) {
            const QString name = part.mid(3);
            // The keypad's 5 has the same key code as the 5 of the main row; this modifier is what
            // tells them apart.
            modifiers |= Qt::KeypadModifier;
            if (name.size() == 1 && name.at(0).isDigit())
                key = Qt::Key_0 + (name.at(0).unicode() - '0');
            else if (keypadKeys().contains(name))
                key = keypadKeys().value(name);
            else
                return std::nullopt;
        } else if (namedKeys().contains(part)) {
            key = namedKeys().value(part);
        } else {
            return std::nullopt;
        }
    }
    if (!key)
        return std::nullopt;
    return QKeyCombination(modifiers, Qt::Key(*key));
}

} // namespace

std::optional<std::vector<QKeyCombination>> parseKeys(const QString& text)
{
    std::vector<QKeyCombination> out;
    // Empty parts are skipped, so repeated blanks between chords do no harm; a text of blanks only
    // ends as nullopt below.
    for (const QString& chord : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const auto key = parseChord(chord);
        if (!key)
            return std::nullopt;
        out.push_back(*key);
    }
    if (out.empty())
        return std::nullopt;
    return out;
}

QString keyText(QKeyCombination combination)
{
    const int key = combination.key();
    const Qt::KeyboardModifiers mods = combination.keyboardModifiers();
    // A shortcut types nothing, so Ctrl+A carries no "a" that an edit box could insert. Shift is
    // left out of the test because it only changes the letter's case.
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        const QChar c(char16_t('a' + (key - Qt::Key_A)));
        return (mods & Qt::ShiftModifier) ? QString(c.toUpper()) : QString(c);
    }
    // Qt's codes for these keys equal their character codes, so the code can be used as the
    // character. Shift is ignored here: Shift+1 still gives "1".
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Plus || key == Qt::Key_Minus
        || key == Qt::Key_Asterisk || key == Qt::Key_Slash || key == Qt::Key_Period || key == Qt::Key_Comma
        || key == Qt::Key_Space)
        return QString(QChar(char16_t(key)));
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return QStringLiteral("\r");
    if (key == Qt::Key_Tab)
        return QStringLiteral("\t");
    if (key == Qt::Key_Escape)
        return QString(QChar(27));
    if (key == Qt::Key_Backspace)
        return QString(QChar(8));
    return {};
}

std::optional<UiPath> parseUiPath(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.isEmpty() || parts.first().trimmed().isEmpty())
        return std::nullopt;
    UiPath path;
    path.window = parts.first().trimmed();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString part = parts.at(i).trimmed();
        if (part.isEmpty())
            return std::nullopt;
        PathElement element;
        // The last colon splits name and index: "cmdPlay:2" gives "cmdPlay" and 2. A colon in
        // first place belongs to the name, and "cmdPlay:" is refused since nothing numeric
        // follows.
        const qsizetype colon = part.lastIndexOf(QLatin1Char(':'));
        if (colon > 0) {
            bool ok = false;
            const int index = part.mid(colon + 1).toInt(&ok);
            if (!ok || index < 0)
                return std::nullopt;
            element.name = part.left(colon);
            element.index = index;
        } else {
            element.name = part;
        }
        path.elements.push_back(element);
    }
    return path;
}

std::optional<std::vector<int>> parseNumbers(const QString& text, int count)
{
    // Splitting an empty text still gives one empty part, which fails as a number, so empty input
    // gives nullopt even for a count of 1.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != count)
        return std::nullopt;
    std::vector<int> out;
    for (const QString& part : parts) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
        out.push_back(n);
    }
    return out;
}

UiArg parseUiArg(const QString& text)
{
    UiArg arg;
    if (text.trimmed().isEmpty())
        return arg;
    // "7" is One, "3,4" is Two, and "1,2,3" fits neither and becomes Text. An item whose caption
    // is a plain number therefore cannot be named by its text.
    if (const auto one = parseNumbers(text, 1)) {
        arg.kind = UiArg::Kind::One;
        arg.a = one->at(0);
        return arg;
    }
    if (const auto two = parseNumbers(text, 2)) {
        arg.kind = UiArg::Kind::Two;
        arg.a = two->at(0);
        arg.b = two->at(1);
        return arg;
    }
    arg.kind = UiArg::Kind::Text;
    // The text is kept with its outer blanks, because items are compared exactly.
    arg.text = text;
    return arg;
}

bool matchesMenuStep(const QString& objectName, const QString& caption, const QString& step)
{
    // Without the test for an empty name an unnamed entry would match an empty step.
    if (!objectName.isEmpty() && objectName.compare(step, Qt::CaseInsensitive) == 0)
        return true;
    QString plain = caption;
    plain.remove(QLatin1Char('&'));
    return !plain.isEmpty() && plain.compare(step, Qt::CaseInsensitive) == 0;
}

} // namespace tavik::lookfeel::automation
