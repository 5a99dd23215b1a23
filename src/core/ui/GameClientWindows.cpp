#include "core/ui/GameClientWindows.h"

#include "core/model/ClientType.h"
#include "platform/Desktop.h"
#include "platform/Services.h"

#include <algorithm>

using namespace core::model;

namespace core::ui {

namespace {

struct ClientKind {
    const char* windowClass;
    QLatin1String titleMark; // the title must contain it
    int prefixLength;        // the name is what follows a prefix this long
    qint64 type;
};

// A title no longer than its prefix names nobody yet (a classic client before login is titled
// "Ultima Online" alone): such a window is listed with an empty name.
void appendWindows(const ClientKind& kind, QList<WindowInstance>& list)
{
    const platform::Desktop& desktop = platform::service<platform::Desktop>();
    for (platform::WindowHandle handle = desktop.findWindow(kind.windowClass); handle > 0;
         handle = desktop.findWindow(kind.windowClass, handle)) {
        const QString title = QString::fromStdString(desktop.windowTitle(handle));
        if (!title.contains(kind.titleMark, Qt::CaseInsensitive))
            continue;
        const qsizetype nameLength = std::max<qsizetype>(0, title.size() - kind.prefixLength);
        list.append(WindowInstance(title.right(nameLength), handle, kind.type));
    }
}

} // namespace

QList<WindowInstance> GetWindowInstances()
{
    static const ClientKind kinds[] = {
        {"Ultima Online", QLatin1String("Ultima Online"), 16, ClientType::Classic},
        {"UOWIN", QLatin1String("UOSA - "), 7, ClientType::Enhanced},
    };
    QList<WindowInstance> list;
    for (const ClientKind& kind : kinds)
        appendWindows(kind, list);
    return list;
}

} // namespace core::ui
