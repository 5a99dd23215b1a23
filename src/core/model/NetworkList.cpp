/*
 * Loads and saves the list of group server networks kept as XML in the resource folder.
 * LoadNetworks reads the file if it exists and otherwise builds a first list from the single
 * network in the settings, saving it at once. Both that path and SaveNetworks go through
 * writeDocument, which keeps a copy of an unreadable file before replacing it and throws
 * IOException when the write fails. Passwords are encoded on the way to the file and decoded on
 * the way back, so ServerInfo holds them in plain form.
 */
#include "core/model/NetworkList.h"

#include "core/app/RuntimeException.h"
#include "core/model/NetworkPassword.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SafeFile.h"
#include "core/settings/SettingKeys.h"
#include "core/settings/ValueText.h"
#include "core/settings/XmlBounds.h"
#include "core/settings/XmlText.h"
#include "groupserver/records/ServerInfo.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamWriter>

using namespace core::app;
using namespace core::settings;

namespace core::model {

// Neither function logs: the list holds passwords, and its failures pass to the callers.
namespace {

// The fields of one "network" element as the file holds them.
struct NetworkAttributes {
    // The first four fields stay plain here and are escaped only in buildDocument. The port is
    // text because one of its sources is a setting's text.
    QString name;
    QString alias;
    QString address;
    QString port;
    QString password; // already in its file form
};

QString networksFilePath(const QString& folder)
{
    // An empty path tells LoadNetworks and SaveNetworks that there is no folder to work in; they
    // then do nothing.
    if (folder.isEmpty())
        return {};
    return QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("networks.xml")));
}

// Without a store the option's built-in default stands in, so loading works with no settings at
// all.
QString settingText(AppSettings* store, const core::settings::SettingOption& option)
{
    return store ? option.text(*store) : QString(option.Default);
}

// Texts that XML cannot hold (a name from a link may carry control characters) are escaped
// reversibly, as in the settings file.
QByteArray buildDocument(const QList<NetworkAttributes>& networks)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("networks"));
    for (const NetworkAttributes& n : networks) {
        xml.writeEmptyElement(QStringLiteral("network"));
        xml.writeAttribute(QStringLiteral("name"), XmlText::escape(n.name));
        xml.writeAttribute(QStringLiteral("alias"), XmlText::escape(n.alias));
        xml.writeAttribute(QStringLiteral("address"), XmlText::escape(n.address));
        xml.writeAttribute(QStringLiteral("port"), XmlText::escape(n.port));
        // Not escaped like the others: NetworkPassword::encode has already given it its file form,
        // and readNetworks decodes it without unescaping.
        xml.writeAttribute(QStringLiteral("password"), n.password);
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

// A file that is there but does not read as XML (XmlBounds' refusals included) is kept as
// "networks.xml.bad" before the first write replaces it.
void keepUnreadableFile(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return;
    QDomDocument document;
    // A file that cannot be opened counts as unreadable as well; one that parses needs no copy.
    if (file.open(QIODevice::ReadOnly) && XmlBounds::SetContent(document, file.readAll()))
        return;
    SafeFile::keepBadCopy(path);
}

void writeDocument(const QString& path, const QList<NetworkAttributes>& networks)
{
    const QByteArray document = buildDocument(networks);
    // This must come before the write, which replaces the very file it would copy.
    keepUnreadableFile(path);
    QString error;
    if (!SafeFile::write(path, document, &error))
        throw IOException(QStringLiteral("Could not save the network list ") + path + QStringLiteral(": ") + error);
}

// Letter case is ignored. When several networks carry the name, the last one read wins; when none
// does, `selected` keeps the caller's value.
void selectWhenNamed(AppSettings* store, const std::shared_ptr<ServerInfo>& network,
                     std::shared_ptr<ServerInfo>& selected)
{
    const QString name = settingText(store, CoreOptions::SelectedNetwork);
    if (name.compare(network->Name, Qt::CaseInsensitive) == 0)
        selected = network;
}

QList<std::shared_ptr<ServerInfo>> readNetworks(const QString& path, AppSettings* store,
                                                std::shared_ptr<ServerInfo>& selected)
{
    QList<std::shared_ptr<ServerInfo>> networks;
    QFile file(path);
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !XmlBounds::SetContent(document, file.readAll()))
        return networks; // unreadable: nothing, silently; the next save replaces it
    const QDomElement root = document.documentElement();
    // Every child element of the root is taken as a network, whatever its tag, and attributes it
    // lacks read as empty text.
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString name = XmlText::unescape(e.attribute(QStringLiteral("name")));
        QString alias = XmlText::unescape(e.attribute(QStringLiteral("alias")));
        // A network without an alias is shown under its name, so the alias is empty only when the
        // name is too.
        if (alias.isEmpty())
            alias = name;
        auto network = std::make_shared<ServerInfo>(
            alias, name, XmlText::unescape(e.attribute(QStringLiteral("address"))),
            core::settings::ValInteger(XmlText::unescape(e.attribute(QStringLiteral("port")))),
            NetworkPassword::decode(e.attribute(QStringLiteral("password"))));
        networks.append(network);
        selectWhenNamed(store, network, selected);
    }
    return networks;
}

// The single network of older versions, from its settings keys, becomes the first list.
QList<std::shared_ptr<ServerInfo>> migrate(const QString& path, AppSettings* store,
                                           std::shared_ptr<ServerInfo>& selected)
{
    NetworkAttributes old;
    old.name = settingText(store, CoreOptions::NetworkName);
    old.alias = settingText(store, CoreOptions::NetworkAlias);
    old.address = settingText(store, CoreOptions::ConnectServer);
    old.port = settingText(store, CoreOptions::ConnectPort);
    const QString password = settingText(store, CoreOptions::ConnectPass);
    old.password = NetworkPassword::encode(password);
    // The file is written before the setting is cleared below. If the write throws, the password
    // is still in the settings and the next load can try again.
    writeDocument(path, {old});

    auto network = std::make_shared<ServerInfo>(old.alias, old.name, old.address, core::settings::ValInteger(old.port), password);
    // The only network there is becomes the selected one, without comparing it with
    // SelectedNetwork.
    selected = network;
    if (store)
        CoreOptions::ConnectPass.write(*store, QString()); // the password lives in the list now
    return {network};
}

} // namespace

QList<std::shared_ptr<ServerInfo>> LoadNetworks(const QString& resourceFolder, AppSettings* settings,
                                                std::shared_ptr<ServerInfo>& selected)
{
    const QString path = networksFilePath(resourceFolder);
    if (path.isEmpty())
        return {};
    // Existence alone decides: a file that is there but unreadable gives an empty list and does
    // not bring the network in the settings back. Only the other path writes, so only a first load
    // can throw IOException.
    if (QFileInfo::exists(path))
        return readNetworks(path, settings, selected);
    return migrate(path, settings, selected);
}

void SaveNetworks(const QString& resourceFolder, const QList<std::shared_ptr<ServerInfo>>& list)
{
    const QString path = networksFilePath(resourceFolder);
    if (path.isEmpty())
        return;
    QList<NetworkAttributes> networks;
    // Null entries are left out. An empty list is still written, as a root without networks, so
    // the next load finds a file and does not migrate again.
    for (const auto& n : list) {
        if (!n)
            continue;
        networks.append({n->Name, n->Alias, n->Address, QString::number(n->Port), NetworkPassword::encode(n->Password)});
    }
    writeDocument(path, networks);
}

} // namespace core::model
