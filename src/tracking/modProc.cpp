/*
 * Routes the messages of hidden windows through two maps keyed by window handle: one gives the
 * link that receives notifications, the other the procedure that takes the remaining messages.
 * WindowProc_64 decides by message number which map to consult. Both maps live in one static
 * registry without a lock, and their entries are added and removed independently, so unregistering
 * a link leaves its window's previous procedure in place.
 */
#include "tracking/modProc.h"

#include "core/log/DebugLog.h"
#include "core/settings/ValueText.h"
#include "platform/Services.h"
#include "tracking/UOA_API.h"
#include "tracking/UOAssistMessage.h"

#include <QString>

#include <map>
#include <optional>

using core::log::LogMessage;

namespace modProc {
namespace {

// The links and the windows' previous procedures, made and destroyed together: a link still
// registered at the end of the run is let go while the procedures, which its window forgets on
// the way, are still there.
struct Registry {
    std::map<platform::WindowHandle, platform::WindowProcedure> procedures;
    std::optional<std::map<platform::WindowHandle, std::shared_ptr<UOA_API>>> instances;

    ~Registry()
    {
        // A moved-from optional still holds a value, so it is reset before the links are released.
        // A link that unregisters itself while being destroyed then finds no map, instead of
        // erasing from the one being torn down.
        auto held = std::move(instances);
        instances.reset();
        held.reset();
    }
};

Registry& registry()
{
    // Made on first use, so it does not depend on the order in which other static objects are set
    // up.
    static Registry made;
    return made;
}

std::optional<std::map<platform::WindowHandle, std::shared_ptr<UOA_API>>>& Instances()
{
    return registry().instances;
}

std::map<platform::WindowHandle, platform::WindowProcedure>& PreviousProcedures()
{
    return registry().procedures;
}

QString decimal(qint64 value)
{
    return QString::number(value);
}

// Hands one of UOAssist's notifications to the link.
void dispatch(UOA_API& link, std::uint32_t message, std::int64_t wParam, std::int64_t lParam)
{
    namespace M = UOAssistMessage;
    switch (message) {
    case M::ResourceCountFinished:
        link.CallResourceCountFinished(wParam, lParam);
        break;
    case M::SpellAttempted:
        link.CallSpellAttempted(wParam);
        break;
    case M::Logon:
        LogMessage(QStringLiteral("UOA Message: Logon"));
        link.CallLogon(wParam);
        break;
    case M::MagerySkillLevel:
        // The two parameters are the whole and the fractional digits, joined as text: 97 and 5
        // become "97.5".
        link.CallMagerySkillLevel(core::settings::Val(decimal(wParam) + QLatin1Char('.') + decimal(lParam)));
        break;
    case M::IntAndMana:
        // The parameters are swapped on purpose of the callee's order: lParam goes first, wParam
        // second. The strength and dexterity cases do the same.
        link.CallCurrentIntAndManaLevel(lParam, wParam);
        break;
    case M::SkillChange:
        // The skill arrives in tenths: 975 becomes 97.5. The floating-point divisor keeps the last
        // digit.
        link.CallSkillChange(wParam, lParam / 10.0);
        break;
    case M::MacroFinished:
        link.CallMacroFinished();
        break;
    case M::Logout:
        LogMessage(QStringLiteral("UOA Message: Logout"));
        link.CallLogout(wParam);
        break;
    case M::StrAndHP:
        LogMessage(QStringLiteral("UOA Message: Str&HP Update"));
        link.CallCurrentStrAndHPLevel(lParam, wParam);
        break;
    case M::DexAndStamina:
        link.CallCurrentDexAndStaminaLevel(lParam, wParam);
        break;
    case M::AddHouseBoat:
        link.CallAddHouseBoat(wParam, lParam);
        break;
    case M::DeleteHouseBoat:
        link.CallDeleteHouseBoat(wParam, lParam);
        break;
    case M::FacetChange:
        LogMessage(QStringLiteral("UOA Message: FacetChange"));
        link.CallFacetChange(wParam);
        break;
    case M::PowerHour:
        link.CallPowerHour();
        break;
    default:
        break;
    }
}

bool isNotification(std::uint32_t message)
{
    // Relies on these two being the lowest and highest notification numbers; a message numbered
    // outside them would never reach dispatch, even with a case there.
    return message >= UOAssistMessage::ResourceCountFinished && message <= UOAssistMessage::PowerHour;
}

} // namespace

void RegisterInstance(platform::WindowHandle window, const std::shared_ptr<UOA_API>& link)
{
    if (!Instances())
        Instances().emplace();
    (*Instances())[window] = link;
}

std::shared_ptr<UOA_API> InstanceFor(platform::WindowHandle window)
{
    if (!Instances())
        return nullptr;
    const auto it = Instances()->find(window);
    return it == Instances()->end() ? nullptr : it->second;
}

void UnregisterInstance(platform::WindowHandle window)
{
    if (Instances())
        Instances()->erase(window);
}

void KeepPreviousProcedure(platform::WindowHandle window, platform::WindowProcedure procedure)
{
    // Keeping WindowProc_64 itself would make it call itself without end for each message passed
    // on. A null or refused procedure leaves an earlier entry as it was.
    if (procedure && procedure != &WindowProc_64)
        PreviousProcedures()[window] = procedure;
}

void ForgetWindow(platform::WindowHandle window)
{
    PreviousProcedures().erase(window);
}

std::int64_t WindowProc_64(platform::WindowHandle window, std::uint32_t message, std::int64_t wParam,
                           std::int64_t lParam)
{
    LogMessage(QStringLiteral("WindowProc( ") + decimal(window) + QStringLiteral(", ") + decimal(message)
               + QStringLiteral(", ") + decimal(wParam) + QStringLiteral(", ") + decimal(lParam)
               + QStringLiteral(" )"));
    // The shared pointer taken here keeps the link alive through dispatch, even if a handler
    // unregisters its window meanwhile.
    if (isNotification(message)) {
        // UOAssist's own messages are answered here, also once no link is registered.
        if (const std::shared_ptr<UOA_API> link = InstanceFor(window))
            dispatch(*link, message, wParam, lParam);
        return 0;
    }
    // Looked up with find, since operator[] would insert a null procedure for an unknown window.
    // Without an entry the message is answered with 0.
    const auto previous = PreviousProcedures().find(window);
    if (previous == PreviousProcedures().end())
        return 0;
    return platform::service<platform::Desktop>().callWindowProcedure(previous->second, window, message, wParam,
                                                                      lParam);
}

} // namespace modProc
