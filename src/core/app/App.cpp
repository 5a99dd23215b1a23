#include "core/app/App.h"

#include "core/app/Administrator.h"
#include "core/app/BackgroundThreads.h"
#include "core/app/BoundedWaits.h"
#include "core/app/ErrorReport.h"
#include "core/app/RuntimeException.h"
#include "core/app/ThrownText.h"
#include "core/app/Version.h"
#include "core/links/HandOverFile.h"
#include "core/links/StartupLinks.h"
#include "core/log/DebugLog.h"
#include "core/log/DebugLog.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SettingKeys.h"
#include "core/settings/TextDictionary.h"
#include "core/ui/DialogHelpers.h"
#include "core/ui/InterfaceFont.h"
#include "core/ui/InterfacePalette.h"
#include "core/ui/Prompts.h"
#include "platform/DesktopServices.h"
#include "platform/InstanceLock.h"
#include "platform/InstanceLocks.h"
#include "platform/Keyboard.h"
#include "platform/Services.h"
#include "platform/SpecialFolders.h"
#include "platform/SystemInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QImageReader>
#include <QMessageBox>
#include <QPainter>

using namespace core::links;
using namespace core::log;
using namespace core::settings;

namespace core::app {

namespace {

// A native path of a form this system can use: absolute, without characters a path cannot
// hold.
bool isSupportedNativePath(const QString& text)
{
    if (text.isEmpty() || text.contains(QChar(0)))
        return false;
    return QDir::isAbsolutePath(QDir::fromNativeSeparators(text));
}

} // namespace

App::App(int& argc, char** argv) : QApplication(argc, argv), LogAll(DebugLog::instance().enabled())
{
    DebugLog::instance().setOpeningLines([this] {
        const QString system = mUpperSteps.SystemVersion ? mUpperSteps.SystemVersion() : QString();
        return QStringList{QStringLiteral("Corvandel Version: ") + Version::LongText(),
                           QStringLiteral("Windows Version: ") + system};
    });
    setApplicationName(Version::ProductName());
    setApplicationVersion(Version::ShortVersion());
    // A rotated facet picture is about 8000 by 8000 pixels, beyond Qt's default limit.
    QImageReader::setAllocationLimit(1024);
    core::ui::InterfaceFont::Use();
    core::ui::InterfacePalette::Use();
}

App::~App()
{
    DebugLog::instance().setOpeningLines({});
}

void App::setUpperSteps(UpperSteps steps)
{
    mUpperSteps = std::move(steps);
}

bool App::IsSupportedNativePath(const QString& text)
{
    return isSupportedNativePath(text);
}

App* App::instance()
{
    return qobject_cast<App*>(QCoreApplication::instance());
}

QString App::DefaultResourcePath()
{
    return AppSettings::DefaultResourcePath();
}

QString App::fResource() const
{
    QMutexLocker locker(&mResourceLock);
    return mResource;
}

void App::setResource(const QString& nativePath)
{
    {
        QMutexLocker locker(&mResourceLock);
        mResource = nativePath;
    }
    DebugLog::instance().setFolder(nativePath);
}

void App::Quit()
{
    mQuitRequested = true;
    // Qt cancels a quit that a window refuses to close for; windows that stay open until the
    // program ends (the chat window) let themselves go once this is set.
    isQuitting = true;
    QCoreApplication::quit();
}

void App::switchLoggingOnWhenAsked()
{
    if (platform::service<platform::Keyboard>().altDown() || Version::IsBeta())
        LogAll = true;
}

void App::resolveResourceFolder()
{
    const QString path = CoreOptions::ResourcePath.text(*mySettings);
    if (isSupportedNativePath(path)) {
        setResource(QDir::toNativeSeparators(QFileInfo(QDir::fromNativeSeparators(path)).absoluteFilePath()));
        return;
    }
    QMessageBox::warning(nullptr, Version::ProductName(),
                         QStringLiteral("Error locating resource directory. Resetting to default."));
    setResource(DefaultResourcePath());
}

void App::readCommandLineLink()
{
    StartupLinks::ReadCommandLine();
}

void App::logSettings()
{
    core::log::LogMessage(QStringLiteral("---------------Start Application Settings---------------"));
    for (const auto& [key, value] : mySettings->Values()) {
        // A network password from older versions; it never reaches the log.
        if (key.compare(Keys::ConnectPass, Qt::CaseInsensitive) == 0)
            continue;
        core::log::LogMessage(key + QStringLiteral(" = ") + AppSettings::TextForm(value));
    }
    core::log::LogMessage(QStringLiteral("---------------End Application Settings---------------"));
}

void App::checkForUpdates()
{
    if (!CoreOptions::UpdateCheck.boolean(*mySettings))
        return;
    core::log::LogMessage(QStringLiteral("Checking for App Updates."));
    if (mUpperSteps.CheckForUpdates)
        mUpperSteps.CheckForUpdates();
}

void App::checkElevation()
{
    core::log::LogMessage(QStringLiteral("Checking Admin"));
    if (!API_IsAdmin()) {
        relaunchAsAdministrator();
        return;
    }
    CoreOptions::AdminRelaunchAttempts.write(*mySettings, qint64(0));
}

// Starts an elevated copy with the same link and quits. A launch the shell did not start
// (any result of 32 or less) leaves the counter as it was.
void App::relaunchAsAdministrator()
{
    const QString giveUp = QStringLiteral("Corvandel was unable to restart itself as Administrator.\n"
                                          "Please re-run Corvandel as Administrator by right-clicking the Corvandel shortcut.");
    if (CoreOptions::AdminRelaunchAttempts.integer(*mySettings) > 5) {
        QMessageBox::information(nullptr, Version::ProductName(), giveUp);
        Quit();
        return;
    }
    core::log::LogMessage(QStringLiteral("Relaunching as admin."));
    const QString program = QString::fromStdString(platform::service<platform::SystemInfo>().executablePath());
    if (!LaunchAsAdministrator(program, QStringList{LinkText})) {
        QMessageBox::information(nullptr, Version::ProductName(), giveUp);
        Quit();
        return;
    }
    const qint64 attempts = CoreOptions::AdminRelaunchAttempts.integer(*mySettings);
    CoreOptions::AdminRelaunchAttempts.write(*mySettings, attempts + 1);
    Quit();
}

void App::enterSingleInstance()
{
    core::log::LogMessage(QStringLiteral("Attempting to create application Mutex"));
    myMutex = platform::service<platform::InstanceLocks>().create("corvandel");
    core::log::LogMessage(QStringLiteral("Attempting to enter mutex"));
    if (!myMutex->tryLock()) {
        core::log::LogMessage(QStringLiteral("Application is already running."));
        meetRunningInstance();
    }
}

// Another instance holds the lock: a link (marker or server) goes to it through the hand-over file;
// otherwise the user decides whether this one runs beside it (without the lock).
void App::meetRunningInstance()
{
    if (!StartupLinks::CarriesLink()) {
        const bool goOn = core::ui::AskYesNo(QStringLiteral("You already have an instance of Corvandel running.\n"
                                                             "Running multiple instances is not supported.\n\n"
                                                             "Do you wish to continue?"),
                                              QString(), false);
        core::log::LogMessage(goOn ? QStringLiteral("Continuing.") : QStringLiteral("Quitting."));
        if (!goOn)
            Quit();
        return;
    }
    core::log::LogMessage(QStringLiteral("Creating Temp Marker File."));
    try {
        HandOverFile::Write(LinkText);
        core::log::LogMessage(QStringLiteral("Closing Temp Marker File."));
    } catch (const RuntimeException& error) {
        Event_UnhandledException(error);
    }
    core::log::LogMessage(QStringLiteral("Quitting."));
    Quit();
}

void App::Event_Opening()
{
    // An error that escapes a step goes to the application-wide handler. Nothing leads on
    // from a start cut short, so the program closes after the report.
    try {
        runOpeningSequence();
    } catch (...) {
        reportCurrentError();
        Quit();
    }
}

void App::runOpeningSequence()
{
    switchLoggingOnWhenAsked();

    core::log::LogMessage(QStringLiteral("Loading application settings."));
    mySettings = std::make_unique<AppSettings>();
    mySettings->Load();

    CoreOptions::CorvandelPath.write(*mySettings,
                         QString::fromStdString(platform::service<platform::SystemInfo>().executablePath()));
    mySettings->Save();

    resolveResourceFolder();
    readCommandLineLink();
    if (mQuitRequested)
        return;

    checkElevation();
    if (mQuitRequested)
        return;
    enterSingleInstance();
    if (mQuitRequested)
        return;
    // Only a start that goes on adds its server link; a second one has handed it over.
    StartupLinks::AddServerLink();

    if (platform::service<platform::Keyboard>().controlDown()) {
        core::log::LogMessage(QStringLiteral("Control Key Pressed.  Turn off map preloading."));
        CoreOptions::PreloadMaps.write(*mySettings, false);
        mySettings->Save();
    }

    logSettings();
    checkForUpdates();
    switchLoggingOnWhenAsked();
    getFontName();
    if (mQuitRequested)
        return;
    if (mUpperSteps.Opened)
        mUpperSteps.Opened();
}

void App::Event_Closing()
{
    // A loader still starting the companion program is waited for, never destroyed running.
    BackgroundThreads::WaitForAll(int(BoundedWaits::BackgroundThreadsAtExit.count()));
    if (mySettings)
        mySettings->Save();
    myMutex.reset();
}

// Tells the user, writes the report into the log even when logging is off, and shows the
// resource folder so that the user finds the log. Logging stays off afterwards.
bool App::Event_UnhandledException(const RuntimeException& error)
{
    const QString report = ErrorReport::Text(error);
    QMessageBox box(QMessageBox::NoIcon, Version::ProductName(), report);
    core::ui::PlaceAboveOwnWindows(box);
    box.exec();

    LogAll = true;
    core::log::LogMessage(QStringLiteral("Exception: ") + error.typeName() + QStringLiteral("(")
                          + QString::number(error.errorNumber()) + QStringLiteral("); Message: ") + error.message());
    core::log::LogMessage(QStringLiteral("------------------Begin Stack Trace-------------------"));
    core::log::LogMessage(report);
    core::log::LogMessage(QStringLiteral("------------------End Stack Trace-------------------"));
    LogAll = false;

    const QString folder = fResource();
    if (!folder.isEmpty() && QFileInfo(QDir::fromNativeSeparators(folder)).isDir())
        platform::service<platform::DesktopServices>().openFolder(folder.toStdString());
    return true;
}

bool App::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportCurrentError();
    }
    return false;
}

// Hands the error being handled, whatever was thrown, to Event_UnhandledException.
void App::reportCurrentError()
{
    try {
        throw;
    } catch (const RuntimeException& error) {
        Event_UnhandledException(error);
    } catch (...) {
        Event_UnhandledException(RuntimeException(ThrownText(QStringLiteral("Unknown error"))));
    }
}

bool App::HasID(const QString& id) const
{
    return MarkerIDs && MarkerIDs->contains(id);
}

void App::getFontName()
{
    core::log::LogMessage(QStringLiteral("Validating system default font"));
    QImage picture(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    if (painter.fontMetrics().horizontalAdvance(QStringLiteral("Corvandel")) < 1) {
        core::log::LogMessage(QStringLiteral("Default system font supplied is invalid. Switching to 'Arial'."));
        fontName = QStringLiteral("Arial");
    }
}

} // namespace core::app
