#include "core/links/StartupLinks.h"

#include "core/app/App.h"
#include "core/app/RuntimeException.h"
#include "core/links/InviteLink.h"
#include "core/links/LinkActions.h"
#include "core/links/LinkText.h"
#include "core/links/MarkerLink.h"
#include "core/log/DebugLog.h"
#include "groupserver/records/ServerInfo.h"
#include "platform/CommandLine.h"
#include "platform/Services.h"
#include "platform/SystemInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

using namespace core::app;

namespace core::links {

namespace StartupLinks {
namespace {

QString commandLine()
{
    QStringList arguments;
    for (const std::string& argument : platform::service<platform::CommandLine>().arguments())
        arguments << QString::fromStdString(argument);
    const QString program = QString::fromStdString(platform::service<platform::SystemInfo>().executablePath());
    return LinkText::CommandLineFrom(program, arguments);
}

// Names and addresses compare as the program compares texts; the password exactly.
bool sameNetwork(const ServerInfo& a, const ServerInfo& b)
{
    return a.Name.compare(b.Name, Qt::CaseInsensitive) == 0 && a.Address.compare(b.Address, Qt::CaseInsensitive) == 0
        && a.Port == b.Port && a.Password == b.Password;
}

// How far a link's texts are shown in the question; a real name or address is shorter.
constexpr qsizetype kShownName = 60;
constexpr qsizetype kShownAddress = 100;

// One character of a link's text as the user is shown it: line breaks and other control
// characters as visible escapes ("\n", "\u001b").
QString visible(QChar c)
{
    if (c == QLatin1Char('\n'))
        return QStringLiteral("\\n");
    if (c == QLatin1Char('\r'))
        return QStringLiteral("\\r");
    if (c == QLatin1Char('\t'))
        return QStringLiteral("\\t");
    const QChar::Category kind = c.category();
    if (kind == QChar::Other_Control || kind == QChar::Other_Format || kind == QChar::Separator_Line
        || kind == QChar::Separator_Paragraph)
        return QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    return QString(c);
}

// A text from a link on one line, shortened with "…" past `longest` characters; an escape or
// a character of two code units is never cut.
QString shown(const QString& text, qsizetype longest)
{
    QStringList pieces;
    qsizetype length = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        pieces << (pair ? text.mid(i++, 2) : visible(text[i]));
        length += pieces.last().size();
    }
    if (length <= longest)
        return pieces.join(QString());
    QString line;
    for (const QString& piece : pieces) {
        if (line.size() + piece.size() > longest - 1)
            break;
        line += piece;
    }
    return line + QChar(0x2026);
}

// The name on one line, the address and the port below it where they always show.
QString question(const ServerInfo& network)
{
    return QStringLiteral("Do you want to add the network '") + shown(network.Name, kShownName)
        + QStringLiteral("' to your networks?\n\nAddress: ") + shown(network.Address, kShownAddress)
        + QStringLiteral("\nPort: ") + QString::number(network.Port);
}

QString networkMessage(const ServerInfo& network, const QString& what)
{
    return QStringLiteral("Network '") + shown(network.Name, kShownName) + QStringLiteral("' ") + what;
}

QString notAdded(const ServerInfo& network, const RuntimeException& error)
{
    return networkMessage(network, QStringLiteral("could not be added: ") + error.message());
}

// The network list lives in the resource folder, which a first start has not made yet.
void makeResourceFolder()
{
    const QString folder = App::instance()->fResource();
    if (folder.isEmpty() || QFileInfo(QDir::fromNativeSeparators(folder)).isDir())
        return;
    if (!QDir().mkpath(QDir::fromNativeSeparators(folder)))
        throw IOException(QStringLiteral("Cannot create the resource folder ") + folder);
}

} // namespace

void ReadCommandLine()
{
    App* app = App::instance();
    core::log::LogMessage(QStringLiteral("Checking for Command-Line Parameters"));
    app->LinkText = LinkText::FromCommandLine(commandLine());
    core::log::LogMessage(QStringLiteral("CLI: ") + LinkText::ForLog(app->LinkText));
    if (app->LinkText.isEmpty())
        return;
    core::log::LogMessage(QStringLiteral("Found Command-Line Parameter: ") + LinkText::ForLog(app->LinkText));
    switch (LinkText::KindOf(app->LinkText)) {
    case LinkText::LinkKind::Marker:
        core::log::LogMessage(QStringLiteral("Adding ZVMARKER"));
        app->OpenProtocol = MarkerLink::Parameters(app->LinkText);
        break;
    case LinkText::LinkKind::Server:
        core::log::LogMessage(QStringLiteral("Adding ZVSERVER"));
        break;
    case LinkText::LinkKind::None:
        break;
    }
}

bool CarriesLink()
{
    return LinkText::KindOf(App::instance()->LinkText) != LinkText::LinkKind::None;
}

void AddServerLink()
{
    App* app = App::instance();
    if (LinkText::KindOf(app->LinkText) != LinkText::LinkKind::Server)
        return;
    const ServerInfo network = InviteLink::Read(app->LinkText);
    try {
        makeResourceFolder();
        app->Networks = platform::service<LinkActions>().loadNetworks();
    } catch (const RuntimeException& error) {
        app->Networks.clear();
        platform::service<LinkActions>().tell(notAdded(network, error));
        return;
    }
    OfferNetwork(network);
    // The splash loader reads the list afresh; until then App holds no networks.
    app->Networks.clear();
}

void PlaceMarker(const std::function<void(const MarkerLink&)>& place)
{
    App* app = App::instance();
    if (!app->OpenProtocol)
        return;
    core::log::LogMessage(QStringLiteral("Adding marker from URL Protocol."));
    QString missing;
    const std::optional<MarkerLink> link = MarkerLink::FromParameters(*app->OpenProtocol, &missing);
    if (!link) {
        core::log::LogMessage(QStringLiteral("Ignoring a marker link without '") + missing + QStringLiteral("'."));
        return;
    }
    place(*link);
}

void OfferNetwork(const ServerInfo& network)
{
    App* app = App::instance();
    LinkActions& actions = platform::service<LinkActions>();
    for (const auto& listed : app->Networks) {
        if (listed && sameNetwork(*listed, network)) {
            actions.tell(networkMessage(network, QStringLiteral("is already in the list.")));
            return;
        }
    }
    if (!actions.askYesNo(question(network)))
        return;
    const auto added = std::make_shared<ServerInfo>(network);
    app->Networks.append(added);
    try {
        actions.saveNetworks();
    } catch (const RuntimeException& error) {
        // A network the file does not hold is not in the list either.
        app->Networks.removeOne(added);
        actions.tell(notAdded(network, error));
        return;
    }
    actions.tell(networkMessage(network, QStringLiteral("added.")));
}

} // namespace StartupLinks

} // namespace core::links
