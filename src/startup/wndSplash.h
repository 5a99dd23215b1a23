#pragma once

#include "core/ui/ImplicitInstance.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QThread;
class QTimer;
class ResourceLoader;
class SplashProgress;

// The shaped splash window of the start. 500 ms after it opens it starts its loader thread,
// which fills the application's lists (ResourceLoader); every 100 ms it shows the loader's
// status and progress and, once the loader is ready, hands over (SetHandOver: the main window
// becomes ready) and closes. When loading fails it explains and quits.
class wndSplash : public QWidget, public core::ui::ImplicitInstance<wndSplash> {
    Q_OBJECT
public:
    wndSplash();
    /// Asks a loader that still loads to stop and waits for it, bounded; a loader that is
    /// past loading (starting the companion program) finishes on its own.
    ~wndSplash() override;

    /// Sets what the hand-over does once the lists are loaded; the start-up chain makes it the
    /// main window's ready step.
    static void SetHandOver(std::function<void()> handOver);

    QWidget* Canvas1() const { return mCanvas1; }
    QLabel* lblStatus() const { return mlblStatus; }
    QProgressBar* pbLoad() const { return mpbLoad; }
    QTimer* tmrLoad() const { return mtmrLoad; }
    QTimer* tmrStatus() const { return mtmrStatus; }
    /// The loader thread; null until tmrLoad has fired.
    QThread* thdLoad() const { return mthdLoad; }

    /// What the loader reports to the window.
    SplashProgress& Progress() const { return *mProgress; }
    /// The loading work; tests give it another facet list before it starts.
    ResourceLoader& Loader() const { return *mLoader; }

public slots:
    void tmrLoad_Action();
    void tmrStatus_Action();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Event_Opening();
    void buildControls();
    void handOver();
    void showError();

    std::shared_ptr<SplashProgress> mProgress;
    std::shared_ptr<ResourceLoader> mLoader;
    QWidget* mCanvas1 = nullptr;
    QLabel* mlblStatus = nullptr;
    QProgressBar* mpbLoad = nullptr;
    QTimer* mtmrLoad = nullptr;
    QThread* mthdLoad = nullptr;
    QTimer* mtmrStatus = nullptr;
};
