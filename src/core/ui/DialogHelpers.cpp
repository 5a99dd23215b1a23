/*
 * Asks a modal yes-or-no question in a message box and builds the sorted list of font names.
 * AskYesNo runs the box through RunOwnedBox and takes the answer from a local that the click
 * handler fills. GetFontArray only supplies the installed families; FontArrayFrom filters and
 * sorts any list it is given.
 */
#include "core/ui/DialogHelpers.h"

#include "core/app/Version.h"
#include "core/ui/Prompts.h"

#include <QFontDatabase>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

using namespace core::app;

namespace core::ui {

bool AskYesNo(const QString& question, const QString& title, bool stopIcon, bool noByDefault, QWidget* over)
{
    auto* box = new QMessageBox(stopIcon ? QMessageBox::Critical : QMessageBox::Question,
                                title.isEmpty() ? Version::ProductName() : title, question, QMessageBox::NoButton,
                                over ? over->window() : nullptr);
    box->setWindowModality(Qt::ApplicationModal);
    QPushButton* yes = box->addButton(QStringLiteral("Yes"), QMessageBox::AcceptRole);
    QPushButton* no = box->addButton(QStringLiteral("No"), QMessageBox::RejectRole);
    box->setDefaultButton(noByDefault ? no : yes);
    box->setEscapeButton(no);
    bool yesPressed = false;
    // The handler writes to a local by reference, so clicks must arrive before this function
    // returns. Starting from false makes any ending without a click on Yes a No.
    QObject::connect(box, &QMessageBox::buttonClicked, box, [&yesPressed, yes](QAbstractButton* button) {
        yesPressed = button == yes;
    });
    RunOwnedBox(box);
    return yesPressed;
}

QStringList FontArrayFrom(const QStringList& families)
{
    QStringList list;
    for (const QString& name : families)
        if (!name.startsWith(QLatin1Char('@')))
            list.append(name);
    // Names that differ only in case compare equal, and the stable sort keeps them in the order
    // given.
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
