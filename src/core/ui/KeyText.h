#pragma once

#include <QString>

namespace core::ui {

// Keys as the program's key handlers name them: one character each. The keys that type no
// character of their own have these: the arrows 28 to 31 (left, right, up, down), Escape 27,
// Return 13, Enter 3, Tab 9, Backspace 8 and Delete 127. The map and the kit's controls share
// the table.
namespace KeyText {

constexpr char16_t Enter = 3;
constexpr char16_t Backspace = 8;
constexpr char16_t Tab = 9;
constexpr char16_t Return = 13;
constexpr char16_t Escape = 27;
constexpr char16_t LeftArrow = 28;
constexpr char16_t RightArrow = 29;
constexpr char16_t UpArrow = 30;
constexpr char16_t DownArrow = 31;
constexpr char16_t Delete = 127;

/// The character of a Qt key that has one in the table above; 0 for any other key.
char16_t NamedKey(int qtKey);

/// The key as one character: its character in the table, else the first character it types
/// (`text`, as Qt gives it); empty when it types nothing.
QString FromKey(int qtKey, const QString& text);

/// True when `key` is one character and one of `characters`, letters in any case.
bool IsOneOf(const QString& key, const char* characters);

} // namespace KeyText

} // namespace core::ui
