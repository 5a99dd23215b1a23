#pragma once

#include <QString>

// Why a category typed in a marker window cannot be stored; empty when it can. The shown
// categories are saved joined by "|", so such a name would come back as two; the internal
// category is the program's own, whose markers the map's menu does not edit.
namespace CategoryRefusal {
QString Reason(const QString& category);
}
