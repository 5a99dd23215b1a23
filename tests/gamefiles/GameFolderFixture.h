#pragma once

#include "GameFileWriters.h"
#include "TestProfile.h"

#include "core/app/App.h"
#include "core/settings/AppSettings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

// A profile with a classic and an Enhanced Client folder in its temporary folder, small game
// files to put into them, and the Maps folder of its resource folder.
class GameFolderTest : public ProfileTest {
protected:
    void SetUp() override
    {
        profile.useResourceFolder();
        profile.loadSettings();
        QDir().mkpath(classic());
        QDir().mkpath(enhanced());
        QDir().mkpath(maps());
    }

    QString classic() const { return QDir(profile.temporary()).filePath("classic"); }
    QString enhanced() const { return QDir(profile.temporary()).filePath("enhanced"); }
    QString maps() const { return QDir(profile.resourceFolder()).filePath("Maps"); }
    core::settings::AppSettings& settings() { return *core::app::App::instance()->mySettings; }
    void useClassic() { settings().SetValue("UOClassicPath", classic()); }
    void useEnhanced() { settings().SetValue("ECPath", enhanced()); }

    static QString put(const QString& folder, const QString& name, const QByteArray& content = "x")
    {
        const QString path = QDir(folder).filePath(name);
        writeFile(path, content);
        return path;
    }
    static void age(const QString& path, qint64 secondsSince1970)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::fromSecsSinceEpoch(secondsSince1970), QFileDevice::FileModificationTime));
    }

    /// A 16 x 16 classic facet image of one colour.
    static QByteArray facetImage()
    {
        QImage picture(16, 16, QImage::Format_RGB888);
        picture.fill(QColor(40, 120, 200));
        return GameFileWriters::RunLengthImage(picture);
    }
    /// Facet 7's map data, three block columns of 512 tiles, with its radar colours and tile data:
    /// drawn by the renderer, it reports three steps.
    void putFacet7MapData()
    {
        put(classic(), "map7.mul", GameFileWriters::MapBlocks(24, 512, [](qint64, qint64) { return GameFileWriters::Cell{1, 0}; }));
        QList<quint16> colours(16384 + 1, 0);
        colours[1] = GameFileWriters::Colour15(0, 31, 0);
        put(classic(), "radarcol.mul", GameFileWriters::RadarColours(colours));
        put(classic(), "tiledata.mul", GameFileWriters::TileData({}, {}, 1));
    }
};
