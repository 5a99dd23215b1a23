#pragma once

#include "platform/SimulatedDesktop.h"

#include <QString>
#include <QStringList>

#include <set>
#include <vector>

// Key events written short, so a test compares a line: a key pressed and released at once is
// its name ("A", "Enter", "F4", "BB" for a punctuation key by its virtual-key code); a
// modifier, and any key not let up at once, is "+Shift" where it goes down and "-Shift" where
// it comes up.
inline QString KeyName(std::uint8_t virtualKey)
{
    switch (virtualKey) {
    case 8:
        return QStringLiteral("Bksp");
    case 9:
        return QStringLiteral("Tab");
    case 13:
        return QStringLiteral("Enter");
    case 16:
        return QStringLiteral("Shift");
    case 17:
        return QStringLiteral("Ctrl");
    case 18:
        return QStringLiteral("Alt");
    case 32:
        return QStringLiteral("Space");
    default:
        break;
    }
    if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z'))
        return QString(QLatin1Char(char(virtualKey)));
    if (virtualKey >= 112 && virtualKey <= 135)
        return QStringLiteral("F%1").arg(virtualKey - 111);
    return QString::number(virtualKey, 16).toUpper();
}

inline QString KeyEventText(const std::vector<platform::SimulatedKeyEvent>& events)
{
    QStringList words;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const auto& event = events[i];
        const bool up = event.flags & platform::KeyEventFlags::KeyUp;
        const bool extended = event.flags & platform::KeyEventFlags::ExtendedKey;
        const QString name = KeyName(event.virtualKey) + (extended ? QStringLiteral("(ext)") : QString());
        const bool modifier = event.virtualKey >= 16 && event.virtualKey <= 18;
        if (!up && !modifier && i + 1 < events.size() && events[i + 1].virtualKey == event.virtualKey &&
            (events[i + 1].flags & platform::KeyEventFlags::KeyUp)) {
            words << name;
            ++i;
        } else {
            words << (up ? QStringLiteral("-") : QStringLiteral("+")) + name;
        }
    }
    return words.join(QLatin1Char(' '));
}

/// The modifiers (Shift, Ctrl, Alt) still down after the events.
inline QStringList ModifiersLeftDown(const std::vector<platform::SimulatedKeyEvent>& events)
{
    std::set<std::uint8_t> down;
    for (const auto& event : events) {
        if (event.virtualKey < 16 || event.virtualKey > 18)
            continue;
        if (event.flags & platform::KeyEventFlags::KeyUp)
            down.erase(event.virtualKey);
        else
            down.insert(event.virtualKey);
    }
    QStringList names;
    for (std::uint8_t key : down)
        names << KeyName(key);
    return names;
}

/// The text the key events type on a US layout, Enter as "~": what a player would read in the
/// game's chat line. A key it does not know reads as "[code]".
inline QString TypedText(const std::vector<platform::SimulatedKeyEvent>& events)
{
    QString text;
    bool shift = false;
    for (const auto& event : events) {
        const bool up = event.flags & platform::KeyEventFlags::KeyUp;
        const std::uint8_t key = event.virtualKey;
        if (key == 16) {
            shift = !up;
            continue;
        }
        if (up || key == 17 || key == 18)
            continue;
        if (key >= 'A' && key <= 'Z')
            text += QChar(shift ? key : key - 'A' + 'a');
        else if (key >= '0' && key <= '9' && !shift)
            text += QChar(key);
        else if (key == 32)
            text += QLatin1Char(' ');
        else if (key == 13)
            text += QLatin1Char('~');
        else if (key == 0xBF)
            text += QLatin1Char(shift ? '?' : '/');
        else
            text += QStringLiteral("[%1]").arg(KeyName(key));
    }
    return text;
}
