/*
 * Owns the networks in a table of slots whose indexes stay put: taking a network out leaves an
 * empty slot instead of moving the others up. load() fills the table from the folders on disk, and
 * saveAndClear() writes it back and empties it. Elsewhere, dropping a network does not save it.
 */
#include "chat/networks/Networks.h"

#include <QDir>
#include <algorithm>

namespace tavik::chat {

IrcNetwork* Networks::at(int index) const
{
    if (index < 0 || index >= size())
        return nullptr;
    return m_slots[size_t(index)].get();
}

int Networks::add(std::unique_ptr<IrcNetwork> network)
{
    m_slots.push_back(std::move(network));
    return size() - 1;
}

void Networks::set(int index, std::unique_ptr<IrcNetwork> network)
{
    if (index < 0)
        return;
    // Slots skipped over become empty: set(4) on a table of two leaves 2 and 3 null.
    if (index >= size())
        resize(index + 1);
    m_slots[size_t(index)] = std::move(network);
}

std::unique_ptr<IrcNetwork> Networks::take(int index)
{
    if (index < 0 || index >= size())
        return nullptr;
    return std::move(m_slots[size_t(index)]);
}

void Networks::resize(int count)
{
    // Shrinking destroys the networks cut off; a negative count empties the table.
    m_slots.resize(size_t(std::max(count, 0)));
}

void Networks::saveAndClear(const platform::DataFolder& data)
{
    for (auto& slot : m_slots)
        if (slot)
            slot->SaveNetwork(data, false);
    m_slots.clear();
}

bool Networks::load(const platform::DataFolder& data, const QString& commandLine)
{
    m_slots.clear();
    const QString path = data.resolve(platform::Folder::Networks);
    if (path.isEmpty())
        return false;
    const QDir dir(path);
    if (!dir.exists())
        return false;
    QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        // Names that differ only in case fall back to an exact comparison, so "Foo" comes before
        // "foo" on each start.
        return c != 0 ? c < 0 : a < b;
    });
    const bool linkGiven = !commandLine.trimmed().isEmpty();
    bool anyConnectOnStart = false;
    for (const QString& name : names) {
        auto network = std::make_unique<IrcNetwork>();
        network->LoadNetwork(dir.filePath(name));
        // Read before the flag is cleared below, so the result tells what was stored even when a
        // link was given.
        if (network->connectOnStart())
            anyConnectOnStart = true;
        if (linkGiven)
            network->setConnectOnStart(false);
        m_slots.push_back(std::move(network));
    }
    return anyConnectOnStart;
}

} // namespace tavik::chat
