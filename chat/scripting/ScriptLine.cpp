/*
 * Keeps a script line's actions within 16-bit indexes; an empty line has bounds 0 and -1, so a
 * loop from one to the other runs zero times.
 */
#include "chat/scripting/ScriptLine.h"

namespace tavik::chat {

void clsScriptLine::Add(const QString& ActionItem)
{
    if (ActionList.size() < MaxActions)
        ActionList.append(ActionItem);
}

qint16 clsScriptLine::actLbound() const
{
    return 0;
}

qint16 clsScriptLine::actUbound() const
{
    return static_cast<qint16>(ActionList.size() - 1);
}

QString clsScriptLine::Actions(qint16 index) const
{
    if (index < 0 || index >= ActionList.size())
        return {};
    return ActionList.at(index);
}

} // namespace tavik::chat
