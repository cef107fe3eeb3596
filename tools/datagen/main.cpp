// tavik-datagen: makes the installed language, feature and version files from their UTF-8
// sources in data/, checks that the language source holds every text id the code uses, and
// checks the includes between the libraries against the allowed links.
//
//   tavik-datagen lang   <texts.tsv> <Language.dat>
//   tavik-datagen list   <source.txt> <File.dat>
//   tavik-datagen check  <texts.tsv> <source root>
//   tavik-datagen layers <docs/layers.txt> <source root>
#include "Generate.h"
#include "LayerCheck.h"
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
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: tavik-datagen lang|list|check|layers <in> <out|root>\n");
        return 2;
    }
    const QString& mode = args[1];
    QStringList messages;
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
