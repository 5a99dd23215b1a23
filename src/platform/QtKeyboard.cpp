#include "platform/Keyboard.h"
#include "platform/Services.h"
#include "platform/X11Keyboard.h"

#include <QGuiApplication>

namespace platform {
namespace {

// Where there is no X server: queryKeyboardModifiers asks the window system, so it sees the
// modifiers held before the program had any window. Qt knows no other key held now, so no
// letter key ever reads as held.
class QtKeyboard final : public Keyboard {
public:
    bool altDown() const override { return held(Qt::AltModifier); }
    bool controlDown() const override { return held(Qt::ControlModifier); }
    bool shiftDown() const override { return held(Qt::ShiftModifier); }
    bool keyDown(char) const override { return false; }
    bool enterDown() const override { return false; }

private:
    static bool held(Qt::KeyboardModifier key)
    {
        if (!qGuiApp)
            return false;
        return QGuiApplication::queryKeyboardModifiers().testFlag(key);
    }
};

} // namespace

// The X server's keys when the program runs on one, so the hot keys work whatever program has
// the focus.
template <>
std::unique_ptr<Keyboard> makeDefaultService<Keyboard>()
{
    if (auto x11 = X11Keyboard::open())
        return x11;
    return std::make_unique<QtKeyboard>();
}

} // namespace platform
