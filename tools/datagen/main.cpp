// tavik-datagen: makes the installed language, feature and version files and the deck editor's
// factory layout from their UTF-8 sources in data/, checks that the language source holds every
// text id the code uses, and checks the includes and the links between the libraries against the
// allowed layers.
//
//   tavik-datagen lang   <texts.tsv> <Language.dat>
//   tavik-datagen list   <source.txt> <File.dat|Original.del>
//   tavik-datagen check  <texts.tsv> <source root>
//   tavik-datagen layers <docs/layers.txt> <source root>
//   tavik-datagen links  <docs/layers.txt> <source root> <link graph .dot>
#include "Generate.h"
#include "LayerCheck.h"
#include "LinkCheck.h"
#include "TextIdCheck.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

int finish(bool ok, const QStringList& lines)
{
    for (const QString& line : lines)
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool linkMode = args.size() > 1 && args[1] == QLatin1String("links");
    if (args.size() != (linkMode ? 5 : 4)) {
        std::fprintf(stderr, "usage: tavik-datagen lang|list|check|layers <in> <out|root>\n"
                             "       tavik-datagen links <layers> <root> <graph>\n");
        return 2;
    }
    const QString& mode = args[1];
    QStringList messages;
    if (linkMode) {
        const bool ok = datagen::checkLinks(args[2], args[3], args[4], messages);
        if (ok)
            std::printf("Every link between targets is allowed by %s\n", args[2].toLocal8Bit().constData());
        return finish(ok, messages);
    }
    if (mode == QLatin1String("lang"))
        return finish(datagen::writeLanguageFile(args[2], args[3], messages), messages);
    if (mode == QLatin1String("list"))
        return finish(datagen::writeCp1252List(args[2], args[3], messages), messages);
    if (mode == QLatin1String("check")) {
        const bool ok = datagen::checkTextIds(args[2], args[3], messages);
        if (ok)
            std::printf("Every text id of the sources is in %s\n", args[2].toLocal8Bit().constData());
        return finish(ok, messages);
    }
    if (mode == QLatin1String("layers")) {
        const bool ok = datagen::checkLayers(args[2], args[3], messages);
        if (ok)
            std::printf("Every include between units is allowed by %s\n", args[2].toLocal8Bit().constData());
        return finish(ok, messages);
    }
    std::fprintf(stderr, "unknown mode %s\n", mode.toLocal8Bit().constData());
    return 2;
}
