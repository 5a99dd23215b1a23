/*
 * Serves pictures from a map and logs the requests for them. readList goes through read, so names
 * after the first one that yields a picture are not counted, though the whole list is logged.
 */
#pragma once

#include "platform/ResourcePictures.h"

#include <QMap>

namespace platform {

/// Pictures a test supplies by file name; counts every read.
class FakeResourcePictures final : public ResourcePictures {
public:
    QImage read(const QString& fileName) override
    {
        ++reads[fileName];
        // An unknown name gives a null image and still counts as a read.
        return pictures.value(fileName);
    }
    QImage readList(const QStringList& fileNames) override
    {
        lists << fileNames;
        QImage result;
        for (const QString& name : fileNames)
            if (result.isNull())
                result = read(name);
        return result;
    }

    QMap<QString, QImage> pictures;
    QMap<QString, int> reads;
    QList<QStringList> lists;
};

} // namespace platform
