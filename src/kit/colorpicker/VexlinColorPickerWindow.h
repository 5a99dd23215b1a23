#pragma once

#include "core/settings/Colour.h"
#include "core/ui/ImplicitInstance.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <array>

class KitGraphics;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class VexlinColorPicker;
class VexlinColorPickerTabBar;
class VexlinColorSpectrum;
class VexlinColorWheel;
class VexlinGradientSlider;
class VexlinListbox;
class lbBody;

// The kit's colour selector: one floating window, shared by every swatch, in which the user
// picks the colour of the swatch that opened it. Its preview swatch holds the colour being
// edited; five pages of pickers (recent, named and system colours, a wheel, a spectrum), four
// channel rows with a slider and a value that can be typed over, and the hex text all show and
// change that one colour. In live mode (the caller's RealTime) each change reaches the caller
// at once and only OK shows; otherwise the caller gets the colour on OK and Cancel leaves it.
// OK also puts the colour at the front of the recent colours and saves them. OK and Cancel
// hide the window; its close box destroys it.
class VexlinColorPickerWindow : public QWidget, public core::ui::ImplicitInstance<VexlinColorPickerWindow> {
    Q_OBJECT
public:
    VexlinColorPickerWindow();
    ~VexlinColorPickerWindow() override;

    /// Shows the window in front of the caller's window for that swatch and returns at once.
    void ShowColorPicker(VexlinColorPicker* caller);

    /// Closes the value editor of a channel; commit takes its text when it is a number.
    void CustomValCommit(int index);
    void CustomValCancel(int index);

    /// Whether one of the first `count` recent colours is `text`, letter case ignored.
    bool isBelow(int count, const QString& text) const;
    static core::settings::Colour HexToRGB(const QString& text);

    // The recent colours and their file.
    void LoadRecentColors();
    void RemoveNil();
    void KillDupesRecent();
    void SaveRecentColors();
    void LoadColors();
    void LoadNamedColors();
    void LoadSystemColors();
    /// A colour cell: the checkerboard, the colour over it, and its right and bottom edges.
    void DrawColorCell(KitGraphics& g, core::settings::Colour colour) const;
    /// The transparency checkerboard from `left` to the cell's right edge.
    void DrawGrid(KitGraphics& g, int left) const;
    /// The system list's text of a colour's key: a space before every word ("Text Window Title").
    static QString SpacedName(const QString& key);

    VexlinColorPicker* MyCaller() const { return mMyCaller.data(); }
    QStringList RecentColors;
    /// The recent cell pressed last, framed; -1 before any.
    qint64 SelRow = -1;
    qint64 SelColumn = -1;

    // The controls, for the window's own handlers and for tests.
    VexlinColorPickerTabBar* gtbMain = nullptr;
    QStackedWidget* PagePanel1 = nullptr;
    lbBody* lstRecent = nullptr;
    VexlinListbox* lstNamed = nullptr;
    VexlinListbox* lstSys = nullptr;
    VexlinColorWheel* gcwWheel = nullptr;
    VexlinColorSpectrum* VexlinColorSpectrum1 = nullptr;
    QLabel* StaticText1 = nullptr;
    VexlinColorPicker* VexlinColorPicker1 = nullptr;
    std::array<QLabel*, 4> channelCaptions{};
    std::array<VexlinGradientSlider*, 4> colorSlider{};
    std::array<QLabel*, 4> colorLabel{};
    std::array<QLineEdit*, 4> colorField{};
    QLabel* StaticText5 = nullptr;
    QLineEdit* fldHex = nullptr;
    std::array<QPushButton*, 2> btnClose{};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void buildLists();
    QString recentTag(qint64 row, qint64 column) const;
    bool lstRecent_CellPressed(qint64 row, qint64 column);
    bool lstRecent_PaintCellBackground(KitGraphics& g, qint64 row, qint64 column);
    bool lstColors_CellBackgroundPaint(VexlinListbox* list, KitGraphics& g, qint64 row, qint64 column);
    bool lstColors_CellClick(VexlinListbox* list, qint64 row);
    void Event_Opening();
    void VexlinColorPicker1_ColorChange();
    void colorSlider_ValueChange(int index, int value);
    void colorLabel_MouseUp(int index);
    void fldHex_FocusLost();
    void btnClose_Pressed(int index);
    void handOverToCaller(core::settings::Colour colour);

    QPointer<VexlinColorPicker> mMyCaller;
    bool isUpdating = false;
    QPushButton* mDefaultButton = nullptr;
    QPushButton* mCancelButton = nullptr;
    /// The recent-colours file could not be read: it is kept aside before OK replaces it.
    bool mKeepBadFile = false;
};
