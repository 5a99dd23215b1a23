/*
 * Lets the user type a place as tile numbers or as degrees and minutes, and moves the map there.
 * OK switches the facet first, then uses the tile fields if both are filled; otherwise
 * convertSextant turns the sextant fields into tiles and writes them into those same fields. Both
 * ways then pass the same checks before the map is centred and the dialog accepted. Input that
 * fails a check leaves the dialog open.
 */
#include "finder/wndGoTo.h"

#include "core/ui/InterfacePalette.h"
#include "finder/DarkPanel.h"
#include "finder/FindRules.h"
#include "mapview/MapCanvas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPushButton>

#include <cmath>

namespace {

constexpr int kButtonStrip = 40; // the strip with the buttons stays bare

QLabel* label(const QString& text, QWidget* parent)
{
    auto* made = new QLabel(text, parent);
    QPalette palette = made->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    made->setPalette(palette);
    return made;
}

// White ground and black text are set together, so that typed text stays readable whatever palette
// the window inherits.
QLineEdit* field(QWidget* parent)
{
    auto* made = new QLineEdit(parent);
    QPalette palette = made->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    made->setPalette(palette);
    return made;
}

QComboBox* popUp(const QStringList& rows, QWidget* parent)
{
    auto* made = new QComboBox(parent);
    made->addItems(rows);
    return made;
}

} // namespace

wndGoTo::wndGoTo(MapCanvas& map, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint),
      Label1(label(QStringLiteral("Coordinates:"), this)), fldX(field(this)), Label2(label(QStringLiteral("x"), this)),
      fldY(field(this)), Label3(label(QStringLiteral("-OR-"), this)), fldDegY(field(this)),
      Label4(label(QStringLiteral("\u00B0"), this)), fldMinY(field(this)), Label6(label(QStringLiteral("'"), this)),
      pmDirY(popUp({QStringLiteral("N"), QStringLiteral("S")}, this)), fldDegX(field(this)),
      Label5(label(QStringLiteral("\u00B0"), this)), fldMinX(field(this)), Label7(label(QStringLiteral("'"), this)),
      pmDirX(popUp({QStringLiteral("E"), QStringLiteral("W")}, this)), Label8(label(QStringLiteral("Facet:"), this)),
      pmFacet(popUp({QStringLiteral("Felucca"), QStringLiteral("Trammel"), QStringLiteral("Ilshenar"),
                     QStringLiteral("Malas"), QStringLiteral("Tokuno"), QStringLiteral("TerMur")},
                    this)),
      checkLostLands(new QCheckBox(QStringLiteral("Lost Lands"), this)),
      btnCancel(new QPushButton(QStringLiteral("Cancel"), this)), btnOK(new QPushButton(QStringLiteral("OK"), this)),
      mMap(map)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Go To..."));
    // Its captions stand on the dark panel, not on the window's own colour.
    core::ui::InterfacePalette::HoldDisabledTextOn(*this, finder::DarkPanelGround(palette().color(QPalette::Window)));
    setFixedSize(341, 228);
    QFont bold = Label3->font();
    bold.setBold(true);
    bold.setPointSize(10);
    Label3->setFont(bold);
    // Return anywhere in the dialog presses OK, unless another control takes the key itself.
    btnOK->setDefault(true);
    btnOK->setAutoDefault(true);
    btnCancel->setAutoDefault(false);
    layOut();

    // Each call places its second widget right after its first, so the calls build one chain and
    // have to stay in this order. The four sextant numbers come before the two direction letters,
    // which differs from the order on screen.
    QWidget::setTabOrder(fldX, fldY);
    QWidget::setTabOrder(fldY, fldDegY);
    QWidget::setTabOrder(fldDegY, fldMinY);
    QWidget::setTabOrder(fldMinY, fldDegX);
    QWidget::setTabOrder(fldDegX, fldMinX);
    QWidget::setTabOrder(fldMinX, pmDirY);
    QWidget::setTabOrder(pmDirY, pmDirX);
    QWidget::setTabOrder(pmDirX, pmFacet);
    QWidget::setTabOrder(pmFacet, btnCancel);
    QWidget::setTabOrder(btnCancel, btnOK);
    QWidget::setTabOrder(btnOK, checkLostLands);
    fldX->setFocus();

    // The facet box was filled before this connection and starts at its first row, where Lost
    // Lands applies, so the check box needs no call to set its first state.
    connect(pmFacet, &QComboBox::currentIndexChanged, this, &wndGoTo::pmFacet_SelectionChanged);
    connect(btnOK, &QPushButton::clicked, this, &wndGoTo::btnOK_Pressed);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject); // Escape presses it too
}

void wndGoTo::layOut()
{
    Label1->setGeometry(20, 20, 80, 22);
    fldX->setGeometry(104, 20, 80, 22);
    Label2->setGeometry(190, 20, 12, 22);
    fldY->setGeometry(206, 20, 80, 22);
    Label3->setGeometry(150, 48, 60, 20);
    // Index 0 is the latitude row and index 1 the longitude row; the arrays below keep that order,
    // so one loop places both.
    const int rows[] = {74, 102};
    QLineEdit* degrees[] = {fldDegY, fldDegX};
    QLabel* degreeSigns[] = {Label4, Label5};
    QLineEdit* minutes[] = {fldMinY, fldMinX};
    QLabel* minuteSigns[] = {Label6, Label7};
    QComboBox* letters[] = {pmDirY, pmDirX};
    for (int i = 0; i < 2; ++i) {
        degrees[i]->setGeometry(104, rows[i], 40, 22);
        degreeSigns[i]->setGeometry(147, rows[i], 10, 22);
        minutes[i]->setGeometry(160, rows[i], 40, 22);
        minuteSigns[i]->setGeometry(203, rows[i], 8, 22);
        letters[i]->setGeometry(214, rows[i], 56, 22);
    }
    Label8->setGeometry(20, 132, 80, 22);
    pmFacet->setGeometry(104, 132, 166, 22);
    checkLostLands->setGeometry(104, 158, 166, 20);
    btnCancel->setGeometry(161, 194, 80, 26);
    btnOK->setGeometry(251, 194, 80, 26);
}

void wndGoTo::pmFacet_SelectionChanged(int row)
{
    // The tick stays while the box is off; OK reads it only while the box is on.
    checkLostLands->setEnabled(row == 0 || row == 1);
}

bool wndGoTo::convertSextant()
{
    // One empty field is enough to refuse. Since btnOK_Pressed fills empty minutes with 0
    // beforehand, a refusal there means that a degree field is empty.
    if (fldDegX->text().isEmpty() || fldDegY->text().isEmpty() || fldMinX->text().isEmpty()
        || fldMinY->text().isEmpty())
        return false;
    const QString text = finder::SextantText(fldDegY->text(), fldMinY->text(), pmDirY->currentText(), fldDegX->text(),
                                             fldMinX->text(), pmDirX->currentText());
    // A tick left from an earlier facet must not count, so the box has to be both enabled and
    // ticked.
    const bool lostLands = checkLostLands->isEnabled() && checkLostLands->isChecked();
    // The chosen facet's, also while the map is still reading its pictures.
    const core::model::MapPoint tiles = mMap.LatLongToXY(text, lostLands, pmFacet->currentIndex());
    // The result goes through the tile fields, where btnOK_Pressed reads it back like typed
    // numbers and the user can see it.
    fldX->setText(QString::number(tiles.X));
    fldY->setText(QString::number(tiles.Y));
    return true;
}

void wndGoTo::btnOK_Pressed()
{
    const int facet = pmFacet->currentIndex();
    // The chosen facet is shown also when the fields give no point to go to.
    if (facet >= 0)
        mMap.setFacet(facet);
    // Whole degrees are enough: 12 N and 40 E are read as 12°0'N 40°0'E.
    if (fldMinX->text().isEmpty())
        fldMinX->setText(QStringLiteral("0"));
    if (fldMinY->text().isEmpty())
        fldMinY->setText(QStringLiteral("0"));
    // Two filled tile fields take precedence, and the sextant fields are then not read. With one
    // of them empty, a conversion overwrites both.
    const bool tilesTyped = !fldX->text().isEmpty() && !fldY->text().isEmpty();
    if (!tilesTyped && !convertSextant())
        return;
    const auto x = finder::ReadTileNumber(fldX->text());
    const auto y = finder::ReadTileNumber(fldY->text());
    // The optionals are tested before they are read. A negative facet means that no row is chosen.
    if (!x || !y || *x <= 0 || *y <= 0 || facet < 0 || pmFacet->currentText().isEmpty())
        return;
    // Fractions are cut, not rounded: 1323.9 goes to tile 1323. ReadTileNumber's upper limit keeps
    // the value within the integer's range.
    const core::model::MapPoint target{qint64(std::trunc(*x)), qint64(std::trunc(*y))};
    mMap.HoldView();
    // A followed member would pull the view back at the next repaint.
    mMap.setFollowPlayer(nullptr);
    mMap.CenterOnPoint(target, facet);
    mMap.update();
    accept();
}

void wndGoTo::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    // The panel's image is 341 by 188, so the buttons, which start at 194, stand below it.
    g.drawImage(0, 0, finder::DarkPanel(QSize(width(), height() - kButtonStrip)));
}
