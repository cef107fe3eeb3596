#pragma once

#include "foundation/TextId.h"
#include "foundation/Texts.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tavik::foundation {
class LanguageTexts;
}

namespace tavik::session::apply {

// The language services the table core uses: rendering a text id, the localised name of a zone
// word, and a numbered table text sent to every machine (SendText in its table mode).
class TableTexts {
public:
    virtual ~TableTexts() = default;
    virtual QString text(foundation::TextId id, const QStringList& args = {}) const = 0;
    virtual QString localizeZoneName(const QString& word) const = 0;
    // target: the seat the line is about; kSender leaves it to every receiver, which shows the
    // sender's name in its place.
    static constexpr int kSender = -2147483647 - 1;
    virtual void sendText(foundation::TextId id, int target, const QStringList& args) = 0;
};

// Texts of a headless table: ids rendered by a Texts object (PlainTexts: the id and its
// arguments), zone words as they stand; sent texts go to a callback (none: dropped).
class PlainTableTexts final : public TableTexts {
public:
    using Sender = std::function<void(foundation::TextId, int, const QStringList&)>;
    explicit PlainTableTexts(const foundation::Texts& texts, Sender sender = {})
        : texts_(texts)
        , sender_(std::move(sender))
    {
    }
    void setSender(Sender sender) { sender_ = std::move(sender); }

    QString text(foundation::TextId id, const QStringList& args = {}) const override { return texts_.text(id, args); }
    QString localizeZoneName(const QString& word) const override { return word; }
    void sendText(foundation::TextId id, int target, const QStringList& args) override
    {
        if (sender_)
            sender_(id, target, args);
    }

private:
    const foundation::Texts& texts_;
    Sender sender_;
};

// The program's language texts.
class LanguageTableTexts final : public TableTexts {
public:
    explicit LanguageTableTexts(foundation::LanguageTexts& texts) : texts_(texts) {}
    QString text(foundation::TextId id, const QStringList& args = {}) const override;
    QString localizeZoneName(const QString& word) const override;
    void sendText(foundation::TextId id, int target, const QStringList& args) override;

private:
    foundation::LanguageTexts& texts_;
};

} // namespace tavik::session::apply
