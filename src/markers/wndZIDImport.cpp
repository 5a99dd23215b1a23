/*
 * Turns pasted text into map markers that share one icon and one category, and stores them
 * together. The constructor lays the window out and fills the icon list and the category box;
 * nothing is read from the text until OK is pressed. OK then checks the choices, reads the text
 * line by line, reports the lines it can't read and hands the rest to MarkerImport::Store. The
 * window closes only after a successful store, so a refusal leaves the user's input in place.
 */
#include "markers/wndZIDImport.h"

#include "core/app/App.h"
#include "core/model/MapMarker.h"
#include "core/model/MarkerIcon.h"
#include "core/settings/TextDictionary.h"
#include "core/ui/Prompts.h"
#include "kit/listbox/VexlinListbox.h"
#include "kit/listbox/lbBody.h"
#include "mapview/MapCanvas.h"
#include "markers/CategoryCompletion.h"
#include "markers/MarkerImport.h"
#include "markers/PasteImportLine.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using core::app::App;
using core::model::MapMarker;

// Over the map's window: a dialog the window manager keeps above it.
wndZIDImport::wndZIDImport(MapCanvas& map)
    : QDialog(map.window()), txtImport(new QPlainTextEdit(this)), Label5(new QLabel(QStringLiteral("Add To:"), this)),
      pmIdentifier(new QComboBox(this)), Label4(new QLabel(QStringLiteral("Icon:"), this)),
      lstIcon(new VexlinListbox(this)), buttonOK(new QPushButton(QStringLiteral("OK"), this)),
      buttonCancel(new QPushButton(QStringLiteral("Cancel"), this)), mMap(map)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("ZID Import"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(345, 375);
    txtImport->setGeometry(20, 12, 305, 155);
    txtImport->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Label5->setGeometry(20, 174, 100, 20);
    pmIdentifier->setGeometry(132, 175, 193, 20);
    Label4->setGeometry(20, 206, 100, 20);
    lstIcon->setGeometry(132, 206, 193, 117);
    buttonOK->setGeometry(20, 335, 80, 20);
    buttonCancel->setGeometry(245, 335, 80, 20);
    // Neither is the default: Enter belongs to the text area. Escape cancels.
    buttonOK->setAutoDefault(false);
    buttonCancel->setAutoDefault(false);

    lstIcon->setColumnCount(1);
    lstIcon->setHasHeading(false);
    lstIcon->setDefaultRowHeight(31);
    lstIcon->setSelectionType(lbBody::SelectSingle);
    lstIcon->setScrollbarVertical(true);
    lstIcon->setScrollbarHorizontal(false);

    connect(buttonOK, &QPushButton::clicked, this, &wndZIDImport::buttonOK_Pressed);
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::close);
    // Runs last, since it adds rows and tags column 0 of a list whose column and row height are
    // set above.
    Event_Opening();
}

void wndZIDImport::ShowFor(MapCanvas& map)
{
    // An open window keeps the map it was made for; `map` counts only when a new window is made.
    if (wndZIDImport* open = existing()) {
        open->show();
        open->raise();
        open->activateWindow();
        return;
    }
    instance(map)->show();
}

void wndZIDImport::Event_Opening()
{
    lstIcon->LockUpdate(true);
    for (const auto& icon : std::as_const(App::instance()->Icons)) {
        if (!icon)
            continue;
        lstIcon->AddRow(icon->Display);
        lstIcon->RowPicture(lstIcon->LastIndex(), icon->Image);
        // The row shows Display, but a marker is made from Name, so the name travels in the cell's
        // tag. The row number can't stand in for it, because null icons are skipped above and get
        // no row.
        lstIcon->CellTag(lstIcon->LastIndex(), 0, QVariant::fromValue(icon->Name));
    }
    lstIcon->LockUpdate(false);
    const auto& known = App::instance()->MarkerIDs;
    mCompletion = new CategoryCompletion(pmIdentifier, known ? known->keys() : QStringList());
}

void wndZIDImport::buttonOK_Pressed()
{
    const qint64 iconRow = lstIcon->ListIndex();
    const QString category = pmIdentifier->currentText();
    const QString pasted = txtImport->toPlainText();
    // Without a selected icon, a category or any text, OK does nothing and the window stays open.
    if (iconRow < 0 || iconRow >= lstIcon->ListCount() || category.isEmpty() || pasted.isEmpty())
        return;
    // The category is judged before any line is read, so a refused one brings up a single message
    // and no boxes about lines.
    const QString refused = MarkerImport::CategoryProblem(category);
    if (!refused.isEmpty()) {
        core::ui::ShowMessage(refused, this);
        return;
    }
    const QString iconName = lstIcon->CellTag(iconRow, 0).toString();
    const auto& icons = App::instance()->Icons;

    QList<std::shared_ptr<MapMarker>> markers;
    int refusedLines = 0;
    for (const QString& line : PasteImportLine::Lines(pasted)) {
        const auto read = PasteImportLine::Read(line);
        if (!read) {
            // A refused line doesn't stop the import. With 13 refused lines the first 10 get a box
            // each and the box after the loop counts the other 3; with exactly 10 that last box
            // doesn't appear.
            if (++refusedLines <= kRefusalBoxes)
                core::ui::ShowMessage(PasteImportLine::RefusalText(line), this);
            continue;
        }
        auto marker = std::make_shared<MapMarker>(read->X, read->Y, core::model::MarkerFacet(read->Facet), iconName,
                                                  read->Description, category, icons);
        marker->UserFile = true;
        markers << marker;
    }
    if (refusedLines > kRefusalBoxes)
        core::ui::ShowMessage(QString::number(refusedLines - kRefusalBoxes)
                                  + QStringLiteral(" more lines were not in the ZID form and were skipped."),
                              this);

    const MarkerImport::Result result = MarkerImport::Store(mMap, category, markers);
    if (!result.Stored) {
        // The pasted text stays, so nothing is lost and the import can be tried again.
        core::ui::ShowMessage(QStringLiteral("The markers were not imported: ") + result.Problem, this);
        return;
    }
    close();
}
