#pragma once

#include "core/settings/TextDictionary.h"

#include <QApplication>
#include <QList>
#include <QMutex>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace core::settings {
class AppSettings;
}
namespace core::model {
class MapMarker;
class MarkerIcon;
class Overlay;
}
class ServerInfo;
namespace core::model {
struct HouseIconTable;
}
namespace platform {
class InstanceLock;
}

namespace core::app {

class RuntimeException;

// The one application object. It holds the state every window shares and runs the start-up
// sequence (Event_Opening) and the closing (Event_Closing). Windows and threads reach it
// through App::instance().
class App : public QApplication {
    Q_OBJECT
public:
    App(int& argc, char** argv);
    ~App() override;

    /// The application object; null before it exists (tools and benchmarks without one).
    static App* instance();

    /// The start-up sequence. Returns when the first window has taken over, or early when a
    /// step asked to quit (quitRequested() then tells). An error that escapes a step is
    /// reported by Event_UnhandledException and ends the start as a quit.
    void Event_Opening();
    /// Saves the settings and lets go of the single-instance lock.
    void Event_Closing();
    /// The last stop for an error nothing else caught; true when the program may go on.
    bool Event_UnhandledException(const RuntimeException& error);
    /// True when MarkerIDs holds `id`, letters compared without regard to case.
    bool HasID(const QString& id) const;
    /// Checks that the default font draws; switches fontName to "Arial" when it does not.
    void getFontName();

    /// Ends the start-up sequence at once; the application then closes.
    void Quit();
    bool quitRequested() const { return mQuitRequested; }
    /// Forgets a quit request, as a new run starts (tests run many starts in one process).
    void resetQuitRequest() { mQuitRequested = false; }

    /// The default resource folder: "Corvandel" in the user's Documents folder (native path).
    static QString DefaultResourcePath();
    /// True for a text this system can use as a native path: absolute, no NUL character.
    static bool IsSupportedNativePath(const QString& text);
    /// The resource folder (native path), empty while unknown. Safe from any thread.
    QString fResource() const;
    void setResource(const QString& nativePath);

    /// What the start-up asks of the folders above core. The program sets them before the
    /// opening (mainwindow/ProgramParts); a step left empty is skipped.
    struct UpperSteps {
        /// The update check, run when "UpdateCheck" is on.
        std::function<void()> CheckForUpdates;
        /// The operating system's version, for the debug log's second line.
        std::function<QString()> SystemVersion;
        /// The opening has finished and the start goes on: the start-up map check and the
        /// windows that follow it.
        std::function<void()> Opened;
    };
    void setUpperSteps(UpperSteps steps);

    // Events that escape a handler are reported instead of ending the program.
    bool notify(QObject* receiver, QEvent* event) override;

    // The shared state. The loader thread fills the lists while the UI waits for it to finish;
    // windows read them afterwards.
    QList<std::shared_ptr<core::model::Overlay>> AllOverlays;
    QList<qint64> enabledMaps;
    QString fontName = QStringLiteral("System");
    std::shared_ptr<core::model::HouseIconTable> HouseIcons;
    QList<std::shared_ptr<core::model::MarkerIcon>> Icons;
    std::atomic<bool> isQuitting{false};
    std::atomic<bool>& LogAll; // the debug log's switch
    std::shared_ptr<core::settings::TextDictionary<QString>> MarkerIDs; // category -> pack file path
    QList<std::shared_ptr<core::model::MapMarker>> Markers;
    std::unique_ptr<platform::InstanceLock> myMutex;
    std::unique_ptr<core::settings::AppSettings> mySettings;
    QList<std::shared_ptr<ServerInfo>> Networks;
    std::optional<core::settings::TextDictionary<QString>> OpenProtocol;
    std::shared_ptr<ServerInfo> SelectedNetwork;
    /// The link text that this start's command line carries; empty when none.
    QString LinkText;

private:
    void runOpeningSequence();
    void reportCurrentError();
    void switchLoggingOnWhenAsked();
    void resolveResourceFolder();
    void readCommandLineLink();
    void logSettings();
    void checkForUpdates();
    void checkElevation();
    void relaunchAsAdministrator();
    void enterSingleInstance();
    void meetRunningInstance();

    UpperSteps mUpperSteps;
    mutable QMutex mResourceLock;
    QString mResource;
    bool mQuitRequested = false;
};

} // namespace core::app
