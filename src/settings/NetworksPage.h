#pragma once

#include "kit/propertylist/PropertyListChild.h"

#include <QList>
#include <QMetaType>

#include <memory>

class QComboBox;
class QPushButton;
class ServerInfo;
class VexlinPropertyList;

Q_DECLARE_METATYPE(std::shared_ptr<ServerInfo>)

// The settings window's Networks page: a chooser of the known group-server networks (first
// "(New)", then one row per network carrying the record itself), the five "Connection Info"
// rows of the chosen one and a Remove button. Edits go at once into the shared records and
// the list of networks; nothing here writes a file (the window's OK saves the list).
//
// Only SelectionChanged builds the rows. Everything else that must show other rows selects a
// chooser row (select()), which runs it also when the index stays the same: a combo box says
// nothing when its index does not change.
class NetworksPage {
public:
    NetworksPage(QComboBox& chooser, VexlinPropertyList& rows, QPushButton& remove,
                 QList<std::shared_ptr<ServerInfo>>& networks);

    /// Fills the chooser and the header and selects `selected`'s row (by identity), "(New)"
    /// when there is none; with a selected network that is not listed, no row at all.
    void Init(const std::shared_ptr<ServerInfo>& selected);
    /// The chooser's selection changed: the rows are made anew for the chosen row.
    void SelectionChanged();
    /// A row's in-place edit ended with its new text in Value.
    void ValueChange(const PropertyListChildPtr& row);
    /// Removes the chosen network, unasked; nothing while "(New)" is chosen.
    void Remove();

    /// The network of the chooser's selected row; none for "(New)" or no selection.
    std::shared_ptr<ServerInfo> ChosenNetwork() const;

    static constexpr const char* kHeader = "Connection Info";

private:
    void select(int index);
    void addRows(const ServerInfo& values);
    void createNetwork(const QString& name);

    QComboBox& mChooser;
    VexlinPropertyList& mRows;
    QPushButton& mRemove;
    QList<std::shared_ptr<ServerInfo>>& mNetworks;
};
