#pragma once

#include <QString>

namespace tavik::lookfeel {

// The operating system as the splash and About windows show it.
struct WinVersionInfo {
    QString Name;
    QString FullText = QStringLiteral("Unknown");
    QString VersionText;
    int Major = 0;
    int Minor = 0;
    int Build = 0;
    QString PlatformText;
    QString ServicePack;
    int Reserved1 = 0;
    int Reserved2 = 0;
    QString Edition;
    QString ProductType;
};

// A version record of the other platform's kind, for describeWindowsVersion.
struct VersionRecord {
    int major = 0;
    int minor = 0;
    int build = 0;
    int platformId = 2;
    QString servicePack;
    int suiteMask = 0;
    int productType = 0;
};

// Names a version record: Name, product type, edition, platform family and the full text
// "Name [ProductType] [Edition] [ServicePack] (major.minor Build: build)".
WinVersionInfo describeWindowsVersion(const VersionRecord& record);

// The running system: FullText is the distribution's pretty name and, in brackets, the kernel
// type and version; Name is the pretty name.
WinVersionInfo GetWindowsVersion();

// Nothing to register on this platform; always succeeds.
inline bool InitCommonControls()
{
    return true;
}

} // namespace tavik::lookfeel
