// A writer of one file through SafeFile::Writer that stops short of its commit, for the tests
// of what an interrupted write leaves behind.
//
//     safefile_interrupted_write <file> <size>
//
// Opens the file's writer and writes <size> bytes, so they are in its temporary file; then
// prints "written" and waits for a line on its standard input. The test either kills it there,
// as a crash or a power cut would, or sends "commit" to have it finish the write.
#include "core/settings/SafeFile.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <file> <size>\n", argv[0]);
        return 2;
    }
    core::settings::SafeFile::Writer writer(QString::fromLocal8Bit(argv[1]));
    const QByteArray content(std::atoll(argv[2]), 'w');
    QString error;
    if (!writer.open(&error) || !writer.write(content, &error)) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 1;
    }
    std::printf("written\n");
    std::fflush(stdout);
    char line[64] = {};
    if (!std::fgets(line, sizeof(line), stdin) || std::strncmp(line, "commit", 6) != 0)
        return 3; // the write is abandoned, which removes its temporary file
    if (!writer.commit(&error)) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
