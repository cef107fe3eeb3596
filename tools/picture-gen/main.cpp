// Makes the installed pictures: the colour frames shown in place of a missing card picture, the
// default card back, and large pictures of the starter cards named on the command line (drawn
// from their rows in the starter database source).
//
//   picture-gen --seed data/db/seed.sql --out <share dir> --ids 50615001,50615003,...

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr int kWidth = 223;
constexpr int kHeight = 310;

struct StarterCard {
    QString title;
    QString colour;
    QString type;
};

QColor FrameColour(const QString& letter)
{
    static const QHash<QString, QColor> colours = {
        {QStringLiteral("R"), QColor(178, 44, 32)},   {QStringLiteral("G"), QColor(38, 120, 52)},
        {QStringLiteral("U"), QColor(36, 82, 168)},   {QStringLiteral("W"), QColor(226, 220, 196)},
        {QStringLiteral("B"), QColor(42, 36, 40)},    {QStringLiteral("Z"), QColor(196, 160, 52)},
        {QStringLiteral("A"), QColor(140, 140, 150)},
    };
    return colours.value(letter, QColor(140, 140, 150));
}

// The SQL text literals and numbers of one VALUES (...) list.
QStringList SqlValues(const QString& line)
{
    QStringList values;
    const qsizetype start = line.indexOf(QStringLiteral("VALUES ("));
    if (start < 0)
        return values;
    QString current;
    bool quoted = false;
    for (qsizetype i = start + 8; i < line.size(); ++i) {
        const QChar ch = line.at(i);
        if (quoted) {
            if (ch == u'\'' && i + 1 < line.size() && line.at(i + 1) == u'\'') {
                current += u'\'';
                ++i;
            } else if (ch == u'\'') {
                quoted = false;
            } else {
                current += ch;
            }
        } else if (ch == u'\'') {
            quoted = true;
        } else if (ch == u',' || ch == u')') {
            values << current.trimmed();
            current.clear();
            if (ch == u')')
                break;
        } else {
            current += ch;
        }
    }
    return values;
}

QHash<qint64, StarterCard> ReadSeed(const QString& path)
{
    QHash<qint64, StarterCard> cards;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return cards;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (!line.startsWith(QStringLiteral("INSERT INTO tblCards ")))
            continue;
        const QStringList values = SqlValues(line);
        if (values.size() < 5)
            continue;
        bool ok = false;
        const qint64 id = values.at(0).toLongLong(&ok);
        if (ok)
            cards.insert(id, {values.at(1), values.at(4), QString()});
    }
    return cards;
}

QString LargePath(qint64 id)
{
    QString padded = QString::number(id);
    if (padded.size() < 5)
        padded = padded.rightJustified(5, u'0');
    return QStringLiteral("db/largejpg/") + padded.left(padded.size() - 3) + QStringLiteral("XXX/") + padded
           + QStringLiteral(".jpg");
}

bool Save(const QImage& image, const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    if (!image.save(path, "JPG", 88)) {
        std::fprintf(stderr, "picture-gen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// A card-shaped frame of one colour with an empty art box and text box.
QImage Frame(const QColor& colour)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient body(0, 0, kWidth, kHeight);
    body.setColorAt(0, colour.lighter(130));
    body.setColorAt(1, colour.darker(130));
    p.setBrush(body);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(6, 6, kWidth - 12, kHeight - 12), 10, 10);
    p.setBrush(QColor(20, 20, 20, 90));
    p.drawRect(QRectF(18, 40, kWidth - 36, 130));
    p.setBrush(QColor(250, 246, 232, 200));
    p.drawRect(QRectF(18, 182, kWidth - 36, 104));
    return image;
}

QImage CardBack()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(QColor(24, 16, 10));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(92, 58, 30));
    p.setPen(QPen(QColor(200, 160, 90), 3));
    p.drawRoundedRect(QRectF(10, 10, kWidth - 20, kHeight - 20), 12, 12);
    p.setBrush(QColor(150, 40, 30));
    p.drawEllipse(QRectF(36, 70, kWidth - 72, kHeight - 140));
    p.setPen(QColor(240, 220, 170));
    QFont font = p.font();
    font.setPointSize(20);
    font.setBold(true);
    p.setFont(font);
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Tavik"));
    return image;
}

QImage CardPicture(const StarterCard& card, qint64 id)
{
    QImage image = Frame(FrameColour(card.colour.isEmpty() ? QStringLiteral("A") : card.colour));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Art: a few shapes seeded by the id, so every card looks different.
    const QColor art = FrameColour(card.colour).lighter(160);
    for (int i = 0; i < 5; ++i) {
        const int x = 24 + int((id * (i + 3)) % 120);
        const int y = 46 + int((id * (i + 7)) % 80);
        p.setBrush(art.darker(100 + 15 * i));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPoint(x, y), 14 + i * 3, 10 + i * 2);
    }
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPointSize(9);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(14, 12, kWidth - 28, 24), Qt::AlignVCenter | Qt::AlignLeft, card.title);
    p.setPen(Qt::black);
    font.setBold(false);
    font.setPointSize(7);
    p.setFont(font);
    p.drawText(QRectF(24, 188, kWidth - 48, 90), Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap,
               QStringLiteral("#") + QString::number(id));
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("starter database source"),
                                        QStringLiteral("file"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("installed data folder"),
                                       QStringLiteral("folder"));
    const QCommandLineOption idsOption(QStringLiteral("ids"), QStringLiteral("card ids, comma separated"),
                                       QStringLiteral("list"));
    parser.addOptions({seedOption, outOption, idsOption});
    parser.process(app);
    const QString out = parser.value(outOption);
    if (out.isEmpty()) {
        std::fprintf(stderr, "picture-gen: --out is required\n");
        return 2;
    }

    bool ok = true;
    for (const char* letter : {"r", "g", "u", "w", "b", "z", "a"}) {
        const QString upper = QString::fromLatin1(letter).toUpper();
        ok = Save(Frame(FrameColour(upper)), out + QStringLiteral("/Images/") + QLatin1String(letter)
                                                 + QStringLiteral("frm.jpg"))
             && ok;
    }
    ok = Save(CardBack(), out + QStringLiteral("/Images/CardBacks/Default.jpg")) && ok;

    const QHash<qint64, StarterCard> cards = ReadSeed(parser.value(seedOption));
    const QStringList ids = parser.value(idsOption).split(u',', Qt::SkipEmptyParts);
    for (const QString& text : ids) {
        bool isNumber = false;
        const qint64 id = text.trimmed().toLongLong(&isNumber);
        if (!isNumber || !cards.contains(id)) {
            std::fprintf(stderr, "picture-gen: no starter card %s\n", qPrintable(text));
            ok = false;
            continue;
        }
        ok = Save(CardPicture(cards.value(id), id), out + u'/' + LargePath(id)) && ok;
    }
    return ok ? 0 : 1;
}
