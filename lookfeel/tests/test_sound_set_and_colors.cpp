// The sound-set dialog, the installed sounds and the colour chooser.

#include "foundation/text/Escape.h"
#include "lookfeel/KitServices.h"
#include "lookfeel/color/PickColor.h"
#include "lookfeel/theme/ApplyTheme.h"
#include "lookfeel/theme/SoundSet.h"
#include "lookfeel/theme/ThemeFile.h"
#include "lookfeel/theme/ThemeSettings.h"
#include "lookfeel/widgets/GButton.h"
#include "lookfeel/windows/SoundsWindow.h"
#include "platform/DataFolder.h"
#include "platform/Prompts.h"
#include "tests/lib/Shots.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "lookfeel/tests/GuiTestApp.h"

#include <functional>

using namespace tavik;
using namespace tavik::lookfeel;

namespace {

// Gives each test its own data folder with the installed sounds and a theme that points at them.
// The kit refers to this same theme object, so a change made in a test before the window is built
// or shown reaches its boxes.
class SoundsWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::ensureApp(); }

    void SetUp() override
    {
        // QFile::copy creates no folders, so this one must exist before the loop. A failed
        // assertion here also keeps the test body from running.
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Sounds")));
        const auto& set = soundSet();
        for (size_t i = 0; i < set.size(); ++i) {
            // Each entry of the sound set holds a pointer to a ThemeSettings member, so one loop
            // fills the named fields. The theme's paths use backslashes after the root, while the
            // copies on disk are addressed with forward slashes.
            theme.*set[i].field = root() + QStringLiteral("\\Sounds\\") + QString::fromLatin1(set[i].defaultFile);
            QFile::copy(TAVIK_SHARE_DIR + QStringLiteral("/Sounds/") + QString::fromLatin1(set[i].defaultFile),
                        dir.filePath(QStringLiteral("Sounds/") + QString::fromLatin1(set[i].defaultFile)));
        }
        theme.EnableSounds = 1;
    }

    QString root() const { return dir.path(); }

    // Must stay the first member: members are built in order and the data folder takes its path
    // from here. It is also destroyed last, after whatever still uses the folder.
    QTemporaryDir dir;
    platform::DataFolder data{dir.path()};
    platform::ScriptedPrompts prompts{QString()};
    ThemeSettings theme;
    KitServices kit{tavikProduct(),
                    [](int id) { return QStringLiteral("T%1").arg(id); },
                    theme,
                    data,
                    prompts,
                    [this](QWidget* w) { ApplyTheme(w, theme, data); },
                    {},
                    {},
                    {},
                    {}};
};

TEST_F(SoundsWindowTest, FillsFromTheThemeAndOnlyTheSlapBoxTakesTyping)
{
    // The theme is changed before the window is built, because the window takes its first contents
    // from it. The combat sound gets a path outside the data folder, which must be shown as it
    // stands.
    theme.EnableSounds = 0;
    theme.SoundCombat = QStringLiteral("/elsewhere/bang.wav");
    SoundsWindow window(kit);
    EXPECT_EQ(window.objectName(), QStringLiteral("frmSounds"));
    auto* tick = window.findChild<QCheckBox*>(QStringLiteral("chkEnableSounds"));
    ASSERT_TRUE(tick);
    EXPECT_FALSE(tick->isChecked());
    const auto& set = soundSet();
    for (size_t i = 0; i < set.size(); ++i) {
        // Drops the eight characters of txtSound, so txtSoundPhase leaves Phase. The same suffix
        // then finds both the text box and its browse button.
        const QString suffix = QString::fromLatin1(set[i].fileKey).mid(8);
        auto* box = window.findChild<QLineEdit*>(QStringLiteral("txtSound") + suffix);
        ASSERT_TRUE(box) << set[i].fileKey;
        EXPECT_EQ(box->text(), theme.*set[i].field);
        auto* button = window.findChild<GButton*>(QStringLiteral("cmdSound") + suffix);
        ASSERT_TRUE(button) << set[i].fileKey;
        EXPECT_EQ(button->Caption(), QStringLiteral("..."));
    }
    window.show();
    // Read after show(), because showing the window fills the boxes from the theme again.
    const SoundSetValues before = window.values();
    for (size_t i = 0; i < set.size(); ++i) {
        window.box(int(i))->setFocus();
        // The key events go straight to the box, so a box that stays unchanged has refused the
        // typing itself.
        QTest::keyClicks(window.box(int(i)), QStringLiteral("x"));
    }
    const SoundSetValues after = window.values();
    // Stops one short of the end: the last entry, index 8, is the slap sound, the one box that
    // accepts typing.
    for (size_t i = 0; i + 1 < set.size(); ++i)
        EXPECT_EQ(after.sounds[i], before.sounds[i]) << set[i].fileKey;
    // The typed letter lands at the end because setting a line edit's text leaves the cursor
    // there.
    EXPECT_EQ(after.sounds[8], before.sounds[8] + QStringLiteral("x"));
    EXPECT_EQ(after.enableSounds, 0);
    testlib::saveShot(window, QStringLiteral("frmSounds"));
}

TEST_F(SoundsWindowTest, BrowseTakesOnlyAnExistingFile)
{
    // Has to be a file that SetUp copied, since a path that does not exist is refused.
    const QString chosen = dir.filePath(QStringLiteral("Sounds/chat.wav"));
    SoundsWindow window(kit);
    window.show();
    auto* phase = window.findChild<QLineEdit*>(QStringLiteral("txtSoundPhase"));
    auto* browse = window.findChild<GButton*>(QStringLiteral("cmdSoundPhase"));
    ASSERT_TRUE(phase && browse);
    const QString original = phase->text();

    // The answer is queued before the click, because mouseClick returns after the button's handler
    // has already asked for a file.
    prompts.queueAnswer(dir.filePath(QStringLiteral("Sounds/missing.wav")));
    QTest::mouseClick(browse, Qt::LeftButton);
    EXPECT_EQ(phase->text(), original);

    prompts.queueAnswer(chosen);
    QTest::mouseClick(browse, Qt::LeftButton);
    EXPECT_EQ(phase->text(), chosen);

    // An empty answer must leave the path chosen just before, not clear the box or bring back the
    // first one.
    prompts.queueAnswer(QString()); // cancelled
    QTest::mouseClick(browse, Qt::LeftButton);
    EXPECT_EQ(phase->text(), chosen);
}

TEST_F(SoundsWindowTest, ClosingHidesAndKeepsEditsUntilShownAgain)
{
    // Closing must hide the window without destroying it: it lives on the stack and is used again
    // below.
    SoundsWindow window(kit);
    window.show();
    auto* slap = window.findChild<QLineEdit*>(QStringLiteral("txtSoundSlap"));
    slap->setText(QStringLiteral("edited.wav"));
    window.close();
    EXPECT_FALSE(window.isVisible());
    // Checked before the second show(), which drops the edit and reads the theme again.
    EXPECT_EQ(window.values().sounds[8], QStringLiteral("edited.wav"));
    window.show();
    EXPECT_EQ(slap->text(), theme.SoundSlap);
}

TEST_F(SoundsWindowTest, ValuesWriteThroughTheThemeFileWriter)
{
    SoundsWindow window(kit);
    window.show();
    window.findChild<QCheckBox*>(QStringLiteral("chkEnableSounds"))->setChecked(false);
    auto* phase = window.findChild<QLineEdit*>(QStringLiteral("txtSoundPhase"));
    // Three spellings of one path, with different slashes and letter case in the folder name. The
    // writer must recognise the sounds folder in each and shorten it to the <SOUNDS> mark.
    const QString forms[] = {root() + QStringLiteral("\\Sounds\\phase.wav"), root() + QStringLiteral("/sounds/phase.wav"),
                             root() + QStringLiteral("/SOUNDS\\phase.wav")};
    for (const QString& form : forms) {
        phase->setText(form);
        const SoundSetValues values = window.values();
        // The window hands over plain values and the writer builds the file. Just the sound fields
        // are set here, the others keep their defaults.
        ThemeFileValues file;
        file.enableSounds = values.enableSounds;
        file.sounds = values.sounds;
        const QByteArray bytes = writeThemeFile(file, root());
        // The line breaks on both sides make the match cover a whole line, not a part of a longer
        // one.
        EXPECT_TRUE(bytes.contains("\r\n-chkEnableSounds:0\r\n")) << form.toStdString();
        EXPECT_TRUE(bytes.contains("\r\n-txtSoundPhase:<SOUNDS>phase.wav\r\n")) << form.toStdString();
    }
}

TEST(InstalledSounds, NineShortPcmWaves)
{
    for (const SoundEntry& entry : soundSet()) {
        QFile f(TAVIK_SHARE_DIR + QStringLiteral("/Sounds/") + QString::fromLatin1(entry.defaultFile));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << entry.defaultFile;
        const QByteArray bytes = f.readAll();
        // The checks below read fixed places in a 44-byte wave header, so a shorter file has to
        // stop the test before any byte is indexed.
        ASSERT_GE(bytes.size(), 44) << entry.defaultFile;
        // Wave numbers are little-endian: the bytes 0x22 0x56 give 0x5622, which is 22050. The
        // cast to quint8 matters because a plain char from 0x80 up may be negative and would spoil
        // the higher bits.
        auto u16 = [&bytes](int at) { return int(quint8(bytes[at])) | int(quint8(bytes[at + 1])) << 8; };
        auto u32 = [&bytes, &u16](int at) { return qint64(u16(at)) | qint64(u16(at + 2)) << 16; };
        EXPECT_EQ(bytes.left(4), QByteArray("RIFF"));
        // Bytes 4 to 7 hold the RIFF length, which is passed over here.
        EXPECT_EQ(bytes.mid(8, 8), QByteArray("WAVEfmt "));
        EXPECT_EQ(u16(20), 1);     // PCM
        EXPECT_EQ(u16(22), 1);     // mono
        EXPECT_EQ(u32(24), 22050); // rate
        EXPECT_EQ(u16(34), 16);    // bits
        // The length of the sample data. Together with the header it must account for the whole
        // file, so no further chunk may follow the samples.
        const qint64 data = u32(40);
        EXPECT_EQ(data + 44, bytes.size());
        // Each mono sample takes two bytes, so one second is 44100 bytes. The limits below mean
        // 4410 to 22050 bytes of data.
        const double seconds = double(data) / (2 * 22050);
        EXPECT_GE(seconds, 0.1) << entry.defaultFile;
        EXPECT_LE(seconds, 0.5) << entry.defaultFile;
        // Faded: the first and last samples are silent.
        EXPECT_EQ(u16(44), 0) << entry.defaultFile;
        EXPECT_EQ(u16(int(bytes.size()) - 2), 0) << entry.defaultFile;
    }
}

// Runs the chooser and acts on its dialog once it is the active modal window.
class PickColorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::ensureApp(); }

    // PickColor blocks until its dialog closes, so driveModal starts it and runs the second
    // function on the open dialog. That function must accept or reject, or the call would not
    // return.
    OleColor pick(OleColor start, const std::function<void(QColorDialog&)>& act,
                  CustomColorsForm form = CustomColorsForm::Escaped)
    {
        OleColor result = 0;
        EXPECT_TRUE(testsupport::driveModal<QColorDialog>([&] { result = PickColor(start, context, form); },
                                                          [&](QColorDialog& dialog) {
                                                              // What the dialog looks like on opening is recorded
                                                              // before the test's own action can change it.
                                                              qtOwnDialog = dialog.testOption(QColorDialog::DontUseNativeDialog);
                                                              parentSeen = dialog.parentWidget();
                                                              // Qt keeps the custom colours once for the whole
                                                              // process, not per dialog. Reading them here shows
                                                              // what PickColor put there from the stored value.
                                                              for (int i = 0; i < 16; ++i)
                                                                  shownCustom[size_t(i)] = fromQColor(QColorDialog::customColor(i));
                                                              act(dialog);
                                                          }));
        return result;
    }

    QString stored;
    // The two functions read and write the stored member, which takes the place of a saved
    // setting. A test can set it before the dialog and inspect it after.
    ColorChooserContext context{{}, [this] { return stored; }, [this](const QString& v) { stored = v; }};
    bool qtOwnDialog = false;
    QWidget* parentSeen = nullptr;
    CustomColors shownCustom{};
};

TEST_F(PickColorTest, OkGivesTheChosenColourCancelTheStart)
{
    QWidget owner;
    context.OwnerWindow = &owner;
    // The result has red in the lowest byte: 10, 20, 30 is 0x0A, 0x14, 0x1E and reads as 0x1E140A.
    EXPECT_EQ(pick(rgbColor(1, 2, 3), [](QColorDialog& d) {
                  d.setCurrentColor(QColor(10, 20, 30));
                  d.accept();
              }),
              OleColor(0x1E140A));
    EXPECT_EQ(parentSeen, &owner);
    EXPECT_TRUE(qtOwnDialog);
    // The dialog's current colour has changed by now, so this proves that the result depends on
    // how the dialog was closed.
    EXPECT_EQ(pick(rgbColor(1, 2, 3), [](QColorDialog& d) {
                  d.setCurrentColor(QColor(10, 20, 30));
                  d.reject();
              }),
              rgbColor(1, 2, 3));
}

TEST_F(PickColorTest, StartsAtTheGivenColour)
{
    QColor seen;
    pick(rgbColor(200, 100, 50), [&seen](QColorDialog& d) {
        seen = d.currentColor();
        d.reject();
    });
    EXPECT_EQ(seen, QColor(200, 100, 50));
}

TEST_F(PickColorTest, CustomColoursAreStoredAfterCancel)
{
    stored = QString(); // nothing stored yet: the default
    pick(0, [](QColorDialog& d) {
        // Changes the third of the sixteen colours and then cancels. The custom colours are kept
        // all the same; cancelling drops just the chosen colour.
        QColorDialog::setCustomColor(2, QColor(1, 2, 3));
        d.reject();
    });
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(shownCustom[i], rgbColor(160, 160, 160)) << i;
    const QString plain = foundation::UnescapeField(stored);
    // Sixteen colours of four characters each: red, green, blue and a zero. Colour 2 therefore
    // starts at character 8.
    ASSERT_EQ(plain.size(), 64);
    // The zero characters are stored in escaped form, which is why the text is unescaped before
    // its length is checked.
    EXPECT_TRUE(stored.contains(QStringLiteral("%00")));
    // The length is given because the text ends in a zero character, which would otherwise be
    // taken as the terminator.
    EXPECT_EQ(plain.mid(8, 4), QString::fromUtf16(u"\x01\x02\x03\x00", 4));
    EXPECT_EQ(customColorsFrom(stored, CustomColorsForm::Escaped)[2], rgbColor(1, 2, 3));
    // The neighbouring colour shows that one change does not spill into the next group of four.
    EXPECT_EQ(customColorsFrom(stored, CustomColorsForm::Escaped)[3], rgbColor(160, 160, 160));
}

TEST_F(PickColorTest, AStoredValueOfTheWrongLengthOpensWithTheDefault)
{
    // One character short of the 64 needed. In the escaped form the whole value is dropped for the
    // default grey, even though fifteen colours could still be read.
    stored = QString(63, QChar(0x41));
    pick(0, [](QColorDialog& d) { d.reject(); });
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(shownCustom[i], rgbColor(160, 160, 160)) << i;
}

TEST_F(PickColorTest, AClosedOwnerLeavesTheDialogWithoutOne)
{
    auto* owner = new QWidget;
    context.OwnerWindow = owner;
    // Nothing here resets OwnerWindow, so the context itself must notice that the widget is gone.
    // A stale pointer would be used as the dialog's parent.
    delete owner;
    EXPECT_EQ(pick(5, [](QColorDialog& d) {
                  d.setCurrentColor(QColor(7, 8, 9));
                  d.accept();
              }),
              rgbColor(7, 8, 9));
    EXPECT_EQ(parentSeen, nullptr);
}

TEST_F(PickColorTest, RawFormPadsAndStoresUnescaped)
{
    // Two full groups and half of a third. The raw form fills the gap with zeros where the escaped
    // form falls back to the default, so the third colour becomes 70, 80, 0 and the later ones
    // black.
    stored = QString::fromUtf16(u"\x0a\x14\x1e\x00\x28\x32\x3c\x00\x46\x50", 10);
    pick(0, [](QColorDialog& d) { d.reject(); }, CustomColorsForm::Raw);
    EXPECT_EQ(shownCustom[0], rgbColor(10, 20, 30));
    EXPECT_EQ(shownCustom[1], rgbColor(40, 50, 60));
    EXPECT_EQ(shownCustom[2], rgbColor(70, 80, 0));
    EXPECT_EQ(shownCustom[3], rgbColor(0, 0, 0));
    // Written back at full length even after a cancel: the ten given characters followed by 54
    // zeros, none of them escaped.
    ASSERT_EQ(stored.size(), 64);
    EXPECT_EQ(stored.left(10), QString::fromUtf16(u"\x0a\x14\x1e\x00\x28\x32\x3c\x00\x46\x50", 10));
    EXPECT_EQ(stored.mid(10), QString(54, QChar(0)));
}

} // namespace
