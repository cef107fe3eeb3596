// Reading and writing theme files, the built-in theme, its settings fallbacks and the sound set.

#include "foundation/RegKeys.h"
#include "foundation/random/Mt19937.h"
#include "lookfeel/PlayWave.h"
#include "lookfeel/theme/SoundSet.h"
#include "lookfeel/theme/ThemeFile.h"
#include "platform/DataFolder.h"
#include "platform/Protect.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "lookfeel/tests/GuiTestApp.h"

#include <functional>
#include <ostream>

using namespace tavik;
using namespace tavik::lookfeel;

namespace {

// Stands in for the audio output: play only appends the path, so a test can compare which files
// were played and in what order.
struct RecordingBackend : SoundBackend {
    QStringList played;
    void play(const QString& path) override { played << path; }
};

// Gtest builds a new fixture for each test, so the temporary folder, settings, random numbers and
// log start fresh. The members are initialised in the order they are declared: dir comes first
// because the others take their paths from it, and store and protect come before reg, which is
// built from both.
class ThemeFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString root = dir.path();
    platform::DataFolder data{root};
    platform::SettingsStore store{dir.filePath(QStringLiteral("cfg/registry.ini")),
                                  dir.filePath(QStringLiteral("cfg/machine.ini"))};
    platform::Protect protect{dir.filePath(QStringLiteral("cfg/protect.key"))};
    foundation::RegKeys reg{store, protect};
    // The fixed seed makes a random choice repeatable, so a test can predict it with a second
    // generator of the same seed.
    foundation::Mt19937 mt{4711};
    // env() passes this on at each load, so a test that wants another locale must assign it before
    // calling load.
    QLocale locale = QLocale::c();
    QStringList logged;

    // A picture must exist on disk to load as a non-null image, so the button pictures that the
    // tests expect to load are written before each test.
    void SetUp() override
    {
        for (const char* name : {"White.bmp", "Defaultro.bmp", "Green.bmp", "Blue.bmp"})
            picture(QStringLiteral("Buttons/") + QLatin1String(name));
    }

    // Built anew for each load. The two callbacks capture this, so random draws advance mt and log
    // lines collect in logged for the test to inspect.
    ThemeEnv env()
    {
        return ThemeEnv{reg,
                        data,
                        root,
                        locale,
                        [this](int n) { return mt.randomNumber(n); },
                        [this](const QString& line) { logged << line; }};
    }

    // Writes or overwrites a file below the temporary folder. The destructor of f closes and
    // flushes it on return, so the bytes are on disk before a loader opens it. A failed ASSERT
    // leaves this helper but not the test that called it.
    void file(const QString& relative, const QByteArray& bytes)
    {
        const QString path = dir.filePath(relative);
        // Opening a QFile for writing does not create missing folders, so they are made first.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Writes a tiny bitmap that really decodes. Its colour and size do not matter to the tests,
    // which only ask whether the loaded image is null.
    void picture(const QString& relative)
    {
        QDir().mkpath(QFileInfo(dir.filePath(relative)).path());
        QImage image(4, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(dir.filePath(relative), "BMP"));
    }

    // Loads a theme file of these lines (LF line ends) into the theme.
    void load(ThemeSettings& theme, const QByteArray& lines)
    {
        // The same t.rgb is overwritten on each call, so a test can load twice into one theme and
        // see what carries over from the first file.
        file(QStringLiteral("Themes/t.rgb"), lines);
        // The path is given with backslashes although the file was created with forward slashes,
        // so the loader has to translate it.
        LoadTheme(theme, env(), root + QStringLiteral("\\Themes\\t.rgb"));
    }
};

} // namespace

TEST_F(ThemeFileTest, AnOversizedFileIsRefusedUnreadWithOneLogLine)
{
    // 60 MB of theme lines: refused by its size, before reading, within a tenth of a second.
    const QString path = dir.filePath(QStringLiteral("Themes/huge.rgb"));
    QDir().mkpath(QFileInfo(path).path());
    {
        // The inner scope closes the file, so its full size and its first line are on disk before
        // the load.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Sets the size to 60,000,000 bytes without writing them. The write position stays at 0,
        // so the line below lands at the head of the file and the size does not change.
        ASSERT_TRUE(f.resize(60 * 1000 * 1000));
        f.write("-HScrollRedBack-:1\n");
    }
    ThemeSettings theme;
    QElapsedTimer timer;
    // Started after the file has been made, so the limit of 100 ms covers the load alone.
    timer.start();
    LoadTheme(theme, env(), root + QStringLiteral("\\Themes\\huge.rgb"));
    EXPECT_LT(timer.elapsed(), 100);
    EXPECT_FALSE(theme.ThemeLoaded) << "the built-in theme, as for a missing file";
    // The file begins with a valid line that would set this red to 1, so 183 shows that the line
    // was not applied.
    EXPECT_EQ(theme.role(ColorRole::Back), (RoleColor{183, 183, 174}));
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].startsWith(QStringLiteral("Theme file ") + path + QStringLiteral(": 60000000 bytes")))
        << logged[0].toStdString();

    // A file just under the bound is read.
    logged.clear();
    load(theme, "-HScrollRedBack-:9\n");
    EXPECT_EQ(theme.role(ColorRole::Back).red, 9);
    EXPECT_TRUE(logged.isEmpty());
}

TEST_F(ThemeFileTest, GarbageAndMissingPicturesAreLoggedByName)
{
    struct Case {
        const char* name;
        QByteArray lines;
        const char* logged; // what the one log line says after the file's name and ": "; "" none
    };
    // The length 32 is given because the garbage holds zero bytes, at which a QByteArray made from
    // a plain C string would stop. It adds up as 8 bytes of PNG signature, 2 zeros, 7 letters, a
    // line feed, the 13 characters of "-nothing here" and a last line feed.
    const Case cases[] = {
        {"no theme line", QByteArray("\x89PNG\r\n\x1a\n\0\0garbage\n-nothing here\n", 32), "no theme line in it"},
        {"a missing button picture", "-cmdButtonStyle:Gold.bmp\n",
         "pictures that cannot be shown: button picture: Gold.bmp (not"},
        {"a picture that is none", "-cmdButtonRollOver:Bad.bmp\n",
         "pictures that cannot be shown: roll-over picture: Bad.bmp (not a picture)"},
        {"a missing background", "-txtBackground:<Images>felt.jpg\n", "pictures that cannot be shown: background: "},
        {"a good file", "-cmdButtonStyle:White.bmp\n-HScrollRedBack-:9\n", ""},
    };
    // Bad.bmp exists but does not decode, which gives another reason in the log than Gold.bmp,
    // which is absent.
    file(QStringLiteral("Buttons/Bad.bmp"), "not a bitmap");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logged.clear();
        ThemeSettings theme;
        load(theme, c.lines);
        // Even the garbage counts as a loaded theme, since the file was found and read. The log
        // line is what tells the user about it.
        EXPECT_TRUE(theme.ThemeLoaded);
        // An empty expectation means that the load must log nothing, so there is no line to
        // compare.
        if (!*c.logged) {
            EXPECT_TRUE(logged.isEmpty()) << logged.join(u'|').toStdString();
            continue;
        }
        // Two problems in one file would still have to share a line; ASSERT also guards the access
        // to logged[0] below.
        ASSERT_EQ(logged.size(), 1);
        const QString prefix =
            QStringLiteral("Theme file ") + dir.filePath(QStringLiteral("Themes/t.rgb")) + QStringLiteral(": ");
        EXPECT_TRUE(logged[0].startsWith(prefix + QLatin1String(c.logged))) << logged[0].toStdString();
    }
}

TEST_F(ThemeFileTest, MissingFileGivesTheBuiltinTheme)
{
    ThemeSettings theme;
    // No test setup creates default.rgb in the temporary folder, so this load takes the fallback
    // for a missing file.
    LoadTheme(theme, env(), root + QStringLiteral("\\Themes\\default.rgb"));
    EXPECT_FALSE(theme.ThemeLoaded);
    EXPECT_EQ(theme.role(ColorRole::Back), (RoleColor{183, 183, 174}));
    EXPECT_EQ(theme.role(ColorRole::GridText), (RoleColor{45, 0, 1}));
    ASSERT_TRUE(theme.ButtonFont);
    // These are the fonts of the built-in theme. They differ from the defaults of a file without
    // font lines, where the button font is 10 with no flags set.
    EXPECT_EQ(*theme.ButtonFont, (foundation::FontSpec{QStringLiteral("Times New Roman"), 14, true, true, false, false}));
    EXPECT_EQ(theme.GridFont->name, QStringLiteral("Arial"));
    EXPECT_EQ(theme.TextFont->size, 9);
    EXPECT_TRUE(theme.CustomText);
    EXPECT_EQ(theme.EnableSounds, 1);
    EXPECT_EQ(theme.SoundHandToGrave, root + QStringLiteral("\\sounds\\badluck.wav"));
    EXPECT_EQ(theme.CardBackPath, root + QStringLiteral("\\Images\\CardBacks\\Default.jpg"));
    EXPECT_EQ(theme.BackgroundPath, root + QStringLiteral("\\Images\\Default.jpg"));
    // Asserted before the dereferences below. An optional without a value means that no picture is
    // wanted, while a null image means that one was named but could not be loaded.
    ASSERT_TRUE(theme.ButtonPicture && theme.RollOverPicture);
    EXPECT_FALSE(theme.ButtonPicture->isNull());
    EXPECT_FALSE(theme.RollOverPicture->isNull()); // "defaultro.bmp" found without regard to case
    EXPECT_EQ(theme.DecimalProbe, QStringLiteral("9.25"));
}

TEST_F(ThemeFileTest, LinesOfAFile)
{
    struct Case {
        const char* name;
        QByteArray lines;
        // A std::function instead of a plain function pointer, because one case captures this to
        // reach root.
        std::function<void(const ThemeSettings&)> check;
    };
    // Each case starts from a fresh theme, so a value that a line fails to set keeps its default.
    // A key must match with its closing dash: "-HScrollRedCol:170" leaves 0. The end mark is
    // matched without regard to case but needs its closing dash too, so "-end-" stops the reading
    // and "-END" is passed over.
    const Case cases[] = {
        {"written colour key", "-HScrollRedCol-:170\n", [](auto& t) { EXPECT_EQ(t.role(ColorRole::Col).red, 170); }},
        {"key without its dash", "-HScrollRedCol:170\n", [](auto& t) { EXPECT_EQ(t.role(ColorRole::Col).red, 0); }},
        {"half to even, clamped, leading number",
         "-HScrollRedBack-:12.5\n-HScrollGreenBack-:300\n-HScrollBlueBack-: 7px\n-HScrollRedFrame-:-4\n",
         [](auto& t) {
             // 12.5 is a tie and goes to the even 12, 300 is clamped to 255, and " 7px" gives the
             // number it starts with, 7.
             EXPECT_EQ(t.role(ColorRole::Back), (RoleColor{12, 255, 7}));
             // Clamping works at the lower end too: -4 becomes 0.
             EXPECT_EQ(t.role(ColorRole::Frame).red, 0);
         }},
        {"rounded to the nearest, not cut", "-HScrollRedBack-:12.6\n-HScrollGreenBack-:13.5\n-HScrollBlueBack-:254.7\n",
         [](auto& t) {
             // 12.6 goes up to 13, the tie 13.5 goes to the even 14, and 254.7 goes to 255 without
             // passing the upper limit.
             EXPECT_EQ(t.role(ColorRole::Back), (RoleColor{13, 14, 255}));
         }},
        {"no number leaves the component", "-HScrollRedBack-:9\n-HScrollRedBack-:abc\n",
         [](auto& t) { EXPECT_EQ(t.role(ColorRole::Back).red, 9); }},
        {"-END- ends the reading", "-HScrollRedBG-:1\n-end-\n-HScrollRedBG-:2\n",
         [](auto& t) { EXPECT_EQ(t.role(ColorRole::BG).red, 1); }},
        {"-END is skipped", "-HScrollRedBG-:1\n-END\n-HScrollRedBG-:2\n",
         [](auto& t) { EXPECT_EQ(t.role(ColorRole::BG).red, 2); }},
        {"four-part font", "-txtGridFont:Verdana|7|true|1\n",
         [](auto& t) {
             // Both "true" and "1" set a flag, and the two flags the line does not give are false.
             EXPECT_EQ(*t.GridFont, (foundation::FontSpec{QStringLiteral("Verdana"), 7, true, true, false, false}));
         }},
        {"three parts are ignored, odd flags are False", "-txtGridFont:Verdana|7|true\n-txtTextFont:Mono|9|yes|0|-1\n",
         [](auto& t) {
             // Three parts are too few, so the whole line is dropped and the default font stays.
             EXPECT_EQ(t.GridFont->name, QStringLiteral("Arial"));
             // "yes" and "0" count as false and "-1" as true. Five parts are enough, and the
             // missing sixth is false.
             EXPECT_EQ(*t.TextFont, (foundation::FontSpec{QStringLiteral("Mono"), 9, false, false, true, false}));
         }},
        {"drive letters and placeholders", "-txtLargeBlankPath:C:\\Backs\\b.jpg\n-txtBackground:<Images>felt.jpg\n",
         [this](auto& t) {
             // Only the first colon ends the key, so the one after the drive letter stays in the
             // value.
             EXPECT_EQ(t.CardBackPath, QStringLiteral("C:\\Backs\\b.jpg"));
             // The placeholder becomes the root plus a lower-case "\images\", whatever case the
             // file used for it.
             EXPECT_EQ(t.BackgroundPath, root + QStringLiteral("\\images\\felt.jpg"));
         }},
        {"no font lines on a first load", "-HScrollRedBG-:1\n",
         [](auto& t) {
             EXPECT_EQ(*t.GridFont, (foundation::FontSpec{QStringLiteral("Arial"), 8}));
             EXPECT_EQ(*t.ButtonFont, (foundation::FontSpec{QStringLiteral("Times New Roman"), 10}));
             EXPECT_EQ(*t.TextFont, (foundation::FontSpec{QStringLiteral("Tahoma"), 9}));
             EXPECT_TRUE(t.ThemeLoaded);
             EXPECT_EQ(t.EnableSounds, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThemeSettings theme;
        load(theme, c.lines);
        c.check(theme);
    }
}

TEST_F(ThemeFileTest, FontSizesUnderBothDecimalSeparators)
{
    struct Case {
        QLocale locale;
        const char* line;
    };
    // Each line uses the separator that its locale does not: a point under German, a comma under
    // the C locale. Both must read as 8.25, not as 8 or 825.
    const Case cases[] = {{QLocale(QLocale::German, QLocale::Germany), "-txtButtonFont:Arial|8.25|False|False|False|False\n"},
                          {QLocale::c(), "-txtButtonFont:Arial|8,25|False|False|False|False\n"}};
    for (const Case& c : cases) {
        locale = c.locale;
        ThemeSettings theme;
        load(theme, c.line);
        EXPECT_DOUBLE_EQ(theme.ButtonFont->size, 8.25) << c.locale.name().toStdString();
        // Section 1 between the bars is the size. Written out again it follows the locale: "8,25"
        // in German and "8.25" in C.
        EXPECT_EQ(theme.ButtonFont->text(locale).section(QLatin1Char('|'), 1, 1), locale.toString(8.25));
    }
}

TEST_F(ThemeFileTest, ButtonPicturesAreBareNamesOfTheButtonsFolder)
{
    picture(QStringLiteral("x.bmp")); // beside Buttons, reachable only with ".."
    // hasPicture tells whether the optional holds an image at all, loaded whether that image is
    // non-null.
    struct Case {
        QByteArray lines;
        const char* setting;
        bool hasPicture;
        bool loaded;
        const char* style;
    };
    // x.bmp exists and decodes, so loaded being false in the first two cases shows that a name
    // with a folder part is refused. The name is still kept as written, as is the spelling of
    // "green.BMP", which finds Green.bmp. The cases with a setting come last because the setting
    // stays in reg for the rest of the loop.
    const Case cases[] = {
        {"-cmdButtonStyle:../x.bmp\n", nullptr, true, false, "../x.bmp"},
        {"-cmdButtonStyle:..\\x.bmp\n", nullptr, true, false, "..\\x.bmp"},
        {"-cmdButtonStyle:Missing.bmp\n", nullptr, true, false, "Missing.bmp"},
        {"-cmdButtonStyle:green.BMP\n", nullptr, true, true, "green.BMP"},
        {"-cmdButtonStyle:No Image\n", nullptr, false, false, "No Image"},
        {"-HScrollRedBG-:1\n", "3", true, true, "Green.bmp"},
        {"-HScrollRedBG-:1\n", "7", true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.toStdString());
        if (c.setting)
            reg.set(QStringLiteral("ButtonStyle"), QString::fromLatin1(c.setting));
        ThemeSettings theme;
        load(theme, c.lines);
        EXPECT_EQ(theme.ButtonStyle, QLatin1String(c.style));
        // ASSERT, because the image is dereferenced next.
        ASSERT_EQ(theme.ButtonPicture.has_value(), c.hasPicture);
        if (c.hasPicture) {
            EXPECT_EQ(!theme.ButtonPicture->isNull(), c.loaded);
        }
        // The roll-over picture is chosen on its own, so a refused or missing button style does
        // not change it.
        EXPECT_EQ(theme.ButtonRollOver, QStringLiteral("Defaultro.bmp"));
    }
}

TEST_F(ThemeFileTest, RandomCardBacksStickForTheRun)
{
    // Empty folder: the path stays.
    ThemeSettings theme;
    load(theme, "-chkRandomCardback:1\n-txtLargeBlankPath:<IMAGES>CardBacks\\Mine.jpg\n");
    EXPECT_TRUE(theme.RandomCardBack);
    EXPECT_EQ(theme.CardBackPath, root + QStringLiteral("\\images\\CardBacks\\Mine.jpg"));

    // Created out of order, because the random number is an index into the sorted names.
    for (const char* name : {"c.jpg", "a.jpg", "b.jpg"})
        file(QStringLiteral("Images/CardBacks/") + QLatin1String(name), "x");
    foundation::Mt19937 same{4711};
    const QStringList sorted = {QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")};
    // Put back to the seed so that it runs in step with same, whatever the first load drew.
    mt = foundation::Mt19937{4711};
    // A later file without the line keeps choosing.
    load(theme, "-HScrollRedBG-:1\n");
    // The loader's pick must match the first draw after the seed, so another draw before it during
    // the load could break this. The theme is reused, so the random choice switched on by the
    // first file still holds.
    EXPECT_EQ(theme.CardBackPath, root + QStringLiteral("\\Images\\CardBacks\\") + sorted.at(same.randomNumber(3)));
}

TEST_F(ThemeFileTest, HandMadeFileLoads)
{
    QFile fixture(TAVIK_FIXTURES + QStringLiteral("/themes/handmade.rgb"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    ThemeSettings theme;
    // The bytes are copied to the temporary folder first, so the placeholders resolve against root
    // and not against the fixture folder.
    load(theme, fixture.readAll());
    EXPECT_EQ(theme.CardBackPath, QStringLiteral("C:\\Games\\Backs\\red.jpg"));
    EXPECT_EQ(theme.BackgroundPath, root + QStringLiteral("\\images\\felt.jpg"));
    EXPECT_EQ(theme.SoundChat, root + QStringLiteral("\\Sounds\\ding.wav"));
    EXPECT_EQ(theme.SoundPhase, root + QStringLiteral("\\sounds\\phase.wav"));
    EXPECT_EQ(theme.role(ColorRole::BG), (RoleColor{20, 30, 40}));
    EXPECT_EQ(theme.role(ColorRole::Text).red, 0); // after -END-
    EXPECT_EQ(theme.EnableSounds, 0);
    EXPECT_EQ(theme.TextFont->size, 11);
    EXPECT_FALSE(theme.ButtonPicture->isNull());
}

TEST_F(ThemeFileTest, InstalledThemesRewriteToTheSameBytes)
{
    const QDir installed(TAVIK_SHARE_DIR + QStringLiteral("/Themes"));
    const QStringList names = installed.entryList({QStringLiteral("*.rgb")}, QDir::Files);
    // Guards against an empty folder, with which the loop would pass without checking a thing.
    ASSERT_GE(names.size(), 2);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile f(installed.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The counts are equal only when each line feed has a carriage return before it.
        EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
        EXPECT_TRUE(bytes.endsWith("-END-\r\n"));
        ThemeSettings theme;
        load(theme, bytes);
        EXPECT_TRUE(theme.ThemeLoaded);
        // A full round trip: placeholders expand against root on reading and must shrink back to
        // the same text on writing. A changed order, spelling, rounding or line end shows up as a
        // difference in the bytes.
        EXPECT_EQ(writeThemeFile(themeFileValues(theme, locale), root), bytes);
    }
}

TEST_F(ThemeFileTest, WriterPlaceholdersAndOrder)
{
    ThemeFileValues values;
    values.customText = true;
    values.buttonStyle = QStringLiteral("Red.bmp");
    // Forward slashes and a lower-case folder name must still be recognised as the images folder
    // below root.
    values.background = root + QStringLiteral("/images/x.jpg");
    // Lies outside root, so it must be written as it stands.
    values.cardBack = QStringLiteral("C:\\Backs\\y.jpg");
    values.sounds[0] = root + QStringLiteral("\\SOUNDS\\p.wav");
    values.enableSounds = 0;
    const QStringList lines = QString::fromLatin1(writeThemeFile(values, root)).split(QStringLiteral("\r\n"));
    // The lines are checked by position because their order is part of what the writer promises. A
    // key added in the middle moves the ones after it.
    EXPECT_EQ(lines.at(0), QStringLiteral("-HScrollRedCol-:0"));
    EXPECT_EQ(lines.at(35), QStringLiteral("-HScrollBlueGridText-:0"));
    EXPECT_EQ(lines.at(36), QStringLiteral("-chkCustomtxt:1"));
    EXPECT_EQ(lines.at(37), QStringLiteral("-cmdButtonStyle:Red.bmp"));
    EXPECT_EQ(lines.at(42), QStringLiteral("-txtBackground:<IMAGES>x.jpg"));
    EXPECT_EQ(lines.at(43), QStringLiteral("-txtLargeBlankPath:C:\\Backs\\y.jpg"));
    EXPECT_EQ(lines.at(44), QStringLiteral("-chkEnableSounds:0"));
    EXPECT_EQ(lines.at(45), QStringLiteral("-txtSoundPhase:<SOUNDS>p.wav"));
    // A sound without a file still gets its line, with nothing after the colon.
    EXPECT_EQ(lines.at(53), QStringLiteral("-txtSoundSlap:"));
    EXPECT_EQ(lines.at(54), QStringLiteral("-END-"));
}

TEST_F(ThemeFileTest, SoundsPlayThroughTheTheme)
{
    // The content does not matter, since the backend only records the path, but the file has to
    // exist to be played.
    file(QStringLiteral("Sounds/shuffle.wav"), "RIFF");
    RecordingBackend backend;
    WavePlayer player(backend);
    ThemeSettings theme;
    // The theme names the file with backslashes and in another case than on disk. The path
    // recorded below is the one on disk.
    load(theme, "-txtSoundShuffle:" + (root + QStringLiteral("\\SOUNDS\\Shuffle.WAV")).toUtf8() + "\n");
    playSound(player, theme, SoundKind::Shuffle, root, data);
    playSound(player, theme, SoundKind::Slap, root, data); // default file, not installed here
    // A single entry: the slap sound, whose file is missing, never reaches the backend.
    EXPECT_EQ(backend.played, QStringList{dir.filePath(QStringLiteral("Sounds/shuffle.wav"))});

    load(theme, "-chkEnableSounds:0\n");
    playSound(player, theme, SoundKind::Shuffle, root, data);
    // Still the one entry from before, so a theme with sounds switched off plays nothing.
    EXPECT_EQ(backend.played.size(), 1);
}
