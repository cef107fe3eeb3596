// The card information window, offscreen.
#include "table/CardInfoWindow.h"

#include "foundation/TableServices.h"
#include "foundation/cards/CardInfoCache.h"
#include "foundation/cards/Missing.h"
#include "foundation/cards/Pictures.h"
#include "lookfeel/PictureLoader.h"
#include "platform/DataFolder.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::foundation;

namespace {

// The application is created on the first call and never deleted, so widgets of every test in the
// process share it. argc and argv are static because QApplication keeps references to them for its
// whole life.
QApplication& App()
{
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    // Qt picks its platform plugin while QApplication is being constructed, so the variable has to
    // be set before that. A value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Writes a 40 by 56 picture of one colour, creating the folders first. JPEG is lossy, so readers
// compare colours against thresholds rather than exact values. The ASSERT ends only this helper
// when saving fails, not the test that called it.
void SaveColour(const QString& path, Qt::GlobalColor colour)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(40, 56, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, "JPG"));
}

// Members are built in declaration order and destroyed in reverse. Pictures takes the four objects
// above it, and the window takes the cache, the pictures and its owner, so this order must stay.
// The window is also destroyed before its owner, which therefore never tries to delete it as a
// child.
struct WindowFixture : ::testing::Test {
    QTemporaryDir tmp;
    // The comma expression runs App() first and then yields the path, so the application exists
    // before the owner and the window, the widgets declared further down.
    platform::DataFolder folder{(App(), tmp.path())};
    foundation::NullTableServices table{foundation::LogLine()};
    CardInfoCache cache{table};
    MissingPictures missing;
    Pictures pictures{folder, cache, table, missing};
    QWidget owner;
    // Stands in for the text table. Only 6014 has a real text; another id comes back as T and its
    // number, so 2076 gives "T2076" and a test can tell which id a label asked for.
    table::CardInfoWindow window{cache, pictures, [](int id) {
                                     return id == 6014 ? QStringLiteral("Card Information")
                                                       : QStringLiteral("T") + QString::number(id);
                                 },
                                 &owner};

    // Prepares one card with all its fields and a red picture, and one with only a title and a
    // colour code. The second has no picture file, so the green gfrm.jpg is the only image here
    // that can give it a green picture.
    void SetUp() override
    {
        pictures.roots().setImageDir(tmp.path() + QStringLiteral("/db"));
        SaveColour(tmp.path() + QStringLiteral("/db/largejpg/50615XXX/50615001.jpg"), Qt::red);
        SaveColour(tmp.path() + QStringLiteral("/Images/gfrm.jpg"), Qt::green);
        CardInfo c;
        c.CardID = 50615001;
        c.CardTitle = QStringLiteral("Ember Imp");
        c.CardSetName = QStringLiteral("Starter");
        c.ColorCode = QStringLiteral("R");
        c.CastingCost = QStringLiteral("R");
        c.SpellTypeName = QStringLiteral("Creature");
        c.CreatureClassName = QStringLiteral("Imp");
        c.RarityCode = QStringLiteral("C");
        c.Power = QStringLiteral("1");
        c.Toughness = QStringLiteral("2");
        c.version = QStringLiteral("B");
        c.RulesText = QStringLiteral("Haste");
        c.FlavorText = QStringLiteral("Quick.");
        c.OracleText = QStringLiteral("Haste.");
        c.TournClassic = QStringLiteral("Unlimited");
        c.TournBlock = QStringLiteral("Legal");
        c.TournExtended = QStringLiteral("Banned");
        c.TournStandard = QStringLiteral("Restricted");
        c.TournLegacy = QStringLiteral("Legal");
        // The record holds a relative path with backslashes, while the file above was written with
        // forward slashes under the image folder. The tooltip is expected to show this text
        // unchanged.
        c.LargeImagePath = QStringLiteral("largejpg\\50615XXX\\50615001.jpg");
        cache.CacheCardInfo(c);
        CardInfo land;
        land.CardID = 7;
        land.CardTitle = QStringLiteral("Forest");
        land.ColorCode = QStringLiteral("L");
        cache.CacheCardInfo(land);
    }
    // findChild matches both the widget type and the object name, and its result is used
    // unchecked, so the name must be that of an existing QLineEdit.
    QString Line(const char* name) { return window.findChild<QLineEdit*>(QLatin1String(name))->text(); }
    QString Text(const char* name) { return window.findChild<QPlainTextEdit*>(QLatin1String(name))->toPlainText(); }
    // Reads the pixmap held by the label instead of grabbing the screen, so it works while the
    // window is hidden.
    QImage Picture() { return window.findChild<QLabel*>(QStringLiteral("imgCardPicture"))->pixmap().toImage(); }
};

} // namespace

TEST_F(WindowFixture, FieldsPictureAndTexts)
{
    window.SetCard(50615001);
    // Each row pairs an object name with the text expected in it. Most texts are plain copies of a
    // card field; txtPowerToughness joins two, power 1 and toughness 2 giving "1/2".
    const struct {
        const char* name;
        const char* value;
    } lines[] = {
        {"txtName", "Ember Imp"}, {"txtSet", "Starter"},        {"txtColor", "R"},           {"txtCastingCost", "R"},
        {"txtSpellType", "Creature"}, {"txtCreatureClass", "Imp"}, {"txtRarity", "C"},       {"txtPowerToughness", "1/2"},
        {"txtVersion", "B"},      {"txtClassic", "Unlimited"},  {"txtBlock", "Legal"},       {"txtExtended", "Banned"},
        {"txtStandard", "Restricted"}, {"txtLegacy", "Legal"},
    };
    for (const auto& test : lines)
        EXPECT_EQ(Line(test.name), QString::fromLatin1(test.value)) << test.name;
    EXPECT_EQ(Text("txtText"), QStringLiteral("Haste"));
    EXPECT_EQ(Text("txtFlavorText"), QStringLiteral("Quick."));
    EXPECT_EQ(Text("txtOracle"), QStringLiteral("Haste."));

    auto* picture = window.findChild<QLabel*>(QStringLiteral("imgCardPicture"));
    EXPECT_EQ(picture->toolTip(), QStringLiteral("Image Path: largejpg\\50615XXX\\50615001.jpg"));
    // The size is asserted because the pixel at 100, 150 lies outside the 40 by 56 source and
    // exists only once the picture has been stretched.
    const QImage drawn = Picture();
    ASSERT_EQ(drawn.size(), table::CardInfoWindow::kPictureSize); // stretched over the box
    EXPECT_GT(qRed(drawn.pixel(100, 150)), 200);
    EXPECT_LT(qGreen(drawn.pixel(100, 150)), 60);

    // A card without its file shows its colour frame.
    window.SetCard(7);
    EXPECT_GT(qGreen(Picture().pixel(100, 150)), 200);
    // Falling back to the frame for a card without a picture path must not enter anything in the
    // list of missing pictures.
    EXPECT_TRUE(missing.isEmpty());

    EXPECT_EQ(window.windowTitle(), QStringLiteral("Card Information"));
    EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("cmdOKButton"))->text(), QStringLiteral("T2076"));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblLegacy"))->text(), QStringLiteral("T5139"));
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
}

// Closing needs the exact modifiers: one extra Shift turns either shortcut off. Five cases on two
// targets make ten rounds. The field rounds matter because a QLineEdit handles Ctrl+C itself as
// copy, yet the window has to close all the same.
TEST_F(WindowFixture, KeysThatClose)
{
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool closes;
    } cases[] = {
        {Qt::Key_Escape, Qt::NoModifier, true},
        {Qt::Key_C, Qt::ControlModifier, true},
        {Qt::Key_Escape, Qt::ShiftModifier, false},
        {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, false},
        {Qt::Key_C, Qt::NoModifier, false},
    };
    for (const bool onField : {false, true}) {
        for (const auto& test : cases) {
            window.SetCard(50615001);
            // Shown anew in each round, since a closing key has hidden it. The hide at the end of
            // the round gives the cases that do not close the same start.
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            // Both branches are cast because pointers to two unrelated widget classes have no
            // common type for the conditional operator.
            QWidget* target = onField ? static_cast<QWidget*>(window.findChild<QLineEdit*>(QStringLiteral("txtName")))
                                      : static_cast<QWidget*>(&window);
            QTest::keyClick(target, test.key, test.modifiers);
            EXPECT_EQ(!window.isVisible(), test.closes) << int(test.key) << " " << int(test.modifiers) << " " << onField;
            window.hide();
        }
    }
    window.show();
    window.findChild<QPushButton*>(QStringLiteral("cmdOKButton"))->click();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(WindowFixture, PictureLoaderStagesFitsAndDropsUnloadableTableImages)
{
    bool own = false;
    // With the fifth argument true the requested 10 by 10 is ignored and the file's own 40 by 56
    // comes back; with it false, the next call stretches to 80 by 112. The last argument reports
    // whether the card's own picture was used rather than a frame.
    const QImage unstretched = lookfeel::ShowCardPicture(pictures, 50615001, QSize(10, 10), false, true, &own);
    EXPECT_TRUE(own);
    EXPECT_EQ(unstretched.size(), QSize(40, 56));
    EXPECT_EQ(lookfeel::ShowCardPicture(pictures, 50615001, QSize(80, 112), true, false, &own).size(), QSize(80, 112));
    EXPECT_TRUE(own);

    // A picture judged by its content, not its name.
    const QString file = tmp.path() + QStringLiteral("/db/largejpg/50615XXX/50615001.jpg");
    QImage png(8, 8, QImage::Format_RGB32);
    png.fill(Qt::blue);
    // The explicit format overrides the .jpg suffix, so the file holds PNG data under a JPEG name.
    // PNG is lossless, which is why the blue value can be compared exactly.
    ASSERT_TRUE(png.save(file, "PNG"));
    EXPECT_EQ(qBlue(lookfeel::LoadPicture(file).pixel(4, 4)), 255);

    // Unloadable: kept and drawn as nothing elsewhere; deleted and framed as a table image.
    QFile broken(file);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("no picture");
    // Closing flushes the text to disk and releases the file, which must happen before the loader
    // reads it and, in the table image case, deletes it.
    broken.close();
    EXPECT_TRUE(lookfeel::ShowCardPicture(pictures, 50615001, QSize(20, 20), false, false, &own).isNull());
    EXPECT_TRUE(QFile::exists(file));
    SaveColour(tmp.path() + QStringLiteral("/Images/rfrm.jpg"), Qt::red);
    // The fourth argument marks a table image. The card's file no longer holds any red, so a red
    // pixel can only come from rfrm.jpg, the frame for colour code R.
    const QImage framed = lookfeel::ShowCardPicture(pictures, 50615001, QSize(20, 20), true, false, &own);
    EXPECT_FALSE(own);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_GT(qRed(framed.pixel(10, 10)), 200);
}
