#include "platform/Screens.h"
#include "platform/Services.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform {
namespace {

// The screens as the window system reports them at the moment of the call, in device-
// independent pixels as the windows are placed in.
class QtScreens final : public Screens {
public:
    std::vector<ScreenArea> screens() const override { return areas(&QScreen::geometry); }
    std::vector<ScreenArea> availableAreas() const override { return areas(&QScreen::availableGeometry); }

private:
    static std::vector<ScreenArea> areas(QRect (QScreen::*areaOf)() const)
    {
        std::vector<ScreenArea> result;
        if (!qGuiApp)
            return result;
        QList<QScreen*> all = QGuiApplication::screens();
        QScreen* primary = QGuiApplication::primaryScreen();
        if (primary && all.removeOne(primary))
            all.prepend(primary);
        for (const QScreen* screen : all) {
            const QRect area = (screen->*areaOf)();
            result.push_back({area.left(), area.top(), area.width(), area.height()});
        }
        return result;
    }
};

} // namespace

template <>
std::unique_ptr<Screens> makeDefaultService<Screens>()
{
    return std::make_unique<QtScreens>();
}

} // namespace platform
