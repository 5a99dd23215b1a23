// Reads every include of src/ against the table of allowed edges of docs/architecture.md and
// lists those the table forbids; fails when there is one (the test IncludeDirection).
#include "IncludeRules.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: check_includes <src folder> <architecture page>\n");
        return 2;
    }
    QFile page(QString::fromLocal8Bit(argv[2]));
    if (!page.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 2;
    }
    const IncludeRules rules = IncludeRules::Parse(QString::fromUtf8(page.readAll()));
    if (rules.rows.isEmpty()) {
        std::fprintf(stderr, "%s holds no table of allowed edges\n", argv[2]);
        return 2;
    }
    const QStringList problems = rules.Check(QString::fromLocal8Bit(argv[1]));
    for (const QString& problem : problems)
        std::printf("%s\n", qPrintable(problem));
    if (!problems.isEmpty()) {
        std::printf("%lld includes against the direction of docs/architecture.md\n", qlonglong(problems.size()));
        return 1;
    }
    std::printf("Every include of src/ follows the table of allowed edges (%lld folders).\n",
                qlonglong(rules.rows.size()));
    return 0;
}
