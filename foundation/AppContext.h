#pragma once

#include "foundation/RegKeys.h"
#include "foundation/Texts.h"
#include "foundation/log/Log.h"
#include "foundation/winhelpers/ReportError.h"
#include "foundation/winhelpers/ShellOpen.h"
#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "platform/HttpGet.h"
#include "platform/Process.h"
#include "platform/Prompts.h"
#include "platform/Protect.h"
#include "platform/SettingsStore.h"

namespace tavik::foundation {

// What the program's parts share while it runs, handed to whoever needs it (there are no
// globals: one process may hold several of these). The program's start-up owns the objects;
// the context only refers to them.
struct AppContext {
    platform::DataFolder& dataFolder;
    platform::SettingsStore& settings;
    const platform::Protect& protect;
    RegKeys& regKeys;
    Log& log;
    const Texts& texts;
    platform::Prompts& prompts;
    platform::Clock& clock;
    ErrorReporter& errors;
    WinTools::ShellOpener& shell;
    platform::HttpGet& http;
};

// The real way to start programs, for ShellOpener.
inline WinTools::StartDetached processStarter()
{
    return [](const QString& program, const QStringList& args, const QString& folder) {
        return platform::Process::startDetached(program, args, folder);
    };
}

} // namespace tavik::foundation
