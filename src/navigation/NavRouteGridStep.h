#pragma once

#include "gamefiles/RouteGridStep.h"

// The map converter's route-grid step: a new NavBuilder per facet, the grid file NavGridFile.
class NavRouteGridStep final : public RouteGridStep {
public:
    QString FileName(const QString& word) const override;
    bool IsCurrent(const QString& file, QSize facetSize) const override;
    bool Build(const QByteArray& map, const QByteArray& staticIndex, const QByteArray& statics,
               const QByteArray& tileData, qint64 width, qint64 height, const QString& navFile,
               ConverterFeedback& converter, qint64 facet) override;
};
