#include "navigation/NavBuilder.h"

#include "core/app/RuntimeException.h"
#include "gamefiles/ConverterFeedback.h"
#include "gamefiles/FacetNames.h"
#include "gamefiles/FacetSourceNames.h"

#include <algorithm>
#include <atomic>

using namespace core::app;


bool NavBuilder::Build(const QByteArray& map, const QByteArray& staticIndex, const QByteArray& statics,
                       const QByteArray& tileData, qint64 width, qint64 height, const QString& navFile,
                       ConverterFeedback& converter, qint64 facet)
{
    Q_UNUSED(staticIndex);
    Q_UNUSED(statics);
    Q_UNUSED(tileData);
    Q_UNUSED(navFile);
    if (width < 8 || height < 8 || (width / 8) * (height / 8) * UOFiles::MapBlockBytes > map.size())
        throw InvalidArgumentException(QStringLiteral("The map data does not cover ") + QString::number(width)
                                       + QStringLiteral(" x ") + QString::number(height) + QStringLiteral(" tiles."));
    const QString word = UOFiles::FacetName(facet);
    const qint64 columns = width / 8;
    if (!runStage(facet, 91, QStringLiteral("Mapping ") + word + QStringLiteral(" for routes..."), columns, converter))
        return false;
    runStage(facet, 95, QStringLiteral("Linking ") + word + QStringLiteral(" regions..."), columns, converter);
    return false;
}

bool NavBuilder::runStage(qint64 facet, qint64 firstPercent, const QString& message, qint64 columns,
                          ConverterFeedback& converter)
{
    converter.ReportNavigation(facet, firstPercent, message, 0);
    for (qint64 done = 1; done <= columns; ++done) {
        if (converter.IsCancelRequested())
            return false;
        const qint64 step = std::min<qint64>(100, done * 100 / columns);
        converter.ReportStep(firstPercent + 3 * step / 100, step);
    }
    return !converter.IsCancelRequested();
}

namespace {
std::atomic<bool> writesGrids{false};
} // namespace

bool NavBuilder::WritesGrids()
{
    return writesGrids.load();
}

void NavBuilder::SetWritesGrids(bool writes)
{
    writesGrids = writes;
}
