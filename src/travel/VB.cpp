#include "travel/VB.h"

#include "core/app/RuntimeException.h"
#include "core/settings/ValueText.h"
#include "platform/Desktop.h"
#include "platform/Services.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace VB {
namespace {

constexpr qint64 ShiftKey = 16, CtrlKey = 17, AltKey = 18, EnterKey = 13;

// The modifier bits of a key code with the keys that produce them, in the order pressed.
struct ModifierBit {
    qint64 bit;
    qint64 key;
};
constexpr ModifierBit ModifierBits[] = {{256, ShiftKey}, {512, CtrlKey}, {1024, AltKey}};

struct NamedKey {
    const char* name;
    qint64 code;
};
constexpr NamedKey NamedKeys[] = {
    {"BACKSPACE", 8}, {"BS", 8},      {"BKSP", 8},     {"BREAK", 3},    {"CAPSLOCK", 20},   {"DELETE", 46},
    {"DEL", 46},      {"DOWN", 40},   {"END", 35},     {"ENTER", 13},   {"ESC", 27},        {"HELP", 47},
    {"HOME", 36},     {"INSERT", 45}, {"INS", 45},     {"LEFT", 37},    {"NUMLOCK", 144},   {"PGDN", 34},
    {"PGUP", 33},     {"PRTSC", 44},  {"RIGHT", 39},   {"SCROLLLOCK", 145}, {"TAB", 9},     {"UP", 38},
};
constexpr char GrammarCharacters[] = "+^%~(){}[]";
constexpr int FunctionKeys = 16;
constexpr qint64 VirtualF1 = 112;

int gKeyMapBuilds = 0;

platform::Desktop& desktop()
{
    return platform::service<platform::Desktop>();
}

// The desktop's user32 function, or the error the caller raises without it.
void require(const char* function)
{
    if (!desktop().offersFunction(function))
        throw core::app::RuntimeException(QStringLiteral("%1: function not found in User32").arg(QLatin1String(function)));
}

// Built on the first call and kept unchanged, so its character entries keep the layout of
// that moment. A build that raises keeps nothing, and the next call tries again.
const KeyMap& keyMap()
{
    static std::optional<KeyMap> map;
    if (!map) {
        KeyMap fresh;
        FillKeyMap(&fresh);
        map = std::move(fresh);
        ++gKeyMapBuilds;
    }
    return *map;
}

// The key code of one character, sign-extended from VkKeyScan's 16 bits.
qint64 ScanKeyOf(char32_t character)
{
    require("VkKeyScanA");
    return desktop().vkKeyScan(character);
}

// The modifiers "+", "^" and "%" press, each once, in the order pressed. They go up again on
// every way out of SendKeys, a stop and an error included, so none stays down for every
// program on the desktop.
class HeldModifiers {
public:
    HeldModifiers() = default;
    HeldModifiers(const HeldModifiers&) = delete;
    HeldModifiers& operator=(const HeldModifiers&) = delete;
    ~HeldModifiers()
    {
        try {
            release();
        } catch (...) {
            // The desktop took the key function away mid-string; nothing more can be sent.
        }
    }

    bool holds(qint64 key) const { return std::find(mKeys.begin(), mKeys.end(), key) != mKeys.end(); }
    void hold(qint64 key)
    {
        if (holds(key))
            return;
        KeyDown(key, false);
        mKeys.push_back(key);
    }
    /// Lets the held keys up, the first pressed first.
    void release()
    {
        while (!mKeys.empty()) {
            const qint64 key = mKeys.front();
            mKeys.erase(mKeys.begin());
            KeyUp(key, false);
        }
    }

private:
    std::vector<qint64> mKeys;
};

// One key with the modifiers its code asks for; a modifier already held is left alone (so a
// held Shift stays down over a capital). A code of no key types nothing.
void TypeKeystroke(qint64 code, const HeldModifiers& held)
{
    if (code < 0)
        return;
    struct Pressed { // the modifiers this keystroke pressed, up again in reverse order
        std::vector<qint64> keys;
        ~Pressed()
        {
            try {
                for (auto key = keys.rbegin(); key != keys.rend(); ++key)
                    KeyUp(*key, false);
            } catch (...) {
            }
        }
    } pressed;
    for (const ModifierBit& modifier : ModifierBits)
        if ((code & modifier.bit) && !held.holds(modifier.key)) {
            KeyDown(modifier.key, false);
            pressed.keys.push_back(modifier.key);
        }
    KeyDown(code, false);
    KeyUp(code, false);
}

// A braced key's text: the name up to the first blank and the count read from the start of
// the second blank-separated field, at least 1.
struct BracedKey {
    QString name;
    qint64 count = 1;
};

BracedKey ParseBracedKey(const QString& text)
{
    const QStringList fields = text.split(QLatin1Char(' '));
    BracedKey key{fields.front(), 1};
    if (fields.size() > 1)
        key.count = std::max<qint64>(1, core::settings::ValInteger(fields.at(1)));
    return key;
}

} // namespace

bool AppActivate(const QString& title, bool)
{
    platform::Desktop& screen = desktop();
    QString searched = title;
    if (!screen.offersFunction("FindWindowW")) {
        require("FindWindowA");
        searched = QString::fromLatin1(title.toLatin1()); // the 8-bit form of the title
    }
    return AppActivateByHandle(screen.findWindowByTitle(searched.toStdString()));
}

bool AppActivateByHandle(qint64 handle)
{
    if (handle == 0)
        return false;
    require("SetForegroundWindow");
    return desktop().setForegroundWindow(handle);
}

qint64 ASCIIToScanKey(const QString& text)
{
    if (text.isEmpty())
        return 0;
    const QList<uint> characters = text.left(2).toUcs4(); // a character beyond the basic plane is two units
    return ScanKeyOf(char32_t(characters.front()));
}

void FillKeyMap(KeyMap* map)
{
    if (!map)
        throw core::app::InvalidArgumentException(QStringLiteral("FillKeyMap: no key map to fill"));
    for (const NamedKey& key : NamedKeys)
        map->insert(QLatin1String(key.name), key.code);
    for (int number = 1; number <= FunctionKeys; ++number)
        map->insert(QStringLiteral("F%1").arg(number), VirtualF1 - 1 + number);
    for (const char* c = GrammarCharacters; *c; ++c)
        map->insert(QString(QLatin1Char(*c)), ASCIIToScanKey(QString(QLatin1Char(*c))));
}

void KeyDown(qint64 code, bool extended)
{
    require("keybd_event");
    desktop().keybdEvent(std::uint8_t(code & 0xFF), extended ? platform::KeyEventFlags::ExtendedKey : 0);
}

void KeyUp(qint64 code, bool extended)
{
    require("keybd_event");
    desktop().keybdEvent(std::uint8_t(code & 0xFF),
                         platform::KeyEventFlags::KeyUp | (extended ? platform::KeyEventFlags::ExtendedKey : 0));
}

void SendKeys(const QString& keys, bool)
{
    const KeyMap& map = keyMap();
    HeldModifiers held;
    QString brace;
    bool inBraces = false;
    bool inGroup = false;
    const auto keyTyped = [&] {
        if (!inGroup)
            held.release();
    };
    for (const uint code : keys.toUcs4()) {
        const char32_t c = code;
        if (inBraces) {
            if (c != '}' || brace.isEmpty()) { // a "}" right after "{" belongs to the name
                brace += QString::fromUcs4(&c, 1);
                continue;
            }
            inBraces = false;
        }
        switch (c) {
        case '(':
            inGroup = true; // groups do not nest
            break;
        case ')':
            if (!inGroup)
                return;
            held.release();
            inGroup = false;
            break;
        case '{':
            inBraces = true;
            break;
        case '}': {
            const BracedKey key = ParseBracedKey(brace);
            const auto named = map.constFind(key.name.toUpper());
            const qint64 code = named != map.constEnd() ? *named : ASCIIToScanKey(key.name);
            if (code == 0)
                return;
            for (qint64 i = 0; i < key.count; ++i)
                TypeKeystroke(code, held);
            brace.clear();
            keyTyped();
            break;
        }
        case '~':
            TypeKeystroke(EnterKey, held);
            keyTyped();
            break;
        case '+':
            held.hold(ShiftKey);
            break;
        case '^':
            held.hold(CtrlKey);
            break;
        case '%':
            held.hold(AltKey);
            break;
        default:
            TypeKeystroke(ScanKeyOf(c), held);
            keyTyped();
            break;
        }
    }
}

int KeyMapBuilds()
{
    return gKeyMapBuilds;
}

} // namespace VB
