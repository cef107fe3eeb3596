#pragma once

#include "deckeditor/layout/LayoutTable.h"

#include <functional>
#include <optional>

namespace tavik::platform {
class DataFolder;
class Prompts;
} // namespace tavik::platform

namespace tavik::deckeditor::layout {

// The layout files of the Layouts folder as the user meets them: a missing file starts as a copy
// of the factory layout, an old file is upgraded when the user agrees, a corrupt one is set aside
// as ".backup" before the user picks another; saving and loading under a name. File names are
// found in any letter case.
class LayoutFiles {
public:
    struct Hooks {
        // The user kept an old file: the window uses mode 0 for the rest of its life.
        std::function<void()> upgradeDeclined;
        // A corrupt file was set aside: the window's Load Layout File command.
        std::function<void()> chooseAnother;
    };
    enum class Loaded { Cancelled, Restart, ReadOnce };

    LayoutFiles(platform::Prompts& prompts, const platform::DataFolder& folder, Hooks hooks);

    QString folderPath() const;
    // A name as a path of the Layouts folder: a path inside it stays, any other name becomes its
    // last part in the folder; an existing file of another letter case is taken.
    QString pathOf(const QString& name) const;

    // The table of a layout file, none without a file or a table.
    std::optional<LayoutTable> LoadLayoutFile(const QString& name);
    // Custom.del written new; false when it could not be written.
    bool save(const LayoutTable& table);
    // Save, then asks for a name and writes <name>.del (an existing one only after Yes).
    bool saveAs(const LayoutTable& table);
    // Load Layout File: the chosen file becomes Custom.del; with an active layout of three or more
    // entries the editor restarts, else the file is read once (the table is thrown away).
    Loaded loadLayoutFileCommand(int activeEntries);

private:
    bool writeFile(const QString& path, const LayoutTable& table) const;

    platform::Prompts& m_prompts;
    const platform::DataFolder& m_folder;
    Hooks m_hooks;
};

} // namespace tavik::deckeditor::layout
