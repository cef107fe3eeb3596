/*
 * Binds the shared references, builds the settings on the registry and registers "ChatPassword" as
 * a protected name.
 */
#include "chat/ChatContext.h"

namespace tavik::chat {

ChatContext::ChatContext(const platform::DataFolder& data_, foundation::RegKeys& reg_, platform::Prompts& prompts_)
    : data(data_)
    , reg(reg_)
    , prompts(prompts_)
    , settings(reg_)
{
    reg.addProtectedName(QStringLiteral("ChatPassword"));
}

} // namespace tavik::chat
