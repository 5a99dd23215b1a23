#pragma once

#include "kit/propertylist/PropertyListChild.h"
#include "kit/propertylist/PropertyListPopupEditor.h"

class VexlinListbox;

// "Edit Value" for a choice among the child's list items, without a frame: one press on a row,
// or Enter or Return on the selected one, writes the row's text into Value and its tag into
// SelListTag and closes; Escape and losing the focus close without writing. The caller places
// it.
class wndPLEditList : public PropertyListPopupEditor {
    Q_OBJECT
public:
    wndPLEditList(const PropertyListChildPtr& child, QWidget* parent);

    VexlinListbox* lstValues() const { return mList; }
    void AddValues(const std::vector<PropertyListChild::ListItem>& items);
    /// Selects the last item whose text is the child's value (letter case ignored).
    void FindValue();
    bool lstValues_CellPressed(qint64 row, qint64 column, int x, int y);
    void lstValues_CellAction(qint64 row, qint64 column);
    bool Event_KeyDown(const QString& key) override;

private:
    void choose(qint64 row);

    PropertyListChildPtr myNode;
    VexlinListbox* mList = nullptr;
};
