#pragma once

// The big card view of the left panel (imgCard and its nine text labels): one card large, its
// picture or, without a picture file, its texts over its colour frame; flipped cards upside down.

#include <QString>

#include <functional>

class QLabel;

namespace tavik::foundation {
class CardInfoCache;
}

namespace tavik::table::cards {

class CardImageCache;

class BigCardView {
public:
    BigCardView(QLabel* image, std::function<QLabel*(const QString& name)> label, CardImageCache& images,
                foundation::CardInfoCache* records);

    // ShowBigCard: nothing for a face-down state or the card id shown already.
    void show(qint32 cardId, qint32 state = 0);
    // The card id shown now; 0 when none or when the panel shows something else since.
    qint32 cardId() const;
    // The next show draws again even for the same id.
    void forget();
    // A picture of this id was stored: drawn again when the view shows the id.
    void pictureStored(qint32 cardId);

private:
    void setTexts(const QString& name, const QString& type, const QString& text, const QString& cost, const QString& pt);

    QLabel* m_image;
    std::function<QLabel*(const QString&)> m_label;
    CardImageCache& m_images;
    foundation::CardInfoCache* m_records;
    qint32 m_id = 0;
    qint32 m_state = 0;
};

} // namespace tavik::table::cards
