/*
 * Keeps what a self-drawn header knows of its columns in separate vectors, so a column may have an
 * entry in one and none in another. Readers check the index against their own vector and answer
 * with a fallback outside it. Writers ignore a negative column and grow just the vector they
 * touch. Replacing the heading texts also resets the sort flags, so flags set by hand have to
 * follow that call.
 */
#include "kit/listbox/HeaderModel.h"

#include <QMenu>
#include <QStringList>

#include <algorithm>

QString HeaderModel::Headers() const
{
    QStringList texts;
    for (const QString& t : mTexts)
        texts << t;
    return texts.join(QLatin1Char('\t'));
}

void HeaderModel::setHeaders(const QString& text, qint64 columns)
{
    // An empty text drops the styles with the texts. A shorter list of texts keeps its surplus
    // styles, and "A\t\tB" gives three headings, the middle one empty.
    if (text.isEmpty()) {
        mTexts.clear();
        mStyles.clear();
    } else {
        mTexts.clear();
        for (const QString& part : text.split(QLatin1Char('\t')))
            mTexts.push_back(part);
        if (mStyles.size() < mTexts.size())
            mStyles.resize(mTexts.size());
    }
    FillSort(columns);
}

QString HeaderModel::Heading(qint64 column) const
{
    if (column < 0 || column >= textCount())
        return {};
    return mTexts[size_t(column)];
}

bool HeaderModel::setHeading(qint64 column, const QString& text)
{
    if (column < 0)
        return false;
    if (column >= textCount())
        mTexts.resize(size_t(column) + 1);
    mTexts[size_t(column)] = text;
    return true;
}

qint64 HeaderModel::Alignment(qint64 column) const
{
    if (column < 0 || column >= alignmentCount())
        return 0;
    return mAlign[size_t(column)];
}

bool HeaderModel::setAlignment(qint64 column, qint64 alignment)
{
    if (column < 0)
        return false;
    if (column >= alignmentCount())
        mAlign.resize(size_t(column) + 1, 0);
    mAlign[size_t(column)] = alignment;
    return true;
}

const HeaderStyle* HeaderModel::style(qint64 column) const
{
    if (column < 0 || column >= styleCount())
        return nullptr;
    return &mStyles[size_t(column)];
}

HeaderStyle* HeaderModel::makeStyle(qint64 column)
{
    if (column < 0)
        return nullptr;
    // Growing the vector may move its elements, so a pointer from style() or an earlier call does
    // not outlive this.
    if (column >= styleCount())
        mStyles.resize(size_t(column) + 1);
    return &mStyles[size_t(column)];
}

bool HeaderModel::Sortable(qint64 column) const
{
    if (column < 0)
        return false;
    if (column >= sortCount())
        return true;
    return mSort[size_t(column)];
}

void HeaderModel::setSortable(qint64 column, bool sortable)
{
    if (column < 0)
        return;
    // The gap is filled with false although Sortable answers true for a missing entry: on an empty
    // list, setSortable(2, true) leaves columns 0 and 1 unsortable.
    if (column >= sortCount())
        mSort.resize(size_t(column) + 1, false);
    mSort[size_t(column)] = sortable;
}

void HeaderModel::FillSort(qint64 columns)
{
    mSort.assign(size_t(std::max<qint64>(0, columns)), true);
}

QMenu* HeaderModel::Menu(qint64 column) const
{
    if (column < 0 || column >= menuCount())
        return nullptr;
    // The entry is a QPointer, so a menu deleted elsewhere reads as null here.
    return mMenus[size_t(column)];
}

void HeaderModel::setMenu(qint64 column, QMenu* menu)
{
    if (column < 0)
        return;
    if (column >= menuCount())
        mMenus.resize(size_t(column) + 1);
    mMenus[size_t(column)] = menu;
}

void HeaderModel::cutTo(qint64 count)
{
    // A negative count cuts to nothing; shorter lists are not grown.
    const size_t n = size_t(std::max<qint64>(0, count));
    if (mTexts.size() > n)
        mTexts.resize(n);
    if (mStyles.size() > n)
        mStyles.resize(n);
    if (mSort.size() > n)
        mSort.resize(n);
}
