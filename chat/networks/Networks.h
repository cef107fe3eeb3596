#pragma once

#include "chat/networks/IrcNetwork.h"
#include "platform/DataFolder.h"

#include <memory>
#include <vector>

namespace tavik::chat {

// The networks by network index. A slot may be empty (null), and every reader skips empty slots.
// The connections dialog (NetworkEditor) edits the networks in place and, on Save, empties the
// slots of deleted networks and fills new ones.
// The owner saves a stored network (SaveNetwork(false)) when it drops it; a network never saves
// itself on destruction.
class Networks {
public:
    int size() const { return int(m_slots.size()); }
    IrcNetwork* at(int index) const;
    // Appends and returns the new index.
    int add(std::unique_ptr<IrcNetwork> network);
    void set(int index, std::unique_ptr<IrcNetwork> network);
    std::unique_ptr<IrcNetwork> take(int index);
    void resize(int count);
    void clear() { m_slots.clear(); }

    // Saves every stored network and empties the table (shutdown).
    void saveAndClear(const platform::DataFolder& data);

    // One network per subfolder of "Networks" in the program folder, sorted by name ignoring
    // case. With a non-empty command line no network connects on start (only a link's network
    // will). Returns whether any loaded network asked to connect on start.
    bool load(const platform::DataFolder& data, const QString& commandLine);

private:
    std::vector<std::unique_ptr<IrcNetwork>> m_slots;
};

} // namespace tavik::chat
