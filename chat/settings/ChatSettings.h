#pragma once

#include "foundation/RegKeys.h"

#include <QString>
#include <utility>

namespace tavik::chat {

// The options of TavikChat, stored under the chat settings key. Fields carry the stored value
// names; before loading they are False, 0 or empty. Every setter changes the field and writes the
// stored value, so field and store never drift apart. The card-database opener, the IRC
// connection and the dialogs read the fields.
class ChatSettings {
public:
    explicit ChatSettings(foundation::RegKeys& reg);

    bool AllowBalloon = false;
    bool AllowBalloonSound = false;
    bool UpdateDB = false;
    bool WriteLog = false;
    bool UseAdvancedLog = false;
    bool IndividualLog = false;
    bool TimeStampChat = false;
    bool MinimizeToTray = false;
    QString PlayerName;
    QString Alternate1;
    QString Alternate2;
    QString ChatPassword;
    QString Email;
    bool RegisterNicks = false;
    bool EnableIgnore = false;
    bool QueryServers = false;
    bool ShortStyleAd = false;
    bool ListViewIcon = false;
    qint32 NoticeInterval = 0;
    bool NoticeEnabled = false;
    QString CustomMessage;
    bool AutoShowServerList = false;
    QString ThemePath;
    bool AutoAdvertise = false;
    qint32 BanMask = 0;
    bool AutoConnectOnInvite = false;
    bool AutoReconnect = false;
    bool ShowSplash = false;
    bool EnableXDCC = false;
    QString DCCPortRange;
    qint32 MaxXDCCClients = 0;
    qint32 XDCCRateLimit = 0;
    bool CloseDCCWindows = false;
    qint32 DCCRateDefault = 0;
    QString DownloadsDirectory;
    QString UploadsDirectory;
    qint32 DCCDefaultPacket = 0;

    // The send queue's pace: a burst of SendBurst lines, then one every SendIntervalMs (0: no
    // pause). Lines kept in a chat window's message box (0: no bound). The host the network's
    // services send from (empty: the server's own name, or a NickServ the server announced).
    qint32 SendBurst = 0;
    qint32 SendIntervalMs = 0;
    qint32 ScrollbackLines = 0;
    QString ServicesHost;

    // Not stored: split from DCCPortRange.
    qint32 DCCFirstPort = 0;
    qint32 DCCLastPort = 0;
    // Not stored: the run-time connect-on-start flag (True when a loaded network connects on
    // start, or a link asked for a connection). The stored ConnectOnStart value is only written.
    bool ConnectOnStart = false;

    void setAllowBalloon(bool value);
    void setAllowBalloonSound(bool value);
    void setUpdateDB(bool value);
    void setWriteLog(bool value);
    void setUseAdvancedLog(bool value);
    void setIndividualLog(bool value);
    void setTimeStampChat(bool value);
    void setMinimizeToTray(bool value);
    void setPlayerName(const QString& value);
    void setAlternate1(const QString& value);
    void setAlternate2(const QString& value);
    void setChatPassword(const QString& value); // stored protected
    void setEmail(const QString& value);
    void setRegisterNicks(bool value);
    void setEnableIgnore(bool value);
    void setQueryServers(bool value);
    void setShortStyleAd(bool value);
    void setListViewIcon(bool value);
    void setNoticeInterval(qint32 value);
    void setNoticeEnabled(bool value);
    void setCustomMessage(const QString& value); // every ":" becomes "-"
    void setAutoShowServerList(bool value);
    void setThemePath(const QString& value);
    void setAutoAdvertise(bool value);
    void setBanMask(qint32 value);
    void setAutoConnectOnInvite(bool value);
    void setAutoReconnect(bool value);
    void setShowSplash(bool value);
    void setEnableXDCC(bool value);
    void setDCCPortRange(const QString& value); // also splits the two ports
    void setMaxXDCCClients(qint32 value);
    void setXDCCRateLimit(qint32 value);
    void setCloseDCCWindows(bool value);
    void setDCCRateDefault(qint32 value);
    void setDownloadsDirectory(const QString& value);
    void setUploadsDirectory(const QString& value);
    void setDCCDefaultPacket(qint32 value);
    // The stored ConnectOnStart value (the options dialog and the import write it); the run-time
    // flag is the field above and is set directly.
    void storeConnectOnStart(bool value);

    // Reading one value of the chat settings key into a field: the default is returned when the
    // value is absent; a text that does not convert leaves the field as it was.
    void read(const QString& name, bool defaultValue, bool& field) const;
    void read(const QString& name, qint32 defaultValue, qint32& field) const;
    void read(const QString& name, const QString& defaultValue, QString& field) const;

    // First and last DCC port from a range text: split at the first "-"; a missing "-" gives
    // 1024 and 1100; each part that is not a whole number falls back alone.
    static std::pair<qint32, qint32> splitPortRange(const QString& range);

    foundation::RegKeys& reg() { return m_reg; }

private:
    void store(const QString& name, const QString& value);
    void store(const QString& name, bool value);
    void store(const QString& name, qint32 value);

    foundation::RegKeys& m_reg;
};

} // namespace tavik::chat
