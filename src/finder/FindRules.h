#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The rules of the find and go-to windows that need no window: what a search text matches,
// which category passes the filter, where the page switch sits, how wide a health bar is and
// which typed tile numbers count.
namespace finder {

/// The row of the category filter that lets every category pass.
inline const QString AnyCategory = QStringLiteral("(Any)");

/// True when `search` occurs in `candidate`, letter case ignored. An empty search matches
/// everything; an empty candidate only an empty search.
bool TextMatches(const QString& candidate, const QString& search);

/// True when a marker of `category` passes the filter row `chosen`: "(Any)", or the same
/// category with letter case ignored.
bool CategoryPasses(const QString& chosen, const QString& category);

/// The left edge that centres a control `controlWidth` wide in a window `windowWidth` wide,
/// cut toward zero (negative once the window is narrower than the control).
int CentredLeft(int windowWidth, int controlWidth);

/// The filled width of a health bar of `hp` percent in a cell `cellWidth` wide, cut toward zero.
int HealthBarWidth(qint64 hp, double cellWidth);

/// The value of a typed tile number: an optional sign, digits, optionally "." and digits, read
/// in the C locale, nothing else (no blanks, no exponent). None for any other text, and for a
/// magnitude of 1,000,000 or more, far beyond every facet, whose cut to a whole tile would
/// not fit the tile's type.
std::optional<double> ReadTileNumber(const QString& text);

/// The sextant text of typed fields, each part as typed: 12, 05, N, 123, 40, W give
/// 12°05'N 123°40'W.
QString SextantText(const QString& latDegrees, const QString& latMinutes, const QString& latLetter,
                    const QString& longDegrees, const QString& longMinutes, const QString& longLetter);

} // namespace finder
