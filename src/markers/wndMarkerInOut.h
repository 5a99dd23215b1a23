#pragma once

#include "core/ui/ImplicitInstance.h"

#include <QDialog>
#include <QList>
#include <QTimer>

#include <functional>
#include <memory>

namespace core::model {
class MapMarker;
class MarkerIcon;
class MarkerReader;
}
class CategoryCompletion;
class MapCanvas;
class MarkerImportJob;
class SlicedWork;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class VexlinListbox;

// "Import/Export Markers": the upper group reads a marker text file into a preview and stores
// its markers in the user's pack under one category; the lower group writes the map's markers
// of one category to a marker text file. Shown modally over the main window; one at a time,
// and each opening starts empty. A file is read on the reader's thread; the preview is filled
// and the markers are stored in slices between the window's events, so a large file never
// holds the window up.
class wndMarkerInOut : public QDialog, public core::ui::ImplicitInstance<wndMarkerInOut> {
    Q_OBJECT
public:
    wndMarkerInOut(MapCanvas& map, QWidget* parent = nullptr);
    ~wndMarkerInOut() override;

    using Markers = QList<std::shared_ptr<core::model::MapMarker>>;

    /// The markers read and waiting for Import, in the preview's order.
    Markers newMarkers;
    /// The markers of the export list, in its rows' order.
    Markers outMarkers;

    /// The file dialogs; tests put their own answer here (an empty text is a cancel).
    std::function<QString()> ChooseInFile;
    std::function<QString()> ChooseOutFile;

    QGroupBox* const GroupBox1;
    QLineEdit* const txtIn;
    QPushButton* const btnInFile;
    VexlinListbox* const lstIn;
    QPushButton* const btnDelIn;
    QLabel* const lblStatus;
    QProgressBar* const pbIn;
    QComboBox* const pmIdentifier;
    QPushButton* const btnImport;
    QGroupBox* const GroupBox2;
    QComboBox* const pmExportID;
    QLineEdit* const txtOutFile;
    QPushButton* const btnOutFile;
    VexlinListbox* const lstOut;
    QPushButton* const btnDelOut;
    QProgressBar* const pbOut;
    QPushButton* const btnExport;
    QPushButton* const btnClose;
    core::model::MarkerReader* const reader1;
    QTimer tmrFinish;

    /// Gives the preview row's marker `icon`, as a choice from the column's icon menu does.
    void SetRowIcon(qint64 row, const core::model::MarkerIcon& icon);

public slots:
    void btnInFile_Pressed();
    void btnDelIn_Pressed();
    void btnImport_Pressed();
    void btnOutFile_Pressed();
    void btnExport_Pressed();
    void btnDelOut_Pressed();
    void pmExportID_SelectionChanged(int index);
    void tmrFinish_Action();

    /// Closing the window while markers are being stored stores the rest at once first: an
    /// import that was asked for is never lost.
    void done(int result) override;

private:
    void layOut();
    void setUpLists();
    void reader1_MarkerFound(std::shared_ptr<core::model::MapMarker> marker);
    void reader1_Failed(const QString& message);
    bool lstIn_CellPressed(qint64 row, qint64 column);
    void lstIn_CellEdited(qint64 row, qint64 column);
    void showIconMenu(qint64 row);
    void setExporting(bool on);
    void clearPreview();
    bool fillPreviewSlice();
    void previewFilled();
    bool importSlice();
    void importEnded();
    void finishImportNow();
    void refreshImportControls();

    SlicedWork* const mPreviewFill;
    SlicedWork* const mImportRun;
    std::unique_ptr<MarkerImportJob> mImport; // while markers are being stored
    bool mReading = false;                    // from the file's choice until its preview is filled
    MapCanvas& mMap;
    CategoryCompletion* mCompletion = nullptr;
    QString mReadFailure; // shown once the read has ended
};
