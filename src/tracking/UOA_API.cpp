/*
 * Drives one UOAssist link as a loop of steps. The first step registers the hidden window and
 * settles the name and facet before it polls; later steps ask for the coordinates and raise events
 * when something changed. Requests go through SendMessage, which blocks, so a notification handler
 * can run inside a request and change the facet or health that the pass is working with. UOAWindow
 * holds the state of the connection: a timed-out request sets it to 0, and the next pass that
 * finds a window registers again. The Get… requests send nothing until Register has marked the
 * link active.
 */
#include "tracking/UOA_API.h"

#include "core/app/App.h"
#include "core/log/DebugLog.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SettingKeys.h"
#include "platform/Services.h"
#include "tracking/UOAssistMessage.h"
#include "tracking/modProc.h"

using namespace core::app;
using namespace core::model;
using namespace core::settings;

using core::log::LogMessage;

namespace {

platform::Desktop& desktop()
{
    return platform::service<platform::Desktop>();
}

// Null when there is no application object or it holds no settings; callers test for it and go on
// without the stored values.
AppSettings* settingsStore()
{
    App* app = App::instance();
    return app ? app->mySettings.get() : nullptr;
}

// The atom's name as the link reads it: into a buffer of 128 characters with its zero.
constexpr int AtomNameCharacters = 127;

// The classic client titles its window "Ultima Online - Name (Shard)". Only the part after the
// first " - " is used, up to a second one.
struct TitleParts {
    QString name;
    QString shard;
};

// "Ultima Online - Anna (Atlantic)" gives the name "Anna" and the shard "Atlantic". A title
// without " - " gives two empty strings, because value() returns an empty string past the end of
// the list.
TitleParts parseTitle(const QString& title)
{
    const QString part = title.split(QStringLiteral(" - ")).value(1);
    const QStringList pieces = part.split(QStringLiteral(" ("));
    // The last character of the shard part is its closing parenthesis and is cut off; an empty
    // shard part has nothing to cut.
    return {pieces.value(0), pieces.value(1).chopped(pieces.value(1).isEmpty() ? 0 : 1)};
}

QString decimal(qint64 value)
{
    return QString::number(value);
}

} // namespace

UOA_API::UOA_API()
{
    LogMessage(QStringLiteral("Creating UOA_Response window proc"));
    wnd_Proc = std::make_unique<UOA_Response>(this);
}

UOA_API::~UOA_API() = default;

// The link must already be owned by a shared_ptr, or shared_from_this throws std::bad_weak_ptr. A
// call while the loop runs changes nothing.
void UOA_API::Start()
{
    if (IsRunning())
        return;
    KeepAliveWhileRunning(shared_from_this());
    CooperativeThread::Start();
}

// Only sets a flag. pollingPass tests it before anything else and does the unregistering, so no
// message is sent from here.
void UOA_API::Stop()
{
    LogMessage(QStringLiteral("Singaling UOA stop."));
    blnStop = true;
}

QString UOA_API::CharacterName()
{
    return currentCharacter.trimmed();
}

qint64 UOA_API::CharacterFacet()
{
    return currentFacet();
}

std::optional<MapPoint> UOA_API::CharacterPosition()
{
    return LastPosition;
}

void UOA_API::setCurrentFacet(qint64 facet)
{
    // Stored before the signal, so a handler that asks for the facet already gets the new one.
    // CorvandelPosChange is left to raisePositionEvents.
    mcurrentFacet = facet;
    if (LastPosition)
        emit PositionChanged(LastPosition, facet);
}

std::optional<int> UOA_API::Step()
{
    const auto self = shared_from_this(); // a handler may let go of the link during the step
    if (!mStarted) {
        mStarted = true;
        Event_Run();
    }
    const std::optional<int> sleep = pollingPass();
    // No interval means the loop ends; the reset makes a later Start run the opening again.
    if (!sleep)
        mStarted = false;
    return sleep;
}

// The thread's opening, before its first polling pass.
void UOA_API::Event_Run()
{
    AppSettings* store = settingsStore();
    // Without settings the fast interval of 10 ms applies, the same as with the option on.
    mInterval = (!store || core::settings::CoreOptions::RealTimePos.boolean(*store)) ? 10 : 500;

    LogMessage(QStringLiteral("Initializing UOA Connection"));
    blnStop = false;
    setIsActive(false);
    LogMessage(QStringLiteral("Registering with UOA"));
    // On a first run LastPosition is still none here, so the facet that Register stores raises no
    // PositionChanged.
    Register(true);
    LastPosition = MapPoint{0, 0};

    LogMessage(QStringLiteral("Getting UO Information"));
    // This has to follow the registration: an inactive link has no game window handle to give, and
    // the title would be empty.
    const TitleParts title = parseTitle(GetUOWindowTitle());
    currentCharacter = title.name;
    currentShard = title.shard;

    // The facet remembered for this name wins over the one Register asked for, until UOAssist
    // reports a facet change.
    LogMessage(QStringLiteral("Getting last facet"));
    const auto& lastFacet = core::settings::CoreOptions::LastFacet;
    // A notification may have arrived while one of the requests above was waiting. The facet it
    // reported is then newer than the remembered one and is kept.
    if (!mFacetReported) {
        // The facet the character is on now is the default, so an unknown name keeps it.
        if (store)
            mcurrentFacet = store->GetInteger(lastFacet.key(currentCharacter), decimal(mcurrentFacet));
    } else if (!currentCharacter.isEmpty() && store) {
        // CallFacetChange cannot save a facet while the name is still empty, so it is saved here
        // once the title has given the name.
        lastFacet.write(*store, currentCharacter, mcurrentFacet);
    }
    LogMessage(QStringLiteral("Entering UOA Event Loop"));
}

std::optional<int> UOA_API::pollingPass()
{
    if (blnStop) {
        LogMessage(QStringLiteral("Closing UOA Connection."));
        Unregister();
        return std::nullopt;
    }

    LogMessage(QStringLiteral("Getting client info"));
    // Read again in each pass, so that another character logged in on the same client is picked
    // up.
    currentCharacter = parseTitle(GetUOWindowTitle()).name;
    currentShard = GetShardName();

    // A new registration or a notification handled during the requests below can change the facet
    // while the coordinates stay equal. Comparing with this value lets such a change raise the
    // events too.
    const qint64 facetBefore = mcurrentFacet;
    LogMessage(QStringLiteral("Checking for UOA Conn"));
    // A stored handle of 0 while a window exists means that the link was lost or never made, so it
    // has to register before it can poll.
    if (UOAWindow == 0 && UOAWindowExists()) {
        LogMessage(QStringLiteral("UO Connection appears to have been lost.  Reconnecting."));
        Register(true);
    }
    if (!UOAWindowExists()) {
        LogMessage(QStringLiteral("Unable to locate UOA or Client"));
        // Makes the next pass that finds a window take the reconnecting branch above.
        UOAWindow = 0;
    } else if (UOAWindow != 0) { // 0 here: a request of this pass timed out
        LogMessage(QStringLiteral("Getting position data..."));
        const std::optional<MapPoint> p = GetCoords();
        GetFacet(); // the facet changes only through registration and notifications
        // Standing still raises nothing: with (1400, 1600) stored and the facet unchanged, the
        // same reply is skipped, while (1401, 1600) is passed on and stored.
        if (p && (p != LastPosition || mcurrentFacet != facetBefore)) {
            LogMessage(QStringLiteral("New coords returned: (") + decimal(p->X) + QLatin1Char(',') + decimal(p->Y)
                       + QStringLiteral(")...updating map."));
            raisePositionEvents(p);
            LastPosition = p;
        }
    }
    return mInterval;
}

// PositionChanged goes out first, then the fuller report. Without a position the report keeps 0, 0
// and its last field is false, which tells it from a real point (0, 0).
void UOA_API::raisePositionEvents(const std::optional<MapPoint>& position)
{
    emit PositionChanged(position, currentFacet());
    PositionReport report{0, 0, currentFacet(), currentHP, false, isDead(), position.has_value()};
    if (position) {
        report.x = position->X;
        report.y = position->Y;
    }
    emit CorvandelPosChange(report);
}

// A maximum of 0 also gives 0 percent, so the percentage alone would make a character without
// health data dead. 0 of 100 is dead, 0 of 0 is not.
bool UOA_API::isDead() const
{
    return currentHP == 0 && currentMaxHP > 0;
}

// The order matters: first the target window is chosen, then the hidden window gets its procedure,
// and only then is the registration sent, because notifications can arrive while that send is
// still waiting.
void UOA_API::Register(bool adding)
{
    LogMessage(QStringLiteral("Registering with UOA"));
    if (OverridehWnd < 1) {
        LogMessage(QStringLiteral("Looking for UOA..."));
        UOAWindow = FindWindow();
    } else {
        LogMessage(QStringLiteral("Using HWND Override: ") + decimal(OverridehWnd));
        UOAWindow = OverridehWnd;
    }
    LogMessage(QStringLiteral("Subclassing Message Receiver"));
    SubclassWindow();

    LogMessage(QStringLiteral("Notifying UOA (") + decimal(UOAWindow) + QStringLiteral(") and Registering"));
    const qint64 hidden = wnd_Proc->Handle();
    const qint64 reply = SendMessage(UOAssistMessage::Register, hidden, 1);
    if (reply == 0) {
        LogMessage(QStringLiteral("Unable to register."));
        setIsActive(false);
    } else if (reply == (adding ? 2 : 1)) {
        LogMessage(QStringLiteral("Registered with Add"));
        // Unregister sends this very message to end a registration, so after this reply it is sent
        // once more to leave the link registered.
        SendMessage(UOAssistMessage::Register, hidden, 1);
        setIsActive(true);
    } else {
        LogMessage(QStringLiteral("Registered"));
        setIsActive(true);
    }
    // An inactive link gets 0 from GetFacet without a request, so a failed registration sets the
    // facet to 0.
    setCurrentFacet(GetFacet());
}

void UOA_API::SubclassWindow()
{
    const platform::WindowHandle hidden = wnd_Proc->Handle();
    // The link is entered before the procedure is replaced: from then on the window's messages
    // reach WindowProc_64, which has to find the link they belong to.
    modProc::RegisterInstance(hidden, shared_from_this());
    LogMessage(QStringLiteral("Subclass Window 64-bit"));
    PrevProc = desktop().setWindowProcedure(hidden, &modProc::WindowProc_64);
    modProc::KeepPreviousProcedure(hidden, PrevProc);
    LogMessage(QStringLiteral("PrevProc: ") + QString::number(reinterpret_cast<quintptr>(PrevProc)));
    if (!PrevProc)
        LogMessage(QStringLiteral("Error: ") + QString::number(desktop().lastError()));
}

void UOA_API::Unregister()
{
    LogMessage(QStringLiteral("In Unregister"));
    if (!isActive())
        return;
    LogMessage(QStringLiteral("Unregistering current UOA connection."));
    if (wnd_Proc && desktop().isWindow(wnd_Proc->Handle())) {
        // A later Start then searches for a window instead of using the old handle. The send below
        // is not affected, as it goes to UOAWindow.
        OverridehWnd = 0;
        SendMessage(UOAssistMessage::Register, wnd_Proc->Handle(), 1);
        LogMessage(QStringLiteral("Killing previous UOA connection thread."));
        // Unregister can also be called from outside a step, where the reset in Step does not run.
        mStarted = false;
        Kill();
    }
}

// A timeout drops the window, which pollingPass takes as a lost link; other failures leave it set.
// Both give 0, so a caller cannot tell them from an answer of 0.
qint64 UOA_API::SendMessage(std::uint32_t message, qint64 wParam, qint64 lParam)
{
    const platform::SendOutcome outcome = desktop().sendMessage(UOAWindow, message, wParam, lParam, RequestTimeout);
    if (outcome.status == platform::SendStatus::TimedOut) {
        LogMessage(QStringLiteral("Unable to locate UOA or Client"));
        UOAWindow = 0;
    }
    return outcome.status == platform::SendStatus::Answered ? outcome.result : 0;
}

platform::WindowHandle UOA_API::FindWindow()
{
    return desktop().findWindowTitled(UOAssistMessage::WindowName, UOAssistMessage::WindowName);
}

// With an override only that window counts, and no other UOAssist window takes its place.
bool UOA_API::UOAWindowExists()
{
    if (OverridehWnd >= 1)
        return desktop().isWindow(OverridehWnd);
    return FindWindow() != 0;
}

// 131073000 is 2000 * 65536 + 1000 and gives (1000, 2000). The unsigned cast makes the shift fill
// with zeros, so y is never negative.
MapPoint UOA_API::IntegerToPoint(qint64 value)
{
    return MapPoint{value & 65535, static_cast<qint64>(static_cast<quint64>(value) >> 16)};
}

std::optional<MapPoint> UOA_API::GetCoords()
{
    if (!isActive())
        return std::nullopt;
    return IntegerToPoint(SendMessage(UOAssistMessage::GetCoords, 0, 0));
}

qint64 UOA_API::GetFacet()
{
    if (!isActive())
        return 0;
    LogMessage(QStringLiteral("Request Facet Change"));
    return SendMessage(UOAssistMessage::GetFacet, 0, 0);
}

QString UOA_API::GetUOWindowTitle()
{
    const qint64 window = GetWindowHandle();
    return window ? QString::fromStdString(desktop().windowTitle(window)) : QString();
}

qint64 UOA_API::GetWindowHandle()
{
    return isActive() ? SendMessage(UOAssistMessage::GetWindowHandle, 0, 0) : 0;
}

qint64 UOA_API::GetUserID()
{
    return isActive() ? SendMessage(UOAssistMessage::GetUserID, 0, 0) : 0;
}

qint64 UOA_API::GetHouseInfo()
{
    return isActive() ? SendMessage(UOAssistMessage::GetHouseInfo, 0, 0) : 0;
}

QString UOA_API::GetShardName()
{
    if (!isActive())
        return QString();
    const auto atom = static_cast<platform::Atom>(SendMessage(UOAssistMessage::GetShardName, 0, 0));
    // The text is copied before the atom is deleted, since the atom is the only way to it. An atom
    // without a name gives an empty string.
    const QString name = QString::fromStdString(desktop().atomName(atom).value_or(std::string()));
    desktop().deleteAtom(atom);
    return name.left(AtomNameCharacters);
}

// The answer counts tenths: 985 gives 98.5.
double UOA_API::GetDisplaySkillLevel(qint64 skill)
{
    return isActive() ? SendMessage(UOAssistMessage::GetSkill, skill, 0) / 10.0 : 0.0;
}

double UOA_API::GetBaseSkillLevel(qint64 skill)
{
    return isActive() ? SendMessage(UOAssistMessage::GetSkill, skill, 1) / 10.0 : 0.0;
}

qint64 UOA_API::GetSkillLock(qint64 skill)
{
    return isActive() ? SendMessage(UOAssistMessage::GetSkill, skill, 2) : 0;
}

void UOA_API::PlayMacro(qint64 macro)
{
    if (!isActive())
        return;
    SendMessage(UOAssistMessage::PlayMacro1, macro, 0);
    SendMessage(UOAssistMessage::PlayMacro2, macro, 0);
}

void UOA_API::RequestData()
{
    if (isActive())
        SendMessage(UOAssistMessage::Register, wnd_Proc->Handle(), 0);
}

void UOA_API::DisplayText(const QString& text)
{
    const platform::Atom atom = desktop().addAtom(text.toStdString());
    SendMessage(UOAssistMessage::DisplayText, 0, atom);
}

// The notification handlers.

void UOA_API::CallAddHouseBoat(qint64, qint64) {}

void UOA_API::CallDeleteHouseBoat(qint64, qint64) {}

void UOA_API::CallCurrentDexAndStaminaLevel(qint64 a, qint64 b)
{
    emit DexChange(a, b);
}

void UOA_API::CallCurrentIntAndManaLevel(qint64 a, qint64 b)
{
    emit IntChange(a, b);
}

// Health in whole percent, truncated toward zero: computed on integers, so 29 of 100 is 29
// (a product of doubles would give 28.999…). A maximum of 0 gives 0.
void UOA_API::CallCurrentStrAndHPLevel(qint64 current, qint64 maximum)
{
    emit StrChange(current, maximum);
    // The 128-bit product keeps current * 100 from overflowing.
    currentHP = maximum == 0 ? 0 : static_cast<qint64>(static_cast<__int128>(current) * 100 / maximum);
    // Both health fields must be set before the events go out, because the report takes the
    // percentage and the dead state from them.
    currentMaxHP = maximum;
    LogMessage(QStringLiteral("UOA Message: Str&HP Update: ") + decimal(current) + QLatin1Char('/') + decimal(maximum));
    raisePositionEvents(LastPosition);
}

void UOA_API::CallFacetChange(qint64 facet)
{
    // Set even when the facet is the same, because the opening uses it to prefer a reported facet
    // to the remembered one.
    mFacetReported = true;
    if (currentFacet() == facet)
        return;
    setCurrentFacet(facet);
    if (!currentCharacter.isEmpty())
        if (AppSettings* store = settingsStore())
            core::settings::CoreOptions::LastFacet.write(*store, currentCharacter, facet);
    LogMessage(QStringLiteral("UOA Message: Facet Change: ") + decimal(facet));
    // setCurrentFacet raises PositionChanged alone; this call also sends the report with the new
    // facet.
    raisePositionEvents(LastPosition);
}

void UOA_API::CallLogon(qint64 value)
{
    emit Logon(value);
}

void UOA_API::CallLogout(qint64 value)
{
    emit Logout(value);
}

void UOA_API::CallMacroFinished()
{
    emit MacroFinished();
}

void UOA_API::CallMagerySkillLevel(double level)
{
    emit MagerySkillChange(level);
}

void UOA_API::CallPowerHour()
{
    emit PowerHourStart();
}

void UOA_API::CallResourceCountFinished(qint64 a, qint64 b)
{
    emit ResourceUpdate(a, b);
}

void UOA_API::CallSkillChange(qint64 skill, double value)
{
    emit SkillChange(skill, value);
}

void UOA_API::CallSpellAttempted(qint64 spell)
{
    emit SpellCast(spell);
}
