/*
 * Checks a marker pack byte by byte against the one form the writer gives it, then serves and
 * builds such packs by whole lines. Parse runs a Scanner over the kept bytes and records only
 * where the root's tag and each child's line begin and end. The accessors scan a tag again when it
 * is asked for and ignore the scanner's result, since Parse has already accepted those bytes; they
 * therefore count only after Parse has returned true. Raw names, raw values and runs of lines are
 * views into mBytes and last no longer than those bytes.
 */
#include "startup/MarkerPackLines.h"

#include "core/settings/XmlText.h"

#include <algorithm>
#include <array>

namespace {

// Parse wants exactly these bytes, so a declaration without the encoding, or one ended by "\r\n",
// sends the file to the XML reader.
constexpr QByteArrayView kDeclaration("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
constexpr QByteArrayView kIndent("  ");

// The attributes the writer puts first, in this order; any others follow sorted by name.
constexpr std::array<QByteArrayView, 7> kKnownOrder{"Name", "Revision", "X", "Y", "Icon", "Facet", "Identifier"};

// What the XML writer writes in an attribute's value for each character it escapes.
struct Escape {
    QByteArrayView text;
    char character;
};
// Scanning, unescaping and writing share this table, so what is accepted and what is written
// change together. needsEscape lists the same characters and has to be changed with it.
constexpr std::array<Escape, 7> kEscapes{{{"&lt;", '<'},
                                          {"&gt;", '>'},
                                          {"&amp;", '&'},
                                          {"&quot;", '"'},
                                          {"&#9;", '\t'},
                                          {"&#10;", '\n'},
                                          {"&#13;", '\r'}}};

bool isNameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isNameCharacter(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// The attributes of one tag must come in the writer's order: the known ones in theirs, then
// the others by name, each once.
class AttributeOrderCheck {
public:
    // Name, X, Y pass with mLastKnown going 0, 2, 3; a second X (2, not above 3) fails, as does a
    // known name after any other one. The others must rise strictly in byte order, which also
    // rules out duplicates and, for ASCII names, equals the sorting of
    // MarkerPackRewrite::AttributeOrder.
    bool next(QByteArrayView name)
    {
        for (size_t k = 0; k < kKnownOrder.size(); ++k) {
            if (name != kKnownOrder[k])
                continue;
            if (mOthers || int(k) <= mLastKnown)
                return false;
            mLastKnown = int(k);
            return true;
        }
        if (mOthers && name <= mLastOther)
            return false;
        mOthers = true;
        mLastOther = name;
        return true;
    }

private:
    int mLastKnown = -1;
    bool mOthers = false;
    QByteArrayView mLastOther;
};

// Reads the bytes of the form from the front; every step checks what it reads.
class Scanner {
public:
    Scanner(QByteArrayView bytes, qsizetype at) : mBytes(bytes), mAt(at) {}

    qsizetype at() const { return mAt; }
    bool atEnd() const { return mAt == mBytes.size(); }

    // Leaves the position alone when `text` is not there, so callers can try one literal after
    // another. The other steps may stop midway, and a scan is given up after they fail.
    bool literal(QByteArrayView text)
    {
        if (!mBytes.sliced(mAt).startsWith(text))
            return false;
        mAt += text.size();
        return true;
    }

    // A name of ASCII letters, digits, "_", "." and "-", not beginning with "xml" (the names
    // XML keeps for itself), nor with a digit, "." or "-".
    bool name(QByteArrayView& name)
    {
        const qsizetype begin = mAt;
        if (mAt >= mBytes.size() || !isNameStart(mBytes[mAt]))
            return false;
        while (mAt < mBytes.size() && isNameCharacter(mBytes[mAt]))
            ++mAt;
        name = mBytes.sliced(begin, mAt - begin);
        return !(name.size() >= 3 && name.first(3).compare("xml", Qt::CaseInsensitive) == 0);
    }

    // An attribute's value up to its closing quote, which is passed over: characters XML can
    // hold, in UTF-8, but those the writer escapes, and the writer's escapes.
    bool value(QByteArrayView& value)
    {
        const qsizetype begin = mAt;
        while (mAt < mBytes.size()) {
            const auto c = static_cast<unsigned char>(mBytes[mAt]);
            if (c == '"') {
                value = mBytes.sliced(begin, mAt - begin);
                ++mAt;
                return true;
            }
            if (c == '&') {
                if (!escape())
                    return false;
            } else if (c < 0x80) {
                // A raw tab or line end is refused here, since the writer puts "&#9;" or "&#10;"
                // in its place.
                if (c < 0x20 || c == '<' || c == '>')
                    return false;
                ++mAt;
            } else if (!multiByteCharacter()) {
                return false;
            }
        }
        return false;
    }

    // A tag: "<", its name and attributes, then ">" (open) or "/>" (empty).
    bool tag(QByteArrayView& name, bool& empty, std::vector<MarkerPackLines::RawAttribute>* attributes)
    {
        if (!literal("<") || !this->name(name))
            return false;
        AttributeOrderCheck order;
        // Exactly one blank stands before each attribute. In "<Pack />" the blank is taken for the
        // start of an attribute, no name follows, and the tag is refused.
        for (;;) {
            if (literal("/>")) {
                empty = true;
                return true;
            }
            if (literal(">")) {
                empty = false;
                return true;
            }
            QByteArrayView attribute;
            QByteArrayView text;
            if (!literal(" ") || !this->name(attribute) || !literal("=\"") || !value(text) || !order.next(attribute))
                return false;
            if (attributes)
                attributes->emplace_back(attribute, text);
        }
    }

private:
    bool escape()
    {
        // Other references that XML knows, such as "&apos;" or "&#65;", are refused because the
        // writer never makes them.
        for (const Escape& e : kEscapes) {
            if (literal(e.text))
                return true;
        }
        return false;
    }

    // One character of two to four bytes, in its shortest form, that XML can hold.
    bool multiByteCharacter()
    {
        // The lead byte gives the length and the first bits, and each following byte adds six: C3
        // A9 starts with 3 and becomes 3 * 64 + 0x29 = 0xE9.
        const auto lead = static_cast<unsigned char>(mBytes[mAt]);
        int length = 0;
        char32_t code = 0;
        char32_t least = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
            least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
            least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
            least = 0x10000;
        } else {
            return false;
        }
        if (mAt + length > mBytes.size())
            return false;
        for (int i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(mBytes[mAt + i]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // C0 AF would decode to 0x2F, which is below 0x80, the least value that needs two bytes,
        // so this longer spelling is refused.
        if (code < least || !core::settings::XmlText::isAllowed(code))
            return false;
        mAt += length;
        return true;
    }

    QByteArrayView mBytes;
    qsizetype mAt;
};

// Takes only values the scanner has accepted: at an "&" the loop moves on because one of the
// escapes matches there. Each escape is replaced once, so "&amp;lt;" becomes "&lt;" and not "<".
QString unescaped(QByteArrayView raw)
{
    if (!raw.contains('&'))
        return QString::fromUtf8(raw);
    QByteArray text;
    text.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size();) {
        if (raw[i] == '&') {
            for (const Escape& e : kEscapes) {
                if (raw.sliced(i).startsWith(e.text)) {
                    text += e.character;
                    i += e.text.size();
                    break;
                }
            }
        } else {
            text += raw[i++];
        }
    }
    return QString::fromUtf8(text);
}

bool needsEscape(QChar c)
{
    const char16_t u = c.unicode();
    return u == '<' || u == '>' || u == '&' || u == '"' || u == '\t' || u == '\n' || u == '\r';
}

void appendEscaped(QByteArray& out, const QString& text)
{
    if (std::none_of(text.cbegin(), text.cend(), needsEscape)) {
        out += text.toUtf8();
        return;
    }
    QString escaped;
    escaped.reserve(text.size() + 16);
    for (const QChar c : text) {
        if (!needsEscape(c)) {
            escaped += c;
            continue;
        }
        for (const Escape& e : kEscapes) {
            if (c == QLatin1Char(e.character)) {
                escaped += QLatin1String(e.text.data(), e.text.size());
                break;
            }
        }
    }
    out += escaped.toUtf8();
}

// Leaves the tag unfinished, without ">" or "/>", so that the caller decides whether children
// follow.
QByteArray tagText(QByteArrayView name, const QList<std::pair<QByteArrayView, QString>>& attributes)
{
    QByteArray tag;
    tag.reserve(128);
    tag += '<';
    tag += name;
    for (const auto& [attribute, value] : attributes) {
        tag += ' ';
        tag += attribute;
        tag += "=\"";
        appendEscaped(tag, value);
        tag += '"';
    }
    return tag;
}

// Latin-1 is enough for the names, as the scanner lets only ASCII through.
QXmlStreamAttributes decoded(const std::vector<MarkerPackLines::RawAttribute>& raw)
{
    QXmlStreamAttributes attributes;
    attributes.reserve(qsizetype(raw.size()));
    for (const auto& [name, value] : raw)
        attributes.append(QString::fromLatin1(name), unescaped(value));
    return attributes;
}

} // namespace

bool MarkerPackLines::Parse(const QByteArray& bytes)
{
    // Kept before scanning, since mRootName is a view into these bytes and the spans are offsets
    // in them.
    mBytes = bytes;
    mLines.clear();
    Scanner scan(mBytes, 0);
    bool empty = false;
    if (!scan.literal(kDeclaration))
        return false;
    mRootTag.begin = scan.at();
    if (!scan.tag(mRootName, empty, nullptr))
        return false;
    mRootTag.end = scan.at();
    if (!scan.literal("\n"))
        return false;
    if (empty)
        return scan.atEnd();
    // One child per 96 bytes is only an estimate that spares regrowing: 96,000 bytes reserve room
    // for 1,000 lines.
    mLines.reserve(size_t(mBytes.size() / 96));
    for (;;) {
        const qsizetype begin = scan.at();
        if (!scan.literal(kIndent))
            break;
        QByteArrayView name;
        if (!scan.tag(name, empty, nullptr) || !empty || !scan.literal("\n"))
            return false;
        // The span runs from the indentation to past the line feed, so each line ends where the
        // next begins. Lines relies on this to return several children as one slice.
        mLines.push_back({begin, scan.at()});
    }
    // An open root holds children, and its end tag ends the file.
    return !mLines.empty() && scan.literal("</") && scan.literal(mRootName) && scan.literal(">\n") && scan.atEnd();
}

std::vector<MarkerPackLines::RawAttribute> MarkerPackLines::RawAttributes(qsizetype index) const
{
    std::vector<RawAttribute> attributes;
    // Begins behind the indentation, where the tag starts. An index outside 0 to Count() - 1 makes
    // at() throw.
    Scanner scan(mBytes, mLines.at(size_t(index)).begin + kIndent.size());
    QByteArrayView name;
    bool empty = false;
    scan.tag(name, empty, &attributes);
    return attributes;
}

QByteArrayView MarkerPackLines::ChildName(qsizetype index) const
{
    Scanner scan(mBytes, mLines.at(size_t(index)).begin + kIndent.size());
    QByteArrayView name;
    bool empty = false;
    scan.tag(name, empty, nullptr);
    return name;
}

QXmlStreamAttributes MarkerPackLines::Attributes(qsizetype index) const
{
    return decoded(RawAttributes(index));
}

QXmlStreamAttributes MarkerPackLines::RootAttributes() const
{
    std::vector<RawAttribute> attributes;
    Scanner scan(mBytes, mRootTag.begin);
    QByteArrayView name;
    bool empty = false;
    scan.tag(name, empty, &attributes);
    return decoded(attributes);
}

QByteArray MarkerPackLines::Head(bool childrenLeft) const
{
    // Parse accepts an open root only with at least one child, so having lines tells how the tag
    // ends. If the last child goes, "<Pack>" loses one character and becomes "<Pack/>"; if a first
    // child comes, "<Pack/>" loses two and becomes "<Pack>".
    const bool open = !mLines.empty();
    const QByteArrayView tag = QByteArrayView(mBytes).sliced(mRootTag.begin, mRootTag.end - mRootTag.begin);
    // The tag without its ">" or "/>".
    const QByteArrayView start = tag.chopped(open ? 1 : 2);
    return mBytes.first(mRootTag.begin) + start.toByteArray() + (childrenLeft ? ">\n" : "/>\n");
}

QByteArrayView MarkerPackLines::Lines(qsizetype first, qsizetype last) const
{
    if (first >= last)
        return {};
    const qsizetype begin = mLines.at(size_t(first)).begin;
    return QByteArrayView(mBytes).sliced(begin, mLines.at(size_t(last - 1)).end - begin);
}

QByteArray MarkerPackLines::Tail() const
{
    return NewTail(mRootName);
}

// Writes the attributes in the order given. The caller has to supply the fixed order, or Parse
// would refuse the finished file.
QByteArray MarkerPackLines::Line(QByteArrayView name, const QList<std::pair<QByteArrayView, QString>>& attributes)
{
    return kIndent.toByteArray() + tagText(name, attributes) + "/>\n";
}

QByteArray MarkerPackLines::NewHead(QByteArrayView name, const QList<std::pair<QByteArrayView, QString>>& attributes,
                                    bool childrenFollow)
{
    return kDeclaration.toByteArray() + tagText(name, attributes) + (childrenFollow ? ">\n" : "/>\n");
}

QByteArray MarkerPackLines::NewTail(QByteArrayView name)
{
    return "</" + name.toByteArray() + ">\n";
}
