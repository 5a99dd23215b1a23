/*
 * Passes each request on unchanged: file naming and the check for a current file go to
 * NavGridFile, the building to NavBuilder, and their results are returned as they come.
 */
#include "navigation/NavRouteGridStep.h"

#include "navigation/NavBuilder.h"
#include "navigation/NavGridFile.h"

QString NavRouteGridStep::FileName(const QString& word) const
{
    return NavGridFile::FileName(word);
}

bool NavRouteGridStep::IsCurrent(const QString& file, QSize facetSize) const
{
    return NavGridFile::IsCurrent(file, facetSize);
}

bool NavRouteGridStep::Build(const QByteArray& map, const QByteArray& staticIndex, const QByteArray& statics,
                             const QByteArray& tileData, qint64 width, qint64 height, const QString& navFile,
                             ConverterFeedback& converter, qint64 facet)
{
    // The builder lives for this one call, so its members carry nothing over to the next facet.
    return NavBuilder().Build(map, staticIndex, statics, tileData, width, height, navFile, converter, facet);
}
