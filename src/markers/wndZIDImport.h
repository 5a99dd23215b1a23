#pragma once

#include "core/ui/ImplicitInstance.h"

#include <QDialog>

class CategoryCompletion;
class MapCanvas;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class VexlinListbox;

// "ZID Import": pasted location lines become markers of one chosen icon and category, stored in
// the user's pack. Opened without a parent and without blocking; one at a time.
class wndZIDImport : public QDialog, public core::ui::ImplicitInstance<wndZIDImport> {
    Q_OBJECT
public:
    explicit wndZIDImport(MapCanvas& map);

    /// Opens the window, or brings the open one forward.
    static void ShowFor(MapCanvas& map);

    /// Refused lines get a box each up to this many; the rest are counted in one more box.
    static constexpr int kRefusalBoxes = 10;

    QPlainTextEdit* const txtImport;
    QLabel* const Label5;
    QComboBox* const pmIdentifier;
    QLabel* const Label4;
    VexlinListbox* const lstIcon;
    QPushButton* const buttonOK;
    QPushButton* const buttonCancel;

public slots:
    void buttonOK_Pressed();

private:
    void Event_Opening();

    MapCanvas& mMap;
    CategoryCompletion* mCompletion = nullptr;
};
