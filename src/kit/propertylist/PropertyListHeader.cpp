/*
 * Creates headers already attached to a list, and finds or removes their children by scanning in
 * display order. When names repeat, the earliest match wins in both lookup and removal.
 */
#include "kit/propertylist/PropertyListHeader.h"

#include "kit/propertylist/VexlinPropertyList.h"

#include <algorithm>

PropertyListHeader::PropertyListHeader(const QString& text, bool visible) : Text(text), Visible(visible)
{
}

std::shared_ptr<PropertyListHeader> PropertyListHeader::Make(const QString& text, VexlinPropertyList& list,
                                                             bool visible)
{
    // The list and the caller share ownership, so the header lives on while either still holds it.
    auto header = std::make_shared<PropertyListHeader>(text, visible);
    list.Headers.push_back(header);
    return header;
}

PropertyListChildPtr PropertyListHeader::Child(qint64 index) const
{
    // The range is checked while the index is still signed; cast first, a negative one would turn
    // into a huge position.
    if (index < 0 || index >= qint64(Children.size()))
        return nullptr;
    return Children[size_t(index)];
}

PropertyListChildPtr PropertyListHeader::Child(const QString& name) const
{
    for (const PropertyListChildPtr& child : Children) {
        if (child->Name.compare(name, Qt::CaseInsensitive) == 0)
            return child;
    }
    return nullptr;
}

bool PropertyListHeader::RemoveChild(const QString& name, const QString& value)
{
    const auto match = std::find_if(Children.begin(), Children.end(), [&](const PropertyListChildPtr& child) {
        return child->Name.compare(name, Qt::CaseInsensitive) == 0
               && child->Value.compare(value, Qt::CaseInsensitive) == 0;
    });
    if (match == Children.end())
        return false;
    Children.erase(match);
    return true;
}
