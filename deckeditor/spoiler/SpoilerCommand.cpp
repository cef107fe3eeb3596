/*
 * Leads the user through saving cards as a card-set file and does the disk work. Both questions
 * come before anything is made, so stopping at either leaves the disk untouched. After that the
 * folders are made, the header is written, and each card's record is followed by the copies of its
 * pictures. The bytes come from the writer functions, while prompts, progress and reports go
 * through the services passed in. A folder or picture failure is reported and passed over, but a
 * failed write ends the loop and the command.
 */
#include "deckeditor/spoiler/SpoilerCommand.h"

#include "foundation/TextId.h"
#include "foundation/Texts.h"
#include "foundation/cardsets/PictureFolder.h"
#include "foundation/winhelpers/ReportError.h"
#include "platform/Prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>

namespace tavik::deckeditor::spoiler {

namespace {

using foundation::TextId;
namespace cardsets = foundation::cardsets;

const QString kTitle = QStringLiteral("Tavik");

void Report(SpoilerServices& s, TextId id, const QString& argument)
{
    QString message = s.texts.text(id, {argument});
    s.errors.ReportError(message, false);
}

// An existing folder counts as success, so a name used before writes into the same folder again.
void MakeFolder(SpoilerServices& s, const QString& folder)
{
    if (!QDir().mkpath(folder))
        Report(s, TextId(8029), folder);
}

// Keeps a card without a picture apart from a copy that went wrong: only Failed is reported, and
// only Yes is counted.
enum class Copied { Yes, Nothing, Failed };

// One picture from the picture folder into the target folder; a stored path that is empty or
// names no file there copies nothing.
Copied CopyPicture(const cardsets::PictureFolder* pictures, const QString& stored, const QString& targetFolder,
                   qint64 cardId)
{
    if (stored.trimmed().isEmpty() || !pictures)
        return Copied::Nothing;
    const QString source = pictures->confine(stored);
    if (source.isEmpty())
        return Copied::Failed;
    if (!QFileInfo(source).isFile())
        return Copied::Nothing;
    // Naming the copy by card id keeps pictures with the same file name apart: "a/x.jpg" of card
    // 12 and "b/x.jpg" of card 13 become "12.jpg" and "13.jpg".
    const QString target = targetFolder + u'/' + PictureCopyName(cardId, stored);
    // QFile::copy does not overwrite, so a copy left by an earlier run has to go first.
    if (QFileInfo::exists(target) && !QFile::remove(target))
        return Copied::Failed;
    return QFile::copy(source, target) ? Copied::Yes : Copied::Failed;
}

} // namespace

std::optional<SpoilerResult> CreateSpoiler(const QList<SpoilerCard>& cards, SpoilerServices& s)
{
    if (cards.isEmpty())
        return std::nullopt;
    const QString name = s.prompts.input(s.texts.text(TextId(10013), {QString::number(cards.size())}), kTitle,
                                         ProposeSpoilerName(cards));
    // Folder and file use the stem, while the header keeps the name as typed: "My Set 1.0" gives
    // the folder "My_Set_1_0" and the file "My_Set_1_0.TavikSet".
    const auto stem = SpoilerStem(name);
    if (!stem)
        return std::nullopt;
    const QString folder = s.dataRoot + u'/' + *stem;
    const QString fileName = *stem + QStringLiteral(".TavikSet");
    const auto answer = s.prompts.message(s.texts.text(TextId(8007), {folder, fileName}),
                                          platform::Prompts::Buttons::YesNoCancel, platform::Prompts::Icon::Question, kTitle);
    if (answer != platform::Prompts::Answer::Yes && answer != platform::Prompts::Answer::No)
        return std::nullopt;
    const bool withPictures = answer == platform::Prompts::Answer::Yes;

    s.progress.setText(QStringLiteral("Saving: ") + fileName);
    // One step for the header and one for each card: with 3 cards the maximum is 4, the header is
    // step 1 and the cards are steps 2 to 4.
    s.progress.setMax(int(cards.size()) + 1);
    s.progress.setProgress(1);
    s.progress.show();
    MakeFolder(s, folder);
    const QString smallFolder = folder + QStringLiteral("/SmallJPG");
    const QString largeFolder = folder + QStringLiteral("/LargeJPG");
    if (withPictures) {
        MakeFolder(s, smallFolder);
        MakeFolder(s, largeFolder);
    }

    SpoilerResult result;
    result.file = folder + u'/' + fileName;
    QFile file(result.file);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        s.progress.hide();
        Report(s, TextId(8028), result.file);
        return std::nullopt;
    }
    bool written = file.write(SpoilerHeader(name, int(cards.size()), s.today)) >= 0;
    // Without a picture folder there is nothing to copy (an empty root would be the working folder).
    std::optional<cardsets::PictureFolder> pictures;
    if (!s.pictureFolder.isEmpty())
        pictures.emplace(s.pictureFolder);
    for (qsizetype i = 0; i < cards.size() && written; ++i) {
        const SpoilerCard& card = cards.at(i);
        s.progress.setProgress(int(i) + 2);
        written = file.write(SpoilerRecord(card, s.artistOf ? s.artistOf(card.id) : QString())) >= 0;
        if (!withPictures)
            continue;
        const auto copy = [&](const QString& stored, const QString& target, int& count) {
            // Without a picture folder the null pointer makes CopyPicture answer Nothing, so
            // neither a report nor a count results.
            const Copied copied = CopyPicture(pictures ? &*pictures : nullptr, stored, target, card.id);
            if (copied == Copied::Failed)
                Report(s, TextId(8030), stored);
            else if (copied == Copied::Yes)
                ++count;
        };
        copy(card.smallImagePath, smallFolder, result.smallCopies);
        copy(card.largeImagePath, largeFolder, result.largeCopies);
    }
    // Written bytes may still sit in the buffer, so the file's error state is read after closing,
    // together with the result of the writes.
    file.close();
    s.progress.hide();
    if (!written || file.error() != QFileDevice::NoError) {
        Report(s, TextId(8028), result.file);
        return std::nullopt;
    }
    s.prompts.message(s.texts.text(TextId(8008), {QDir::toNativeSeparators(result.file), QString::number(result.largeCopies),
                                                  QString::number(result.smallCopies)}),
                      platform::Prompts::Buttons::Ok, platform::Prompts::Icon::Information, kTitle);
    return result;
}

// A card without a row makes the inner select null, which equals no ArtistID; that case and a
// failed query both give an empty text.
QString ArtistOf(QSqlDatabase db, qint64 cardId)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT ArtistName FROM tlkpArtists WHERE ArtistID = "
                             "(SELECT ArtistID FROM tblCards WHERE CardID = ?) LIMIT 1"));
    q.addBindValue(cardId);
    if (!q.exec() || !q.next())
        return {};
    return q.value(0).toString();
}

} // namespace tavik::deckeditor::spoiler
