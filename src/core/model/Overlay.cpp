/*
 * Builds an overlay's list of shapes from one XML file while the object is constructed. The
 * constructor checks the path, parses the whole document and walks the root's direct children;
 * makePart picks the shape class by tag name and fills what is special to it, then setCommonFields
 * fills the base fields. Whatever stops the reading early leaves the overlay empty but with its
 * Path set. The options that do not come from the file keep their defaults here.
 */
#include "core/model/Overlay.h"

#include "core/model/OverlayLine.h"
#include "core/model/OverlayOval.h"
#include "core/model/OverlayRect.h"
#include "core/settings/ValueText.h"
#include "core/settings/XmlBounds.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

using namespace core::settings;

namespace core::model {

namespace {

// The rules by which the file's attribute texts become values. Names are matched exactly.
struct PartAttributes {
    // Only a reference, so the element must outlive this helper; both users build it on the stack
    // from their own parameter.
    const QDomElement& element;

    QString text(const char* name) const { return element.attribute(QLatin1String(name)); }
    qint64 number(const char* name) const { return core::settings::ValInteger(text(name)); }
    // A pen is never thinner than 1: a "penwidth" of 0 or -3 gives 1.
    qint64 pen(const char* name) const { return std::max<qint64>(1, number(name)); }
    bool flag(const char* name) const { return core::settings::CBool(text(name)); }
    // The clamp works on 64 bits before the cast to int, so a huge number cannot wrap: 300 gives
    // 255 and -5 gives 0.
    int component(const char* name) const { return int(std::clamp<qint64>(number(name), 0, 255)); }
};

// Tag names match in any letter case, unlike the attribute names. The caller must expect null.
std::shared_ptr<OverlayPart> makePart(const QDomElement& element)
{
    const PartAttributes a{element};
    const QString kind = element.tagName();
    if (kind.compare(QLatin1String("rect"), Qt::CaseInsensitive) == 0) {
        auto rect = std::make_shared<OverlayRect>(a.number("x"), a.number("y"), a.number("w"), a.number("h"));
        rect->PenWidth = a.pen("penwidth");
        rect->PenHeight = a.pen("penheight");
        return rect;
    }
    if (kind.compare(QLatin1String("line"), Qt::CaseInsensitive) == 0) {
        auto line = std::make_shared<OverlayLine>(a.number("x1"), a.number("y1"), a.number("x2"), a.number("y2"));
        line->RepeatMax = a.number("repeatmax");
        line->PenWidth = a.pen("penwidth");
        line->PenHeight = a.pen("penheight");
        return line;
    }
    if (kind.compare(QLatin1String("oval"), Qt::CaseInsensitive) == 0) {
        auto oval = std::make_shared<OverlayOval>(a.number("centerx"), a.number("centery"), a.number("radius"),
                                                  a.flag("fill"));
        // An oval has no pen height of its own, so PenHeight keeps the base default of 1.
        oval->PenWidth = a.pen("penwidth");
        return oval;
    }
    return nullptr; // "image" and anything else draws nothing
}

void setCommonFields(OverlayPart& part, const QDomElement& element)
{
    const PartAttributes a{element};
    part.Facet = a.number("facet");
    part.Description = a.text("desc");
    part.ForeColor = Colour(a.component("red"), a.component("green"), a.component("blue"), a.component("alpha"));
    part.Relative = a.flag("relative");
    part.RepeatInterval = a.number("repeatinterval");
    const QString axis = a.text("repeataxis");
    // Without the attribute the part keeps RepeatAxes::None. "x" or "X" selects X, and any other
    // non-empty text selects Y.
    if (!axis.isEmpty())
        part.RepeatAxis = axis.compare(QLatin1String("x"), Qt::CaseInsensitive) == 0 ? OverlayPart::RepeatAxes::X
                                                                                    : OverlayPart::RepeatAxes::Y;
}

// The test looks at the whole name's last three characters, not at an extension.
bool hasOverlayName(const QString& path)
{
    // "roads.XML" and "roadsxml" both pass; "roads.xml.bak" does not, as its last three characters
    // are "bak".
    return QFileInfo(path).fileName().right(3).compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0;
}

} // namespace

Overlay::Overlay(const QString& path) : Path(path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile() || !hasOverlayName(path))
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QDomDocument document;
    // The declaration names the encoding; the reader decodes by it.
    if (!XmlBounds::SetContent(document, file.readAll()))
        return;
    const QDomElement root = document.documentElement();
    Name = root.attribute(QStringLiteral("Name"));
    // Only direct children of the root are looked at; comments and text between them are nodes too
    // and are skipped.
    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement())
            continue;
        const QDomElement element = node.toElement();
        // An unknown tag is dropped without a gap, so an index in Parts can differ from the
        // element's place in the file.
        if (auto part = makePart(element)) {
            setCommonFields(*part, element);
            Parts.append(part);
        }
    }
}

} // namespace core::model
