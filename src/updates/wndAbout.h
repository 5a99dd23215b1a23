#pragma once

#include "core/ui/ImplicitInstance.h"

#include <QDialog>
#include <QImage>
#include <QString>

class MiniMapButton;
class QLabel;

// The about window: over a translucent dark panel the logo, the tag line, the author with the
// group's link label, the version and the disclaimer and thanks, and a "Close" button below the
// panel. A press on the logo opens the home page; the link label opens its page on the release
// of a press that began on it, wherever the pointer is by then. One at a time; closing it
// discards it. UI thread only.
class wndAbout : public QDialog, public core::ui::ImplicitInstance<wndAbout> {
    Q_OBJECT
public:
    explicit wndAbout(QWidget* parent = nullptr);

    /// Opens the about window modally over `parent` and returns when it closes.
    static void ShowModal(QWidget* parent);

    /// "3.0.4.162 [64-bit]": the four numbers in plain decimal and the fixed suffix.
    static QString VersionText(int major, int minor, int bug, int build);
    /// The translucent panel the window paints under its controls, `width` wide and 345 high.
    static QImage PanelPicture(int width);

    static constexpr int kWidth = 521;
    static constexpr int kHeight = 391;
    static constexpr int kPanelHeight = 345;

    QWidget* cnvIcon = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* lblVersion = nullptr;
    MiniMapButton* MiniMapButton1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* addLabel(const QString& text, QRect geometry, bool bold, Qt::Alignment alignment);
    void Event_Opening();
    void openPage(const QString& address);
};
