#pragma once

#include "core/settings/Colour.h"

#include <QDateTime>
#include <QImage>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

// One property of a property list: a name, a value kept as text and a type that says how the
// value is shown and edited. The typed views (ValueBoolean, ValueInteger, ValueColor) read and
// write `Value` and keep nothing of their own. Pictures and date-times have slots of their own.
class PropertyListChild {
public:
    // The numbers are stored in the rows' tags and in the exchange forms: they never change.
    enum class Types : qint64 {
        PlainText = 0,
        Text = 1,
        MultiLineText = 2,
        Color = 3,
        File = 4,
        Folder = 5,
        Boolean = 6,
        Integer = 7,
        PopupList = 8,
        Picture = 9,
        List = 10,
        Password = 11,
        Custom = 12,
        Date = 13,
        Time = 14,
        DateTime = 15,
    };

    /// An item of a list or pop-up choice: the text shown (left) and its tag (right).
    using ListItem = std::pair<QVariant, QVariant>;

    PropertyListChild(const QString& name, const QString& value, Types type, bool visible,
                      std::vector<ListItem> listItems = {});

    QString EditorFormat;
    QString EditorMask;
    std::vector<ListItem> ListItems;
    QString Name;
    bool ReadOnly = false;
    QString SelListTag;
    QVariant Tag;
    Types Type;
    QString Value;
    std::optional<QDateTime> ValueDateTime;
    bool Visible;

    /// True exactly when Value is "True" in any letter case; writing stores "True" or "False".
    bool ValueBoolean() const;
    void setValueBoolean(bool on);
    /// Value read whole as a number (blanks around it allowed), truncated toward zero; 0 for
    /// any other text.
    qint64 ValueInteger() const;
    void setValueInteger(qint64 number);
    /// The colour of Value's hex text; writing stores all eight digits.
    core::settings::Colour ValueColor() const;
    void setValueColor(core::settings::Colour colour);
    /// The picture slot, independent of Value; a null picture is none.
    const QImage& ValuePicture() const { return mValuePicture; }
    void setValuePicture(const QImage& picture) { mValuePicture = picture; }

private:
    QImage mValuePicture;
};

using PropertyListChildPtr = std::shared_ptr<PropertyListChild>;

Q_DECLARE_METATYPE(PropertyListChildPtr)
