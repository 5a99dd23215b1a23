#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class UOMapConverter;

// The window in which the maps are drawn: it prepares one converter for a list of facets,
// counts down ten seconds (during which the user may change "Generate routes", start at once or
// cancel), shows the converter's progress as two bars, a heading, a status line and a log, and
// when the converter has finished stores the drawn facets' signatures, reports failures, closes
// and goes on with the start (modFacets::ContinueStartup) or reloads the maps. A new window
// serves each build.
class wndMapBuild : public QWidget {
    Q_OBJECT
public:
    wndMapBuild();
    ~wndMapBuild() override;

    /// Prepares the build of `facets`, shows the window and starts the countdown. The only entry.
    void Build(const QList<qint64>& facets, bool showSplash);

    /// The converter's events, attached by Build; UI thread.
    void Converter_Progress(qint64 facet, qint64 percent, const QString& message, qint64 step);
    void Converter_Finished();
    /// The countdown timer's action, every second.
    void Countdown_Action();

    /// The converter of this build; null before Build and after the window has finished.
    UOMapConverter* converter() const { return mConverter; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Event_CancelClosing();
    void StartBuild();
    void StopCountdown();
    void FinishUp();
    void AddLog(const QString& text);
    void ScrollLogToEnd();
    void ShowLog(bool show);
    void btnStart_Pressed();
    void btnCancel_Pressed();
    void btnLog_Pressed();
    void chkRoutes_ValueChanged();
    void releaseConverter();
    bool makeFolders();

    QLabel* lblTitle;
    QProgressBar* pbProgress;
    QLabel* lblStatus;
    QProgressBar* pbStep;
    QPushButton* btnLog;
    QCheckBox* chkRoutes;
    QPushButton* btnCancel;
    QPushButton* btnStart;
    QPlainTextEdit* txtLog;

    UOMapConverter* mConverter = nullptr;
    qint64 mCountdown = 0;
    QTimer* mCountdownTimer = nullptr;
    QList<QString> mErrors;
    QList<qint64> mFacetOrder;
    QString mLastLogged;
    bool mShowSplash = false;
    bool mStarted = false;
    double mStartedAt = 0;
};
