#include "platform/Prompts.h"

namespace tavik::platform {

Prompts::Answer NullPrompts::decline(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::YesNo:
        return Answer::No;
    case Buttons::YesNoCancel:
        return Answer::Cancel;
    }
    return Answer::Cancel;
}

Prompts::Answer NullPrompts::message(const QString&, Buttons buttons, Icon, const QString&)
{
    return decline(buttons);
}

QString NullPrompts::input(const QString&, const QString&, const QString&)
{
    return {};
}

int NullPrompts::question(const QString&, const QString&, const QString&)
{
    return -1;
}

int NullPrompts::chooseItem(const QString&, const QStringList&, int preselected, const QString&)
{
    return preselected;
}

QString NullPrompts::openFile(const QString&, const QString&, const QString&, const QString&)
{
    return {};
}

QString NullPrompts::saveFile(const QString&, const QString&, const QString&, const QString&)
{
    return {};
}

QString NullPrompts::chooseFolder(const QString&, const QString&)
{
    return {};
}

} // namespace tavik::platform
