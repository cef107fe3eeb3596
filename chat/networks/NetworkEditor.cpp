/*
 * Edits networks through a copy of the shown one's values: load() fills m_fields, the setters and
 * entry methods change only those fields, and storeFields() writes them back into the network.
 * open() takes the pointers of Networks slot by slot, so editor and table share their indexes.
 * Moving to another row passes through askToSave(), which settles pending edits before the fields
 * are replaced. saveAll() checks the names, writes the files and has handOver() bring Networks
 * into line, while cancel() only takes the temporary marks off. After a question m_open is checked
 * again, as the editor may have closed meanwhile.
 */
#include "chat/networks/NetworkEditor.h"

#include "chat/settings/SettingsText.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace tavik::chat {

namespace {

const QString kNameTitle = QStringLiteral("Network Name");

QStringList filled(const QStringList& entries)
{
    // An empty string in a network's list is a free slot, not an entry, so the dialog gets no row
    // for it.
    QStringList out;
    for (const QString& e : entries)
        if (!e.isEmpty())
            out.append(e);
    return out;
}

// The name of the folder a network writes into: its own folder's, else its name.
QString folderKey(const IrcNetwork& network, const QString& name)
{
    // A network loaded from "Networks/Foo" and renamed "Bar" still answers "Foo" here; the name
    // counts only until a folder is set.
    return network.folderPath().isEmpty() ? name : QFileInfo(network.folderPath()).fileName();
}

template <class T>
void drop(std::vector<T*>& list, const T* item)
{
    // Removes the pointer from the list and leaves the object alone; an item that is not listed
    // changes nothing.
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

} // namespace

NetworkEditor::NetworkEditor(Networks& networks, const platform::DataFolder& data, NetworkEditorPrompts& prompts,
                             std::function<void()> applyNetworks)
    : m_networks(networks)
    , m_data(data)
    , m_prompts(prompts)
    , m_applyNetworks(std::move(applyNetworks))
{
}

NetworkEditor::~NetworkEditor()
{
    cancel();
}

void NetworkEditor::open(bool firstRun)
{
    // A second pass would find the networks already marked temporary and take them all for link
    // networks.
    if (m_open)
        return;
    m_open = true;
    m_firstRun = firstRun;
    m_loading = true;
    m_changed = false;
    for (int i = 0; i < m_networks.size(); ++i) {
        IrcNetwork* net = m_networks.at(i);
        // Empty slots are copied too, so that an index means the same slot here and in Networks.
        m_edit.push_back(net);
        if (!net)
            continue;
        if (net->temp()) {
            m_links.push_back(net);
        } else {
            net->setTemp(true);
            m_marked.push_back(net);
        }
        m_items.append({net->name(), i});
    }
    if (!m_items.isEmpty())
        showRow(0);
    m_loading = false;
    m_changed = false;
}

int NetworkEditor::currentRow() const
{
    // Rows and indexes differ once a slot is empty: with networks in slots 0 and 2 the rows are 0
    // and 1, so m_current 2 gives row 1.
    for (int row = 0; row < m_items.size(); ++row)
        if (m_items.at(row).index == m_current)
            return row;
    return -1;
}

IrcNetwork* NetworkEditor::EditNetwork(int index) const
{
    // Index -1 gives null, so callers may pass m_current without checking that a network is shown.
    return index >= 0 && size_t(index) < m_edit.size() ? m_edit[size_t(index)] : nullptr;
}

void NetworkEditor::showRow(int row)
{
    if (!m_open || row < 0 || row >= m_items.size())
        return;
    // Read before the question, so that the click keeps its network even if the rows shift while
    // the box is up. The slot may have been emptied by then, which the null check below handles by
    // dropping the row.
    const int index = m_items.at(row).index;
    askToSave();
    if (!m_open)
        return;
    m_loading = true;
    m_fields = NetworkFields();
    m_current = index;
    if (!EditNetwork(index)) {
        m_items.removeIf([index](const NetworkItem& item) { return item.index == index; });
        m_current = -1;
    } else {
        load(index);
    }
    m_loading = false;
}

void NetworkEditor::load(int index)
{
    const IrcNetwork* net = EditNetwork(index);
    QStringList ports;
    for (const qint32 port : net->ports())
        ports.append(QString::number(port));
    // This flag is shown because Networks::load() switches the other one, connectOnStart, off for
    // a session started with a link.
    m_fields.connectOnStart = net->pConnectOnStart();
    m_fields.useNickServ = net->UseNickServ;
    m_fields.name = net->name();
    m_fields.ports = ports.join(QLatin1Char(','));
    m_fields.servers = filled(net->servers());
    m_fields.joins = filled(net->joins());
    m_fields.performs = filled(net->performs());
}

void NetworkEditor::edited()
{
    // While showRow() fills the fields, controls that report their new content through the setters
    // must not count as the user's edits.
    if (!m_loading)
        m_changed = true;
}

void NetworkEditor::setName(const QString& name)
{
    m_fields.name = name;
    edited();
}

void NetworkEditor::setPorts(const QString& ports)
{
    m_fields.ports = ports;
    edited();
}

void NetworkEditor::setConnectOnStart(bool on)
{
    m_fields.connectOnStart = on;
    edited();
}

void NetworkEditor::setUseNickServ(bool on)
{
    m_fields.useNickServ = on;
    edited();
}

void NetworkEditor::addEntry(List list)
{
    if (!m_open)
        return;
    QString answer;
    switch (list) {
    case List::Servers:
        answer = m_prompts.askText(QStringLiteral("Please enter the new server name or IP address"),
                                   QStringLiteral("Enter Server Name")).trimmed();
        break;
    case List::Joins:
        answer = m_prompts.askText(QStringLiteral("Enter a channel name, Must begin with a legal channel character:"),
                                   QStringLiteral("Add AutoJoin"));
        // The answer is not trimmed, so a leading blank is refused as well. A refused name becomes
        // empty and then ends like a cancelled box.
        if (!answer.startsWith(QLatin1Char('#')) && !answer.startsWith(QLatin1Char('&')))
            answer.clear();
        break;
    case List::Performs:
        answer = m_prompts.askText(QStringLiteral("Please enter the new Command to Perform"), QStringLiteral("Command:"));
        break;
    }
    if (!m_open || answer.isEmpty())
        return;
    // The entry goes into the fields only. A duplicate shows up as its own row here; for servers,
    // addServer() merges it when the fields are stored.
    QStringList& entries = list == List::Servers ? m_fields.servers : list == List::Joins ? m_fields.joins : m_fields.performs;
    entries.append(answer);
    edited();
}

void NetworkEditor::removeEntry(List list, int row)
{
    // The row counts in the filtered list of the fields, which may be shorter than the network's
    // own list with its free slots.
    QStringList& entries = list == List::Servers ? m_fields.servers : list == List::Joins ? m_fields.joins : m_fields.performs;
    if (row < 0 || row >= entries.size())
        return;
    entries.removeAt(row);
    edited();
}

void NetworkEditor::askToSave()
{
    if (!EditNetwork(m_current) || !m_changed)
        return;
    const bool yes = m_prompts.askYesNo(QStringLiteral("Would You like to save the Current Network?"),
                                        QStringLiteral("Save Network?"));
    // Fetched after the question, since the network may have been deleted while the box was up.
    IrcNetwork* net = EditNetwork(m_current);
    if (!m_open || !net)
        return;
    if (!yes) {
        m_changed = false;
        return;
    }
    storeFields();
    // A network never loaded (one added here) is not written by this save.
    net->setTemp(false);
    net->SaveNetwork(m_data, false);
    // SaveNetwork() writes nothing for a temporary network, so the mark comes off for that one
    // call and goes back on for as long as the editor is open.
    net->setTemp(true);
}

void NetworkEditor::storeFields()
{
    IrcNetwork* net = EditNetwork(m_current);
    if (!net)
        return;
    // The add methods only add, so entries removed in the dialog would survive without clearing
    // first.
    net->clearJoins();
    net->clearPorts();
    net->clearServers();
    net->clearPerforms();
    for (const QString& s : std::as_const(m_fields.servers))
        net->addServer(s);
    for (const QString& j : std::as_const(m_fields.joins))
        net->addJoin(j);
    for (const QString& p : std::as_const(m_fields.performs))
        net->addPerform(p);
    // addPort() drops duplicates and numbers outside 1 to 65535, so "6667,70000,6667" stores the
    // single port 6667.
    for (const QString& part : m_fields.ports.split(QLatin1Char(',')))
        if (const std::optional<qint32> port = wholeFromText(part))
            net->addPort(*port);
    net->setPConnectOnStart(m_fields.connectOnStart);
    net->UseNickServ = m_fields.useNickServ;
    // The name is stored unchecked here; saveAll() checks it before it writes any file. The row is
    // renamed along with it, as the list keeps its own copy.
    if (m_fields.name != net->name()) {
        net->setName(m_fields.name);
        if (const int row = currentRow(); row >= 0)
            m_items[row].name = m_fields.name;
    }
    m_changed = false;
}

bool NetworkEditor::isLink(const IrcNetwork* network) const
{
    return std::find(m_links.begin(), m_links.end(), network) != m_links.end();
}

// Tells the user why and returns true when the name cannot be used. self is the network that bears
// the name, left out of the comparison, or null for one about to be added.
bool NetworkEditor::nameRefused(const QString& name, const IrcNetwork* self)
{
    if (!isValidNetworkName(name)) {
        m_prompts.tell(QStringLiteral("\"%1\" cannot be a network name. A network is stored in a folder of that name: "
                                      "the name must not be empty, \".\" or \"..\", hold \"/\", \"\\\" or control "
                                      "characters, begin or end with a blank, or be longer than 64 characters.")
                           .arg(name),
                       kNameTitle);
        return true;
    }
    // Comparing names alone is not enough: if the network in folder "Foo" was renamed "Bar", a new
    // network "foo" matches no name but would be written into that folder. Case is ignored because
    // "Foo" and "foo" are one folder on Windows.
    const QString ownKey = self ? folderKey(*self, name) : name;
    const bool ownFolder = self && !self->folderPath().isEmpty();
    for (const IrcNetwork* other : m_edit) {
        if (!other || other == self || isLink(other))
            continue;
        const bool sameName = other->name().compare(name, Qt::CaseInsensitive) == 0;
        // Two networks share a folder only when one of them would make it from its name.
        const bool sameFolder = (!ownFolder || other->folderPath().isEmpty())
            && folderKey(*other, other->name()).compare(ownKey, Qt::CaseInsensitive) == 0;
        if (sameName || sameFolder) {
            m_prompts.tell(QStringLiteral("Another network is already named \"%1\" or stored in a folder of that "
                                          "name. Please choose another name.")
                               .arg(name),
                           kNameTitle);
            return true;
        }
    }
    return false;
}

void NetworkEditor::addNetwork()
{
    if (!m_open)
        return;
    // Settled before the new name is asked for, so that the showRow() at the end finds nothing
    // left to ask about.
    askToSave();
    if (!m_open)
        return;
    const QString name = m_prompts.askText(QStringLiteral("Please enter the new Network Name:"),
                                           QStringLiteral("Enter Network Name"));
    if (!m_open || name.isEmpty() || nameRefused(name, nullptr))
        return;
    auto network = std::make_unique<IrcNetwork>();
    // Temporary from the start, so that nothing writes the network before saveAll() takes the mark
    // off.
    network->setTemp(true);
    network->setName(name);
    // The index follows the editor's slots, and Networks may have filled the same one by the time
    // of saving; handOver() resolves that. Until then m_added owns the object and m_edit only
    // points to it.
    const int index = int(m_edit.size());
    m_edit.push_back(network.get());
    m_added[index] = std::move(network);
    m_items.append({name, index});
    showRow(int(m_items.size()) - 1);
}

void NetworkEditor::deleteNetwork()
{
    IrcNetwork* net = EditNetwork(m_current);
    if (!m_open || !net)
        return;
    // Only the network's own folder goes, and only inside "Networks"; a link network has none.
    if (!isLink(net)) {
        // The files go at once and a later cancel does not bring them back. With create false a
        // missing folder is an error, and nothing is removed.
        if (const foundation::Expected<QString> folder = networkFolder(m_data, net->folderPath(), net->name(), false))
            QDir(*folder).removeRecursively();
    }
    const int index = m_current;
    // The pointer is cleared before the erase, which destroys a network added here and not yet
    // handed over. One that Networks owns stays alive and marked until handOver() takes it out.
    m_edit[size_t(index)] = nullptr;
    m_added.erase(index);
    m_items.removeIf([index](const NetworkItem& item) { return item.index == index; });
    // With no current network and no pending change, the showRow() below does not ask to save what
    // was just deleted.
    m_current = -1;
    m_changed = false;
    m_fields = NetworkFields();
    if (!m_items.isEmpty())
        showRow(0);
}

bool NetworkEditor::save()
{
    return saveAll(false);
}

bool NetworkEditor::apply()
{
    return saveAll(true);
}

bool NetworkEditor::saveAll(bool keepOpen)
{
    if (!m_open)
        return false;
    // Also clears m_changed, so showing a refused network below raises no question about saving.
    storeFields();
    // The shown network first: its name is the one just edited.
    std::vector<IrcNetwork*> order{EditNetwork(m_current)};
    order.insert(order.end(), m_edit.begin(), m_edit.end());
    for (const IrcNetwork* net : order) {
        if (!net || isLink(net) || !nameRefused(net->name(), net))
            continue;
        // The refused network is shown, so that its name can be mended.
        for (int row = 0; row < m_items.size(); ++row)
            if (EditNetwork(m_items.at(row).index) == net)
                showRow(row);
        // All names are checked before the first file is written, so a refusal leaves the folders
        // as they were.
        return false;
    }
    for (IrcNetwork* net : m_edit) {
        if (!net || isLink(net))
            continue;
        net->setTemp(false);
        // isNew is true because a network added here was never loaded, and SaveNetwork() would
        // otherwise skip it.
        net->SaveNetwork(m_data, true);
        if (keepOpen)
            net->setTemp(true);
    }
    // Must come before the callback, which follows the new table, and before close(), which would
    // destroy the networks still held in m_added.
    handOver();
    if (!m_firstRun && m_applyNetworks)
        m_applyNetworks();
    if (!keepOpen)
        close();
    return true;
}

// Networks takes the editor's shape: deleted networks leave it (still temporary, so unsaved),
// added ones take their indexes, or the next free one when a link took theirs meanwhile.
void NetworkEditor::handOver()
{
    for (int i = 0; i < m_networks.size() && size_t(i) < m_edit.size(); ++i) {
        IrcNetwork* running = m_networks.at(i);
        if (m_edit[size_t(i)] || !running)
            continue;
        // A null editor slot can also mean that Networks filled it after open(). Such a network is
        // in neither list and must stay.
        const bool listed = isLink(running) || std::find(m_marked.begin(), m_marked.end(), running) != m_marked.end();
        if (!listed)
            continue;
        // The pointers go first, because take() hands back the owner and dropping it destroys the
        // network. After Apply, cancel() would still walk m_marked.
        drop(m_marked, running);
        drop(m_links, running);
        m_networks.take(i);
    }
    std::map<int, int> moved;
    for (auto& [index, owned] : m_added) {
        IrcNetwork* net = owned.get();
        // With three networks at opening, an added one has index 3. If slot 3 was filled
        // meanwhile, it is appended at 4 and moved records 3 to 4.
        int at = index;
        if (at < m_networks.size() && m_networks.at(at))
            at = m_networks.add(std::move(owned));
        else
            m_networks.set(at, std::move(owned));
        if (at != index)
            moved[index] = at;
        // Listed as marked, so that a cancel after Apply takes its mark off too.
        m_marked.push_back(net);
    }
    m_added.clear();
    if (moved.empty())
        return;
    // Built as a new list because moves can chain: with 3 going to 4 and 4 to 5, moving in place
    // would overwrite slot 4 before it was read.
    std::vector<IrcNetwork*> fresh(size_t(m_networks.size()), nullptr);
    for (size_t i = 0; i < m_edit.size(); ++i) {
        const auto to = moved.find(int(i));
        const size_t at = to == moved.end() ? i : size_t(to->second);
        if (at >= fresh.size())
            fresh.resize(at + 1, nullptr);
        if (m_edit[i])
            fresh[at] = m_edit[i];
    }
    m_edit = std::move(fresh);
    for (NetworkItem& item : m_items)
        if (const auto to = moved.find(item.index); to != moved.end())
            item.index = to->second;
    if (const auto to = moved.find(m_current); to != moved.end())
        m_current = to->second;
}

void NetworkEditor::cancel()
{
    if (!m_open)
        return;
    // Link networks are not in this list and stay temporary. Edits already stored in a network are
    // not undone.
    for (IrcNetwork* net : m_marked)
        net->setTemp(false);
    close();
}

void NetworkEditor::close()
{
    // Leaves the temporary marks as they are, so cancel() or saveAll() must have settled them
    // first. Clearing m_added destroys networks that were not handed over.
    m_open = false;
    m_edit.clear();
    m_added.clear();
    m_links.clear();
    m_marked.clear();
    m_items.clear();
    m_fields = NetworkFields();
    m_current = -1;
    m_loading = false;
    m_changed = false;
}

} // namespace tavik::chat
