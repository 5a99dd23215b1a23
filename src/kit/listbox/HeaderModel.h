#pragma once

#include "core/settings/Colour.h"

#include <QPointer>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

class QMenu;

// The style of one column's heading: an empty optional is a style that is not set.
struct HeaderStyle {
    std::optional<core::settings::Colour> background;
    std::optional<core::settings::Colour> backgroundHover;
    std::optional<core::settings::Colour> text;
    std::optional<core::settings::Colour> textHover;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
};

// The model behind the list box's self-drawn header: per column a heading text, an alignment,
// a style, a sort flag and a menu, in five lists indexed by column. The lists are not tied to
// the number of columns and to each other: each grows and shrinks by its own rules, and a
// reader takes a missing entry as its fallback.
class HeaderModel {
public:
    /// The heading texts joined by tabs.
    QString Headers() const;
    /// Replaces the texts with `text` split at tabs (none for an empty text), adds empty
    /// styles up to one per text (styles already there stay) and makes `columns` columns
    /// sortable anew.
    void setHeaders(const QString& text, qint64 columns);

    QString Heading(qint64 column) const;
    /// False for a negative column; otherwise stores the text, filling the gap with empty texts.
    bool setHeading(qint64 column, const QString& text);
    qint64 Alignment(qint64 column) const;
    bool setAlignment(qint64 column, qint64 alignment);

    /// The column's style, or null when it has none.
    const HeaderStyle* style(qint64 column) const;
    /// The column's style, made (with empty ones before it) when missing; null for a negative column.
    HeaderStyle* makeStyle(qint64 column);

    bool Sortable(qint64 column) const;
    void setSortable(qint64 column, bool sortable);
    /// Empties the sort flags and makes `columns` columns sortable.
    void FillSort(qint64 columns);

    QMenu* Menu(qint64 column) const;
    void setMenu(qint64 column, QMenu* menu);

    /// Cuts texts, styles and sort flags to `count` columns (alignments and menus stay).
    void cutTo(qint64 count);

    qint64 textCount() const { return qint64(mTexts.size()); }
    qint64 styleCount() const { return qint64(mStyles.size()); }
    qint64 sortCount() const { return qint64(mSort.size()); }
    qint64 alignmentCount() const { return qint64(mAlign.size()); }
    qint64 menuCount() const { return qint64(mMenus.size()); }

private:
    std::vector<QString> mTexts;
    std::vector<qint64> mAlign;
    std::vector<HeaderStyle> mStyles;
    std::vector<bool> mSort;
    std::vector<QPointer<QMenu>> mMenus;
};
