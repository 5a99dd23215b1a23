/*
 * Lets the user pick one of the child's list items in a popup. The constructor fills the list in
 * the order of ListItems and selects the current value. A cell press, a cell action and Enter or
 * Return all end in choose, which copies the row's text and tag into the child and accepts.
 */
#include "kit/propertylist/wndPLEditList.h"

#include "kit/listbox/VexlinListbox.h"

wndPLEditList::wndPLEditList(const PropertyListChildPtr& child, QWidget* parent)
    : PropertyListPopupEditor(parent), myNode(child)
{
    mList = new VexlinListbox(this);
    mList->setGeometry(0, 0, 217, 226);
    mList->setColumnCount(1);
    mList->setHasHeading(false);
    mList->setAutoHideScrollBars(true);
    mList->setScrollbarHorizontal(false);
    mList->events.CellClick = [this](qint64 row, qint64 column, int x, int y) {
        return lstValues_CellPressed(row, column, x, y);
    };
    mList->events.CellAction = [this](qint64 row, qint64 column) { lstValues_CellAction(row, column); };
    // Keys reach the window's handler also while the list has the focus.
    mList->events.KeyDown = [this](const QString& key) { return Event_KeyDown(key); };
    if (child) {
        // The rows have to exist before FindValue, which selects by row number.
        AddValues(child->ListItems);
        FindValue();
    }
}

void wndPLEditList::AddValues(const std::vector<PropertyListChild::ListItem>& items)
{
    for (const PropertyListChild::ListItem& item : items) {
        mList->AddRow(std::vector<QString>{item.first.toString()});
        // The tag rides in the row's cell, so choose reads it back without a search through
        // ListItems.
        mList->CellTag(mList->LastAddedIndex(), 0, item.second);
    }
}

void wndPLEditList::FindValue()
{
    if (!myNode)
        return;
    // Every item is visited: of several with the same text the last one ends selected.
    for (qint64 i = 0; i < qint64(myNode->ListItems.size()); ++i) {
        // The item's index serves as the row's number. That holds because the constructor adds one
        // row for each item, in the same order.
        if (myNode->ListItems[size_t(i)].first.toString().compare(myNode->Value, Qt::CaseInsensitive) == 0) {
            mList->setListIndex(i);
            mList->setScrollPosition(i);
        }
    }
}

void wndPLEditList::choose(qint64 row)
{
    // A row of -1 or one past the end writes nothing and leaves the window open.
    if (!myNode || row < 0 || row >= mList->ListCount())
        return;
    myNode->Value = mList->Cell(row, 0);
    myNode->SelListTag = mList->CellTag(row, 0).toString();
    accept();
}

bool wndPLEditList::lstValues_CellPressed(qint64 row, qint64, int, int)
{
    choose(row);
    return false;
}

void wndPLEditList::lstValues_CellAction(qint64 row, qint64)
{
    choose(row);
}

bool wndPLEditList::Event_KeyDown(const QString& key)
{
    if (key == QChar(3) || key == QChar(13)) {
        // With no row selected there is nothing to choose: the window stays.
        choose(mList->ListIndex());
        return true;
    }
    return PropertyListPopupEditor::Event_KeyDown(key);
}
