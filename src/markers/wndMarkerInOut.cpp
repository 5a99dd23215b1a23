/*
 * Runs a dialog that brings markers from a file into one category and writes the markers of one
 * category to a file. On import, the reader's markers collect in newMarkers; when it finishes, a
 * short timer starts filling lstIn in slices, and the user may edit that preview before a job
 * stores it, again in slices. Row i of a list stands for marker i of newMarkers or outMarkers, so
 * rows and markers have to be removed at the same index. mReading and mImport decide which import
 * controls are enabled. Closing the window first completes an import that is still running.
 */
#include "markers/wndMarkerInOut.h"

#include "core/app/App.h"
#include "core/log/DebugLog.h"
#include "core/model/MapMarker.h"
#include "core/model/MarkerIcon.h"
#include "core/model/MarkerReader.h"
#include "core/settings/TextDictionary.h"
#include "core/settings/ValueText.h"
#include "core/ui/Prompts.h"
#include "kit/listbox/VexlinListbox.h"
#include "kit/listbox/lbBody.h"
#include "mapview/MapCanvas.h"
#include "markers/CategoryCompletion.h"
#include "markers/MarkerExportFile.h"
#include "markers/MarkerImport.h"
#include "markers/MarkerImportJob.h"
#include "markers/SlicedWork.h"

#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

using core::app::App;
using core::model::MapMarker;
using core::model::MarkerIcon;

namespace {

// Wait between the reader's Finished signal and the filling of the preview. Another Finished
// within that time restarts the wait.
constexpr int kPreviewDelayMs = 100;
// Rows the preview gains, and pack elements or markers an import writes, per turn of the event
// loop: small enough that the window's events never wait long, however large the file.
constexpr qsizetype kPreviewSlice = 500;
constexpr qint64 kImportSlice = 4000;

// These indexes must agree with the headings in setUpLists and the order of the texts in
// addMarkerRow. The export list uses the same five and adds the identifier as column 5.
enum PreviewColumn { ColIcon = 0, ColDescription = 1, ColFacet = 2, ColX = 3, ColY = 4 };

// Gives an empty list when MarkerIDs is not set. The export box is filled from it once, in the
// constructor.
QStringList knownCategories()
{
    const auto& known = App::instance()->MarkerIDs;
    return known ? known->keys() : QStringList();
}

// The headings decide the number of columns, so `widths` needs one entry for each heading: five
// for the import list, six for the export list.
void setUpList(VexlinListbox* list, const QStringList& headings, const QString& widths)
{
    list->setColumnCount(headings.size());
    list->setColumnWidths(widths);
    for (qsizetype column = 0; column < headings.size(); ++column)
        list->Heading(column, headings.at(column));
    list->setHasHeading(true);
    list->setDefaultRowHeight(32);
    list->setSelectionType(lbBody::SelectSingle);
    list->setScrollbarVertical(true);
    list->setScrollbarHorizontal(false);
    list->setColumnsResizable(false);
}

// A row of one marker: its picture, then the texts from column 1 on.
void addMarkerRow(VexlinListbox* list, const QString& first, const MapMarker& marker, bool withIdentifier)
{
    // Position in this list is the column number: `first` lands in column 0, under the picture,
    // and X and Y in columns 3 and 4. The import list passes the icon's name as `first`, the
    // export list a blank.
    QStringList texts{first, marker.Description, marker.FacetName(), QString::number(marker.X),
                      QString::number(marker.Y)};
    if (withIdentifier)
        texts << marker.Identifier;
    list->AddRowTexts(texts);
    list->RowPicture(list->LastIndex(), marker.Icon);
}

// The selected row and its marker; nothing without a selection.
void removeSelectedRow(VexlinListbox* list, wndMarkerInOut::Markers& markers)
{
    const qint64 row = list->ListIndex();
    if (row < 0 || row >= list->ListCount() || row >= markers.size())
        return;
    // Both removals use one index, which keeps rows and markers paired even while the preview is
    // half filled. With 500 of 1200 markers shown, deleting row 10 leaves 499 rows and 1199
    // markers, and the next slice goes on correctly at marker 499.
    list->RemoveRow(row);
    markers.removeAt(row);
}

QString literalMenuText(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&&")); // "&" is no mnemonic here
}

} // namespace

wndMarkerInOut::wndMarkerInOut(MapCanvas& map, QWidget* parent)
    : QDialog(parent), GroupBox1(new QGroupBox(QStringLiteral("Import"), this)), txtIn(new QLineEdit(this)),
      btnInFile(new QPushButton(QStringLiteral(". . ."), this)), lstIn(new VexlinListbox(this)),
      btnDelIn(new QPushButton(QStringLiteral("Delete"), this)), lblStatus(new QLabel(QStringLiteral("Done!"), this)),
      pbIn(new QProgressBar(this)), pmIdentifier(new QComboBox(this)),
      btnImport(new QPushButton(QStringLiteral("Import"), this)),
      GroupBox2(new QGroupBox(QStringLiteral("Export"), this)), pmExportID(new QComboBox(this)),
      txtOutFile(new QLineEdit(this)), btnOutFile(new QPushButton(QStringLiteral(". . ."), this)),
      lstOut(new VexlinListbox(this)), btnDelOut(new QPushButton(QStringLiteral("Delete"), this)),
      pbOut(new QProgressBar(this)), btnExport(new QPushButton(QStringLiteral("Export"), this)),
      btnClose(new QPushButton(QStringLiteral("Close"), this)),
      reader1(new core::model::MarkerReader(App::instance()->Icons, this)),
      mPreviewFill(new SlicedWork([this] { return fillPreviewSlice(); }, this)),
      mImportRun(new SlicedWork([this] { return importSlice(); }, this)), mMap(map)
{
    // The window deletes itself once closed, so it must be created with new, and an opener must
    // not use its pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Import/Export Markers"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setFixedSize(600, 536);
    layOut();
    setUpLists();

    txtIn->setReadOnly(true);
    txtOutFile->setReadOnly(true);
    lblStatus->setTextFormat(Qt::PlainText);
    lblStatus->setFont(QFont(QStringLiteral("Calibri"), 12));
    for (QProgressBar* bar : {pbIn, pbOut}) {
        // A range of 0 to 0 makes Qt draw a busy indicator, so the bar shows activity and no share
        // of work done.
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->hide();
    }
    // Push buttons in a QDialog are auto-default unless told otherwise; one that had the focus
    // would take Enter away from Close.
    for (QPushButton* button : {btnInFile, btnDelIn, btnImport, btnOutFile, btnDelOut, btnExport})
        button->setAutoDefault(false);
    btnClose->setDefault(true); // Enter, and Escape as the dialog's cancel, close the window

    mCompletion = new CategoryCompletion(pmIdentifier, knownCategories());
    pmExportID->addItems(knownCategories());
    // Adding items to an empty box selects the first one. No category's markers are loaded yet, so
    // the box must show none as chosen.
    pmExportID->setCurrentIndex(-1);

    // The choosers are replaceable functions. An unset one and an empty result both count as no
    // file chosen.
    ChooseInFile = [this] { return core::ui::SelectFile(this); };
    ChooseOutFile = [this] { return core::ui::SelectFileToSave(this); };

    tmrFinish.setSingleShot(true);
    tmrFinish.setInterval(kPreviewDelayMs);
    connect(&tmrFinish, &QTimer::timeout, this, &wndMarkerInOut::tmrFinish_Action);
    connect(reader1, &core::model::MarkerReader::MarkerFound, this, &wndMarkerInOut::reader1_MarkerFound);
    connect(reader1, &core::model::MarkerReader::Failed, this, &wndMarkerInOut::reader1_Failed);
    // The empty qOverload picks the start() without arguments, which uses the interval set above.
    connect(reader1, &core::model::MarkerReader::Finished, &tmrFinish, qOverload<>(&QTimer::start));

    connect(btnInFile, &QPushButton::clicked, this, &wndMarkerInOut::btnInFile_Pressed);
    connect(btnDelIn, &QPushButton::clicked, this, &wndMarkerInOut::btnDelIn_Pressed);
    connect(btnImport, &QPushButton::clicked, this, &wndMarkerInOut::btnImport_Pressed);
    connect(btnOutFile, &QPushButton::clicked, this, &wndMarkerInOut::btnOutFile_Pressed);
    connect(btnExport, &QPushButton::clicked, this, &wndMarkerInOut::btnExport_Pressed);
    connect(btnDelOut, &QPushButton::clicked, this, &wndMarkerInOut::btnDelOut_Pressed);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    // activated comes only from a choice by the user. Code that sets the index itself must also
    // call pmExportID_SelectionChanged to reload the list.
    connect(pmExportID, &QComboBox::activated, this, &wndMarkerInOut::pmExportID_SelectionChanged);
}

// Covers a window that is deleted without being closed, for instance by its parent. The child
// widgets still exist in this body, which matters because importEnded writes to the label and the
// buttons.
wndMarkerInOut::~wndMarkerInOut()
{
    finishImportNow();
}

// Close, Escape and the title bar's button reach this through reject(), so the rest of an import
// is stored before the window goes.
void wndMarkerInOut::done(int result)
{
    finishImportNow();
    QDialog::done(result);
}

void wndMarkerInOut::finishImportNow()
{
    if (!mImport)
        return;
    // The sliced run stops first; the remaining work is then done in one blocking call, and
    // importEnded reports it as after a normal run.
    mImportRun->Stop();
    mImport->RunToEnd();
    importEnded();
}

void wndMarkerInOut::layOut()
{
    GroupBox1->setGeometry(20, 14, 560, 230);
    txtIn->setGeometry(36, 45, 437, 22);
    btnInFile->setGeometry(485, 46, 80, 20);
    lstIn->setGeometry(36, 78, 437, 118);
    btnDelIn->setGeometry(485, 78, 80, 20);
    lblStatus->setGeometry(36, 208, 217, 20);
    // Takes the same place as lblStatus, which btnInFile_Pressed hides before it turns this bar
    // on.
    pbIn->setGeometry(40, 208, 212, 20);
    pmIdentifier->setGeometry(264, 207, 117, 20);
    btnImport->setGeometry(393, 208, 80, 20);
    GroupBox2->setGeometry(20, 260, 560, 230);
    pmExportID->setGeometry(36, 291, 212, 20);
    txtOutFile->setGeometry(260, 291, 213, 22);
    btnOutFile->setGeometry(485, 292, 80, 20);
    lstOut->setGeometry(36, 324, 437, 118);
    btnDelOut->setGeometry(485, 324, 80, 20);
    pbOut->setGeometry(36, 454, 212, 20);
    btnExport->setGeometry(260, 454, 80, 20);
    btnClose->setGeometry(260, 502, 80, 20);
    // The group boxes are drawn behind the controls they frame.
    GroupBox1->lower();
    GroupBox2->lower();
}

void wndMarkerInOut::setUpLists()
{
    setUpList(lstIn, {QStringLiteral("Icon"), QStringLiteral("Description"), QStringLiteral("Facet"), QStringLiteral("X"),
                      QStringLiteral("Y")},
              QStringLiteral("20%, 30%, 30%, 10%, 10%"));
    // Description, X and Y are edited in place and reach the marker; the facet's name is shown only.
    for (qint64 column : {ColDescription, ColX, ColY})
        lstIn->ColumnType(column, lbBody::CellTextField);
    lstIn->events.CellClick = [this](qint64 row, qint64 column, int, int) { return lstIn_CellPressed(row, column); };
    lstIn->events.CellAction = [this](qint64 row, qint64 column) { lstIn_CellEdited(row, column); };

    setUpList(lstOut, {QStringLiteral(" "), QStringLiteral("Description"), QStringLiteral("Facet"), QStringLiteral("X"),
                       QStringLiteral("Y"), QStringLiteral("Identifier")},
              QStringLiteral("32, 40%, 20%, 10%, 10%, 20%"));
    // Edits show in the list only: the file is written from the markers.
    for (qint64 column = 1; column < 6; ++column)
        lstOut->ColumnType(column, lbBody::CellTextField);
}

// Import

void wndMarkerInOut::clearPreview()
{
    // Markers and rows go together; a leftover on either side would shift the pairing that editing
    // and deleting rely on.
    newMarkers.clear();
    lstIn->DeleteAllRows();
}

void wndMarkerInOut::btnInFile_Pressed()
{
    if (!btnInFile->isEnabled())
        return; // a file is being read, or markers stored
    // The old preview goes before the chooser opens, so a cancelled choice leaves the list empty.
    clearPreview();
    lblStatus->hide();
    const QString chosen = ChooseInFile ? ChooseInFile() : QString();
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile())
        return;
    const QString path = QDir::toNativeSeparators(QFileInfo(chosen).absoluteFilePath());
    txtIn->setText(path);
    if (const QString refused = core::model::MarkerReader::SizeProblem(path, QFileInfo(chosen).size());
        !refused.isEmpty()) {
        core::log::LogMessage(refused);
        core::ui::ShowMessage(refused, this); // refused before anything is read
        return;
    }
    // Set before LoadFiles, so the file button and the list are already locked when the reader's
    // first signal arrives.
    mReading = true;
    refreshImportControls();
    // The category box takes the focus first, so that the completed part stays selected: a
    // line edit loses its selection with the focus.
    pmIdentifier->setFocus(Qt::OtherFocusReason);
    const QString name = QFileInfo(chosen).fileName();
    // Keeps the part before the first dot: "north.old.xml" gives "north". Without a dot indexOf
    // returns -1, and left(-1) returns the whole name.
    pmIdentifier->setEditText(name.left(name.indexOf(QLatin1Char('.')))); // completed like typing
    // Drops the message of an earlier read, so previewFilled reports only a failure of this one.
    mReadFailure.clear();
    reader1->LoadFiles({chosen});
}

void wndMarkerInOut::reader1_MarkerFound(std::shared_ptr<MapMarker> marker)
{
    // Null markers are left out here, which is why later code dereferences the entries of
    // newMarkers unchecked. No row is added yet; fillPreviewSlice does that.
    if (marker)
        newMarkers.append(std::move(marker));
}

void wndMarkerInOut::reader1_Failed(const QString& message)
{
    // Held back until previewFilled, so that the markers read before the failure are listed first.
    // A second failure in the same read replaces the first.
    mReadFailure = message; // its Finished follows
}

void wndMarkerInOut::tmrFinish_Action()
{
    mPreviewFill->Begin();
}

// Returns true while rows are still missing. The list's own row count records the progress: 1200
// markers bring it to 500, 1000 and 1200 in three calls, and the third returns false. With no
// markers the first call goes straight to previewFilled, so the controls are released after a
// failed read too.
bool wndMarkerInOut::fillPreviewSlice()
{
    const qsizetype end = std::min(newMarkers.size(), qsizetype(lstIn->ListCount()) + kPreviewSlice);
    if (lstIn->ListCount() < end) {
        lstIn->LockUpdate(true);
        for (qsizetype row = lstIn->ListCount(); row < end; ++row)
            addMarkerRow(lstIn, newMarkers.at(row)->strIcon(), *newMarkers.at(row), false);
        lstIn->LockUpdate(false);
    }
    if (lstIn->ListCount() < newMarkers.size())
        return true;
    previewFilled();
    return false;
}

void wndMarkerInOut::previewFilled()
{
    mReading = false;
    refreshImportControls();
    if (!mReadFailure.isEmpty()) {
        // Copied and cleared before the message opens, so nothing that runs while it is open can
        // report the failure again.
        const QString failure = mReadFailure;
        mReadFailure.clear();
        core::ui::ShowMessage(failure, this);
    }
}

// Derives each state from mReading and mImport, so it has to be called after either changes.
// Import stays available during reading; choosing another file does not.
void wndMarkerInOut::refreshImportControls()
{
    const bool importing = mImport != nullptr;
    btnInFile->setEnabled(!mReading && !importing);
    lstIn->setEnabled(!mReading && !importing);
    pbIn->setVisible(mReading);
    // One import at a time, of markers that stay as they are until it has stored them.
    btnImport->setEnabled(!importing);
    btnDelIn->setEnabled(!importing);
    pmIdentifier->setEnabled(!importing);
}

bool wndMarkerInOut::lstIn_CellPressed(qint64 row, qint64 column)
{
    if (row < 0 || row >= lstIn->ListCount())
        return false;
    if (column == ColIcon)
        showIconMenu(row);
    return false; // the row is selected as usual
}

void wndMarkerInOut::showIconMenu(qint64 row)
{
    QMenu menu(this);
    for (const auto& icon : std::as_const(App::instance()->Icons)) {
        if (!icon)
            continue;
        QAction* item = menu.addAction(QIcon(QPixmap::fromImage(icon->Image)), literalMenuText(icon->Display));
        // Stores the index in Icons, not the menu position, because null icons are skipped: with a
        // null at index 1, the second entry carries 2.
        item->setData(QVariant::fromValue(qsizetype(App::instance()->Icons.indexOf(icon))));
    }
    const QAction* chosen = menu.exec(QCursor::pos());
    if (!chosen)
        return;
    // The menu ran its own event loop, so the icon list is fetched again and the index checked
    // against its present size.
    const auto& icons = App::instance()->Icons;
    const qsizetype index = chosen->data().value<qsizetype>();
    if (index >= 0 && index < icons.size() && icons.at(index))
        SetRowIcon(row, *icons.at(index));
}

// Changes picture, cell text and marker together. The marker is what the import job receives; the
// other two only show it.
void wndMarkerInOut::SetRowIcon(qint64 row, const MarkerIcon& icon)
{
    if (row < 0 || row >= newMarkers.size())
        return;
    lstIn->RowPicture(row, icon.Image);
    lstIn->Cell(row, ColIcon, icon.Name);
    newMarkers.at(row)->setStrIcon(icon.Name, App::instance()->Icons);
}

void wndMarkerInOut::lstIn_CellEdited(qint64 row, qint64 column)
{
    if (row < 0 || row >= newMarkers.size())
        return;
    MapMarker& marker = *newMarkers.at(row);
    const QString text = lstIn->Cell(row, column);
    switch (column) {
    case ColDescription:
        marker.Description = text;
        break;
    case ColX:
    case ColY: {
        // A reference to the marker's own field, so one branch serves both coordinates.
        qint64& value = column == ColX ? marker.X : marker.Y;
        if (core::settings::StartsWithNumber(text))
            value = core::settings::ValInteger(text);
        // Written back after a valid entry too, so the cell shows the number the marker holds. If
        // X is 1500 and "abc" is typed, the check fails and 1500 returns to the cell.
        lstIn->Cell(row, column, QString::number(value)); // a text that is no number reverts
        break;
    }
    default:
        break;
    }
}

void wndMarkerInOut::btnDelIn_Pressed()
{
    removeSelectedRow(lstIn, newMarkers);
}

void wndMarkerInOut::btnImport_Pressed()
{
    if (mImport)
        return;
    const QString category = pmIdentifier->currentText();
    const QString refused = MarkerImport::CategoryProblem(category);
    if (!refused.isEmpty()) {
        core::ui::ShowMessage(refused, this); // the preview stays for another category
        return;
    }
    // The markers go to the job; those read from here on reach the preview once reading ends.
    mImport = std::make_unique<MarkerImportJob>(mMap, category, newMarkers);
    // Must come after the job has been given newMarkers, since this empties it.
    clearPreview();
    lblStatus->hide();
    // mImport is set by now, so this locks the import controls before the first slice runs.
    refreshImportControls();
    mImportRun->Begin();
}

bool wndMarkerInOut::importSlice()
{
    if (!mImport)
        return false;
    // True means that work is left and another slice is wanted; the result is taken only after
    // false.
    if (mImport->Step(kImportSlice))
        return true;
    importEnded();
    return false;
}

void wndMarkerInOut::importEnded()
{
    // Copied out because reset() destroys the job. The reset must also precede
    // refreshImportControls, which keeps the controls locked as long as mImport is set.
    const MarkerImport::Result result = mImport->Result();
    mImport.reset();
    // The reason goes to the log only; the label shows a general text.
    if (!result.Stored)
        core::log::LogMessage(QStringLiteral("Importing the markers failed: ") + result.Problem);
    lblStatus->setText(result.Stored ? QStringLiteral("Complete!") : QStringLiteral("Unknown Error!"));
    lblStatus->show();
    refreshImportControls();
}

// Export

void wndMarkerInOut::pmExportID_SelectionChanged(int index)
{
    const QString category = index >= 0 ? pmExportID->itemText(index) : QString();
    outMarkers.clear();
    lstOut->LockUpdate(true);
    lstOut->DeleteAllRows();
    for (const auto& marker : std::as_const(App::instance()->Markers)) {
        // Case is ignored, so choosing "Mines" also lists markers whose identifier is "mines".
        if (!marker || marker->Identifier.compare(category, Qt::CaseInsensitive) != 0)
            continue;
        // Appended in step with the row below, skipping the same markers, so that one index serves
        // both.
        outMarkers.append(marker);
        addMarkerRow(lstOut, QStringLiteral(" "), *marker, true);
    }
    lstOut->LockUpdate(false);
}

void wndMarkerInOut::btnDelOut_Pressed()
{
    // Takes the marker out of this export only; the application's Markers list is not touched.
    removeSelectedRow(lstOut, outMarkers);
}

void wndMarkerInOut::btnOutFile_Pressed()
{
    const QString chosen = ChooseOutFile ? ChooseOutFile() : QString();
    // A cancelled choice keeps the path chosen before.
    if (!chosen.isEmpty())
        txtOutFile->setText(QDir::toNativeSeparators(chosen));
}

// Also serves as the guard against a second export: btnExport_Pressed returns when its button is
// disabled.
void wndMarkerInOut::setExporting(bool on)
{
    for (QWidget* control : std::initializer_list<QWidget*>{lstOut, btnOutFile, txtOutFile, pmExportID, btnExport, btnDelOut})
        control->setEnabled(!on);
    pbOut->setVisible(on);
}

void wndMarkerInOut::btnExport_Pressed()
{
    if (!btnExport->isEnabled())
        return;
    setExporting(true);
    const QString path = txtOutFile->text();
    if (!path.isEmpty() && App::IsSupportedNativePath(path)) {
        const Markers markers = outMarkers; // the rows as they stand now
        QString problem;
        // The box shows the path with native separators, while Qt's file functions use "/": on
        // Windows, C:\maps\a.xml is passed as C:/maps/a.xml.
        if (!MarkerExportFile::Write(QDir::fromNativeSeparators(path), markers, &problem)) {
            // This early return skips the release at the end, so the controls are released here,
            // before the message opens.
            setExporting(false);
            core::log::LogMessage(QStringLiteral("Exporting the markers failed: ") + problem);
            core::ui::ShowMessage(QStringLiteral("The markers were not exported: ") + problem, this);
            return;
        }
    }
    setExporting(false);
}
