// Makes the installed pictures: the colour frames shown in place of a missing card picture, the
// default card back, and large pictures of the starter cards named on the command line (drawn
// from their rows in the starter database source). With --kit it draws the look-and-feel
// pictures instead: the button sets of Buttons (each face with its "ro" twin), the table
// backgrounds, further card backs, the programs' icons and logos, and the colour symbols of the
// card search (Images/Color*.bmp).
//
//   picture-gen --seed data/db/seed.sql --out <share dir> --ids 50615001,50615003,...
//   picture-gen --kit --out <share dir>

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>

#include <cstdio>

namespace {

// Size in pixels shared by frames, card backs and card pictures. The fixed offsets in their
// drawing code assume it, so a change here means checking those boxes too.
constexpr int kWidth = 223;
constexpr int kHeight = 310;

// The fields are plain text from the seed; colour is the letter that FrameColour looks up.
struct StarterCard {
    QString title;
    QString colour;
    QString type;
};

// The keys are capital letters, so callers must pass upper case. An empty or unlisted letter gets
// the same grey as "A".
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
    // Walks the list one character at a time with a quoted flag. For VALUES (7, 'O''Neil', NULL)
    // it returns 7, O'Neil and NULL: the quotes are dropped and the blanks after the commas
    // trimmed. A line without the marker gives an empty list.
    QStringList values;
    const qsizetype start = line.indexOf(QStringLiteral("VALUES ("));
    if (start < 0)
        return values;
    QString current;
    bool quoted = false;
    // 8 is the length of "VALUES (", so the scan begins at the first value.
    for (qsizetype i = start + 8; i < line.size(); ++i) {
        const QChar ch = line.at(i);
        if (quoted) {
            // A doubled quote stands for one quote inside the text. It must be tested before the
            // closing quote, or the literal would end halfway; the extra step skips the second of
            // the pair.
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

// Works line by line, so each row must be an INSERT that starts its line and has all its values on
// it. An unreadable file gives an empty result without a message; when an id comes twice, the
// later row replaces the earlier.
QHash<qint64, StarterCard> ReadSeed(const QString& path)
{
    QHash<qint64, StarterCard> cards;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return cards;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // The blank after the table name keeps out tables whose names merely begin the same way.
        if (!line.startsWith(QStringLiteral("INSERT INTO tblCards ")))
            continue;
        const QStringList values = SqlValues(line);
        // The fifth value is the last one used below, so a shorter list is skipped before it is
        // indexed.
        if (values.size() < 5)
            continue;
        bool ok = false;
        const qint64 id = values.at(0).toLongLong(&ok);
        if (ok)
            cards.insert(id, {values.at(1), values.at(4), QString()});
    }
    return cards;
}

// Groups pictures in folders by thousands: the last three digits of the id become XXX in the
// folder name. 50615001 gives db/largejpg/50615XXX/50615001.jpg, and 42 is first padded to 00042,
// giving db/largejpg/00XXX/00042.jpg.
QString LargePath(qint64 id)
{
    QString padded = QString::number(id);
    if (padded.size() < 5)
        padded = padded.rightJustified(5, u'0');
    return QStringLiteral("db/largejpg/") + padded.left(padded.size() - 3) + QStringLiteral("XXX/") + padded
           + QStringLiteral(".jpg");
}

// Creates the folder first, because saving an image does not make missing folders. A failure is
// printed here, so callers need only pass the result on.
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
    // The black stays visible as a 6 pixel border and in the corners outside the rounded body. The
    // fill is also needed because a new image starts with undefined pixels.
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient body(0, 0, kWidth, kHeight);
    body.setColorAt(0, colour.lighter(130));
    body.setColorAt(1, colour.darker(130));
    p.setBrush(body);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(6, 6, kWidth - 12, kHeight - 12), 10, 10);
    // Both boxes are partly transparent, so the body colour tints them. CardPicture places its
    // shapes, title and number by these same coordinates; move them together.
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
    // The pen set for the border is still active, so the oval gets the same gold rim.
    p.drawEllipse(QRectF(36, 70, kWidth - 72, kHeight - 140));
    p.setPen(QColor(240, 220, 170));
    QFont font = p.font();
    font.setPointSize(20);
    font.setBold(true);
    p.setFont(font);
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Tavik"));
    return image;
}

// Draws on top of a fresh Frame and uses no random source, so the same card and id give the same
// shapes on every run.
QImage CardPicture(const StarterCard& card, qint64 id)
{
    QImage image = Frame(FrameColour(card.colour.isEmpty() ? QStringLiteral("A") : card.colour));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Art: a few shapes seeded by the id, so every card looks different.
    const QColor art = FrameColour(card.colour).lighter(160);
    for (int i = 0; i < 5; ++i) {
        // For an id of zero or more the centres fall at x 24 to 143 and y 46 to 125, inside the
        // art box. With id 50615001 and i = 0, the remainders are 3 and 47, so the first centre is
        // (27, 93).
        const int x = 24 + int((id * (i + 3)) % 120);
        const int y = 46 + int((id * (i + 7)) % 80);
        // A factor of 100 leaves the colour as it is, so the first ellipse is the lightest. Later
        // ones are larger, darker and painted over it, up to a factor of 160.
        p.setBrush(art.darker(100 + 15 * i));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPoint(x, y), 14 + i * 3, 10 + i * 2);
    }
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPointSize(9);
    font.setBold(true);
    p.setFont(font);
    // The title goes into the strip above the art box, which starts at y = 40. There is no wrap
    // flag, unlike for the text below.
    p.drawText(QRectF(14, 12, kWidth - 28, 24), Qt::AlignVCenter | Qt::AlignLeft, card.title);
    p.setPen(Qt::black);
    font.setBold(false);
    font.setPointSize(7);
    p.setFont(font);
    p.drawText(QRectF(24, 188, kWidth - 48, 90), Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap,
               QStringLiteral("#") + QString::number(id));
    return image;
}

// A button face: a bevelled gradient of the set's colour; the roll-over twin is the pressed look
// (gradient turned over, darker rim).
QImage ButtonFace(const QColor& base, bool rollOver, bool ridged)
{
    constexpr int w = 120;
    constexpr int h = 40;
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(base.darker(rollOver ? 170 : 140));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient body(0, 0, 0, h);
    body.setColorAt(0, rollOver ? base.darker(125) : base.lighter(135));
    // The middle stop is the plain colour in both looks; only the two ends trade light for dark.
    body.setColorAt(0.5, base);
    body.setColorAt(1, rollOver ? base.lighter(130) : base.darker(130));
    p.setBrush(body);
    p.setPen(QPen(rollOver ? base.darker(200) : base.lighter(160), 2));
    p.drawRoundedRect(QRectF(2, 2, w - 4, h - 4), 7, 7);
    if (ridged) {
        p.setPen(QPen(base.lighter(rollOver ? 110 : 150), 1));
        for (int x = 10; x < w - 8; x += 9)
            p.drawLine(QPointF(x, 8), QPointF(x - 6, h - 8));
    }
    return image;
}

// Like Save, but the caller picks the format and the quality is left at its default. Qt must have
// a writer for that format, or saving fails and is reported.
bool SaveAs(const QImage& image, const QString& path, const char* format)
{
    QDir().mkpath(QFileInfo(path).path());
    if (!image.save(path, format)) {
        std::fprintf(stderr, "picture-gen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Colour a lies at the centre and b at the corners.
QImage Background(const QColor& a, const QColor& b, int rings)
{
    QImage image(1024, 768, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // 640 is exactly the distance from the centre to a corner, since 512 and 384 squared add up to
    // 640 squared. The gradient therefore ends right at the corners.
    QRadialGradient felt(512, 384, 640);
    felt.setColorAt(0, a);
    felt.setColorAt(1, b);
    p.fillRect(image.rect(), felt);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < rings; ++i) {
        p.setPen(QPen(QColor(255, 255, 255, 18), 2));
        // The ovals grow by 70 across and 50 down. Six rings reach radii of 470 and 330; an eighth
        // would have a vertical radius of 430 and be cut by the edge, which is 384 from the
        // centre.
        p.drawEllipse(QPointF(512, 384), 120.0 + i * 70, 80.0 + i * 50);
    }
    return image;
}

QImage PatternBack(const QColor& ground, const QColor& ink, bool waves)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(ground.darker(160));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(ground);
    p.setPen(QPen(ink, 3));
    p.drawRoundedRect(QRectF(10, 10, kWidth - 20, kHeight - 20), 12, 12);
    p.setPen(QPen(ink, 2));
    for (int i = 0; i < 9; ++i) {
        // Nine rows from y = 40 to y = 264. A straight line drops 20 more, so the last one ends at
        // 284, above the lower border.
        const double y = 40 + i * 28;
        if (waves) {
            QPainterPath path(QPointF(24, y));
            for (int x = 24; x < kWidth - 24; x += 20)
                path.quadTo(QPointF(x + 10, y + (x / 20 % 2 ? 10 : -10)), QPointF(x + 20, y));
            p.drawPath(path);
        } else {
            p.drawLine(QPointF(24, y), QPointF(kWidth - 24, y + 20));
        }
    }
    return image;
}

// The program's logo: a card fan with the program's initials.
QImage Logo(const QColor& colour, const QString& letters, int size)
{
    // The alpha channel leaves the area around the fan transparent, which icons need. For a format
    // without alpha the caller must paint the result on a ground of its own, as Kit does.
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // All measures are given for a 128 pixel square and scaled by s: 0.25 for a 32 pixel icon, 2
    // for a 256 pixel logo.
    const double s = size / 128.0;
    for (int i = 0; i < 3; ++i) {
        // Each card turns about the same point, at -18, 0 and 18 degrees. Without the save and
        // restore the moves and turns would add up from card to card.
        p.save();
        p.translate(64 * s, 70 * s);
        p.rotate(-18 + i * 18);
        p.setBrush(i == 1 ? colour : colour.darker(130 + i * 10));
        p.setPen(QPen(Qt::white, 3 * s));
        p.drawRoundedRect(QRectF(-26 * s, -46 * s, 52 * s, 76 * s), 6 * s, 6 * s);
        p.restore();
    }
    p.setPen(Qt::white);
    QFont font = p.font();
    // Sizing in pixels ties the letters to the image and not to the screen resolution. The cast
    // cuts down, so a 16 pixel icon gets 3; a size below 5 would give 0, which is not a valid font
    // size.
    font.setPixelSize(int(30 * s));
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(0, 40 * s, size, 50 * s), Qt::AlignCenter, letters);
    return image;
}

// A colour's round symbol for the card search: a shaded disc of the colour with its letter, or
// for the whole mana cost a disc of the five colours.
QImage ColourSymbol(const QColor& colour, const QString& letter, bool wheel)
{
    constexpr int kSize = 48;
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(QColor(236, 232, 222));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The 3 pixel margin leaves room for the outline, whose 2 pixel pen reaches 1 pixel beyond the
    // disc.
    const QRectF disc(3, 3, kSize - 6, kSize - 6);
    if (wheel) {
        const QColor five[] = {QColor(236, 228, 190), QColor(44, 96, 184), QColor(48, 40, 44), QColor(190, 52, 36),
                               QColor(44, 132, 60)};
        for (int i = 0; i < 5; ++i) {
            p.setPen(Qt::NoPen);
            p.setBrush(five[i]);
            // Qt counts pie angles in sixteenths of a degree, counter-clockwise from three
            // o'clock. The first slice thus starts at the top, and five slices of 72 degrees close
            // the circle.
            p.drawPie(disc, (90 + i * 72) * 16, 72 * 16);
        }
    } else {
        // The light centre sits up and to the left of the middle, which makes the disc look round.
        QRadialGradient shade(kSize * 0.38, kSize * 0.34, kSize * 0.6);
        shade.setColorAt(0, colour.lighter(150));
        shade.setColorAt(1, colour.darker(120));
        p.setPen(Qt::NoPen);
        p.setBrush(shade);
        p.drawEllipse(disc);
    }
    // Without this the outline's ellipse would be filled with the last brush and cover the shading
    // or the slices.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(40, 36, 32), 2));
    p.drawEllipse(disc);
    if (!letter.isEmpty()) {
        QFont font = p.font();
        font.setPixelSize(24);
        font.setBold(true);
        p.setFont(font);
        // Picks dark ink on light discs and light ink on dark ones. Lightness is the mean of the
        // largest and smallest channel: White has (236 + 190) / 2 = 213 and gets dark ink, Multi
        // has (212 + 56) / 2 = 134 and gets light ink.
        p.setPen(colour.lightness() > 150 ? QColor(40, 36, 32) : QColor(250, 248, 240));
        p.drawText(disc, Qt::AlignCenter, letter);
    }
    return image;
}

bool ColourSymbols(const QString& out)
{
    const struct {
        const char* name;
        QColor colour;
        const char* letter;
    } symbols[] = {{"White", QColor(236, 228, 190), "W"}, {"Blue", QColor(44, 96, 184), "U"},
                   {"Green", QColor(44, 132, 60), "G"},   {"Red", QColor(190, 52, 36), "R"},
                   {"Black", QColor(48, 40, 44), "B"},    {"Land", QColor(150, 112, 70), "L"},
                   {"Multi", QColor(212, 172, 56), "M"},  {"Colorless", QColor(160, 160, 168), "C"}};
    bool ok = true;
    // The save stands to the left of &&, so it runs even after an earlier failure: one bad file
    // does not stop the rest, yet the result stays false. Kit and main keep to the same order.
    for (const auto& s : symbols)
        ok = SaveAs(ColourSymbol(s.colour, QLatin1String(s.letter), false),
                    out + QStringLiteral("/Images/Color") + QLatin1String(s.name) + QStringLiteral(".bmp"), "BMP")
             && ok;
    // The wheel uses its own five colours, and with no letter to draw the colour passed here has
    // no effect.
    return SaveAs(ColourSymbol(QColor(236, 232, 222), QString(), true), out + QStringLiteral("/Images/ColorAll.bmp"), "BMP")
           && ok;
}

// Tries every picture and returns true only when all were written. File names are built from the
// tables below, so renaming an entry renames its file.
bool Kit(const QString& out)
{
    struct Set {
        const char* name;
        QColor colour;
        bool ridged;
    };
    const Set sets[] = {{"Default", QColor(118, 118, 126), false}, {"Red", QColor(170, 40, 36), false},
                        {"Blue", QColor(44, 84, 170), false},      {"Green", QColor(48, 132, 60), false},
                        {"White", QColor(236, 236, 240), false},   {"Black", QColor(36, 36, 40), false},
                        {"Slate", QColor(70, 96, 110), true}};
    bool ok = true;
    for (const Set& set : sets) {
        // A set name is the stem of two files: Red gives Buttons/Red.bmp and Buttons/Redro.bmp.
        const QString base = out + QStringLiteral("/Buttons/") + QLatin1String(set.name);
        ok = SaveAs(ButtonFace(set.colour, false, set.ridged), base + QStringLiteral(".bmp"), "BMP") && ok;
        ok = SaveAs(ButtonFace(set.colour, true, set.ridged), base + QStringLiteral("ro.bmp"), "BMP") && ok;
    }
    ok = Save(Background(QColor(40, 96, 60), QColor(12, 40, 24), 6), out + QStringLiteral("/Images/Default.jpg")) && ok;
    ok = Save(Background(QColor(92, 64, 120), QColor(24, 16, 40), 4), out + QStringLiteral("/Images/background.jpg"))
         && ok;
    ok = Save(PatternBack(QColor(30, 70, 120), QColor(210, 230, 250), true),
              out + QStringLiteral("/Images/CardBacks/Tide.jpg"))
         && ok;
    ok = Save(PatternBack(QColor(120, 40, 20), QColor(250, 200, 120), false),
              out + QStringLiteral("/Images/CardBacks/Ember.jpg"))
         && ok;
    const struct {
        const char* name;
        QColor colour;
        const char* letters;
    } programs[] = {{"Tavik", QColor(150, 40, 30), "T"}, {"TavikChat", QColor(36, 90, 160), "TC"}};
    for (const auto& program : programs) {
        const QString base = out + QStringLiteral("/Images/") + QLatin1String(program.name);
        ok = SaveAs(Logo(program.colour, QLatin1String(program.letters), 32), base + QStringLiteral(".ico"), "ICO") && ok;
        // JPEG has no transparency, so the logo is laid on an opaque cream ground first.
        QImage logo(256, 256, QImage::Format_RGB32);
        logo.fill(QColor(250, 246, 236));
        // The temporary painter is gone at the end of this statement, so painting has finished
        // before the image is saved.
        QPainter(&logo).drawImage(0, 0, Logo(program.colour, QLatin1String(program.letters), 256));
        ok = Save(logo, base + QStringLiteral(".jpg")) && ok;
    }
    // The chat program's icon lists: large (32) and small (16) icons of both programs and of the
    // predecessor, online in colour and offline in grey.
    const struct {
        // File stems of the 32 pixel and the 16 pixel icon, without folder or extension.
        const char* large;
        const char* small;
        QColor colour;
        const char* letters;
    } icons[] = {{"Tavik", "TavikSmall", QColor(150, 40, 30), "T"},
                 {"TavikOffline", "TavikOfflineSmall", QColor(110, 110, 110), "T"},
                 {"Ruze", "DoziSmall", QColor(60, 120, 70), "C"},
                 {"DoziOffline", "DoziOfflineSmall", QColor(110, 110, 110), "C"},
                 {"TavikChat", "TavikChatSmall", QColor(36, 90, 160), "TC"},
                 {"TavikChatOffline", "TavikChatOfflineSmall", QColor(110, 110, 110), "TC"}};
    for (const auto& icon : icons) {
        const QString dir = out + QStringLiteral("/Images/");
        // The loop over programs has already written these two large icons with the same colour
        // and letters, so only their small ones are still needed. Wrapping both sides compares the
        // text, not the pointers.
        if (QLatin1String(icon.large) != QLatin1String("Tavik") && QLatin1String(icon.large) != QLatin1String("TavikChat"))
            ok = SaveAs(Logo(icon.colour, QLatin1String(icon.letters), 32), dir + QLatin1String(icon.large) + QStringLiteral(".ico"), "ICO") && ok;
        ok = SaveAs(Logo(icon.colour, QLatin1String(icon.letters), 16), dir + QLatin1String(icon.small) + QStringLiteral(".ico"), "ICO") && ok;
    }
    return ColourSymbols(out) && ok;
}

} // namespace

// Returns 2 when the output folder is not given, 1 when a picture or an id failed, and 0
// otherwise.
int main(int argc, char** argv)
{
    // Has to come before the application object, which chooses its platform plugin when it is
    // built. Offscreen lets the tool run without a display; a value already set by the user is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Drawing text needs this object, since Qt's fonts depend on it.
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("starter database source"),
                                        QStringLiteral("file"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("installed data folder"),
                                       QStringLiteral("folder"));
    const QCommandLineOption idsOption(QStringLiteral("ids"), QStringLiteral("card ids, comma separated"),
                                       QStringLiteral("list"));
    const QCommandLineOption kitOption(QStringLiteral("kit"), QStringLiteral("the look-and-feel pictures"));
    parser.addOptions({seedOption, outOption, idsOption, kitOption});
    // Prints a message and ends the program itself when an option is unknown or lacks its value.
    parser.process(app);
    const QString out = parser.value(outOption);
    if (out.isEmpty()) {
        std::fprintf(stderr, "picture-gen: --out is required\n");
        return 2;
    }
    // With --kit, any --seed and --ids are ignored and the card pictures are not made.
    if (parser.isSet(kitOption))
        return Kit(out) ? 0 : 1;

    bool ok = true;
    for (const char* letter : {"r", "g", "u", "w", "b", "z", "a"}) {
        // The table in FrameColour has capitals while the file names use the small letter: "r"
        // gives Images/rfrm.jpg.
        const QString upper = QString::fromLatin1(letter).toUpper();
        ok = Save(Frame(FrameColour(upper)), out + QStringLiteral("/Images/") + QLatin1String(letter)
                                                 + QStringLiteral("frm.jpg"))
             && ok;
    }
    ok = Save(CardBack(), out + QStringLiteral("/Images/CardBacks/Default.jpg")) && ok;

    // Without a readable seed the map is empty, so each id asked for is then reported as unknown.
    const QHash<qint64, StarterCard> cards = ReadSeed(parser.value(seedOption));
    // Skipping empty parts allows a trailing comma and makes a missing --ids an empty list, in
    // which case just the frames and the card back are written.
    const QStringList ids = parser.value(idsOption).split(u',', Qt::SkipEmptyParts);
    for (const QString& text : ids) {
        bool isNumber = false;
        const qint64 id = text.trimmed().toLongLong(&isNumber);
        // A wrong id makes the exit status 1, but the remaining ids are still drawn.
        if (!isNumber || !cards.contains(id)) {
            std::fprintf(stderr, "picture-gen: no starter card %s\n", qPrintable(text));
            ok = false;
            continue;
        }
        ok = Save(CardPicture(cards.value(id), id), out + u'/' + LargePath(id)) && ok;
    }
    return ok ? 0 : 1;
}
