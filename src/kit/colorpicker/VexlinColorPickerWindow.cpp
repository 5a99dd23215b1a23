/*
 * Lets the user choose a colour from five pages, four channel sliders with typed values, or a hex
 * field. The preview swatch holds the current colour: each input sets it there, and its
 * ColorChange signal writes the sliders, labels and hex field back. Because setting an equal
 * colour does nothing, this circle comes to rest. In live mode the same signal passes the colour
 * on to the swatch that opened the window; otherwise that swatch gets it on OK. ShowColorPicker
 * must run before the buttons are used, as it records the caller and gives each button its role.
 */
#include "kit/colorpicker/VexlinColorPickerWindow.h"

#include "core/log/DebugLog.h"
#include "core/settings/SafeFile.h"
#include "kit/colorpicker/RecentColorsFile.h"
#include "kit/colorpicker/VexlinColorPicker.h"
#include "kit/colorpicker/VexlinColorPickerStrings.h"
#include "kit/colorpicker/VexlinColorPickerTabBar.h"
#include "kit/colorpicker/VexlinColorSpectrum.h"
#include "kit/colorpicker/VexlinColorWheel.h"
#include "kit/colorpicker/VexlinGradientSlider.h"
#include "kit/colors/VexlinColors.h"
#include "kit/colors/VexlinColorsNamed.h"
#include "kit/colors/VexlinColorsSystemAware.h"
#include "kit/listbox/KitGraphics.h"
#include "kit/listbox/VexlinListbox.h"
#include "kit/listbox/lbBody.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

using namespace core::settings;

namespace {

namespace Strings = VexlinColorPickerStrings;

// The tops of the red, green, blue and alpha rows, 22 pixels apart; the index is the channel
// number used throughout.
constexpr int kRowTops[4] = {61, 83, 105, 127};

// Black text on white, as the selector's fields have always been.
void makeField(QLineEdit* field)
{
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    field->setPalette(palette);
    field->setFrame(true);
}

// Channels are numbered 0 red, 1 green, 2 blue and 3 alpha; any other index also reads alpha.
int channel(Colour c, int index)
{
    switch (index) {
    case 0: return c.red();
    case 1: return c.green();
    case 2: return c.blue();
    default: return c.alpha();
    }
}

// The index must lie in 0..3, since it addresses the array directly. Setting channel 1 of (10, 20,
// 30, 0) to 200 gives (10, 200, 30, 0).
Colour withChannel(Colour c, int index, int value)
{
    int v[4] = {c.red(), c.green(), c.blue(), c.alpha()};
    v[index] = value;
    return Colour(v[0], v[1], v[2], v[3]);
}

} // namespace

VexlinColorPickerWindow::VexlinColorPickerWindow()
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // The title bar's close button therefore destroys the window, while OK and Cancel merely hide
    // it and keep its lists for the next call.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Strings::Title());
    setFixedSize(627, 293);
    buildControls();
    // Must follow buildControls, because loading fills the lists created there.
    Event_Opening();
}

VexlinColorPickerWindow::~VexlinColorPickerWindow() = default;

void VexlinColorPickerWindow::buildControls()
{
    gtbMain = new VexlinColorPickerTabBar(this);
    gtbMain->setGeometry(12, 15, 367, 33);
    PagePanel1 = new QStackedWidget(this);
    PagePanel1->setGeometry(12, 48, 367, 234);
    // The lists have to exist before the pages that take them are put together.
    buildLists();
    gcwWheel = new VexlinColorWheel;
    VexlinColorSpectrum1 = new VexlinColorSpectrum;
    // The platform list draws no border of its own; its page does.
    auto* recentPage = new QFrame;
    recentPage->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* recentLayout = new QVBoxLayout(recentPage);
    recentLayout->setContentsMargins(1, 1, 1, 1);
    recentLayout->addWidget(lstRecent);
    // The order is that of the tabs: the tab bar's index goes straight to setCurrentIndex. Adding
    // the pages also gives them their owner, as they were created without a parent.
    const QList<QWidget*> pages{recentPage, lstNamed, lstSys, gcwWheel, VexlinColorSpectrum1};
    for (QWidget* page : pages)
        PagePanel1->addWidget(page);
    PagePanel1->setCurrentIndex(0);

    StaticText1 = new QLabel(Strings::LabelSelectedColor(), this);
    StaticText1->setGeometry(391, 7, 229, 20);
    VexlinColorPicker1 = new VexlinColorPicker(this);
    VexlinColorPicker1->setGeometry(391, 26, 229, 26);
    VexlinColorPicker1->setShowInnerBorder(true);
    VexlinColorPicker1->setInnerBorderColor(Colour(255, 254, 254));
    VexlinColorPicker1->setShowOuterBorder(true);
    VexlinColorPicker1->setOuterBorderColor(Colour(0, 0, 0));
    VexlinColorPicker1->setShowGlare(false);
    VexlinColorPicker1->setBrightness(150);
    VexlinColorPicker1->setRealTime(true);
    VexlinColorPicker1->setFocusPolicy(Qt::NoFocus);
    // The preview opening the selector would serve itself: its clicks do nothing.
    VexlinColorPicker1->Click = [] { return true; };

    const QString captions[4] = {Strings::LabelRed(), Strings::LabelGreen(), Strings::LabelBlue(),
                                 Strings::LabelAlpha()};
    const Colour rightColours[4] = {Colour(251, 0, 6), Colour(34, 255, 8), Colour(0, 0, 254),
                                    Colour(0, 0, 0, 255)};
    for (int i = 0; i < 4; ++i) {
        channelCaptions[i] = new QLabel(captions[i], this);
        channelCaptions[i]->setGeometry(391, kRowTops[i], 73, 20);

        colorSlider[i] = new VexlinGradientSlider(this);
        colorSlider[i]->setGeometry(469, kRowTops[i] + 3, 105, 16);
        colorSlider[i]->setValue(0);
        colorSlider[i]->setColorLeft(Colour(0, 0, 0));
        colorSlider[i]->setColorRight(rightColours[i]);
        colorSlider[i]->setSliderColor(Colour(0, 0, 0));
        // Connected after the starting value is set, because the handler writes the label and
        // reads all four sliders, and during this loop some of them do not exist yet. The index is
        // captured by value, so each slider keeps its own channel.
        connect(colorSlider[i], &VexlinGradientSlider::ValueChange, this,
                [this, i](int value) { colorSlider_ValueChange(i, value); });

        colorLabel[i] = new QLabel(QStringLiteral("0"), this);
        colorLabel[i]->setGeometry(579, kRowTops[i], 41, 20);
        colorLabel[i]->setCursor(Qt::IBeamCursor);
        // A plain label has no click signal, so the window watches its mouse events in
        // eventFilter.
        colorLabel[i]->installEventFilter(this);

        // The field lies over the label in the same place; one of the two is shown at a time.
        colorField[i] = new QLineEdit(this);
        colorField[i]->setGeometry(579, kRowTops[i], 41, 22);
        makeField(colorField[i]);
        colorField[i]->hide();
        colorField[i]->installEventFilter(this);
    }

    StaticText5 = new QLabel(Strings::LabelHexValue(), this);
    StaticText5->setGeometry(391, 218, 73, 20);
    fldHex = new QLineEdit(QStringLiteral("#000000"), this);
    fldHex->setGeometry(469, 216, 147, 22);
    makeField(fldHex);
    fldHex->installEventFilter(this);

    btnClose[0] = new QPushButton(Strings::ButtonOK(), this);
    btnClose[0]->setGeometry(444, 258, 80, 22);
    btnClose[1] = new QPushButton(Strings::ButtonCancel(), this);
    btnClose[1]->setGeometry(536, 258, 80, 22);
    for (int i = 0; i < 2; ++i)
        connect(btnClose[i], &QPushButton::clicked, this, [this, i] { btnClose_Pressed(i); });

    // Connected once the sliders, labels and hex field exist, as the handler writes to all of
    // them.
    connect(VexlinColorPicker1, &VexlinColorPicker::ColorChange, this,
            &VexlinColorPickerWindow::VexlinColorPicker1_ColorChange);
    connect(gcwWheel, &VexlinColorWheel::Changed, VexlinColorPicker1, &VexlinColorPicker::setColorValue);
    connect(VexlinColorSpectrum1, &VexlinColorSpectrum::Changed, VexlinColorPicker1,
            &VexlinColorPicker::setColorValue);
    connect(gtbMain, &VexlinColorPickerTabBar::Changed, PagePanel1, &QStackedWidget::setCurrentIndex);
}

void VexlinColorPickerWindow::buildLists()
{
    lstRecent = new lbBody;
    // LoadColors starts a new row after nine colours, so the two numbers must stay equal.
    lstRecent->setColumnCount(9);
    lstRecent->setDefaultRowHeight(30);
    lstRecent->setHasVerticalScrollbar(true);
    lstRecent->setHasHorizontalScrollbar(false);
    lstRecent->setScrollbarsAutoHide(true);
    lstRecent->setAllowFocusRing(false);
    lstRecent->setSelectionType(lbBody::SelectSingle);
    lstRecent->setRequiresSelection(false);
    lstRecent->notify.CellPressed = [this](qint64 row, qint64 column, int, int) {
        return lstRecent_CellPressed(row, column);
    };
    lstRecent->notify.PaintCellBackground = [this](KitGraphics& g, qint64 row, qint64 column) {
        return lstRecent_PaintCellBackground(g, row, column);
    };

    lstNamed = new VexlinListbox;
    lstSys = new VexlinListbox;
    // The named and the system list share their setup and handlers; each lambda captures its list
    // so that the handler knows which one to read.
    for (VexlinListbox* list : {lstNamed, lstSys}) {
        list->setColumnCount(2);
        list->setColumnWidths(QStringLiteral("30"));
        list->setDefaultRowHeight(30);
        list->setHasHeading(false);
        list->setAlternateRowColors(true);
        list->setBorder(true);
        list->setScrollbarVertical(true);
        list->setScrollbarHorizontal(false);
        list->setAutoHideScrollBars(true);
        list->setTabStop(false);
        list->setAllowFocus(false);
        list->setAllowFocusRing(false);
        list->HoverEffect = VexlinListbox::HoverEffects::Highlight;
        list->setSelectionType(0);
        list->setSortedColumn(-1);
        list->setTextFont(QStringLiteral("System"));
        list->events.CellBackgroundPaint = [this, list](KitGraphics& g, qint64 row, qint64 column) {
            return lstColors_CellBackgroundPaint(list, g, row, column);
        };
        list->events.CellClick = [this, list](qint64 row, qint64, int, int) { return lstColors_CellClick(list, row); };
    }
}

void VexlinColorPickerWindow::Event_Opening()
{
    LoadRecentColors();
    LoadNamedColors();
    LoadSystemColors();
}

// Serves any swatch, and a null caller too: the buttons are then those of the deferred mode and
// the preview keeps its colour.
void VexlinColorPickerWindow::ShowColorPicker(VexlinColorPicker* caller)
{
    mMyCaller = caller;
    // A live caller already has each picked colour, so one button is enough: the right one becomes
    // OK and the left one, now Cancel, is hidden. A deferred caller sees OK on the left and Cancel
    // on the right.
    const bool live = caller && caller->RealTime();
    // Each call sets both buttons anew: the window may have served a swatch of the other mode.
    if (live) {
        btnClose[0]->hide();
        btnClose[0]->setText(Strings::ButtonCancel());
        mCancelButton = btnClose[0];
        btnClose[1]->show();
        btnClose[1]->setText(Strings::ButtonOK());
        mDefaultButton = btnClose[1];
    } else {
        btnClose[0]->show();
        btnClose[0]->setText(Strings::ButtonOK());
        mDefaultButton = btnClose[0];
        btnClose[1]->show();
        btnClose[1]->setText(Strings::ButtonCancel());
        mCancelButton = btnClose[1];
    }
    btnClose[0]->setDefault(mDefaultButton == btnClose[0]);
    btnClose[1]->setDefault(mDefaultButton == btnClose[1]);
    // With a live caller this may raise ColorChange and hand the colour straight back, which ends
    // there because the caller already has it.
    if (caller)
        VexlinColorPicker1->setColorValue(caller->ColorValue());

    QWidget* owner = caller ? caller->window() : nullptr;
    // A swatch inside this window must not make the window its own parent, and an unchanged owner
    // needs no call. setParent replaces the window flags, hence passing the present ones, and
    // hides the window, so show() has to come after it.
    if (owner != this && owner != parentWidget())
        setParent(owner, windowFlags());
    show();
    raise();
    activateWindow();
}

// The colour is copied first, so all controls are written from one value even if a slider's
// ValueChange sets the preview during the loop.
void VexlinColorPickerWindow::VexlinColorPicker1_ColorChange()
{
    const Colour colour = VexlinColorPicker1->ColorValue();
    for (int i = 0; i < 4; ++i)
        colorSlider[i]->setValue(channel(colour, i));
    for (int i = 0; i < 4; ++i)
        colorLabel[i]->setText(QString::number(channel(colour, i)));
    fldHex->setText(VexlinColors::toHex(colour));
    // Passed on only with a caller in live mode, and not while a handover is already running.
    if (mMyCaller && mMyCaller->RealTime() && !isUpdating)
        handOverToCaller(colour);
}

// A change the caller makes back from its own handler is shown here but not handed over again.
void VexlinColorPickerWindow::handOverToCaller(Colour colour)
{
    isUpdating = true;
    // The destructor clears the flag on every way out, an exception included; left set, it would
    // stop all later handovers.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{isUpdating};
    mMyCaller->setColorValue(colour);
}

// Builds the colour from the four sliders rather than from the preview: with sliders at 10, 20, 30
// and 0, moving green to 200 sets (10, 200, 30, 0).
void VexlinColorPickerWindow::colorSlider_ValueChange(int index, int value)
{
    colorLabel[index]->setText(QString::number(value));
    VexlinColorPicker1->setColorValue(Colour(colorSlider[0]->Value(), colorSlider[1]->Value(),
                                             colorSlider[2]->Value(), colorSlider[3]->Value()));
}

// Swaps the label for its field, filled with the number shown and selected whole so that typing
// replaces it.
void VexlinColorPickerWindow::colorLabel_MouseUp(int index)
{
    colorLabel[index]->hide();
    colorField[index]->setText(colorLabel[index]->text());
    colorField[index]->show();
    colorField[index]->setFocus();
    colorField[index]->selectAll();
}

// The label still holds the channel's current number, so showing it again is all that undoing
// takes.
void VexlinColorPickerWindow::CustomValCancel(int index)
{
    colorField[index]->hide();
    colorLabel[index]->show();
}

// A typed value is a number, its fraction dropped and held to 0..255 (a huge one too).
void VexlinColorPickerWindow::CustomValCommit(int index)
{
    // Closing the field first leaves its text readable below, and text that is no number simply
    // ends with the old value on display.
    CustomValCancel(index);
    bool ok = false;
    const double typed = colorField[index]->text().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(typed))
        return;
    // Clamped before the conversion, so the int cannot overflow: "12.9" gives 12, "-5" gives 0 and
    // "1e3" gives 255.
    const int value = int(std::clamp(std::trunc(typed), 0.0, 255.0));
    VexlinColorPicker1->setColorValue(withChannel(VexlinColorPicker1->ColorValue(), index, value));
}

// If the text yields the colour the preview already has, nothing happens and the field keeps what
// was typed.
void VexlinColorPickerWindow::fldHex_FocusLost()
{
    VexlinColorPicker1->setColorValue(VexlinColors::FromHex(fldHex->text()));
}

// The caption decides and not the index, because ShowColorPicker swaps the roles: OK is button 0
// in deferred mode and button 1 in live mode.
void VexlinColorPickerWindow::btnClose_Pressed(int index)
{
    const QString caption = btnClose[index]->text();
    if (caption.compare(Strings::ButtonOK(), Qt::CaseInsensitive) == 0) {
        // Return reaches OK with the typed text not yet read; a black preview that never
        // changed has no hex text of its own yet, so the colour's is recorded.
        fldHex_FocusLost();
        // The newest colour goes to the front. Repeats are dropped before saving, so the file and
        // the grid both get the shortened list.
        RecentColors.insert(0, VexlinColors::toHex(VexlinColorPicker1->ColorValue()));
        KillDupesRecent();
        SaveRecentColors();
        LoadColors();
        // A deferred caller receives its colour here; for a live one that already has it, the call
        // does nothing.
        if (mMyCaller)
            mMyCaller->setColorValue(VexlinColorPicker1->ColorValue());
        hide();
    } else if (caption.compare(Strings::ButtonCancel(), Qt::CaseInsensitive) == 0) {
        hide();
    }
}

// Handles the labels' clicks and the fields' keys and focus. Returning true stops an event here;
// all others go on to their widget.
bool VexlinColorPickerWindow::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < 4; ++i) {
        if (watched == colorLabel[i]) {
            if (event->type() == QEvent::MouseButtonPress)
                return true;
            if (event->type() == QEvent::MouseButtonRelease) {
                colorLabel_MouseUp(i);
                return true;
            }
        } else if (watched == colorField[i]) {
            if (event->type() == QEvent::KeyPress) {
                const int key = static_cast<QKeyEvent*>(event)->key();
                // Return has to stop here: passed on, it would reach keyPressEvent, press OK and
                // close the window while a single channel was being typed.
                if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                    CustomValCommit(i);
                    return true;
                }
                // Escape likewise drops the entry alone, where keyPressEvent would press Cancel.
                if (key == Qt::Key_Escape) {
                    CustomValCancel(i);
                    return true;
                }
            } else if (event->type() == QEvent::FocusOut && colorField[i]->isVisible()) {
                // Leaving the field by mouse or Tab discards the typed text; Return is what
                // commits it.
                CustomValCancel(i);
            }
        }
    }
    // Unlike the channel fields, the hex field takes over its text when it loses the focus.
    if (watched == fldHex && event->type() == QEvent::FocusOut)
        fldHex_FocusLost();
    if (watched == fldHex && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            fldHex_FocusLost(); // then on to the default button
    }
    return QWidget::eventFilter(watched, event);
}

// Return and Enter press the default button, Escape the cancel button.
void VexlinColorPickerWindow::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mDefaultButton) {
        mDefaultButton->click();
        return;
    }
    // click() also works on a hidden button, so Escape closes the window in live mode, where
    // Cancel is not shown. The caller keeps the last colour it was handed.
    if (key == Qt::Key_Escape && mCancelButton) {
        mCancelButton->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool VexlinColorPickerWindow::isBelow(int count, const QString& text) const
{
    return RecentColorsFile::isBelow(RecentColors, count, text);
}

Colour VexlinColorPickerWindow::HexToRGB(const QString& text)
{
    return RecentColorsFile::HexToRGB(text);
}

// Fills the grid from the file at opening; without any lines the list and the grid stay untouched.
void VexlinColorPickerWindow::LoadRecentColors()
{
    const RecentColorsFile::Loaded loaded = RecentColorsFile::Read(RecentColorsFile::FilePath());
    // Remembered until the first save, which sets the damaged file aside before writing.
    mKeepBadFile = loaded.damaged;
    if (loaded.damaged)
        core::log::LogMessage(QStringLiteral("Could not read the recent colours file"));
    if (loaded.lines.isEmpty())
        return;
    RecentColors = loaded.lines;
    RemoveNil();
    KillDupesRecent();
    LoadColors();
}

void VexlinColorPickerWindow::RemoveNil()
{
    RecentColorsFile::RemoveNil(RecentColors);
}

void VexlinColorPickerWindow::KillDupesRecent()
{
    RecentColorsFile::KillDupesRecent(RecentColors);
}

// A failed write is logged; the colour is handed over all the same.
void VexlinColorPickerWindow::SaveRecentColors()
{
    RemoveNil();
    const QString path = RecentColorsFile::FilePath();
    if (path.isEmpty())
        return;
    // The copy has to be made before the write replaces the contents. Clearing the flag limits it
    // to one, since the file is then this window's own.
    if (mKeepBadFile) {
        SafeFile::keepBadCopy(path);
        mKeepBadFile = false;
    }
    QString error;
    if (!SafeFile::write(path, RecentColorsFile::Encode(RecentColors), &error))
        core::log::LogMessage(QStringLiteral("Could not save the recent colours: ") + error);
}

// Rebuilds the whole grid from RecentColors. Each cell keeps its colour as hex text in its style
// tag, where recentTag finds it for painting and clicks.
void VexlinColorPickerWindow::LoadColors()
{
    RemoveNil();
    lstRecent->RemoveAllRows();
    if (RecentColors.isEmpty())
        return;
    lstRecent->AddRow({QString()});
    qint64 column = 0;
    for (int i = 0; i < RecentColors.size(); ++i) {
        lstRecent->MakeStyleSlot(lstRecent->LastRowIndex(), column).tag = RecentColors[i];
        ++column;
        // A new row is added only when a colour is left for it: 9 colours fill one row, the tenth
        // opens a second, and 18 end without an empty third.
        if (column == 9 && i + 1 < RecentColors.size()) {
            lstRecent->AddRow({QString()});
            column = 0;
        }
    }
}

void VexlinColorPickerWindow::LoadNamedColors()
{
    // Held in a local so that the dictionary outlives the loop over its entries.
    const auto named = VexlinColors::Named::toDictionary();
    lstNamed->LockUpdate(true);
    for (const auto& [name, colour] : named.entries()) {
        lstNamed->AddRow(QString());
        // The colour travels as the tag of column 0, which the paint and click handlers read back
        // with value<Colour>(); column 1 holds the name.
        lstNamed->CellTag(lstNamed->LastIndex(), 0, QVariant::fromValue(colour));
        lstNamed->Cell(lstNamed->LastIndex(), 1, name);
    }
    lstNamed->LockUpdate(false);
}

void VexlinColorPickerWindow::LoadSystemColors()
{
    const auto system = VexlinColors::SystemAware::toDictionary();
    lstSys->LockUpdate(true);
    for (const auto& [key, colour] : system.entries()) {
        lstSys->AddRow(QString());
        lstSys->CellTag(lstSys->LastIndex(), 0, QVariant::fromValue(colour));
        // System colours are listed under their keys, so the words are spaced apart for display.
        lstSys->Cell(lstSys->LastIndex(), 1, SpacedName(key));
    }
    lstSys->LockUpdate(false);
}

// A capital with the capitals after it that are each followed by a capital or the end is one
// match; every match gets a space in front.
QString VexlinColorPickerWindow::SpacedName(const QString& key)
{
    // The lookahead leaves a capital that starts a lower-case word to the next match: "ABCName"
    // matches "ABC" and then "N", giving "ABC Name", while "UseRGB" gives "Use RGB".
    static const QRegularExpression word(QStringLiteral("(?-i)[A-Z](?:[A-Z](?![^A-Z]))*"));
    QString spaced;
    qsizetype done = 0;
    auto matches = word.globalMatch(key);
    while (matches.hasNext()) {
        const auto match = matches.next();
        // The text between two matches is copied as it stands, then the space and the match.
        spaced += key.mid(done, match.capturedStart() - done) + QLatin1Char(' ') + match.captured();
        done = match.capturedEnd();
    }
    spaced += key.mid(done);
    // A key that begins with a capital has gained a leading space, which is trimmed here.
    return spaced.trimmed();
}

void VexlinColorPickerWindow::DrawGrid(KitGraphics& g, int left) const
{
    VexlinGradientSlider::DrawGrid(g.painter(), int(g.Width()), int(g.Height()), left, devicePixelRatioF());
}

// The grid goes first so that it shows through a transparent colour. The dividing lines come last,
// on the cell's right and bottom edges, or the fill would cover them.
void VexlinColorPickerWindow::DrawColorCell(KitGraphics& g, Colour colour) const
{
    DrawGrid(g, 0);
    g.setDrawingColor(colour);
    g.FillRectangle(0, 0, g.Width(), g.Height());
    g.setDrawingColor(VexlinColors::SystemAware::BevelDark());
    g.DrawLine(g.Width() - 1, 0, g.Width() - 1, g.Height());
    g.DrawLine(0, g.Height() - 1, g.Width() - 1, g.Height() - 1);
}

// A cell without a style slot or tag gives an empty text, which the callers take as holding no
// colour.
QString VexlinColorPickerWindow::recentTag(qint64 row, qint64 column) const
{
    const CellStyle* slot = lstRecent->StyleSlot(row, column);
    return slot && slot->tag ? slot->tag->toString() : QString();
}

// An empty cell after the last colour picks nothing.
bool VexlinColorPickerWindow::lstRecent_CellPressed(qint64 row, qint64 column)
{
    if (row < 0 || row > lstRecent->LastRowIndex())
        return false;
    const QString tag = recentTag(row, column);
    if (tag.isEmpty())
        return false;
    // Remembered for the paint handler, which frames this cell.
    SelRow = row;
    SelColumn = column;
    VexlinColorPicker1->setColorValue(HexToRGB(tag));
    return false;
}

bool VexlinColorPickerWindow::lstRecent_PaintCellBackground(KitGraphics& g, qint64 row, qint64 column)
{
    // Rows below the last one hold no cells to look up, so nothing is drawn for them.
    if (row > lstRecent->LastRowIndex())
        return true;
    const QString tag = recentTag(row, column);
    if (!tag.isEmpty())
        DrawColorCell(g, HexToRGB(tag));
    if (row == SelRow && column == SelColumn) {
        // The frame's colour is derived from the cell's own so that it stands out against it.
        g.setDrawingColor(VexlinColors::ComplementReadable(HexToRGB(tag)));
        g.DrawRectangle(1, 1, g.Width() - 3, g.Height() - 3);
    }
    return true;
}

bool VexlinColorPickerWindow::lstColors_CellBackgroundPaint(VexlinListbox* list, KitGraphics& g, qint64 row,
                                                            qint64 column)
{
    // Only the swatch column of an existing row is painted here; true is returned just for that
    // case.
    if (row >= list->ListCount() || column != 0)
        return false;
    DrawColorCell(g, list->CellTag(row, 0).value<Colour>());
    return true;
}

// Whichever column was clicked, the row's colour; the list then selects the row as usual.
bool VexlinColorPickerWindow::lstColors_CellClick(VexlinListbox* list, qint64 row)
{
    // The row is checked because a tag can be read only from a row that exists.
    if (row >= 0 && row < list->ListCount())
        VexlinColorPicker1->setColorValue(list->CellTag(row, 0).value<Colour>());
    return false;
}
