#include "travel/VB.h"

#include "core/app/RuntimeException.h"
#include "core/settings/ValueText.h"
#include "platform/Desktop.h"
#include "platform/Services.h"

#include <algorithm>
#include <functional>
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
// held Shift stays down over a capital).
void TypeKeystroke(qint64 code, const HeldModifiers& held)
{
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

// The first character of a text, both halves of a surrogate pair.
QString FirstCharacter(const QString& text)
{
    return text.left(!text.isEmpty() && text.front().isHighSurrogate() ? 2 : 1);
}

// One thing a key string does, its key looked up already.
struct KeyStep {
    enum class Kind { Hold, Keystroke, Release };
    Kind kind = Kind::Keystroke;
    qint64 code = 0;  // the modifier held, or the key code typed
    qint64 count = 1; // how many times a keystroke is typed
};

// A key string read through to its end or to where it stops, with the code of every key it
// types looked up before any is typed, so that a string the layout cannot type whole is
// typed not at all.
struct KeyPlan {
    std::vector<KeyStep> steps;
    /// The characters no key of the layout types, each once, in the order they come.
    QString keyless;
};

// The key code of a character on the layout planned with.
using CharacterKeys = std::function<qint64(char32_t)>;

KeyPlan PlanKeys(const QString& keys, const CharacterKeys& keyOf)
{
    const KeyMap& map = keyMap();
    KeyPlan plan;
    QString brace;
    bool inBraces = false;
    bool inGroup = false;
    const auto release = [&] { plan.steps.push_back({KeyStep::Kind::Release}); };
    // A keystroke, then the held modifiers up unless a group holds them.
    const auto keystroke = [&](qint64 code, qint64 count, const QString& character) {
        if (code < 0 && !plan.keyless.contains(character))
            plan.keyless += character;
        plan.steps.push_back({KeyStep::Kind::Keystroke, code, count});
        if (!inGroup)
            release();
    };
    const auto hold = [&](qint64 modifier) { plan.steps.push_back({KeyStep::Kind::Hold, modifier}); };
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
                return plan;
            release();
            inGroup = false;
            break;
        case '{':
            inBraces = true;
            break;
        case '}': {
            const BracedKey key = ParseBracedKey(brace);
            const auto named = map.constFind(key.name.toUpper());
            const qint64 code = named != map.constEnd() ? *named
                                : key.name.isEmpty()     ? 0
                                                         : keyOf(char32_t(key.name.toUcs4().front()));
            if (code == 0)
                return plan;
            keystroke(code, key.count, FirstCharacter(key.name));
            brace.clear();
            break;
        }
        case '~':
            keystroke(EnterKey, 1, QString());
            break;
        case '+':
            hold(ShiftKey);
            break;
        case '^':
            hold(CtrlKey);
            break;
        case '%':
            hold(AltKey);
            break;
        default:
            keystroke(keyOf(c), 1, QString::fromUcs4(&c, 1));
            break;
        }
    }
    return plan;
}

// The characters a key string types by their own keys, each once: the layout of its phrase
// must have them all.
std::u32string PhraseCharacters(const QString& keys)
{
    std::u32string characters;
    PlanKeys(keys, [&characters](char32_t c) {
        if (characters.find(c) == std::u32string::npos)
            characters += c;
        return qint64(1);
    });
    return characters;
}

// The desktop's layout for a key string's phrase while the object lives.
class PhraseLayout {
public:
    explicit PhraseLayout(const QString& keys) { desktop().beginPhrase(PhraseCharacters(keys)); }
    ~PhraseLayout() { desktop().endPhrase(); }
    PhraseLayout(const PhraseLayout&) = delete;
    PhraseLayout& operator=(const PhraseLayout&) = delete;
};

void PlayKeys(const std::vector<KeyStep>& steps)
{
    HeldModifiers held;
    for (const KeyStep& step : steps) {
        switch (step.kind) {
        case KeyStep::Kind::Hold:
            held.hold(step.code);
            break;
        case KeyStep::Kind::Keystroke:
            for (qint64 i = 0; i < step.count; ++i)
                TypeKeystroke(step.code, held);
            break;
        case KeyStep::Kind::Release:
            held.release();
            break;
        }
    }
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

QString UntypableCharacters(const QString& keys)
{
    const PhraseLayout layout(keys);
    return PlanKeys(keys, ScanKeyOf).keyless;
}

bool SendKeys(const QString& keys, bool)
{
    return SendKeysOrKeyless(keys).isEmpty();
}

QString SendKeysOrKeyless(const QString& keys)
{
    const PhraseLayout layout(keys);
    const KeyPlan plan = PlanKeys(keys, ScanKeyOf);
    if (plan.keyless.isEmpty())
        PlayKeys(plan.steps);
    return plan.keyless;
}

int KeyMapBuilds()
{
    return gKeyMapBuilds;
}

} // namespace VB
