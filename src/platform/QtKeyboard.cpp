#include "platform/Keyboard.h"
#include "platform/Services.h"

#include <QGuiApplication>

namespace platform {
namespace {

// queryKeyboardModifiers asks the window system, so it sees keys held before the program
// had any window.
class QtKeyboard final : public Keyboard {
public:
    bool altDown() const override { return held(Qt::AltModifier); }
    bool controlDown() const override { return held(Qt::ControlModifier); }
    bool shiftDown() const override { return held(Qt::ShiftModifier); }

private:
    static bool held(Qt::KeyboardModifier key)
    {
        if (!qGuiApp)
            return false;
        return QGuiApplication::queryKeyboardModifiers().testFlag(key);
    }
};

} // namespace

template <>
std::unique_ptr<Keyboard> makeDefaultService<Keyboard>()
{
    return std::make_unique<QtKeyboard>();
}

} // namespace platform
