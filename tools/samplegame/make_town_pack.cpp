// Writes the default resource set's town pack from the list the sample world's towns are
// built around (SampleTowns), so that every town marker stands on its town.
//
//   make_town_pack <Towns.xml>

#include "SampleTowns.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_town_pack <Towns.xml>\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    const QByteArray pack = SampleTowns::PackXml();
    if (!file.open(QIODevice::WriteOnly) || file.write(pack) != pack.size() || !file.commit()) {
        std::fprintf(stderr, "make_town_pack: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
