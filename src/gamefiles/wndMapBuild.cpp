/*
 * Runs one map drawing from countdown to clean-up. Build creates the converter and the timer; the
 * Start button, Enter or the end of the countdown leads to StartBuild, which lets the converter
 * run once. Its Progress signals feed the bars and the log, and Finished leads through
 * Converter_Finished to FinishUp, which closes the window and then continues the start or reloads
 * the maps. mConverter is set only while a build is prepared or running, and mStarted separates
 * the countdown from the run; most handlers test one of them before acting.
 */
#include "gamefiles/wndMapBuild.h"

#include "core/app/App.h"
#include "core/app/BoundedWaits.h"
#include "core/app/RuntimeException.h"
#include "core/log/DebugLog.h"
#include "core/settings/AppSettings.h"
#include "core/ui/Prompts.h"
#include "gamefiles/GameFileKeys.h"
#include "gamefiles/UOMapConverter.h"
#include "gamefiles/modFacets.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>

#include <algorithm>
#include <chrono>

using namespace core::app;

namespace {

constexpr int kWidth = 560;
constexpr int kHeight = 178;
constexpr int kHeightWithLog = 398;
// How long closing the window waits for a cancelled converter before the window goes.
constexpr int kCloseWaitMs = int(core::app::BoundedWaits::ConverterStop.count());

// A steady clock with an arbitrary zero: only the difference of two readings means something, and
// setting the system time does not disturb it.
double microsecondClock()
{
    using namespace std::chrono;
    return double(duration_cast<std::chrono::microseconds>(steady_clock::now().time_since_epoch()).count());
}

// Hands the control back so that the constructor's initialiser list can create, name and place it
// in one expression.
template <class Control>
Control* place(Control* control, const char* name, int left, int top, int width, int height)
{
    control->setObjectName(QLatin1String(name));
    control->setGeometry(left, top, width, height);
    return control;
}

// An empty path is passed over without an error; missing parent folders are created along with the
// last one.
void createFolder(const QString& folder)
{
    if (!folder.isEmpty() && !QFileInfo::exists(folder) && !QDir().mkpath(QDir::fromNativeSeparators(folder)))
        throw IOException(QStringLiteral("Cannot create the folder ") + folder);
}

} // namespace

// CustomizeWindowHint with only the title hint leaves out the close button, so Cancel and Esc are
// the window's own ways out. A close from the window system still arrives in closeEvent.
wndMapBuild::wndMapBuild()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      lblTitle(place(new QLabel(QStringLiteral("Drawing maps from your Ultima Online files"), this), "lblTitle", 20, 20, 520, 20)),
      pbProgress(place(new QProgressBar(this), "pbProgress", 20, 48, 520, 20)),
      lblStatus(place(new QLabel(QStringLiteral("Starting..."), this), "lblStatus", 20, 80, 520, 20)),
      pbStep(place(new QProgressBar(this), "pbStep", 20, 104, 520, 20)),
      btnLog(place(new QPushButton(QStringLiteral("Show Log"), this), "btnLog", 20, 140, 100, 20)),
      chkRoutes(place(new QCheckBox(QStringLiteral("Generate routes"), this), "chkRoutes", 140, 140, 160, 20)),
      btnCancel(place(new QPushButton(QStringLiteral("Cancel"), this), "btnCancel", 340, 140, 100, 20)),
      btnStart(place(new QPushButton(QStringLiteral("Start (10)"), this), "btnStart", 450, 140, 90, 20)),
      txtLog(place(new QPlainTextEdit(this), "txtLog", 20, 172, 520, 200))
{
    // The window is created without an owner, so closing it has to free it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Corvandel - Drawing Maps"));
    setFixedSize(kWidth, kHeight);

    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    for (QProgressBar* bar : {pbProgress, pbStep}) {
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
    }
    chkRoutes->setChecked(true);
    chkRoutes->setToolTip(QStringLiteral("Also map each facet for destination routes. This takes longer than drawing the map."));
    btnStart->setDefault(true);

    txtLog->setReadOnly(true);
    txtLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtLog->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; color: black; }"));
    QFont logFont = txtLog->font();
    logFont.setPointSize(11);
    txtLog->setFont(logFont);
    txtLog->hide();

    connect(btnStart, &QPushButton::clicked, this, &wndMapBuild::btnStart_Pressed);
    connect(btnCancel, &QPushButton::clicked, this, &wndMapBuild::btnCancel_Pressed);
    connect(btnLog, &QPushButton::clicked, this, &wndMapBuild::btnLog_Pressed);
    connect(chkRoutes, &QCheckBox::toggled, this, &wndMapBuild::chkRoutes_ValueChanged);
    // The window's cancel (Esc) and default (Enter) buttons.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, [this] {
        if (btnCancel->isEnabled())
            btnCancel->click();
    });
    // Qt tells the main Return key from the Enter key of the number pad, so both need a shortcut.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter})
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, [this] {
            if (btnStart->isEnabled())
                btnStart->click();
        });

    // Centred by the height without the log; opening the log later makes the window grow
    // downwards.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(kWidth / 2, kHeight / 2));
}

wndMapBuild::~wndMapBuild()
{
    // Closed by other means than FinishUp: the converter is cancelled and waited for here.
    delete mConverter;
}

void wndMapBuild::Build(const QList<qint64>& facets, bool showSplash)
{
    mShowSplash = showSplash;
    mErrors.clear();
    mFacetOrder = facets;
    // makeFolders has already called FinishUp, so the window is closing and nothing more may be
    // prepared.
    if (!makeFolders())
        return;
    core::log::LogMessage(QStringLiteral("Drawing maps for facets: ") + QString::number(mFacetOrder.size()));

    // The converter has no parent: releaseConverter or the destructor must delete it.
    mConverter = new UOMapConverter();
    mConverter->UOFolder = modFacets::FindUOFolder(false);
    mConverter->ECFolder = modFacets::FindECFolder();
    mConverter->OutputFolder = modFacets::MapsFolder();
    mConverter->Facets = mFacetOrder;
    // A facet whose pictures still match its game files is drawn no second time; only its route
    // grid is worked out.
    for (const qint64 facet : mFacetOrder)
        if (modFacets::PicturesCurrent(facet))
            mConverter->GridOnlyFacets << facet;
    connect(mConverter, &UOMapConverter::Progress, this, &wndMapBuild::Converter_Progress);
    connect(mConverter, &UOMapConverter::Finished, this, &wndMapBuild::Converter_Finished);

    // Each facet takes 100 units of the bar, so three facets make a range of 0 to 300.
    pbProgress->setMaximum(int(100 * mFacetOrder.size()));
    pbProgress->setValue(0);
    chkRoutes->setVisible(true);
    // When this changes the box, chkRoutes_ValueChanged runs and stops the countdown. The timer
    // must therefore be created further down, or a stored "off" would end the countdown before it
    // began.
    chkRoutes->setChecked(GameFileOptions::GenerateRoutes.boolean(*App::instance()->mySettings));
    lblStatus->setText(QStringLiteral("Press Start to draw the maps."));
    show();

    mCountdown = 10;
    btnStart->setText(QStringLiteral("Start (") + QString::number(mCountdown) + QStringLiteral(")"));
    mCountdownTimer = new QTimer(this);
    mCountdownTimer->setObjectName(QStringLiteral("mCountdownTimer"));
    mCountdownTimer->setInterval(1000);
    connect(mCountdownTimer, &QTimer::timeout, this, &wndMapBuild::Countdown_Action);
    mCountdownTimer->start();
}

// The resource folder and its Maps folder; false (after telling the user and finishing)
// when they cannot be made.
bool wndMapBuild::makeFolders()
{
    const QString maps = modFacets::MapsFolder();
    try {
        createFolder(App::instance()->fResource());
        createFolder(maps);
        return true;
    } catch (const IOException& error) {
        core::ui::ShowMessage(QStringLiteral("Couldn't create the Maps folder:\n") + maps + QStringLiteral("\n\n")
                               + error.message(), this);
        // Neither timer nor converter exists yet, so FinishUp only closes the window and goes on
        // without new maps.
        FinishUp();
        return false;
    }
}

void wndMapBuild::Countdown_Action()
{
    // From 2 the tick shows "Start (1)"; the next one reaches 0 and starts the build, which also
    // stops this timer.
    --mCountdown;
    if (mCountdown > 0)
        btnStart->setText(QStringLiteral("Start (") + QString::number(mCountdown) + QStringLiteral(")"));
    else
        StartBuild();
}

// May be called at any time and repeatedly, since the pointer is cleared. The timer is deleted
// later rather than at once because the call can come from its own timeout, through
// Countdown_Action and StartBuild.
void wndMapBuild::StopCountdown()
{
    if (mCountdownTimer) {
        mCountdownTimer->stop();
        mCountdownTimer->disconnect(this);
        mCountdownTimer->deleteLater();
        mCountdownTimer = nullptr;
    }
    btnStart->setText(QStringLiteral("Start"));
}

void wndMapBuild::StartBuild()
{
    // Button, shortcut and countdown all end up here; whichever comes second finds mStarted set
    // and does nothing.
    if (!mConverter || mStarted)
        return;
    mStarted = true;
    StopCountdown();
    btnStart->setEnabled(false);
    chkRoutes->setEnabled(false);
    const bool routes = chkRoutes->isChecked();
    // The choice is stored now, when it is final, and Build reads it back for the next window.
    GameFileOptions::GenerateRoutes.write(*App::instance()->mySettings, routes);
    mConverter->BuildRoutes = routes;
    // Must be set before the first AddLog, which counts its seconds from here.
    mStartedAt = microsecondClock();
    AddLog(routes ? QStringLiteral("Started (maps and routes).") : QStringLiteral("Started (maps only)."));
    lblStatus->setText(QStringLiteral("Starting..."));
    try {
        mConverter->Start();
    } catch (const RuntimeException& error) {
        // No run and so no Finished: the window ends here as after a failed drawing.
        mErrors << error.message();
        core::log::LogMessage(QStringLiteral("Map build failed: ") + error.message());
        Converter_Finished();
    }
}

void wndMapBuild::Converter_Progress(qint64 facet, qint64 percent, const QString& message, qint64 step)
{
    const QString name = modFacets::DisplayName(facet);
    // A message that only repeats the last one, letter case aside, adds no log line, so a
    // percentage rising under one text is logged once.
    if (message.compare(mLastLogged, Qt::CaseInsensitive) != 0) {
        mLastLogged = message;
        AddLog(name + QStringLiteral(": ") + message);
    }
    // A negative percentage reports a failed facet. It is collected for the message in
    // Converter_Finished, and the bars stay as they are.
    if (percent < 0) {
        mErrors << name + QStringLiteral(": ") + message;
        core::log::LogMessage(QStringLiteral("Map build failed for ") + name + QStringLiteral(": ") + message);
        return;
    }
    // With facets 0, 2, 5, facet 2 at 40 percent has position 1 and sets the bar to 140 of 300. A
    // facet not in the list counts as the first, and the value is held at the bar's maximum.
    const qint64 position = std::max<qint64>(0, mFacetOrder.indexOf(facet));
    pbProgress->setValue(int(std::min<qint64>(percent + 100 * position, pbProgress->maximum())));
    lblTitle->setText(QStringLiteral("Drawing ") + name + QStringLiteral(" (") + QString::number(position + 1)
                      + QStringLiteral(" of ") + QString::number(mFacetOrder.size()) + QStringLiteral(")"));
    lblStatus->setText(message);
    // A negative step means the length is unknown: the range 0 to 0 turns the bar into a busy
    // indicator until a real step restores 0 to 100.
    if (step < 0) {
        pbStep->setRange(0, 0);
    } else {
        pbStep->setRange(0, 100);
        pbStep->setValue(int(std::min<qint64>(step, 100)));
    }
}

void wndMapBuild::Converter_Finished()
{
    if (!mConverter)
        return;
    // Only converted facets get a new signature, even when others failed. The failed ones keep
    // what was stored before, so a later check can still find them out of date.
    const QList<qint64> converted = mConverter->ConvertedFacets();
    if (!converted.isEmpty())
        modFacets::SaveSignatures(converted);
    if (!mErrors.isEmpty())
        core::ui::ShowMessage(QStringLiteral("Some maps could not be drawn:\n\n") + QStringList(mErrors).join(QLatin1Char('\n')), this);
    FinishUp();
}

// The order matters: the flag is read before close gives the window up for deletion, and the
// converter is released before it so that closeEvent finds none to wait for. What follows the maps
// comes last.
void wndMapBuild::FinishUp()
{
    StopCountdown();
    const bool showSplash = mShowSplash;
    releaseConverter();
    close();
    if (showSplash)
        modFacets::ContinueStartup();
    else
        modFacets::ReloadMaps();
}

// Drops the converter without waiting in the middle of its own event: it is deleted once the
// event loop is back, which joins its thread (ended, or ending after its last record).
void wndMapBuild::releaseConverter()
{
    if (!mConverter)
        return;
    mConverter->disconnect(this);
    mConverter->RequestCancel();
    mConverter->deleteLater();
    // Cleared so that the destructor does not delete the same converter again.
    mConverter = nullptr;
}

void wndMapBuild::closeEvent(QCloseEvent* event)
{
    Event_CancelClosing();
    QWidget::closeEvent(event);
}

// Closing never refuses. A countdown still running ends with the window; a converter still
// running is cancelled and waited for, so nothing it reports reaches a window that is gone.
void wndMapBuild::Event_CancelClosing()
{
    if (mCountdownTimer)
        StopCountdown();
    if (!mConverter)
        return;
    mConverter->disconnect(this);
    if (mConverter->IsRunning()) {
        mConverter->RequestCancel();
        // When the wait runs out the window closes all the same. mConverter stays set, so the
        // destructor still deletes it.
        if (!mConverter->Wait(kCloseWaitMs))
            core::log::LogMessage(QStringLiteral("The map converter is still stopping."));
    }
}

void wndMapBuild::AddLog(const QString& text)
{
    QLocale locale;
    // Without group separators a long run reads 1234.5 rather than 1,234.5; the decimal sign still
    // follows the user's locale.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const double seconds = (microsecondClock() - mStartedAt) / 1e6;
    QTextCursor cursor = txtLog->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(locale.toString(seconds, 'f', 1) + QStringLiteral("s  ") + text + QLatin1Char('\n'));
    ScrollLogToEnd();
}

// Moves the log's text cursor to the end and lets the view follow it, which also drops a selection
// the user made.
void wndMapBuild::ScrollLogToEnd()
{
    txtLog->verticalScrollBar()->setValue(0);
    QTextCursor cursor = txtLog->textCursor();
    cursor.movePosition(QTextCursor::End);
    txtLog->setTextCursor(cursor);
    txtLog->ensureCursorVisible();
}

void wndMapBuild::ShowLog(bool show)
{
    // isHidden tells whether the log itself was hidden, whereas isVisible would also be false
    // while the whole window is not shown.
    if (!txtLog->isHidden() == show)
        return;
    if (show) {
        setFixedSize(kWidth, kHeightWithLog);
        // From 172 down, 206 pixels end at 378 and leave a margin of 20 in the height of 398.
        txtLog->setGeometry(20, 172, 520, 206);
        txtLog->setVisible(true);
        ScrollLogToEnd();
        btnLog->setText(QStringLiteral("Hide Log"));
    } else {
        txtLog->setVisible(false);
        setFixedSize(kWidth, kHeight);
        btnLog->setText(QStringLiteral("Show Log"));
    }
}

void wndMapBuild::btnStart_Pressed()
{
    StartBuild();
}

void wndMapBuild::btnCancel_Pressed()
{
    // Before the start there is no run to stop, so the window finishes at once with nothing drawn.
    // Afterwards this only asks the converter to stop, and the window stays until
    // Converter_Finished closes it.
    if (!mStarted) {
        FinishUp();
        return;
    }
    if (!mConverter)
        return;
    mConverter->RequestCancel();
    lblStatus->setText(QStringLiteral("Cancelling..."));
    btnCancel->setEnabled(false);
}

void wndMapBuild::btnLog_Pressed()
{
    ShowLog(txtLog->isHidden());
}

// A user who touches the option gets time to think: the countdown ends and the build waits for
// Start.
void wndMapBuild::chkRoutes_ValueChanged()
{
    if (!mStarted)
        StopCountdown();
}
