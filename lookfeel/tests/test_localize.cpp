// Translating a window's numeric captions and fitting captions into their controls.

#include "lookfeel/Localize.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Checks that captions holding a number are replaced by the text of that id, and that a caption
// too wide for its control gets a smaller font. One window is filled with every kind of control
// under test, LocalizeForm runs over it once with a lookup that makes ids visible, and then each
// caption is compared. The number reading and the font fitting are tested on their own. PrintTo
// stands outside the namespaces because GoogleTest finds it by the namespace of QString, which is
// the global one; failed comparisons then print readable text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using namespace tavik::lookfeel;

// Every id renders as "T" and the id, so a translated caption is easy to see.
QString lookup(int id)
{
    return QStringLiteral("T%1").arg(id);
}

class Localize : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Static because QApplication keeps references to argc and argv, which must stay valid as
        // long as it lives.
        static int argc = 1;
        static char name[] = "test_localize";
        static char* argv[] = {name, nullptr};
        // Only one application object may exist, and another suite in the same program may have
        // made it already. It is left alive for the tests that follow.
        if (!QApplication::instance())
            new QApplication(argc, argv);
    }
};

TEST_F(Localize, CaptionsTranslateByTheRuleOfTheirKind)
{
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("6001"));
    auto* layout = new QVBoxLayout(window.get());

    auto* menuBar = new QMenuBar(window.get());
    // In menus a four-digit caption is translated, while 12 stays. So does &1012, since the
    // ampersand keeps it from being a number.
    QMenu* menu = menuBar->addMenu(QStringLiteral("1012"));
    QAction* item = menu->addAction(QStringLiteral("1023"));
    QAction* shortId = menu->addAction(QStringLiteral("12"));
    QAction* accelerated = menu->addAction(QStringLiteral("&1012"));
    QAction* words = menu->addAction(QStringLiteral("Quit"));
    auto* loose = new QAction(QStringLiteral("1026")); // owned by nobody, added to the window
    window->addAction(loose);

    // A check box translates even the short 12, which labels, menu items and ordinary push buttons
    // keep as it is.
    auto* check = new QCheckBox(QStringLiteral("12"));
    check->setToolTip(QStringLiteral("3012"));
    auto* radio = new QRadioButton(QStringLiteral("3150"));
    auto* frame = new QGroupBox(QStringLiteral("5135"));
    auto* shortLabel = new QLabel(QStringLiteral("12"));
    auto* label = new QLabel(QStringLiteral("5002"));
    auto* shortButton = new QPushButton(QStringLiteral("76"));
    auto* button = new QPushButton(QStringLiteral("2076"));
    auto* tagged = new QToolButton;
    tagged->setText(QStringLiteral("x"));
    // The id comes from the tag here, although the visible text is no number.
    tagged->setProperty("tag", QStringLiteral("8112"));
    auto* skinned = new QPushButton(QStringLiteral("21"));
    // This property lifts the rule for short numbers: 21 is translated here, while the plain
    // button above keeps its 76.
    skinned->setProperty("skinnedButton", true);
    skinned->setToolTip(QStringLiteral("Plain words"));

    auto* tabs = new QTabBar;
    tabs->addTab(QStringLiteral("first"));
    // The data of a tab holds the id of its caption, so first is replaced. The second tab's data
    // is no number, and its caption stays.
    tabs->setTabData(0, QStringLiteral("5018"));
    tabs->setTabToolTip(0, QStringLiteral("5019"));
    tabs->addTab(QStringLiteral("second"));
    tabs->setTabData(1, QStringLiteral("not a number"));

    auto* toolBar = new QToolBar;
    QAction* tool = toolBar->addAction(QStringLiteral("tool"));
    // For a tool bar action the id in its data fills the tooltip.
    tool->setData(QStringLiteral("5020"));

    auto* list = new QTreeWidget;
    list->setColumnCount(3);
    list->setHeaderLabels({QStringLiteral("Id"), QStringLiteral("Cost"), QStringLiteral("Title")});
    // Header captions take their id from the user data of the column. Column 0 has none and keeps
    // its text.
    list->headerItem()->setData(1, Qt::UserRole, QStringLiteral("12007"));
    list->headerItem()->setData(2, Qt::UserRole, QStringLiteral("12002"));

    // Adding a widget to the layout makes the window its parent. This has to happen before
    // LocalizeForm, which is given only the window, and it lets the window delete them all.
    for (QWidget* w : std::initializer_list<QWidget*>{menuBar, check, radio, frame, shortLabel, label, shortButton,
                                                      button, tagged, skinned, tabs, toolBar, list})
        layout->addWidget(w);

    LocalizeForm(window.get(), lookup);

    EXPECT_EQ(window->windowTitle(), QStringLiteral("T6001"));
    EXPECT_EQ(menu->title(), QStringLiteral("T1012"));
    EXPECT_EQ(item->text(), QStringLiteral("T1023"));
    EXPECT_EQ(shortId->text(), QStringLiteral("12"));
    EXPECT_EQ(accelerated->text(), QStringLiteral("&1012"));
    EXPECT_EQ(words->text(), QStringLiteral("Quit"));
    EXPECT_EQ(loose->text(), QStringLiteral("T1026"));
    EXPECT_EQ(check->text(), QStringLiteral("T12"));
    EXPECT_EQ(check->toolTip(), QStringLiteral("T3012"));
    EXPECT_EQ(radio->text(), QStringLiteral("T3150"));
    EXPECT_EQ(frame->title(), QStringLiteral("T5135"));
    EXPECT_EQ(shortLabel->text(), QStringLiteral("12"));
    EXPECT_EQ(label->text(), QStringLiteral("T5002"));
    EXPECT_EQ(shortButton->text(), QStringLiteral("76"));
    EXPECT_EQ(button->text(), QStringLiteral("T2076"));
    EXPECT_EQ(tagged->text(), QStringLiteral("T8112"));
    EXPECT_EQ(skinned->text(), QStringLiteral("T21"));
    EXPECT_EQ(skinned->toolTip(), QStringLiteral("Plain words"));
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("T5018"));
    EXPECT_EQ(tabs->tabToolTip(0), QStringLiteral("T5019"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("second"));
    EXPECT_EQ(tool->toolTip(), QStringLiteral("T5020"));
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("Id"));
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("T12007"));
    EXPECT_EQ(list->headerItem()->text(2), QStringLiteral("T12002"));
    // The window only lists this action and doesn't own it. On deletion the action removes itself
    // from the window, which is still alive here.
    delete loose;
}

TEST(CaptionNumber, ReadsNumbersOnly)
{
    EXPECT_EQ(captionNumber(QStringLiteral("1012")), 1012);
    EXPECT_EQ(captionNumber(QStringLiteral(" 12 ")), 12);
    // Both halves are needed to tell the rule: 12.5 goes down to 12 and 13.5 up to 14, each to the
    // even neighbour.
    EXPECT_EQ(captionNumber(QStringLiteral("12.5")), 12) << "rounded half to even";
    EXPECT_EQ(captionNumber(QStringLiteral("13.5")), 14);
    // Each must give no value at all, not zero. The last one has digits only but is too large for
    // an int.
    for (const char* text : {"", "&1012", "1,012", "abc", "12a", "inf", "99999999999"})
        EXPECT_FALSE(captionNumber(QString::fromLatin1(text))) << text;
}

TEST_F(Localize, FitCaptionShrinksTheFontUntilTheCaptionFits)
{
    QFont theme(QStringLiteral("DejaVu Serif"));
    theme.setBold(true);
    theme.setItalic(true);
    // A caption fits when characters x size x factor is at most the width in twips, at 15 to the
    // pixel. The factor is 12 for cmd names and 11 for lbl names: at 11 points Options needs 7 x
    // 11 x 12 = 924 as a button, too much for 900, but 847 as a label. In the last row 55 pixels
    // are 825 twips, so 10 points (840) fail and 9 (756) fit.
    const struct {
        const char* name;
        const char* caption;
        int width;
        double size;
        double fitted;
    } cases[] = {
        // 60 px = 900 twips; "Options" has 7 characters.
        {"cmdOk", "Options", 60, 12, 10},      // 7 x s x 12 <= 900 first at 10
        {"lblOk", "Options", 60, 12, 11},      // 7 x s x 11 <= 900 first at 11
        {"chkOk", "Options", 200, 12, 12},     // fits as it is
        {"cmdOk", "A much longer caption", 30, 12, 7}, // never below 7
        {"cmdOk", "Options", 55, 10.5, 9},     // 10.5 drops to 10, then 9: whole points
    };
    for (const auto& c : cases) {
        QPushButton button(QString::fromLatin1(c.caption));
        // Every control here is a push button, so only this name can make the label row come out
        // differently.
        button.setObjectName(QString::fromLatin1(c.name));
        button.resize(c.width, 20);
        // Differs from the theme font in family and style, so the checks below prove that those
        // come from the theme, while the size starts from the control's own.
        QFont own(QStringLiteral("DejaVu Sans"));
        own.setPointSizeF(c.size);
        button.setFont(own);
        FitCaption(&button, theme);
        EXPECT_DOUBLE_EQ(button.font().pointSizeF(), c.fitted) << c.name << " " << c.caption << " " << c.size;
        EXPECT_EQ(button.font().family(), theme.family());
        EXPECT_TRUE(button.font().bold());
        EXPECT_TRUE(button.font().italic());
    }
}

} // namespace
