/*
 * Takes the application from start to exit: Event_Opening runs a fixed sequence of steps, and
 * Event_Closing saves the settings and gives up the instance lock. Most steps work on mySettings,
 * so it is created and loaded before them. A step that wants to stop calls Quit, which returns to
 * its caller, so the sequence tests mQuitRequested and leaves early. Errors thrown by an opening
 * step or an event handler end in reportCurrentError, which turns whatever was thrown into one
 * report for the user and the log.
 */
#include "core/App.h"

#include "core/Administrator.h"
#include "core/AppSettings.h"
#include "core/BackgroundThreads.h"
#include "core/DialogHelpers.h"
#include "core/HandOverFile.h"
#include "core/NamedPictures.h"
#include "core/ErrorReport.h"
#include "core/RuntimeException.h"
#include "core/StartupLinks.h"
#include "core/TextDictionary.h"
#include "core/Version.h"
#include "core/modGlobal.h"
#include "gamefiles/modFacets.h"
#include "platform/DesktopServices.h"
#include "platform/InstanceLock.h"
#include "platform/InstanceLocks.h"
#include "platform/Keyboard.h"
#include "platform/Services.h"
#include "platform/SpecialFolders.h"
#include "platform/SystemInfo.h"
#include "updates/VersionChecker.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QImageReader>
#include <QMessageBox>
#include <QPainter>

namespace {

// A native path of a form this system can use: absolute, without characters a path cannot
// hold.
bool isSupportedNativePath(const QString& text)
{
    // A null character would cut the path short in system calls that take C strings, so it is
    // refused before the form is looked at.
    if (text.isEmpty() || text.contains(QChar(0)))
        return false;
    // Backslashes become slashes on Windows only: "C:\Maps" is absolute there but relative on
    // Linux, where resolveResourceFolder then falls back to the default.
    return QDir::isAbsolutePath(QDir::fromNativeSeparators(text));
}

} // namespace

App::App(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(Version::ProductName());
    setApplicationVersion(Version::ShortVersion());
    // A rotated facet picture is about 8000 by 8000 pixels, beyond Qt's default limit.
    QImageReader::setAllocationLimit(1024);
}

App::~App() = default;

bool App::IsSupportedNativePath(const QString& text)
{
    return isSupportedNativePath(text);
}

App* App::instance()
{
    // Null when no application object exists or when it is not an App, so callers must test the
    // result as MapMarker::GetIcon does.
    return qobject_cast<App*>(QCoreApplication::instance());
}

QString App::DefaultResourcePath()
{
    const QString documents = QString::fromStdString(platform::service<platform::SpecialFolders>().documents());
    // filePath only joins the text and creates nothing: "/home/user/Documents" gives
    // "/home/user/Documents/Corvandel".
    return QDir::toNativeSeparators(QDir(documents).filePath(QStringLiteral("Corvandel")));
}

QString App::fResource() const
{
    // The copy is made under the lock, so a reader on another thread cannot meet the path while
    // setResource is replacing it.
    QMutexLocker locker(&mResourceLock);
    return mResource;
}

void App::setResource(const QString& nativePath)
{
    QMutexLocker locker(&mResourceLock);
    mResource = nativePath;
}

void App::Quit()
{
    // Needed beside quit(), which only asks the event loop to end and then returns; the opening
    // sequence reads this flag to skip its remaining steps.
    mQuitRequested = true;
    QCoreApplication::quit();
}

void App::switchLoggingOnWhenAsked()
{
    // This can switch logging on but not off, so the second call in the opening sequence notices
    // an Alt key pressed since the first without undoing an earlier yes.
    if (platform::service<platform::Keyboard>().altDown() || Version::IsBeta())
        LogAll = true;
}

void App::resolveResourceFolder()
{
    const QString path = mySettings->GetText(QStringLiteral("ResourcePath"), DefaultResourcePath());
    // Only the form of the path is tested; a folder that does not exist is accepted here.
    if (isSupportedNativePath(path)) {
        setResource(QDir::toNativeSeparators(QFileInfo(QDir::fromNativeSeparators(path)).absoluteFilePath()));
        return;
    }
    QMessageBox::warning(nullptr, Version::ProductName(),
                         QStringLiteral("Error locating resource directory. Resetting to default."));
    // Replaces the path in use; the stored ResourcePath setting is left as it was read.
    setResource(DefaultResourcePath());
}

void App::readCommandLineLink()
{
    StartupLinks::ReadCommandLine();
}

void App::logSettings()
{
    modGlobal::LogMessage(QStringLiteral("---------------Start Application Settings---------------"));
    for (const auto& [key, value] : mySettings->Values()) {
        // A network password from older versions; it never reaches the log.
        if (key.compare(QLatin1String("ConnectPass"), Qt::CaseInsensitive) == 0)
            continue;
        modGlobal::LogMessage(key + QStringLiteral(" = ") + AppSettings::TextForm(value));
    }
    modGlobal::LogMessage(QStringLiteral("---------------End Application Settings---------------"));
}

void App::checkForUpdates()
{
    if (!mySettings->GetBoolean(QStringLiteral("UpdateCheck"), QStringLiteral("True")))
        return;
    modGlobal::LogMessage(QStringLiteral("Checking for App Updates."));
    StartupVersionChecker().CheckForNewVersion(true);
}

VersionChecker App::StartupVersionChecker()
{
    VersionChecker checker(Version::ProductName(), VersionChecker::DefaultServiceAddress(), NamedPictures::logo_64x64());
    checker.UseActualFilename = true;
    return checker;
}

void App::checkElevation()
{
    modGlobal::LogMessage(QStringLiteral("Checking Admin"));
    if (!modGlobal::API_IsAdmin()) {
        // Each way through the relaunch ends in Quit, so a start without administrator rights does
        // not get past this step.
        relaunchAsAdministrator();
        return;
    }
    // An elevated start clears the count, which gives later starts the full number of tries again.
    mySettings->SetValue(QStringLiteral("adminRelaunchAttempts"), qint64(0));
}

// Starts an elevated copy with the same link and quits. A launch the shell did not start
// (any result of 32 or less) leaves the counter as it was.
void App::relaunchAsAdministrator()
{
    const QString giveUp = QStringLiteral("Corvandel was unable to restart itself as Administrator.\n"
                                          "Please re-run Corvandel as Administrator by right-clicking the Corvandel shortcut.");
    // The count stops an endless chain of relaunches. Stored values 0 to 5 allow another try, so
    // from 0 the sixth launch stores 6 and the next start without rights gives up. The count stays
    // at 6 then, and only an elevated start clears it.
    if (mySettings->GetInteger(QStringLiteral("adminRelaunchAttempts"), QStringLiteral("0")) > 5) {
        QMessageBox::information(nullptr, Version::ProductName(), giveUp);
        Quit();
        return;
    }
    modGlobal::LogMessage(QStringLiteral("Relaunching as admin."));
    const QString program = QString::fromStdString(platform::service<platform::SystemInfo>().executablePath());
    if (!modGlobal::LaunchAsAdministrator(program, QStringList{LinkText})) {
        QMessageBox::information(nullptr, Version::ProductName(), giveUp);
        Quit();
        return;
    }
    const qint64 attempts = mySettings->GetInteger(QStringLiteral("adminRelaunchAttempts"), QStringLiteral("0"));
    // Counted only once the launch has succeeded; Event_Closing saves the settings with the new
    // value.
    mySettings->SetValue(QStringLiteral("adminRelaunchAttempts"), attempts + 1);
    Quit();
}

void App::enterSingleInstance()
{
    modGlobal::LogMessage(QStringLiteral("Attempting to create application Mutex"));
    // Kept in a member because the lock has to last as long as the program runs; Event_Closing
    // lets it go.
    myMutex = platform::service<platform::InstanceLocks>().create("corvandel");
    modGlobal::LogMessage(QStringLiteral("Attempting to enter mutex"));
    if (!myMutex->tryLock()) {
        modGlobal::LogMessage(QStringLiteral("Application is already running."));
        meetRunningInstance();
    }
}

// Another instance holds the lock: a link (marker or server) goes to it through the hand-over file;
// otherwise the user decides whether this one runs beside it (without the lock).
void App::meetRunningInstance()
{
    if (!StartupLinks::CarriesLink()) {
        const bool goOn = modGlobal::AskYesNo(QStringLiteral("You already have an instance of Corvandel running.\n"
                                                             "Running multiple instances is not supported.\n\n"
                                                             "Do you wish to continue?"),
                                              QString(), false);
        modGlobal::LogMessage(goOn ? QStringLiteral("Continuing.") : QStringLiteral("Quitting."));
        if (!goOn)
            Quit();
        return;
    }
    modGlobal::LogMessage(QStringLiteral("Creating Temp Marker File."));
    try {
        HandOverFile::Write(LinkText);
        modGlobal::LogMessage(QStringLiteral("Closing Temp Marker File."));
    } catch (const RuntimeException& error) {
        // A failed write is reported at once, and this instance still quits below instead of
        // running beside the one that holds the lock.
        Event_UnhandledException(error);
    }
    modGlobal::LogMessage(QStringLiteral("Quitting."));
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
    // Comes before the settings are loaded, so that with Alt held the log covers the loading too.
    switchLoggingOnWhenAsked();

    modGlobal::LogMessage(QStringLiteral("Loading application settings."));
    mySettings = std::make_unique<AppSettings>();
    mySettings->Load();

    mySettings->SetValue(QStringLiteral("CorvandelPath"),
                         QString::fromStdString(platform::service<platform::SystemInfo>().executablePath()));
    // Saved now and not only at closing, so the program's path is on disk before the steps that
    // may fail or quit.
    mySettings->Save();

    resolveResourceFolder();
    readCommandLineLink();
    if (mQuitRequested)
        return;

    // Must come before the instance lock is taken: a copy that held the lock while relaunching
    // could make its elevated successor look like a second instance.
    checkElevation();
    if (mQuitRequested)
        return;
    enterSingleInstance();
    if (mQuitRequested)
        return;
    // Only a start that goes on adds its server link; a second one has handed it over.
    StartupLinks::AddServerLink();

    if (platform::service<platform::Keyboard>().controlDown()) {
        modGlobal::LogMessage(QStringLiteral("Control Key Pressed.  Turn off map preloading."));
        // The change is saved, so preloading stays off at later starts as well until the setting
        // is changed again.
        mySettings->SetValue(QStringLiteral("PreloadMaps"), false);
        mySettings->Save();
    }

    // Runs after the Control key step, so the log shows the PreloadMaps value that is in force.
    logSettings();
    checkForUpdates();
    switchLoggingOnWhenAsked();
    getFontName();
    if (mQuitRequested)
        return;
    modFacets::CheckMapsAtStartup();
}

void App::Event_Closing()
{
    // A loader still starting the companion program is waited for, never destroyed running.
    BackgroundThreads::WaitForAll(5000);
    // The settings are still null when the opening failed before creating them.
    if (mySettings)
        mySettings->Save();
    // Given up after the save, so that an instance which takes the lock next finds the settings
    // already written.
    myMutex.reset();
}

// Tells the user, writes the report into the log even when logging is off, and shows the
// resource folder so that the user finds the log. Logging stays off afterwards.
bool App::Event_UnhandledException(const RuntimeException& error)
{
    const QString report = ErrorReport::Text(error);
    QMessageBox box(QMessageBox::NoIcon, Version::ProductName(), report);
    // The box runs an event loop of its own, so timers and posted events go on while it is open;
    // an error in one of them comes back here through notify and opens another box.
    box.exec();

    LogAll = true;
    modGlobal::LogMessage(QStringLiteral("Exception: ") + error.typeName() + QStringLiteral("(")
                          + QString::number(error.errorNumber()) + QStringLiteral("); Message: ") + error.message());
    modGlobal::LogMessage(QStringLiteral("------------------Begin Stack Trace-------------------"));
    modGlobal::LogMessage(report);
    modGlobal::LogMessage(QStringLiteral("------------------End Stack Trace-------------------"));
    LogAll = false;

    const QString folder = fResource();
    // The path can still be empty when the error came before resolveResourceFolder, and it may
    // name a folder that does not exist, since only its form was checked there.
    if (!folder.isEmpty() && QFileInfo(QDir::fromNativeSeparators(folder)).isDir())
        platform::service<platform::DesktopServices>().openFolder(folder.toStdString());
    return true;
}

bool App::notify(QObject* receiver, QEvent* event)
{
    // Exceptions must not travel through Qt's event loop, so a handler's error is caught at this
    // point and the program goes on with the next event.
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportCurrentError();
    }
    // An event whose handler threw counts as not handled.
    return false;
}

// Hands the error being handled, whatever was thrown, to Event_UnhandledException.
void App::reportCurrentError()
{
    try {
        // Throws the current exception again to sort it by type. Call this only from inside a
        // catch block: with no exception being handled, a bare throw ends the program through
        // std::terminate.
        throw;
    } catch (const RuntimeException& error) {
        // Passed on unchanged with its own type name and number; the branches below wrap what they
        // catch and keep its message at most.
        Event_UnhandledException(error);
    } catch (const std::exception& error) {
        Event_UnhandledException(RuntimeException(QString::fromLocal8Bit(error.what())));
    } catch (...) {
        Event_UnhandledException(RuntimeException(QStringLiteral("Unknown error")));
    }
}

bool App::HasID(const QString& id) const
{
    // Without a list the answer is no for any id.
    return MarkerIDs && MarkerIDs->contains(id);
}

void App::getFontName()
{
    modGlobal::LogMessage(QStringLiteral("Validating system default font"));
    QImage picture(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    // Painting on a small throwaway picture gives the default font's metrics without a window. A
    // width below one pixel for a nine-letter word means the font cannot draw text; otherwise
    // fontName is left as it was.
    if (painter.fontMetrics().horizontalAdvance(QStringLiteral("Corvandel")) < 1) {
        modGlobal::LogMessage(QStringLiteral("Default system font supplied is invalid. Switching to 'Arial'."));
        fontName = QStringLiteral("Arial");
    }
}
