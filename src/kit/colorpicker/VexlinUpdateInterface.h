#pragma once

#include <QString>
#include <QVariant>

// What a kit control offers to be told a property by name: one value, or two for a property
// that takes a pair.
class VexlinUpdateInterface {
public:
    virtual ~VexlinUpdateInterface() = default;
    virtual void UpdateProperty(const QVariant& value, const QString& name) = 0;
    virtual void UpdatePropertyMultiple(const QString& name, const QVariant& first, const QVariant& second) = 0;
};
