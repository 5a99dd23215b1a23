#pragma once

#include "platform/Desktop.h"
#include "tracking/CooperativeThread.h"
#include "tracking/TrackedCharacter.h"
#include "tracking/UOA_Response.h"
#include "tracking/records/PositionReport.h"

#include <QString>

#include <memory>
#include <optional>

// One link to a running UOAssist (the assistant program beside a classic game client), one
// per UOAssist message window. The link registers its hidden window (wnd_Proc) with UOAssist,
// whose notifications then arrive there (modProc), and polls UOAssist for the character's
// coordinates every 10 ms (500 ms with the setting "RealTimePos" off). It takes the character's
// name from the game window's title and the shard from UOAssist, remembers the last facet of
// each character name in the settings ("LastFacet" + name), and raises CorvandelPosChange when
// the coordinates or the facet changed.
//
// Every request is a blocking message to UOAssist; while it waits, UOAssist's notifications
// run the Call… handlers, so the facet and the health can change in the middle of a pass. A
// request waits at most RequestTimeout; one that times out counts as a lost link.
//
// Make it with std::make_shared, set OverridehWnd, connect the events, then Start it.
class UOA_API : public CooperativeThread, public TrackedCharacter, public std::enable_shared_from_this<UOA_API> {
    Q_OBJECT
public:
    UOA_API();
    ~UOA_API() override;

    /// Starts the thread; it keeps the link alive until it has ended.
    void Start();
    /// Asks the thread to stop; it unregisters and ends at its next pass.
    void Stop();

    // TrackedCharacter
    QString CharacterName() override;
    qint64 CharacterFacet() override;
    std::optional<core::model::MapPoint> CharacterPosition() override;
    bool IsEnhancedClient() override { return false; }
    void StopTracking() override { Stop(); }
    qint64 WindowHandle() override { return GetWindowHandle(); }

    // Requests; while the link is not active they send nothing and give 0, 0.0 or "".
    qint64 GetWindowHandle();
    qint64 GetUserID();
    QString GetShardName();
    double GetDisplaySkillLevel(qint64 skill);
    double GetBaseSkillLevel(qint64 skill);
    qint64 GetSkillLock(qint64 skill);
    qint64 GetHouseInfo();
    void PlayMacro(qint64 macro);
    void RequestData();
    /// Shows the text in the game through a global atom (atom 0 for a text the table refuses);
    /// sent whether the link is active or not.
    void DisplayText(const QString& text);
    /// Sends the unregistration of an active link and ends its thread at once.
    void Unregister();

    // The notification handlers (modProc::WindowProc_64 calls them).
    void CallAddHouseBoat(qint64 packedPosition, qint64 type);
    void CallCurrentDexAndStaminaLevel(qint64 a, qint64 b);
    void CallCurrentIntAndManaLevel(qint64 a, qint64 b);
    void CallCurrentStrAndHPLevel(qint64 current, qint64 maximum);
    void CallDeleteHouseBoat(qint64 a, qint64 b);
    void CallFacetChange(qint64 facet);
    void CallLogon(qint64 value);
    void CallLogout(qint64 value);
    void CallMacroFinished();
    void CallMagerySkillLevel(double level);
    void CallPowerHour();
    void CallResourceCountFinished(qint64 a, qint64 b);
    void CallSkillChange(qint64 skill, double value);
    void CallSpellAttempted(qint64 spell);

    qint64 currentFacet() const { return mcurrentFacet; }
    /// Stores the facet and raises PositionChanged (not while LastPosition is none).
    void setCurrentFacet(qint64 facet);
    bool isActive() const { return misActive; }
    void setIsActive(bool active) { misActive = active; }

    QString currentCharacter; // from the game window's title, untrimmed
    qint64 currentHP = 100;   // percent
    qint64 currentMaxHP = 0;
    QString currentShard;
    std::optional<core::model::MapPoint> LastPosition;
    platform::WindowHandle OverridehWnd = 0; // UOAssist's message window; 0: search for one
    platform::WindowProcedure PrevProc = nullptr;
    std::unique_ptr<UOA_Response> wnd_Proc;
    /// How long one request waits for UOAssist's answer.
    int RequestTimeout = 250;

    /// The point packed in a coordinates reply: x in the low 16 bits, y the rest shifted down.
    static core::model::MapPoint IntegerToPoint(qint64 value);

signals:
    void AddHouseBoat(const core::model::MapPoint& position, qint64 type);
    void DeleteHouseBoat(const core::model::MapPoint& position, qint64 type);
    void DexChange(qint64 a, qint64 b);
    void IntChange(qint64 a, qint64 b);
    void Logon(qint64 value);
    void Logout(qint64 value);
    void MacroFinished();
    void MagerySkillChange(double level);
    /// The character's report; not located while the coordinates are not known yet.
    void CorvandelPosChange(const PositionReport& report);
    void PositionChanged(const std::optional<core::model::MapPoint>& position, qint64 facet);
    void PowerHourStart();
    void ResourceUpdate(qint64 a, qint64 b);
    void SkillChange(qint64 skill, double value);
    void SpellCast(qint64 spell);
    void StrChange(qint64 current, qint64 maximum);

protected:
    /// The thread: its opening (registration, title, remembered facet) with the first polling
    /// pass, then one pass per step.
    std::optional<int> Step() override;

private:
    void Event_Run();
    std::optional<int> pollingPass();
    platform::WindowHandle FindWindow();
    std::optional<core::model::MapPoint> GetCoords();
    qint64 GetFacet();
    QString GetUOWindowTitle();
    void Register(bool adding);
    qint64 SendMessage(std::uint32_t message, qint64 wParam, qint64 lParam);
    void SubclassWindow();
    bool UOAWindowExists();
    bool isDead() const;
    void raisePositionEvents(const std::optional<core::model::MapPoint>& position);

    bool blnStop = false;
    bool mStarted = false; // the opening ran in this run of the thread
    int mInterval = 10;
    qint64 mcurrentFacet = 0;
    bool mFacetReported = false;
    bool misActive = false;
    platform::WindowHandle UOAWindow = 0;
};
