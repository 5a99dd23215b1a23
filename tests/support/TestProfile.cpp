/*
 * Sets up a separate user for a test below one temporary directory, points the fake folder service
 * at it, and clears the application's shared state both before and after the test. The paths are
 * derived from that directory on each call, and asking for one creates nothing. A test that needs
 * the resource folder or loaded settings asks for them explicitly. The free functions at the end
 * read and write whole files for the tests.
 */
#include "TestProfile.h"

#include "core/app/App.h"
#include "core/log/DebugLog.h"
#include "core/settings/AppSettings.h"
#include "core/ui/NamedPictures.h"
#include "gamefiles/modFacets.h"
#include "groupserver/ClientSocket.h"
#include "mainwindow/MainWindowServices.h"
#include "platform/InstanceLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace core::app;
using namespace core::settings;
using namespace core::ui;

TestProfile::TestProfile()
{
    resetApplicationState();
    const QDir dir(mRoot.path());
    for (const char* name : {"Documents", "Preferences", "AppData", "Temp", "Desktop", "Applications"})
        dir.mkpath(QLatin1String(name));
    mFolders->documentsPath = documents().toStdString();
    mFolders->preferencesPath = preferences().toStdString();
    mFolders->applicationDataPath = applicationData().toStdString();
    mFolders->temporaryPath = temporary().toStdString();
    mFolders->desktopPath = dir.filePath(QStringLiteral("Desktop")).toStdString();
    mFolders->applicationsPath = dir.filePath(QStringLiteral("Applications")).toStdString();
    mMainWindowServices->BridgePort = 0;
    // Replaces the real connecting: a socket with Address "host" and Port 5000 only adds
    // "host:5000" to the list.
    mMainWindowServices->OpenConnection = [this](ClientSocket& socket) {
        mOpenedConnections << socket.Address + QLatin1Char(':') + QString::number(socket.Port);
    };
}

TestProfile::~TestProfile()
{
    // The destructor body runs before the members are destroyed, so the log is closed while the
    // temporary directory that holds it still exists.
    resetApplicationState();
}

QString TestProfile::documents() const { return QDir(mRoot.path()).filePath(QStringLiteral("Documents")); }
QString TestProfile::preferences() const { return QDir(mRoot.path()).filePath(QStringLiteral("Preferences")); }
QString TestProfile::applicationData() const { return QDir(mRoot.path()).filePath(QStringLiteral("AppData")); }
QString TestProfile::temporary() const { return QDir(mRoot.path()).filePath(QStringLiteral("Temp")); }
QString TestProfile::resourceFolder() const { return QDir(documents()).filePath(QStringLiteral("Corvandel")); }
QString TestProfile::settingsFile() const { return QDir(preferences()).filePath(QStringLiteral("Corvandel Client.xml")); }
QString TestProfile::logFile() const { return QDir(resourceFolder()).filePath(QStringLiteral("debug.log")); }

QStringList TestProfile::logMessages() const
{
    // Matches one bracketed group and the space after it at the start of a line: "[12:00] ready"
    // becomes "ready". A line without a stamp stays as it is.
    static const QRegularExpression stamp(QStringLiteral("^\\[[^\\]]+\\] "));
    QStringList result;
    for (QString line : readLines(logFile()))
        result << line.remove(stamp);
    return result;
}

void TestProfile::useResourceFolder()
{
    QDir().mkpath(resourceFolder());
    App::instance()->setResource(resourceFolder());
}

AppSettings& TestProfile::loadSettings()
{
    App* app = App::instance();
    // Replaces the application's store, so a reference from an earlier call is no longer valid;
    // resetApplicationState() ends this one too.
    app->mySettings = std::make_unique<AppSettings>();
    app->mySettings->Load();
    return *app->mySettings;
}

// Puts back field by field what tests may change; shared state that is not listed here carries
// over into the next test. Does nothing while no App exists.
void TestProfile::resetApplicationState()
{
    App* app = App::instance();
    if (!app)
        return;
    core::log::CloseLog();
    app->LogAll = false;
    app->isQuitting = false;
    app->setResource(QString());
    app->mySettings.reset();
    app->AllOverlays.clear();
    app->enabledMaps.clear();
    // The facet list here and the picture cache below live outside the App object, so each needs
    // its own reset.
    modFacets::Facets().clear();
    app->fontName = QStringLiteral("System");
    app->HouseIcons.reset();
    app->Icons.clear();
    app->MarkerIDs.reset();
    app->Markers.clear();
    app->myMutex.reset();
    app->Networks.clear();
    app->OpenProtocol.reset();
    app->SelectedNetwork.reset();
    app->LinkText.clear();
    app->resetQuitRequest();
    NamedPictures::ResetCache();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& content)
{
    // Opening a file for writing does not create missing folders, so they are made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        ADD_FAILURE() << "cannot write " << path.toStdString();
    file.write(content);
}

QStringList readLines(const QString& path)
{
    QString text = QString::fromUtf8(readFile(path));
    // Drops just one final line end, which would otherwise yield an extra empty line: "a\nb\n"
    // gives two lines, while "a\n\n" gives "a" and an empty one.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    // Splitting an empty text would return one empty line instead of none.
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}
