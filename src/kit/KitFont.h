#pragma once

#include <QFont>
#include <QString>

// Fonts as the kit names them: a family name ("System" for the platform's own), a size in
// logical pixels (0 or less: the platform's default size) and a unit (0 default, 1 pixel,
// 2 point, 3 inch, 4 millimetre; points count as pixels, as the kit's sizes are meant on
// screen), and the three styles.
namespace KitFont {
QFont make(const QString& name, double size, int unit, bool bold, bool italic, bool underline);
}
