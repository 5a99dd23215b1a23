#include "core/ui/DialogHelpers.h"

#include "core/app/Version.h"

#include <QFontDatabase>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

using namespace core::app;

namespace core::ui {

bool AskYesNo(const QString& question, const QString& title, bool stopIcon, bool noByDefault)
{
    QMessageBox box(stopIcon ? QMessageBox::Critical : QMessageBox::Question,
                    title.isEmpty() ? Version::ProductName() : title, question);
    box.setWindowModality(Qt::ApplicationModal);
    QPushButton* yes = box.addButton(QStringLiteral("Yes"), QMessageBox::AcceptRole);
    QPushButton* no = box.addButton(QStringLiteral("No"), QMessageBox::RejectRole);
    box.setDefaultButton(noByDefault ? no : yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

QStringList FontArrayFrom(const QStringList& families)
{
    QStringList list;
    for (const QString& name : families)
        if (!name.startsWith(QLatin1Char('@')))
            list.append(name);
    std::stable_sort(list.begin(), list.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return list;
}

QStringList GetFontArray()
{
    return FontArrayFrom(QFontDatabase::families());
}

} // namespace core::ui
