/*
 * Writes a deck as XML text, encodes that text as Windows-1252 bytes, and reads such bytes back
 * into a deck. The writer works with single line feeds throughout and changes them to CR LF in one
 * last step, before EncodeDeckFileText sees the text. The reader decodes the bytes, repairs known
 * spellings, parses them into a small tree of Node and then picks elements by name. A missing
 * structural element ends the reading with an error, while a missing information element or card
 * id leaves a default value and a note.
 */
#include "deckeditor/files/XmlDeckFile.h"

#include "platform/Cp1252.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <memory>
#include <vector>

namespace tavik::deckeditor::files {

namespace {

// Used for writing, for the replacement of the old root name and for finding the root, so all
// three change together.
const QString kRoot = QStringLiteral("TavikDeck");

// Values keep their line breaks as single line feeds (the whole text gets CR LF at the end) and
// lose the control characters XML cannot hold.
QString Lf(const QString& value)
{
    QString out = value;
    // The pairs must go first; replacing lone CRs first would turn CR LF into two line feeds.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(u'\r', u'\n');
    out.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\n' && c != u'\t'; });
    return out;
}

void WriteCards(QXmlStreamWriter& w, const QString& name, const QList<DeckFileCard>& cards)
{
    w.writeStartElement(name);
    for (const DeckFileCard& card : cards) {
        w.writeStartElement(QStringLiteral("card"));
        w.writeAttribute(QStringLiteral("id"), QString::number(card.id));
        w.writeCharacters(Lf(card.title));
        w.writeEndElement();
    }
    w.writeEndElement();
}

// A small element tree of the parsed document.
struct Node {
    QString name;
    QXmlStreamAttributes attributes;
    QString text;
    // Children are held by pointer, so the raw pointers Parse keeps on its stack stay valid when
    // this vector grows.
    std::vector<std::unique_ptr<Node>> children;

    const Node* child(const QString& childName) const
    {
        // Returns the first child of that name; later ones of the same name are ignored. The
        // pointer is valid as long as the tree is.
        for (const auto& c : children) {
            if (c->name == childName)
                return c.get();
        }
        return nullptr;
    }
};

// Builds the tree with a stack of open elements: a new element is attached to the one on top and
// then becomes the top itself.
foundation::Expected<std::unique_ptr<Node>> Parse(const QString& text)
{
    QXmlStreamReader reader(text);
    // A nameless node above the root, so that the root can be fetched with child() like any other
    // element.
    auto document = std::make_unique<Node>();
    std::vector<Node*> open{document.get()};
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            return foundation::fail(QStringLiteral("document type declaration"), 8026);
        case QXmlStreamReader::StartElement: {
            auto node = std::make_unique<Node>();
            node->name = reader.name().toString();
            node->attributes = reader.attributes();
            Node* raw = node.get();
            open.back()->children.push_back(std::move(node));
            open.push_back(raw);
            break;
        }
        case QXmlStreamReader::EndElement:
            // The document node stays at the bottom, so back() is valid for whatever token comes
            // next.
            if (open.size() > 1)
                open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // The reader may deliver one element's text in several pieces, for example around a
            // comment, so they are joined.
            open.back()->text += reader.text();
            break;
        case QXmlStreamReader::EntityReference:
            return foundation::fail(QStringLiteral("entity reference"), 8026);
        default:
            break;
        }
    }
    // atEnd() is also true after an error, so without this test a broken file would pass as a
    // shorter tree.
    if (reader.hasError())
        return foundation::fail(reader.errorString(), 8026);
    return document;
}

QString InfoText(const Node& info, const QString& name, QList<XmlDeckNote>& notes)
{
    const Node* child = info.child(name);
    // A missing element gives an empty value and a note; an element that is present but empty
    // gives the same value without one.
    if (!child) {
        notes.append({8023, name});
        return {};
    }
    QString value = child->text;
    // Existing CR LF pairs are reduced first, or the next step would make CR CR LF of them.
    value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    value.replace(u'\n', QStringLiteral("\r\n"));
    return value;
}

QList<DeckFileCard> Cards(const Node& list, QList<XmlDeckNote>& notes)
{
    QList<DeckFileCard> cards;
    for (const auto& c : list.children) {
        if (c->name != QLatin1String("card"))
            continue;
        DeckFileCard card;
        card.title = c->text;
        // Without the attribute the card is kept with id 0, hasId false and a note. An id that is
        // there but is no whole number, such as "12a", also becomes 0, but hasId stays true and no
        // note is made.
        if (!c->attributes.hasAttribute(QStringLiteral("id"))) {
            notes.append({8025, QStringLiteral("id")});
            card.hasId = false;
        } else {
            card.id = StrictInteger(c->attributes.value(QStringLiteral("id")).toString()).value_or(0);
        }
        cards.append(card);
    }
    return cards;
}

} // namespace

std::optional<qint64> StrictInteger(const QString& text)
{
    // Eighteen digits at most keep the value below 10^18, which fits a qint64, so the conversion
    // cannot overflow.
    static const QRegularExpression kInteger(QStringLiteral("^[+-]?[0-9]{1,18}$"));
    if (!kInteger.match(text).hasMatch())
        return std::nullopt;
    return text.toLongLong();
}

QString XmlDeckText(const XmlDeck& deck, const QString& stylesheetPath)
{
    QString text;
    QXmlStreamWriter w(&text);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument(QStringLiteral("1.0"));
    if (!stylesheetPath.isEmpty())
        w.writeProcessingInstruction(QStringLiteral("xml-stylesheet"),
                                     QStringLiteral("type=\"text/xsl\" href=\"%1\"").arg(stylesheetPath));
    w.writeStartElement(kRoot);
    w.writeAttribute(QStringLiteral("Version"), QStringLiteral("1.0"));
    w.writeStartElement(QStringLiteral("header"));
    w.writeEmptyElement(QStringLiteral("charset"));
    w.writeAttribute(QStringLiteral("codepage"), QStringLiteral("1252"));
    // Closes the header: an element written with writeEmptyElement needs no end call of its own.
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("deck"));
    w.writeStartElement(QStringLiteral("deckinfo"));
    // The names must match those ReadXmlDeck asks for; their order matters to the output but not
    // to the reader. A negative deck type is written as 0.
    const std::pair<const char*, QString> info[] = {
        {"title", deck.title},
        {"decktypeid", QString::number(std::max(0, deck.deckType))},
        {"creator", deck.creator},
        {"version", deck.version},
        {"description", deck.description},
        {"email", deck.email},
        {"comments", deck.comments},
    };
    for (const auto& [name, value] : info)
        w.writeTextElement(QString::fromLatin1(name), Lf(value));
    // Closes deckinfo while deck stays open, so both card lists become its siblings;
    // writeEndDocument closes what remains.
    w.writeEndElement();
    WriteCards(w, QStringLiteral("maindeck"), deck.main);
    WriteCards(w, QStringLiteral("sideboard"), deck.sideboard);
    w.writeEndDocument();
    if (!text.endsWith(u'\n'))
        text += u'\n';
    // Lf has already taken the CRs out of the values, so their line breaks are not doubled here.
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

QByteArray EncodeDeckFileText(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        unsigned char byte = 0;
        if (platform::Cp1252::fromChar(ch, byte)) {
            out.append(char(byte));
            continue;
        }
        // A character beyond 16 bits is a surrogate pair and must become one reference, since XML
        // allows no reference to half a pair. U+03A9 becomes "&#937;", and the pair D83D DE00
        // becomes "&#128512;".
        char32_t code = ch.unicode();
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(ch, text.at(++i));
        out.append("&#" + QByteArray::number(quint32(code)) + ';');
    }
    return out;
}

foundation::Expected<XmlDeckRead> ReadXmlDeck(const QByteArray& bytes)
{
    QString text = platform::Cp1252::decode(bytes);
    text.replace(QStringLiteral("<dectypeid>0</decktypeid>"), QStringLiteral("<decktypeid>0</decktypeid>"),
                 Qt::CaseInsensitive);
    // Runs on the raw text before parsing, so start and end tags change together; the same word
    // inside a value changes as well.
    text.replace(QStringLiteral("wizardsmagicdeck"), kRoot, Qt::CaseInsensitive);
    auto parsed = Parse(text);
    if (!parsed)
        return foundation::unexpected(parsed.error());
    // This and the nodes below point into the tree owned by parsed, which must live until the last
    // value is copied out.
    const Node& document = *parsed.value();
    const Node* root = document.child(kRoot);
    if (!root)
        return foundation::fail(kRoot, 8023);
    const Node* deck = root->child(QStringLiteral("deck"));
    if (!deck)
        return foundation::fail(QStringLiteral("deck"), 8023);
    const Node* parts[3] = {};
    const QString partNames[3] = {QStringLiteral("deckinfo"), QStringLiteral("maindeck"), QStringLiteral("sideboard")};
    // All three parts are required, even when empty; the error names the first one missing in this
    // order.
    for (int i = 0; i < 3; ++i) {
        parts[i] = deck->child(partNames[i]);
        if (!parts[i])
            return foundation::fail(partNames[i], 8023);
    }
    XmlDeckRead read;
    XmlDeck& d = read.deck;
    const Node& info = *parts[0];
    d.title = InfoText(info, QStringLiteral("title"), read.notes);
    // The clamp makes the cast to int fit: "-3" gives 0, "5000000" gives 1048576, and text that is
    // no number gives 0.
    d.deckType = int(std::clamp<qint64>(
        StrictInteger(InfoText(info, QStringLiteral("decktypeid"), read.notes).trimmed()).value_or(0), 0, 1 << 20));
    d.creator = InfoText(info, QStringLiteral("creator"), read.notes);
    d.version = InfoText(info, QStringLiteral("version"), read.notes);
    d.description = InfoText(info, QStringLiteral("description"), read.notes);
    d.email = InfoText(info, QStringLiteral("email"), read.notes);
    d.comments = InfoText(info, QStringLiteral("comments"), read.notes);
    // The marks arrive here as text when the file holds them escaped; as real tags they would have
    // become child elements or a parse error.
    d.comments.replace(QStringLiteral("<BR><BR>"), QStringLiteral("\r\n"), Qt::CaseInsensitive);
    d.main = Cards(*parts[1], read.notes);
    d.sideboard = Cards(*parts[2], read.notes);
    return read;
}

} // namespace tavik::deckeditor::files
