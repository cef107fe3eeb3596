#pragma once

#include "directory/Reassembler.h"

#include <memory>

namespace tavik::directory {

// What the directory keeps per chat program beside the chat core: the buffers of long messages
// (made by the settings load, see createSharedTables), the id of the last long reply split here,
// and whether the next VERSION answer is shown.
struct DirectoryState {
    // The settings load's step (ChatLoadHooks::createSharedTables): empty continue buffers.
    void createSharedTables() { ContinueBuffers = std::make_unique<Reassembler>(); }

    std::unique_ptr<Reassembler> ContinueBuffers;
    qint64 LastContinueId = 0;
    bool ShowVersionReply = false;
};

} // namespace tavik::directory
