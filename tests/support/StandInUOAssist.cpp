#include "StandInUOAssist.h"

#include "tracking/UOAssistMessage.h"

#include <chrono>
#include <condition_variable>
#include <future>

namespace {

// The procedure is a plain function, as user32's are: it finds its stand-in by the window.
std::mutex& standInsLock()
{
    static std::mutex lock;
    return lock;
}

std::map<platform::WindowHandle, StandInUOAssist*>& standIns()
{
    static std::map<platform::WindowHandle, StandInUOAssist*> map;
    return map;
}

// Long enough for a loaded machine; the link's own waits are what the tests measure.
constexpr int NotificationTimeout = 5000;

} // namespace

StandInUOAssist::StandInUOAssist(platform::SimulatedDesktop& desktop, const QString& gameTitle, Runs runs)
    : mDesktop(desktop)
{
    if (runs == Runs::OnCallerThread) {
        openWindows(gameTitle);
        return;
    }
    std::promise<void> opened;
    mThread = std::thread([this, gameTitle, &opened] {
        openWindows(gameTitle);
        opened.set_value();
        while (!mStopping) {
            // Set at the top of each round, after the previous wait for messages has returned;
            // once setAnswering() sees true here, no message is being handled on this thread.
            mHanging = !mAnswering;
            if (mHanging)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            else
                mDesktop.waitForSentMessages(5);
        }
    });
    // Holds the constructor until both window handles are set, so messageWindow() and gameWindow()
    // are valid as soon as the object exists.
    opened.get_future().wait();
}

StandInUOAssist::~StandInUOAssist()
{
    close();
    // The loop notices this at its next round. The join must follow, since destroying a
    // std::thread that is still joinable ends the program.
    mStopping = true;
    if (mThread.joinable())
        mThread.join();
}

void StandInUOAssist::openWindows(const QString& gameTitle)
{
    mGameWindow = mDesktop.createWindow("Ultima Online", gameTitle.toStdString());
    mMessageWindow = mDesktop.createWindow(UOAssistMessage::WindowName, UOAssistMessage::WindowName);
    {
        // The map entry is made before the procedure is installed, so the procedure finds this
        // object from its first call.
        std::lock_guard<std::mutex> lock(standInsLock());
        standIns()[mMessageWindow] = this;
    }
    mDesktop.setWindowProcedure(mMessageWindow, &StandInUOAssist::procedure);
}

void StandInUOAssist::close()
{
    {
        std::lock_guard<std::mutex> lock(standInsLock());
        standIns().erase(mMessageWindow);
    }
    mDesktop.destroyWindow(mMessageWindow);
    mDesktop.destroyWindow(mGameWindow);
}

std::int64_t StandInUOAssist::procedure(platform::WindowHandle window, std::uint32_t message, std::int64_t wParam,
                                        std::int64_t lParam)
{
    StandInUOAssist* standIn = nullptr;
    {
        // Held for the lookup only. answer() can lead to another message for this procedure on the
        // same thread, and a std::mutex locked twice by one thread would deadlock.
        std::lock_guard<std::mutex> lock(standInsLock());
        const auto it = standIns().find(window);
        if (it != standIns().end())
            standIn = it->second;
    }
    return standIn ? standIn->answer(message, wParam, lParam) : 0;
}

std::int64_t StandInUOAssist::answer(std::uint32_t message, std::int64_t wParam, std::int64_t lParam)
{
    namespace M = UOAssistMessage;
    QList<Request> during;
    std::int64_t reply = 0;
    {
        std::lock_guard<std::mutex> lock(mLock);
        mRequests.append({message, wParam, lParam});
        // One entry is used up per request: two notifyDuring() calls for the same number serve two
        // successive requests, one each.
        if (const auto it = mNotifyDuring.find(message); it != mNotifyDuring.end()) {
            during.append(it->second);
            mNotifyDuring.erase(it);
        }
        switch (message) {
        case M::Register:
            // Only lParam 1 registers the window in wParam; other values get 1 and change nothing.
            // A scripted reply of 0 refuses the window, and one that registers again is not listed
            // twice, so it gets each notification once.
            reply = lParam == 1 ? mRegistrationReply : 1;
            if (lParam == 1 && reply != 0 && !mRegistered.contains(wParam))
                mRegistered.append(wParam);
            break;
        case M::GetCoords:
            reply = mCoords;
            break;
        case M::GetFacet:
            reply = mFacet;
            break;
        case M::GetWindowHandle:
            reply = mDesktop.isWindow(mGameWindow) ? mGameWindow : 0;
            break;
        case M::GetUserID:
            reply = mUserId;
            break;
        case M::GetHouseInfo:
            reply = mHouseInfo;
            break;
        case M::GetSkill:
            // wParam is the skill and lParam picks the value: 0 shown, 1 base, 2 lock. A pair that
            // was not set gives 0.
            reply = mSkills.count({wParam, lParam}) ? mSkills.at({wParam, lParam}) : 0;
            break;
        case M::GetShardName:
            reply = mShard.isEmpty() ? 0 : mDesktop.addAtom(mShard.toStdString());
            break;
        case M::DisplayText:
            // The text has to be read before the atom is deleted below. An atom without a name is
            // recorded as an empty text.
            mDisplayed.append(QString::fromStdString(
                mDesktop.atomName(static_cast<platform::Atom>(lParam)).value_or(std::string())));
            mDesktop.deleteAtom(static_cast<platform::Atom>(lParam));
            break;
        default:
            break;
        }
    }
    // Runs after mLock is released, because registeredWindows() takes it again. The reply is
    // already fixed here, so state changed while a notification is handled shows only in the next
    // request.
    for (const Request& n : during)
        sendToRegistered(n.message, n.wParam, n.lParam);
    return reply;
}

void StandInUOAssist::sendToRegistered(std::uint32_t message, std::int64_t wParam, std::int64_t lParam)
{
    // Walks a copy of the list, so a window that registers while being notified does not disturb
    // the loop. The windows are served one after another, each with its own timeout.
    for (platform::WindowHandle window : registeredWindows())
        mDesktop.sendMessage(window, message, wParam, lParam, NotificationTimeout);
}

void StandInUOAssist::notify(std::uint32_t message, std::int64_t wParam, std::int64_t lParam)
{
    sendToRegistered(message, wParam, lParam);
}

void StandInUOAssist::notifyDuring(std::uint32_t request, std::uint32_t notification, std::int64_t wParam,
                                   std::int64_t lParam)
{
    std::lock_guard<std::mutex> lock(mLock);
    mNotifyDuring.emplace(request, Request{notification, wParam, lParam});
}

void StandInUOAssist::setRegistrationReply(std::int64_t reply)
{
    std::lock_guard<std::mutex> lock(mLock);
    mRegistrationReply = reply;
}

void StandInUOAssist::setPosition(std::int64_t x, std::int64_t y)
{
    // Packs y above the low 16 bits and x into them: x 1000 and y 2000 give 2000 * 65536 + 1000 =
    // 131073000. The mask keeps a negative x from overwriting y.
    setCoordsReply((y << 16) | (x & 0xFFFF));
}

void StandInUOAssist::setCoordsReply(std::int64_t packed)
{
    std::lock_guard<std::mutex> lock(mLock);
    mCoords = packed;
}

void StandInUOAssist::setFacet(std::int64_t facet)
{
    std::lock_guard<std::mutex> lock(mLock);
    mFacet = facet;
}

void StandInUOAssist::setShard(const QString& shard)
{
    std::lock_guard<std::mutex> lock(mLock);
    mShard = shard;
}

void StandInUOAssist::setGameTitle(const QString& title)
{
    mDesktop.setWindowTitle(mGameWindow, title.toStdString());
}

void StandInUOAssist::setUserId(std::int64_t id)
{
    std::lock_guard<std::mutex> lock(mLock);
    mUserId = id;
}

void StandInUOAssist::setHouseInfo(std::int64_t info)
{
    std::lock_guard<std::mutex> lock(mLock);
    mHouseInfo = info;
}

void StandInUOAssist::setSkill(std::int64_t skill, std::int64_t shownTimesTen, std::int64_t baseTimesTen,
                               std::int64_t lock)
{
    std::lock_guard<std::mutex> guard(mLock);
    // setSkill(25, 1000, 955, 1) makes a request for skill 25 answer 1000, 955 or 1 for lParam 0,
    // 1 or 2.
    mSkills[{skill, 0}] = shownTimesTen;
    mSkills[{skill, 1}] = baseTimesTen;
    mSkills[{skill, 2}] = lock;
}

void StandInUOAssist::setAnswering(bool answering)
{
    mAnswering = answering;
    // From here on it takes no message: wait until its thread has seen the change.
    while (!answering && mThread.joinable() && !mHanging)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

QList<StandInUOAssist::Request> StandInUOAssist::requests() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mRequests;
}

// Counts since construction, as the log is not cleared, and includes message numbers that answer()
// does not know.
int StandInUOAssist::count(std::uint32_t message) const
{
    std::lock_guard<std::mutex> lock(mLock);
    int n = 0;
    for (const Request& r : mRequests)
        n += r.message == message ? 1 : 0;
    return n;
}

QList<platform::WindowHandle> StandInUOAssist::registeredWindows() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mRegistered;
}

QStringList StandInUOAssist::displayedTexts() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mDisplayed;
}
