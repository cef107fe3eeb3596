#pragma once

#include "chat/networks/Networks.h"
#include "platform/DataFolder.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace tavik::chat {

// The questions the connections editor asks, answered by the program's message and input boxes
// (the dialog picks their mode).
class NetworkEditorPrompts {
public:
    virtual ~NetworkEditorPrompts() = default;
    // Yes and No; true for Yes.
    virtual bool askYesNo(const QString& question, const QString& title) = 0;
    // The typed answer, empty when cancelled.
    virtual QString askText(const QString& question, const QString& title) = 0;
    // A notice with an OK button.
    virtual void tell(const QString& message, const QString& title) = 0;
};

// What the dialog's controls hold of the shown network.
struct NetworkFields {
    QString name;
    bool connectOnStart = false;
    bool useNickServ = false;
    QString ports;
    QStringList servers;
    QStringList joins;
    QStringList performs;
};

// One row of the network list: the name and the network index.
struct NetworkItem {
    QString name;
    int index = -1;
};

// The rules of the connections dialog, without widgets. While open it edits the objects of
// Networks in place (the running program sees stored edits at once); every network but the link
// networks (temporary before it opened) is marked temporary, so nothing saves it and its
// connection moves no cursors. A network added here is the editor's until Save or Apply hands it
// to Networks; a network deleted here leaves Networks only then. Cancel drops both.
class NetworkEditor {
public:
    enum class List { Servers, Joins, Performs };

    // applyNetworks: the main window follows the new table (not called for the first-run setup).
    NetworkEditor(Networks& networks, const platform::DataFolder& data, NetworkEditorPrompts& prompts,
                  std::function<void()> applyNetworks);
    // An editor that is still open cancels.
    ~NetworkEditor();
    NetworkEditor(const NetworkEditor&) = delete;
    NetworkEditor& operator=(const NetworkEditor&) = delete;

    // Marks the networks, lists them and shows the first. firstRun: opened by the setup dialog
    // (saving leaves the main window alone).
    void open(bool firstRun);
    bool isOpen() const { return m_open; }

    const QList<NetworkItem>& items() const { return m_items; }
    // The row of the shown network's item, -1 when none is shown.
    int currentRow() const;
    int CurrentIndex() const { return m_current; }
    const NetworkFields& fields() const { return m_fields; }
    bool Changed() const { return m_changed; }
    bool Loading() const { return m_loading; }
    // The network of a slot while the dialog is open (null: empty or deleted).
    IrcNetwork* EditNetwork(int index) const;

    // A click on a row: asks to save the shown network when it was edited, then shows that row's.
    void showRow(int row);

    // Edits of the controls; each sets Changed unless Loading.
    void setName(const QString& name);
    void setPorts(const QString& ports);
    void setConnectOnStart(bool on);
    void setUseNickServ(bool on);
    // Add Server, Add Join, Add Command: asks for the entry; Remove: the entry of that row.
    void addEntry(List list);
    void removeEntry(List list, int row);

    void addNetwork();
    // Deletes the shown network and its own folder at once (checked by networkFolder()).
    void deleteNetwork();

    // Save: stores the fields, saves every network but the link networks and gives Networks the
    // editor's shape; false (and nothing saved) when a name is refused, the editor staying open.
    bool save();
    // As save(), the networks marked temporary again and the editor open.
    bool apply();
    // Cancel, and closing the window: the marks go, added networks are dropped.
    void cancel();

private:
    bool saveAll(bool keepOpen);
    void askToSave();
    void storeFields();
    void load(int index);
    void edited();
    bool isLink(const IrcNetwork* network) const;
    bool nameRefused(const QString& name, const IrcNetwork* self);
    void handOver();
    void close();

    Networks& m_networks;
    const platform::DataFolder& m_data;
    NetworkEditorPrompts& m_prompts;
    std::function<void()> m_applyNetworks;

    // EditNetworks: the slots as the dialog sees them.
    std::vector<IrcNetwork*> m_edit;
    // Networks added in the dialog, by index, until handed over.
    std::map<int, std::unique_ptr<IrcNetwork>> m_added;
    // The link networks, and the networks the dialog marked temporary.
    std::vector<IrcNetwork*> m_links;
    std::vector<IrcNetwork*> m_marked;

    QList<NetworkItem> m_items;
    NetworkFields m_fields;
    int m_current = -1;
    bool m_loading = false;
    bool m_changed = false;
    bool m_open = false;
    bool m_firstRun = false;
};

} // namespace tavik::chat
