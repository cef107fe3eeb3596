#pragma once

#include <QDialog>
#include <QString>

#include <array>

class QCheckBox;
class QLineEdit;

namespace tavik::lookfeel {

struct KitServices;
struct ThemeSettings;

// What the sound-set dialog holds: the sounds switch and the nine paths in the sound set's order.
struct SoundSetValues {
    int enableSounds = 1;
    std::array<QString, 9> sounds;
};

// The sound-set dialog "frmSounds": the sounds switch and the nine sound files of the theme, each
// with a "..." button that asks for a file. Only the slap sound takes typing. Every showing fills
// it again from the theme in force (unsaved edits go); closing only hides it, so the theme editor
// can still read its values for the save.
class SoundsWindow final : public QDialog {
    Q_OBJECT
public:
    explicit SoundsWindow(KitServices& kit, QWidget* owner = nullptr);

    void fill(const ThemeSettings& theme);
    SoundSetValues values() const;

    QLineEdit* box(int index) const { return m_boxes.at(size_t(index)); }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void browse(int index);

    KitServices& m_kit;
    QCheckBox* m_enable = nullptr;
    std::array<QLineEdit*, 9> m_boxes{};
};

} // namespace tavik::lookfeel
