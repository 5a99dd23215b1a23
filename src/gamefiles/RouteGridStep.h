#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <memory>

class ConverterFeedback;

// What the map converter and the check for facets needing a build ask of the route grids:
// the route-grid folder (navigation) provides it, and the program installs it
// (mainwindow/ProgramParts). Without one no grid is built and none is wanted.
class RouteGridStep {
public:
    virtual ~RouteGridStep() = default;

    /// The grid file's name for a facet's file-name word.
    virtual QString FileName(const QString& word) const = 0;
    /// True when `file` exists, is a grid of the current format and covers `facetSize` tiles
    /// exactly: a grid of another size is no grid of the facet.
    virtual bool IsCurrent(const QString& file, QSize facetSize) const = 0;
    /// Builds the grid of facet `facet` (`width` x `height` tiles) into `navFile` on the
    /// converter's thread, reporting through `converter` and stopping when it is cancelled.
    /// True when a grid was written.
    virtual bool Build(const QByteArray& map, const QByteArray& staticIndex, const QByteArray& statics,
                       const QByteArray& tileData, qint64 width, qint64 height, const QString& navFile,
                       ConverterFeedback& converter, qint64 facet) = 0;

    /// The installed step; null when there is none.
    static std::shared_ptr<RouteGridStep> Installed();
    /// Installs `step` (null removes it). UI thread, while no converter runs.
    static void Install(std::shared_ptr<RouteGridStep> step);
};
