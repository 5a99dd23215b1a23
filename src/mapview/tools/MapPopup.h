#pragma once

#include <QPointer>

class MapCanvas;

// A pop-up that the on-map controls lay over the map. It only ever belongs to one map, which
// it reaches through a weak reference.
class MapPopup {
public:
    explicit MapPopup(MapCanvas* map);
    virtual ~MapPopup();

    /// True while the pop-up is shown.
    bool IsOpen() const { return mOpen; }
    /// Closes the pop-up; nothing happens when it is closed.
    virtual void Close() { mOpen = false; }

protected:
    void markOpen() { mOpen = true; }

    QPointer<MapCanvas> mMap;

private:
    bool mOpen = false;
};
