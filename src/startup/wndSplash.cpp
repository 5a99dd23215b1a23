/*
 * Shows the start-up picture and follows the loader by polling, all on the UI thread. The loader
 * thread touches no widget: it reports into the shared SplashProgress, which the status timer's
 * slot reads to refresh the label and bar. That slot also decides the end: readiness leads to
 * handOver, an error text to showError, and both stop the polling before closing the window. The
 * destructor then settles what becomes of the loader thread.
 */
#include "startup/wndSplash.h"

#include "core/app/App.h"
#include "core/app/BackgroundThreads.h"
#include "core/app/BoundedWaits.h"
#include "core/log/DebugLog.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SettingKeys.h"
#include "core/ui/DialogHelpers.h"
#include "core/ui/NamedPictures.h"
#include "core/ui/Prompts.h"
#include "core/ui/WindowExtensions.h"
#include "startup/ResourceLoader.h"
#include "startup/SplashProgress.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <climits>

using namespace core::app;
using namespace core::settings;
using namespace core::ui;

namespace {

// How long closing waits for a loader that is still loading.
constexpr int kLoaderStopWait = int(core::app::BoundedWaits::LoaderStop.count());

// A function-local static is built on first use, so the step can be set before any splash window
// exists and outlives each of them.
std::function<void()>& handOverStep()
{
    static std::function<void()> step;
    return step;
}

// Yields the folder that contains the default resource path: for "/a/b/Res" it is "/a/b".
QString documentsFolder()
{
    return QFileInfo(App::DefaultResourcePath()).absolutePath();
}

} // namespace

// mProgress is declared before mLoader and so is built first; with the two fields swapped, the
// loader would be given an empty pointer.
wndSplash::wndSplash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), mProgress(std::make_shared<SplashProgress>()),
      mLoader(std::make_shared<ResourceLoader>(mProgress))
{
    // Closing deletes the window, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Loading Corvandel"));
    setFixedSize(512, 288);
    buildControls();
    Event_Opening();
}

void wndSplash::SetHandOver(std::function<void()> handOver)
{
    handOverStep() = std::move(handOver);
}

wndSplash::~wndSplash()
{
    // Without a thread the load timer has not fired yet, and there is nothing to stop.
    if (!mthdLoad)
        return;
    if (!mProgress->isReady()) {
        mLoader->RequestStop();
        // The wait may run out with the thread still working, which is why the thread is handed on
        // below in either case.
        mthdLoad->wait(kLoaderStopWait);
    }
    // The thread may still be running, and destroying a running QThread aborts the program; it is
    // therefore passed on instead of deleted here.
    BackgroundThreads::Keep(mthdLoad);
}

void wndSplash::buildControls()
{
    auto* canvas = new QLabel(this);
    canvas->setGeometry(0, 0, 512, 288);
    canvas->setPixmap(QPixmap::fromImage(NamedPictures::splash()));
    canvas->setAttribute(Qt::WA_TranslucentBackground);
    canvas->setFocusPolicy(Qt::NoFocus);
    mCanvas1 = canvas;

    mlblStatus = new QLabel(QStringLiteral("Loading...."), mCanvas1);
    mlblStatus->setGeometry(97, 228, 175, 20);
    QFont font(QStringLiteral("Calibri"), 10);
    font.setBold(true);
    mlblStatus->setFont(font);
    mlblStatus->setStyleSheet(QStringLiteral("color: rgb(0, 0, 1); background: transparent;"));

    mpbLoad = new QProgressBar(mCanvas1);
    mpbLoad->setGeometry(284, 228, 188, 20);
    // An empty bar, not Qt's busy bar of a zero range.
    mpbLoad->setRange(0, 1);
    mpbLoad->setValue(0);
    mpbLoad->setTextVisible(false);
    // Pure white is the window's colour key: the bar is drawn without it, so that only the
    // splash picture's white is see-through (as the label's near-black text is not black).
    mpbLoad->setStyleSheet(QStringLiteral("QProgressBar { background: rgb(250, 246, 236); border: 1px solid rgb(150, 120, 70);"
                                          " border-radius: 4px; }"
                                          "QProgressBar::chunk { background: rgb(31, 78, 95); border-radius: 3px; }"));

    mtmrLoad = new QTimer(this);
    mtmrLoad->setSingleShot(true);
    mtmrLoad->setInterval(500);
    connect(mtmrLoad, &QTimer::timeout, this, &wndSplash::tmrLoad_Action);
    mtmrLoad->start();

    mtmrStatus = new QTimer(this);
    mtmrStatus->setInterval(100);
    connect(mtmrStatus, &QTimer::timeout, this, &wndSplash::tmrStatus_Action);
    mtmrStatus->start();
}

void wndSplash::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, NamedPictures::splash_mask());
}

void wndSplash::Event_Opening()
{
    WindowExtensions::Mask(*this, Colour(255, 255, 255));
    WindowExtensions::HasBorder(*this, false);
    const QString path = App::instance()->mySettings
                             ? CoreOptions::ResourcePath.text(*App::instance()->mySettings)
                             : App::DefaultResourcePath();
    if (!App::IsSupportedNativePath(path))
        core::ui::ShowMessage(QStringLiteral("Error locating resource directory. Resetting to default."), this);
}

void wndSplash::tmrLoad_Action()
{
    // The slot is public and may be called again; a second thread would overwrite the only pointer
    // to the first.
    if (mthdLoad)
        return;
    // The thread's function holds its own reference to the loader instead of using the window, so
    // the loader outlives a window that closes first.
    std::shared_ptr<ResourceLoader> loader = mLoader;
    mthdLoad = QThread::create([loader] { loader->Run(); });
    // The loader reads whole folders of pictures and packs; it is given room to spare.
    mthdLoad->setStackSize(10'000'000);
    // The stack size has to be set before this, as it has no effect on a thread already started.
    mthdLoad->start(QThread::HighPriority);
}

void wndSplash::tmrStatus_Action()
{
    mlblStatus->setText(mProgress->strStatus());
    const qint64 maximum = mProgress->intProgressMax();
    // A bar of 0 items shows empty: Qt would show a zero range as busy.
    mpbLoad->setMaximum(int(std::clamp<qint64>(maximum, 1, INT_MAX)));
    // Between two steps the value may still be the last step's, above the new maximum.
    mpbLoad->setValue(int(std::clamp<qint64>(mProgress->intProgress(), 0, mpbLoad->maximum())));
    // Readiness is tested before the error text, so a loader that is ready hands over whatever
    // text is set.
    if (mProgress->isReady()) {
        handOver();
        return;
    }
    if (!mProgress->errorMessage().isEmpty())
        showError();
}

void wndSplash::handOver()
{
    // Stopped first, so that a tick delivered while the hand-over step processes events cannot
    // hand over twice.
    mtmrStatus->stop();
    if (handOverStep())
        handOverStep()();
    core::log::LogMessage(QStringLiteral("Closing Splash Screen."));
    close();
}

void wndSplash::showError()
{
    // Stopped before any dialog opens: a tick delivered meanwhile would find the same error and
    // open another one.
    mtmrStatus->stop();
    const QString message = mProgress->errorMessage();
    const QString quitting = QStringLiteral("Corvandel will now quit. If you wish to continue later, you may re-launch Corvandel.");
    if (!mProgress->errorResource()) {
        core::ui::ShowMessage(message, this);
    } else if (!core::ui::AskYesNo(message, QStringLiteral("Resource Error"), true, false, this)) {
        core::ui::ShowMessage(quitting, this);
    } else {
        // Only a resource error answered with yes gets here. An empty folder means that the choice
        // was cancelled, and the stored path then stays as it was.
        const QString folder = core::ui::SelectFolder(this, QStringLiteral("Select Resource Path"), documentsFolder());
        if (folder.isEmpty()) {
            core::ui::ShowMessage(quitting, this);
        } else {
            if (AppSettings* store = App::instance()->mySettings.get())
                CoreOptions::ResourcePath.write(*store, folder);
            core::ui::ShowMessage(QStringLiteral("Corvandel will now quit. Please restart for your changes to take effect."), this);
        }
    }
    // Deletion on close is deferred to the event loop, so the members stay valid until this method
    // returns.
    close();
    App::instance()->Quit();
}
