// The self-drawn controls of the map's windows: one paint of the menu bar strip at 1920 by 28
// points at scale 2 (a 3840 by 56 buffer) with 12 items, some behind the chevron (at most
// 1 ms), and one paint of the small map button at 100 by 25 (at most 0.1 ms).
#include "AppBenchMain.h"

#include "core/app/App.h"
#include "menus/controls/MapMenuBar.h"
#include "menus/controls/MiniMapButton.h"
#include "platform/Services.h"
#include "platform/fake/FakeResourcePictures.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// Pictures of the sizes the build draws: a 64 by 24 tile and a 16 by 16 chevron.
void supplyPictures(platform::FakeResourcePictures& pictures)
{
    QImage tile(64, 24, QImage::Format_ARGB32_Premultiplied);
    QPainter g(&tile);
    QLinearGradient shade(0, 0, 0, 24);
    shade.setColorAt(0, QColor(40, 100, 120));
    shade.setColorAt(1, QColor(20, 40, 50));
    g.fillRect(tile.rect(), shade);
    g.end();
    QImage glyph(16, 16, QImage::Format_ARGB32_Premultiplied);
    glyph.fill(Qt::transparent);
    QPainter(&glyph).fillRect(4, 4, 8, 8, Qt::white);
    pictures.pictures["menubar.png"] = tile;
    pictures.pictures["menu_autohide_expand.png"] = glyph;
}

void BM_StripPaint(benchmark::State& state)
{
    platform::ScopedService<platform::ResourcePictures, platform::FakeResourcePictures> pictures;
    supplyPictures(*pictures);
    MapMenuBar bar;
    bar.resize(1920, 28);
    bar.setScaleFactorOverride(2);
    for (int i = 1; i <= 12; ++i)
        bar.Items.push_back(std::make_shared<MapMenuBarItem>(QStringLiteral("Markers and places %1").arg(i)));
    bar.MouseOverItem = bar.Items[2];
    QImage target(1920, 28, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        bar.render(&target);
    state.counters["buffer_w"] = bar.picBuffer().width();
    state.counters["behind_chevron"] = double(bar.ChevronItems.size());
}
BENCHMARK(BM_StripPaint)->Unit(benchmark::kMicrosecond);

void BM_ButtonPaint(benchmark::State& state)
{
    MiniMapButton button;
    button.resize(100, 25);
    button.setFontFace(QStringLiteral("System"));
    button.setText(QStringLiteral("Pin"));
    QImage target(100, 25, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        button.render(&target);
}
BENCHMARK(BM_ButtonPaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithApp(argc, argv);
}
