#pragma once

// The dealer's windows of a headless machine: the draft set chooser answers with --draft-boosters
// LIST as if OK had been pressed, and with --draft-auto the machine plays the draft deck editor:
// whenever its own dealer deck holds cards and its seat is not waiting, it picks the first card
// into its library and, when the game has the state WAIT, waits.

#include "dealer/state/DealerSeams.h"

#include <QObject>
#include <QString>
#include <QTimer>

namespace tavik::tools {

struct Machine;
struct Options;

class NodeDraft final : public dealer::DealerWindows {
public:
    NodeDraft(Machine& m, const Options& o);

    void openDraftSetChooser(std::function<void(const QString& boosters, const QString& starters)> propose) override;
    void openDraftEditor(qint16 seat) override;
    bool draftEditorVisible() const override { return editorOpen_; }

private:
    void pickWhenDue();

    Machine& m_;
    bool chooserAnswers_ = false;
    QString boosters_;
    bool editorOpen_ = false;
    QObject context_;
    QTimer picker_;
};

} // namespace tavik::tools
