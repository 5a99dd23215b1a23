#include "mapview/tools/MapOverlayControls.h"

#include "mapview/MapCanvas.h"
#include "mapview/tools/MapCategoryFilter.h"
#include "mapview/tools/MapQuickAdd.h"
#include "mapview/tools/MapSearch.h"

namespace {

// Left and top edges belong to the rectangle, right and bottom edges do not.
bool holds(const QRect& r, int x, int y)
{
    return x >= r.left() && x < r.left() + r.width() && y >= r.top() && y < r.top() + r.height();
}

} // namespace

MapOverlayControls::MapOverlayControls(MapCanvas* map) : mMap(map)
{
    LoadSettings();
}

MapOverlayControls::~MapOverlayControls() = default;

void MapOverlayControls::LoadSettings()
{
    // The controls have no options of their own yet.
}

void MapOverlayControls::BeginFrame()
{
    mCovered.clear();
}

void MapOverlayControls::PrepareLayout(QPainter&)
{
    // One layout level serves every size until the pills are drawn.
    mLayoutLevel = 0;
}

int MapOverlayControls::CompassRadius() const
{
    switch (mLayoutLevel) {
    case 0: return 22;
    case 1: return 18;
    default: return 14;
    }
}

void MapOverlayControls::DrawCompass(QPainter&, int, int, int, bool)
{
    // Draws nothing yet.
}

void MapOverlayControls::DrawDirection(QPainter&, int, int, int, double)
{
    // Draws nothing yet.
}

void MapOverlayControls::Paint(QPainter&)
{
    // Draws nothing yet, so nothing is covered and nothing can be clicked.
    mHit.clear();
}

bool MapOverlayControls::Covers(int x, int y) const
{
    for (const QRect& r : mCovered) {
        if (holds(r, x, y))
            return true;
    }
    return false;
}

void MapOverlayControls::RecordControl(const QString& action, QRect area)
{
    mCovered << area;
    if (!action.isEmpty())
        mHit.insert(action, area);
}

QString MapOverlayControls::HitTest(int x, int y) const
{
    for (auto it = mHit.cbegin(); it != mHit.cend(); ++it) {
        if (holds(it.value(), x, y))
            return it.key();
    }
    return {};
}

bool MapOverlayControls::MouseDown(int x, int y)
{
    mPressed = HitTest(x, y);
    return !mPressed.isEmpty();
}

bool MapOverlayControls::MouseUp(int x, int y)
{
    if (mPressed.isEmpty())
        return false;
    const QString pressed = mPressed;
    mPressed.clear();
    if (HitTest(x, y).compare(pressed, Qt::CaseInsensitive) == 0)
        Perform(pressed);
    mTipFor.clear();
    return true;
}

bool MapOverlayControls::MouseMove(int x, int y)
{
    Show();
    const QString previous = mHover;
    mHover = HitTest(x, y);
    if (!mMap)
        return false;
    mMap->setCursor(mHover.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    if (mHover != mTipFor) {
        mTipFor = mHover;
        // The controls' own tooltip texts come with the controls; none is drawn yet.
        mMap->setToolTip(QString());
    }
    return mHover != previous;
}

void MapOverlayControls::MouseExit()
{
    mHover.clear();
    mTipFor.clear();
    if (mMap)
        mMap->setToolTip(QString());
    StartHide();
}

void MapOverlayControls::Show()
{
    if (mShown < 1.0) {
        mShown = 1.0;
        if (mMap)
            mMap->update();
    }
}

void MapOverlayControls::StartHide()
{
    // The controls stay shown while the main window is active, and nothing tells them yet
    // that it is not.
}

void MapOverlayControls::OpenFind()
{
    Show();
    Search().Open(mHit.value(QStringLiteral("find")));
}

void MapOverlayControls::Perform(const QString&)
{
    // No control carries an action yet; a click on one only redraws the map.
    if (mMap)
        mMap->update();
}

void MapOverlayControls::OpenQuickAdd(int x, int y, core::model::MapPoint map)
{
    QuickAdd().Open(x, y, map);
}

void MapOverlayControls::ClosePopups()
{
    for (MapPopup* popup : std::initializer_list<MapPopup*>{&Search(), &Filter(), &QuickAdd()}) {
        if (popup->IsOpen())
            popup->Close();
    }
}

MapQuickAdd& MapOverlayControls::QuickAdd()
{
    if (!mQuickAdd)
        mQuickAdd = std::make_unique<MapQuickAdd>(mMap.data());
    return *mQuickAdd;
}

MapSearch& MapOverlayControls::Search()
{
    if (!mSearch)
        mSearch = std::make_unique<MapSearch>(mMap.data());
    return *mSearch;
}

MapCategoryFilter& MapOverlayControls::Filter()
{
    if (!mFilter)
        mFilter = std::make_unique<MapCategoryFilter>(mMap.data());
    return *mFilter;
}
