#pragma once

#include "core/ui/ImplicitInstance.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class MapCanvas;
class NetworksPage;
class OverlaysPage;
class PropertyListChild;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QTabWidget;
class UpDownArrows;
class VexlinColorPicker;
class VexlinPropertyList;

namespace core::model {
class MarkerIcon;
}
namespace core::settings {
class AppSettings;
}

// The settings window: every option of the program on seven pages, loaded from the settings
// store when the window opens and written back only by OK (Cancel and the close box just
// close). Options without a place of their own ride in holders left of or above the visible
// area. One window at a time (instance()); it deletes itself when closed.
class wndSettings : public QWidget, public core::ui::ImplicitInstance<wndSettings> {
    Q_OBJECT
public:
    // What the window needs of the main window, which lives in a folder above this one; the
    // program's joining fills it in. Either call may give null (no main window yet).
    struct Host {
        std::function<QWidget*()> MainWindow;
        std::function<MapCanvas*()> Map;
    };
    static void SetHost(Host host);
    /// Runs before each loading step with its number (1 to 46); for tests of a failed loading.
    static void SetLoadingStepHook(std::function<void(int)> hook);

    wndSettings();
    ~wndSettings() override;

    /// The folder that a typed path names: trimmed, mapped to this machine, a link followed to
    /// its target; empty for empty text, a relative path or one the system cannot use. The
    /// folder need not exist.
    static QString FolderFromPath(const QString& path);
    /// Appends the system's fonts to `menu` and selects `fontName`, else the "System" row (put
    /// on top when the system lists none).
    static void loadFontValues(QComboBox& menu, const QString& fontName);

    bool IsLoad = true;
    /// True when the loading stopped at an error: OK then writes nothing.
    bool LoadFailed() const { return mLoadFailed; }

    // The controls, by their names.
    QTabWidget* TabPanel1 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QMap<int, QLabel*> Label1;

    QLineEdit* fldResource = nullptr;
    QPushButton* btnResourceBrowse = nullptr;
    QLineEdit* fldName = nullptr;
    QSlider* sldWindow = nullptr;
    QComboBox* pmFont = nullptr;
    QLineEdit* txtFontSize = nullptr;
    UpDownArrows* udFontSize = nullptr;
    QLineEdit* txtHBSize = nullptr;
    UpDownArrows* udHBSize = nullptr;
    QLineEdit* txtZoomDelta = nullptr;
    UpDownArrows* udZoom = nullptr;
    QCheckBox* chkFlash = nullptr;
    QCheckBox* chkBeep = nullptr;
    QListWidget* lstIcon = nullptr;
    QCheckBox* chkIdle = nullptr;
    QLineEdit* txtIdleTime = nullptr;
    UpDownArrows* udIdleTime = nullptr;
    VexlinColorPicker* gcpIdle = nullptr;

    QCheckBox* chkUpdates = nullptr;
    QLineEdit* fldUOFolder = nullptr;
    QPushButton* btnUOFolderBrowse = nullptr;
    QPushButton* btnRedrawMaps = nullptr;

    QCheckBox* chkPreload = nullptr;
    QCheckBox* chkRealTime = nullptr;

    QLineEdit* txtECPath = nullptr;
    QPushButton* btnECPath = nullptr;
    QCheckBox* chkSmartOnTop = nullptr;
    QCheckBox* chkPanic = nullptr;
    QCheckBox* chkPanicLocal = nullptr;
    QLineEdit* txtPanicLocal = nullptr;
    QPushButton* btnPanicLocal = nullptr;
    QCheckBox* chkPanicRemote = nullptr;
    QLineEdit* txtPanicRemote = nullptr;
    QPushButton* btnPanicRemote = nullptr;
    QCheckBox* chkLaunchPath = nullptr;
    QLineEdit* txtLaunchPath = nullptr;
    QPushButton* btnLaunchPath = nullptr;

    QComboBox* pmNetworks = nullptr;
    QPushButton* btnRem = nullptr;
    VexlinPropertyList* gplNetwork = nullptr;
    VexlinPropertyList* gplOverlays = nullptr;

    QSlider* sldTrans = nullptr;
    QCheckBox* chkMarkerScale = nullptr;
    QCheckBox* chkMarkerScaleHover = nullptr;
    QLineEdit* txtMarkerSize = nullptr;
    UpDownArrows* udMarkerSize = nullptr;
    QCheckBox* chkDrawAllLabels = nullptr;
    QCheckBox* chkHideMarkers = nullptr;
    QComboBox* pmMarkerFont = nullptr;
    VexlinColorPicker* markerBackgroundColor = nullptr;
    VexlinColorPicker* markerForegroundColor = nullptr;

    VexlinColorPicker* gcp8x8 = nullptr;
    VexlinColorPicker* gcpGuard = nullptr;
    VexlinColorPicker* gcpServer = nullptr;
    VexlinColorPicker* gcpSOS = nullptr;
    QCheckBox* chkSettings = nullptr;
    QCheckBox* chkUOANotify = nullptr;
    VexlinColorPicker* gcpOverlay = nullptr;
    QCheckBox* chkTrail = nullptr;
    VexlinColorPicker* gcpTrail = nullptr;
    VexlinColorPicker* gcpTrailEnd = nullptr;
    QLineEdit* txtTrail = nullptr;
    UpDownArrows* udTrail = nullptr;
    QLineEdit* txtTrailSize = nullptr;
    UpDownArrows* udTrailSize = nullptr;

    // The handlers, public so the window's behaviour can be driven as the user would.
    void btnOK_Pressed();
    void btnCancel_Pressed();
    void btnUOFolderBrowse_Pressed();
    void btnRedrawMaps_Pressed();
    void btnResourceBrowse_Pressed();
    void btnECPath_Pressed();
    void btnPanicLocal_Pressed();
    void btnPanicRemote_Pressed();
    void btnLaunchPath_Pressed();
    void sldWindow_ValueChanged();
    void sldWindow_MouseUp();
    void chkMarkerScale_ValueChanged(QCheckBox* box);

    // The Networks and Overlays pages (NetworksPage, OverlaysPage), filled by the opening.
    void InitNetworks();
    void InitOverlays();
    void pmNetworks_SelectionChanged();
    void gplNetwork_ValueChange(const std::shared_ptr<PropertyListChild>& row);
    void btnRem_Pressed();
    void gplOverlays_ValueChange(const std::shared_ptr<PropertyListChild>& row);
    bool gplOverlays_ColorEdit(const std::shared_ptr<PropertyListChild>& row);
    void gcpOverlay_ColorChange();
    /// The Overlays page's row whose colour the selector edits; none before the first.
    std::shared_ptr<PropertyListChild> colorEditNode() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building: the window's frame, then the controls with their designer values, then the
    // handlers, then the openings.
    void buildFrame();
    void buildGeneralPage();
    void buildUpdatesPage();
    void buildPerformancePage();
    void buildClientPage();
    void buildNetworksPage();
    void buildMarkersPage();
    void buildHolders();
    void connectHandlers();
    void placeOnPages();

    QLabel* label(int member, const QString& caption, QWidget* page, QRect at);
    QLineEdit* textField(QWidget* page, QRect at, int digits = 0);
    QCheckBox* checkBox(QWidget* page, QPoint at, bool checked);
    UpDownArrows* arrows(QWidget* page, QPoint at);
    VexlinColorPicker* swatch(QWidget* page, QRect at);
    QPushButton* bevelButton(QWidget* page, QPoint at);
    QSlider* slider(QWidget* page, QPoint at, bool tracking);
    void place(QWidget* control, QWidget* page, QRect at);
    QWidget* page(int index) const;

    void lstIcon_Opening();
    void fldUOFolder_Opening();
    void fldResource_Opening();
    void Event_Opening();
    void runLoadingSteps(core::settings::AppSettings& store);

    bool saveOptions(core::settings::AppSettings& store);
    void pickFileInto(QLineEdit* field);
    void connectStepper(UpDownArrows* arrows, QLineEdit* field, int lowest, bool keepFraction = false);
    static QWidget* mainWindow();
    static MapCanvas* mainMap();

    struct Placement {
        QPointer<QWidget> Control;
        QRect WindowRect;
    };
    QList<Placement> mOnPages;
    QList<std::shared_ptr<core::model::MarkerIcon>> mIconRows;
    std::unique_ptr<NetworksPage> mNetworksPage;
    std::unique_ptr<OverlaysPage> mOverlaysPage;
    bool mLoadFailed = false;
    bool mPlaced = false;
};
