/*
 * Turns operating system data into display text in two independent ways. describeWindowsVersion
 * works only on the record it is given: it picks the name from major, minor and platform, takes
 * product type and edition from the small helpers, then joins the parts that are not empty into
 * FullText. GetWindowsVersion asks QSysInfo about the running system and uses none of those
 * helpers.
 */
#include "lookfeel/sysinfo/WinVersion.h"

#include <QSysInfo>

namespace tavik::lookfeel {

namespace {

// The caller supplies the word for type 1 because it differs between releases. An unknown type
// gives an empty text, which the full text leaves out.
QString productTypeOf(int type, const char* workstation)
{
    switch (type) {
    case 1:
        return QString::fromLatin1(workstation);
    case 2:
        return QStringLiteral("Domain Contoller");
    case 3:
        return QStringLiteral("Server");
    default:
        return {};
    }
}

// These bits add up, unlike the editions: both may be set, and each text brings its own leading
// space.
QString appendices(int mask)
{
    QString out;
    if (mask & 0x0010)
        out += QStringLiteral(" Terminal Services");
    if (mask & 0x0004)
        out += QStringLiteral(" With Microsoft BackOffice");
    return out;
}

QString suiteEditionA(int mask, int minor)
{
    QString edition;
    // The first matching bit wins, so the order of the tests is the priority: 0x0202 gives the
    // 0x0002 name, not Home Edition. Mask 0x0012 with minor 2 gives "Enterprise Edition Terminal
    // Services".
    if (mask & 0x0002)
        edition = minor != 0 ? QStringLiteral("Enterprise Edition") : QStringLiteral("Advanced Server");
    else if (mask & 0x0080)
        edition = QStringLiteral("Datacenter Edition");
    else if (mask & 0x0400)
        edition = QStringLiteral("Web Edition");
    else if (mask & 0x0001)
        edition = QStringLiteral("Small Business Edition");
    else if (mask & 0x0200)
        edition = QStringLiteral("Home Edition");
    else if (mask & 0x0040)
        edition = QStringLiteral("Embedded");
    return edition + appendices(mask);
}

QString suiteEditionB(int mask)
{
    return ((mask & 0x0002) ? QStringLiteral("Enterprise Edition") : QString()) + appendices(mask);
}

} // namespace

WinVersionInfo describeWindowsVersion(const VersionRecord& r)
{
    WinVersionInfo info;
    info.Major = r.major;
    info.Minor = r.minor;
    info.Build = r.build;
    info.VersionText = QStringLiteral("%1.%2 Build: %3").arg(r.major).arg(r.minor).arg(r.build);
    // Keeps the text before the first NUL, or all of it when there is none, so that padding cannot
    // get into FullText.
    info.ServicePack = r.servicePack.left(r.servicePack.indexOf(QChar(0)) < 0 ? r.servicePack.size()
                                                                               : r.servicePack.indexOf(QChar(0)));
    switch (r.platformId) {
    case 0:
        info.PlatformText = QStringLiteral("Windows 3.11 - 32Bit Extentions");
        break;
    case 1:
        info.PlatformText = QStringLiteral("Windows ME/98/95");
        break;
    case 2:
        info.PlatformText = QStringLiteral("Windows NT/XP/2k/2k3");
        break;
    case 3:
        info.PlatformText = QStringLiteral("Windows Mobile/CE");
        break;
    default:
        break;
    }
    info.Name = QStringLiteral("Windows");
    if (r.major == 5) {
        if (r.minor == 1) {
            info.Name += QStringLiteral(" XP");
            info.ProductType = productTypeOf(r.productType, "Professional");
        } else if (r.minor == 2) {
            info.Name += QStringLiteral(" 2003");
            info.ProductType = productTypeOf(r.productType, "Workstation");
        } else if (r.minor == 0) {
            info.Name += QStringLiteral(" 2000");
            info.ProductType = productTypeOf(r.productType, "Professional");
        }
        // Set for each minor version of major 5, including those that add nothing to the name.
        info.Edition = suiteEditionA(r.suiteMask, r.minor);
    } else if (r.major == 4) {
        // Version 4.0 is shared by two systems, so the platform id has to tell them apart.
        if (r.minor == 0 && r.platformId == 2) {
            info.Name += QStringLiteral(" NT");
            info.ProductType = productTypeOf(r.productType, "Workstation");
            info.Edition = suiteEditionB(r.suiteMask);
        } else if (r.minor == 0 && r.platformId == 1) {
            info.Name += QStringLiteral(" 95");
        } else if (r.minor == 10) {
            info.Name += QStringLiteral(" 98");
        } else if (r.minor == 90) {
            info.Name += QStringLiteral(" ME");
        }
    } else if (r.major == 3) {
        if (r.minor == 51)
            info.Name += QStringLiteral(" NT 3.") + QString::number(r.minor);
    } else {
        info.Name += QStringLiteral(" 3.11");
        info.ProductType = QStringLiteral("Client");
        info.Edition = QStringLiteral("With Win32s");
    }
    QString full = info.Name;
    // Version 5.2 build 3790 with type 3, mask 0x0002 and no service pack gives "Windows 2003
    // Server Enterprise Edition (5.2 Build: 3790)"; skipping the empty part avoids a doubled
    // space.
    for (const QString* part : {&info.ProductType, &info.Edition, &info.ServicePack}) {
        if (!part->isEmpty())
            full += QLatin1Char(' ') + *part;
    }
    info.FullText = full + QStringLiteral(" (") + info.VersionText + QLatin1Char(')');
    return info;
}

WinVersionInfo GetWindowsVersion()
{
    // Major, Minor and Build stay 0 here, and ServicePack, Edition and ProductType stay empty;
    // callers must take the version from VersionText.
    WinVersionInfo info;
    info.Name = QSysInfo::prettyProductName();
    info.VersionText = QSysInfo::kernelVersion();
    info.PlatformText = QSysInfo::kernelType();
    info.FullText = info.Name + QStringLiteral(" (") + QSysInfo::kernelType() + QLatin1Char(' ')
        + QSysInfo::kernelVersion() + QLatin1Char(')');
    return info;
}

} // namespace tavik::lookfeel
