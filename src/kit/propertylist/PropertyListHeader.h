#pragma once

#include "kit/propertylist/IterationCursor.h"
#include "kit/propertylist/PropertyListChild.h"

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class VexlinPropertyList;

// A header of a property list: a caption, by which headers are told apart (letter case
// ignored), and its properties in display order. The host appends to Children directly; the
// rows change at the list's next Reload.
class PropertyListHeader {
public:
    PropertyListHeader(const QString& text, bool visible);
    /// A header appended at the end of the list's Headers; the rows are not rebuilt.
    static std::shared_ptr<PropertyListHeader> Make(const QString& text, VexlinPropertyList& list, bool visible);

    std::vector<PropertyListChildPtr> Children;
    QVariant Tag;
    QString Text;
    bool Visible;

    /// The child at `index`; none outside the children.
    PropertyListChildPtr Child(qint64 index) const;
    /// The first child of that name (letter case ignored), or none.
    PropertyListChildPtr Child(const QString& name) const;
    /// Removes the first child whose name and value both match (letter case ignored); false
    /// when none does.
    bool RemoveChild(const QString& name, const QString& value);

    // The header is its own iterator over its children.
    PropertyListHeader& Iterator() { return *this; }
    bool MoveNext() { return mIteration.MoveNext(Children); }
    PropertyListChildPtr Value() const { return mIteration.Value(Children); }

private:
    IterationCursor<PropertyListChild> mIteration;
};

using PropertyListHeaderPtr = std::shared_ptr<PropertyListHeader>;

Q_DECLARE_METATYPE(PropertyListHeaderPtr)
