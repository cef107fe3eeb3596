#pragma once

// Placeholder until the table window exists: replaced by the issue of the table window shell.

#include "foundation/AppContext.h"
#include "foundation/TableServices.h"

#include <QMainWindow>

#include <functional>

class QPlainTextEdit;

namespace tavik::foundation::db {
class Database;
}

namespace tavik::table {

// The table window (frmMain) as far as start-up needs it: a read-only table log of plain text and
// the table's services. Adding text shows it and logs it as a table-log line; a connect request
// is logged (host, port, spectator flag; never the password); every other member logs and
// declines. Its load checks the digest routine and applies the database patch; closing it logs
// "Program Closes: " and runs the closed hook (the program ends).
class TableWindowPlaceholder final : public QMainWindow, public foundation::TableServices {
    Q_OBJECT
public:
    TableWindowPlaceholder(foundation::AppContext& context, foundation::db::Database& database,
                           QWidget* parent = nullptr);

    // The window's Load: the MD5 check of "abc" and db\patch.Tavik with the version check.
    void load();
    void setClosedHook(std::function<void()> hook) { m_closed = std::move(hook); }

    QString logText() const;

    void execute(const QString& message, std::optional<int> origin = std::nullopt) override;
    void serverSend(int connection, const QString& message) override;
    void clientSend(const QString& message) override;
    void addText(const QString& text, bool playSound, std::optional<int> sender = std::nullopt) override;
    bool isHosting() const override { return false; }
    bool isConnectedClient() const override { return false; }
    bool isLiveConnection(int) const override { return false; }
    QStringList seatVersions() const override { return {}; }
    bool adminConnectPending() const override { return false; }
    void loadCardInfo(const QString& idText, int seat) override;
    void connect(const QString& host, const QString& port, const QString& password, bool spectator) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void note(const QString& text);

    foundation::AppContext& m_context;
    foundation::db::Database& m_database;
    QPlainTextEdit* m_log;
    std::function<void()> m_closed;
    bool m_closing = false;
};

} // namespace tavik::table
