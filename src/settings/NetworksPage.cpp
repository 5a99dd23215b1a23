/*
 * Edits a list of networks through a chooser and a property list. Row 0 of the chooser is "(New)";
 * each later row carries the shared pointer of its network, so an edit lands in the same object
 * the list holds. SelectionChanged rebuilds the property rows for the current choice, and
 * ValueChange writes an edited row back or creates a network from the "(New)" rows. Init has to
 * run first, because it adds the "(New)" row and the header that the other methods look up.
 */
#include "settings/NetworksPage.h"

#include "groupserver/records/ServerInfo.h"
#include "kit/propertylist/PropertyListHeader.h"
#include "kit/propertylist/VexlinPropertyList.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

using Types = PropertyListChild::Types;

const QString kNew = QStringLiteral("(New)");
const QString kNetworkName = QStringLiteral("Network Name");
const QString kAlias = QStringLiteral("Alias");
const QString kAddress = QStringLiteral("Address");
const QString kPort = QStringLiteral("Port");
const QString kPassword = QStringLiteral("Password");

bool named(const PropertyListChild& row, const QString& name)
{
    return row.Name.compare(name, Qt::CaseInsensitive) == 0;
}

// What "(New)" shows until a name makes it a network.
const ServerInfo& newNetworkValues()
{
    static const ServerInfo values(QStringLiteral("New Network"), QStringLiteral("New Network"),
                                   QStringLiteral("0.0.0.0"), 12000, QString());
    return values;
}

} // namespace

NetworksPage::NetworksPage(QComboBox& chooser, VexlinPropertyList& rows, QPushButton& remove,
                           QList<std::shared_ptr<ServerInfo>>& networks)
    : mChooser(chooser), mRows(rows), mRemove(remove), mNetworks(networks)
{
}

void NetworksPage::Init(const std::shared_ptr<ServerInfo>& selected)
{
    int selectedRow = -1;
    {
        // The first row added becomes the current one by itself; the selection below decides.
        const QSignalBlocker quiet(mChooser);
        mChooser.addItem(kNew);
        PropertyListHeader::Make(QLatin1String(kHeader), mRows, true);
        for (const std::shared_ptr<ServerInfo>& network : std::as_const(mNetworks)) {
            mChooser.addItem(network->Name, QVariant::fromValue(network));
            if (network == selected)
                selectedRow = mChooser.count() - 1;
        }
        // A selected network that is not in the list leaves the chooser without a current row;
        // neither branch below then runs, and the header stays empty.
        if (selectedRow < 0 && selected)
            mChooser.setCurrentIndex(-1);
    }
    if (selectedRow >= 0)
        select(selectedRow);
    else if (!selected)
        select(0);
    mRows.Reload();
}

void NetworksPage::select(int index)
{
    // setCurrentIndex emits no change signal when the index stays the same, so the rows are
    // rebuilt directly in that case. After Init has filled the chooser, for example, row 0 is
    // already current.
    if (mChooser.currentIndex() == index)
        SelectionChanged();
    else
        mChooser.setCurrentIndex(index);
}

std::shared_ptr<ServerInfo> NetworksPage::ChosenNetwork() const
{
    const int index = mChooser.currentIndex();
    // Covers both no current row (-1) and "(New)" (0), neither of which stands for a network.
    if (index <= 0)
        return nullptr;
    return mChooser.itemData(index).value<std::shared_ptr<ServerInfo>>();
}

void NetworksPage::SelectionChanged()
{
    const PropertyListHeaderPtr header = mRows.FindHeader(QLatin1String(kHeader));
    if (!header)
        return;
    // The old rows go first, so with no current row the header ends up empty.
    header->Children.clear();
    if (const std::shared_ptr<ServerInfo> network = ChosenNetwork()) {
        addRows(*network);
        mRemove.setEnabled(true);
    } else if (mChooser.currentIndex() == 0) {
        addRows(newNetworkValues());
    }
    mRows.Reload();
}

void NetworksPage::addRows(const ServerInfo& values)
{
    const PropertyListHeaderPtr header = mRows.FindHeader(QLatin1String(kHeader));
    const auto row = [&header](const QString& name, const QString& value, Types type) {
        header->Children.push_back(std::make_shared<PropertyListChild>(name, value, type, true));
    };
    row(kNetworkName, values.Name, Types::Text);
    row(kAlias, values.Alias, Types::Text);
    row(kAddress, values.Address, Types::Text);
    row(kPort, QString::number(values.Port), Types::Integer);
    row(kPassword, values.Password, Types::Password);
}

void NetworksPage::ValueChange(const PropertyListChildPtr& row)
{
    if (!row)
        return;
    const std::shared_ptr<ServerInfo> network = ChosenNetwork();
    if (!network) {
        // Under "(New)" the name makes the network; the other rows wait for it.
        if (mChooser.currentIndex() == 0 && named(*row, kNetworkName))
            createNetwork(row->Value);
        return;
    }
    if (named(*row, kNetworkName)) {
        network->Name = row->Value;
        // The index does not change here, so select goes straight to SelectionChanged and the rows
        // are built again from the renamed network.
        const int index = mChooser.currentIndex();
        mChooser.setItemText(index, network->Name);
        select(index);
    } else if (named(*row, kAddress)) {
        network->Address = row->Value;
    } else if (named(*row, kPort)) {
        network->Port = row->ValueInteger();
    } else if (named(*row, kPassword)) {
        network->Password = row->Value;
    } else if (named(*row, kAlias)) {
        network->Alias = row->Value;
    }
}

void NetworksPage::createNetwork(const QString& name)
{
    const PropertyListHeaderPtr header = mRows.FindHeader(QLatin1String(kHeader));
    if (!header)
        return;
    const auto value = [&header](const QString& rowName) {
        const PropertyListChildPtr row = header->Child(rowName);
        return row ? row->Value : QString();
    };
    const PropertyListChildPtr port = header->Child(kPort);
    auto network = std::make_shared<ServerInfo>(value(kAlias), name, value(kAddress), port ? port->ValueInteger() : 0,
                                                value(kPassword));
    mChooser.addItem(network->Name, QVariant::fromValue(network));
    // The new item is the last one: after "(New)" and two networks it has index 3 of a count of 4.
    select(mChooser.count() - 1);
    mNetworks.append(network);
}

void NetworksPage::Remove()
{
    const std::shared_ptr<ServerInfo> network = ChosenNetwork();
    if (!network)
        return;
    mNetworks.removeOne(network);
    {
        // Removing the current row moves the selection to a neighbour first; only "(New)" counts.
        const QSignalBlocker quiet(mChooser);
        mChooser.removeItem(mChooser.currentIndex());
    }
    // With the signals blocked, the rows still show the removed network. If the selection has
    // already moved to row 0, select refills them itself; otherwise the index change does it.
    select(0);
}
