// Build tool: makes the installed card-set files and their tiny pictures.
//
//   cardset-gen text --in SRC --out FILE
//   cardset-gen jpg --out FILE --color #rrggbb [--label TEXT]
//
// "text" turns a UTF-8 source (LF line ends) into a Windows-1252 file whose every line ends with
// CR LF; a character Windows-1252 lacks fails the build. "jpg" draws a small card-shaped JPEG
// filled with the colour and a darker frame; the label only varies the picture's bytes.
#include "platform/Cp1252.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QImage>
#include <QSaveFile>
#include <QStringList>
#include <cstdio>

namespace {

using namespace tavik;

int Fail(const QString& message)
{
    std::fprintf(stderr, "cardset-gen: %s\n", qPrintable(message));
    return 1;
}

QString Option(const QStringList& args, const QString& name)
{
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : QString();
}

int MakeText(const QStringList& args)
{
    const QString in = Option(args, QStringLiteral("--in"));
    const QString out = Option(args, QStringLiteral("--out"));
    QFile source(in);
    if (in.isEmpty() || out.isEmpty() || !source.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("cannot read ") + in);
    QString text = QString::fromUtf8(source.readAll());
    text.remove(u'\r');
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QString joined;
    for (const QString& line : lines) {
        for (const QChar c : line) {
            unsigned char byte = 0;
            if (!platform::Cp1252::fromChar(c, byte))
                return Fail(QStringLiteral("%1: character U+%2 has no Windows-1252 form")
                                .arg(in)
                                .arg(c.unicode(), 4, 16, QLatin1Char('0')));
        }
        joined += line + QStringLiteral("\r\n");
    }
    QDir().mkpath(QFileInfo(out).path());
    QSaveFile file(out);
    if (!file.open(QIODevice::WriteOnly))
        return Fail(QStringLiteral("cannot write ") + out);
    file.write(platform::Cp1252::encode(joined));
    return file.commit() ? 0 : Fail(QStringLiteral("cannot write ") + out);
}

int MakeJpeg(const QStringList& args)
{
    const QString out = Option(args, QStringLiteral("--out"));
    const QColor color(Option(args, QStringLiteral("--color")));
    const QString label = Option(args, QStringLiteral("--label"));
    if (out.isEmpty() || !color.isValid())
        return Fail(QStringLiteral("jpg needs --out and a valid --color"));
    QImage image(20, 28, QImage::Format_RGB32);
    image.fill(color.darker(160));
    const QRgb fill = color.rgb();
    for (int y = 2; y < image.height() - 2; ++y)
        for (int x = 2; x < image.width() - 2; ++x)
            image.setPixel(x, y, fill);
    // A few pixels from the label so that every picture differs.
    const QByteArray seed = label.toUtf8();
    for (qsizetype i = 0; i < seed.size() && i < 16; ++i)
        image.setPixel(4 + int(i % 12), 4 + int(i / 12) * 2, qRgb(uchar(seed.at(i)), 255 - uchar(seed.at(i)), 128));
    QDir().mkpath(QFileInfo(out).path());
    QSaveFile file(out);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "JPEG", 85))
        return Fail(QStringLiteral("cannot write ") + out);
    return file.commit() ? 0 : Fail(QStringLiteral("cannot write ") + out);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return Fail(QStringLiteral("usage: cardset-gen text|jpg ..."));
    if (args.first() == QLatin1String("text"))
        return MakeText(args);
    if (args.first() == QLatin1String("jpg"))
        return MakeJpeg(args);
    return Fail(QStringLiteral("unknown command ") + args.first());
}
