/*
 * Ties one colour role to three channel bars and a pick button through the callbacks in Binding,
 * so the row does not need to know where the colour is stored. A moved bar goes through barChanged
 * to setChannel and then to preview; a picked colour goes through setColor and takes the same path
 * for each bar that changes. The window's "Applying" property stops both while code fills the
 * controls. The free functions supply captions and picture lists to the editors.
 */
#include "lookfeel/windows/ThemeBarRow.h"

#include "lookfeel/widgets/GButton.h"
#include "platform/DataFolder.h"

#include <QComboBox>
#include <QDir>
#include <QScrollBar>

namespace tavik::lookfeel {

namespace {

// The position is the channel number used throughout: 0 red, 1 green, 2 blue.
constexpr std::array<const char*, 3> kChannels = {"Red", "Green", "Blue"};

int channelValue(OleColor color, int channel)
{
    return channel == 0 ? redOf(color) : channel == 1 ? greenOf(color) : blueOf(color);
}

// The label of each colour role, in the roles' order.
constexpr std::array<foundation::TextId, kColorRoles> kRoleCaptions = {
    foundation::TextId(5060), foundation::TextId(5059), foundation::TextId(5127), foundation::TextId(5061),
    foundation::TextId(5126), foundation::TextId(5004), foundation::TextId(5044), foundation::TextId(5037),
    foundation::TextId(5125), foundation::TextId(5129), foundation::TextId(5131), foundation::TextId(5132)};

} // namespace

foundation::TextId roleCaption(ColorRole role)
{
    // The role's value is the index, so the table must follow the order of ColorRole and have an
    // entry for each role.
    return kRoleCaptions[size_t(role)];
}

bool isApplying(const QWidget* window)
{
    // A null window, or one on which the property was not set, counts as not applying.
    return window && window->property("Applying").toBool();
}

ThemeBarRow::ThemeBarRow(QWidget* window, QWidget* parent, const QString& role, Binding binding)
    : QObject(parent)
    , m_window(window)
    , m_role(role)
    , m_binding(std::move(binding))
{
    for (size_t c = 0; c < m_bars.size(); ++c) {
        auto* bar = new QScrollBar(Qt::Horizontal, parent);
        bar->setObjectName(QStringLiteral("HScroll") + QLatin1String(kChannels[c]) + role);
        bar->setRange(0, 255);
        bar->setSingleStep(1);
        bar->setPageStep(16);
        // Qt's scroll bars invert the keys for documents (Right would lower the value); a colour
        // bar rises with Right, Up, Page Up and the wheel turned up.
        bar->setInvertedControls(false);
        // Qt sends valueChanged only when the value differs, so setting a bar to its present value
        // does nothing.
        connect(bar, &QScrollBar::valueChanged, this, [this, bar] { barChanged(bar); });
        m_bars[c] = bar;
    }
    m_button = new GButton(parent);
    m_button->setObjectName(QStringLiteral("cmd") + role + QStringLiteral("PickColor"));
    connect(m_button, &QAbstractButton::clicked, this, &ThemeBarRow::pickClicked);
}

int ThemeBarRow::channelOf(const QString& barName)
{
    // Only the start of the name is compared: "HScrollGreenPicture" gives 1 whatever role follows.
    for (size_t c = 0; c < kChannels.size(); ++c)
        if (barName.startsWith(QStringLiteral("HScroll") + QLatin1String(kChannels[c])))
            return int(c);
    return -1;
}

void ThemeBarRow::setColor(OleColor color)
{
    // Each bar that changes reports on its own. Going from 10, 20, 30 to 10, 50, 60 previews
    // twice, the first time with the mixed colour 10, 50, 30.
    for (size_t c = 0; c < m_bars.size(); ++c)
        m_bars[c]->setValue(channelValue(color, int(c)));
}

void ThemeBarRow::barChanged(QScrollBar* bar)
{
    if (isApplying(m_window))
        return;
    // The channel is taken from the object name, so renaming a bar cuts it off from its colour.
    const int channel = channelOf(bar->objectName());
    if (channel < 0)
        return;
    // The channel is stored first so that the preview already sees the new value.
    if (m_binding.setChannel)
        m_binding.setChannel(channel, bar->value());
    if (m_binding.preview)
        m_binding.preview();
}

void ThemeBarRow::pickClicked()
{
    if (isApplying(m_window) || !m_binding.pick || !m_binding.color)
        return;
    // The chooser starts from the role's present colour. If it returns that same colour, no bar
    // moves and no preview follows.
    setColor(m_binding.pick(m_binding.color()));
}

void fillPictureLists(const std::initializer_list<QComboBox*>& lists, const platform::DataFolder& dataFolder)
{
    const QString folder = dataFolder.resolve(platform::Folder::Buttons);
    // The names are read once for all lists. If the folder does not resolve, they stay empty and
    // each list offers only "No Image".
    QStringList names;
    if (!folder.isEmpty())
        names = QDir(folder).entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (QComboBox* list : lists) {
        // Clearing a list and adding its first item both change the current index and send
        // signals, so a window that listens to them should fill its lists while "Applying" is
        // true.
        list->clear();
        list->addItem(QStringLiteral("No Image"));
        list->addItems(names);
    }
}

} // namespace tavik::lookfeel
