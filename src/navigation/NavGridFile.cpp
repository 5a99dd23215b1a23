#include "navigation/NavGridFile.h"

#include <QFile>
#include <QtEndian>

QString NavGridFile::FileName(const QString& word)
{
    return word + QStringLiteral(".nav");
}

bool NavGridFile::HasCurrentHeader(const QString& file)
{
    if (file.isEmpty())
        return false;
    QFile stream(file);
    if (!stream.open(QIODevice::ReadOnly))
        return false;
    const QByteArray magic = stream.read(4);
    if (magic.size() != 4 || QString::fromLatin1(magic).compare(QLatin1String(Magic), Qt::CaseInsensitive) != 0)
        return false;
    const QByteArray version = stream.read(2);
    return version.size() == 2 && qFromLittleEndian<quint16>(version.constData()) == CurrentVersion;
}
