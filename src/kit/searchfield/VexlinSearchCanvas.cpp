/*
 * Draws a capsule-shaped search box and serves the QLineEdit laid over it. Event_Paint sizes
 * picBuffer, and Repaint_ draws the capsule, the glass, the cross and the border into it, cuts it
 * to shape and hands its colours to the field. Once setField listens to a field, a key press is
 * noted in LastKeyPress before the text changes, and TextChangeHandler consults it before
 * completing from AutoCompleteValues. Event_MouseUp tests clicks against the cross's bounds from
 * the last painting. When the window closes, the field is let go and events.Close is called once.
 */
#include "kit/searchfield/VexlinSearchCanvas.h"

#include "kit/KitKeys.h"
#include "kit/KitPictures.h"
#include "kit/colors/VexlinColorsSystemAware.h"
#include "kit/searchfield/SearchCompletion.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

using namespace core::settings;

VexlinSearchCanvas::VexlinSearchCanvas(QWidget* parent) : Vexlinor::BaseCanvas(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

VexlinSearchCanvas::~VexlinSearchCanvas()
{
    detach();
}

double VexlinSearchCanvas::Scale() const
{
    // An override of 0 or less means there is none.
    return mScaleOverride > 0 ? mScaleOverride : ScaleFactor();
}

// ---- appearance -------------------------------------------------------------------------

void VexlinSearchCanvas::setShowMagnifyingGlass(bool on)
{
    mShowMagnifyingGlass = on;
    update();
}

void VexlinSearchCanvas::setShowClearButton(bool on)
{
    mShowClearButton = on;
    update();
}

void VexlinSearchCanvas::setAntiAlias(bool on)
{
    mAntiAlias = on;
    update();
}

Colour VexlinSearchCanvas::Darken(Colour c, qint64 amount)
{
    // Clamping keeps a channel in range: 20 taken from 10 gives 0, not -10.
    auto channel = [amount](int v) { return int(std::clamp<qint64>(v - amount, 0, 255)); };
    return Colour(channel(c.red()), channel(c.green()), channel(c.blue()), 0);
}

Colour VexlinSearchCanvas::Lighten(Colour c, qint64 amount)
{
    auto channel = [amount](int v) { return int(std::clamp<qint64>(v + amount, 0, 255)); };
    return Colour(channel(c.red()), channel(c.green()), channel(c.blue()), c.alpha());
}

QImage VexlinSearchCanvas::gsNewPicture(qint64 width, qint64 height)
{
    // The clamp comes before the narrowing to int, so a negative size becomes 0 and a huge one
    // INT_MAX instead of wrapping round.
    return KitPictures::gsNewPicture(int(std::clamp<qint64>(width, 0, INT_MAX)), int(std::clamp<qint64>(height, 0, INT_MAX)));
}

QImage VexlinSearchCanvas::gsNewMask(qint64 width, qint64 height)
{
    return KitPictures::gsNewMask(int(std::clamp<qint64>(width, 0, INT_MAX)), int(std::clamp<qint64>(height, 0, INT_MAX)));
}

void VexlinSearchCanvas::Event_Paint(QPainter& g)
{
    const double s = Scale();
    // The buffer is measured in scaled pixels: at scale 2, a box of 200 by 22 gets a picture of
    // 400 by 44. It is made anew only when that size changes, but its content is redrawn at each
    // painting.
    const int W = int(width() * s);
    const int H = int(height() * s);
    if (picBuffer.isNull() || picBuffer.width() != W || picBuffer.height() != H)
        picBuffer = gsNewPicture(W, H);
    Repaint_();
    DrawBuffer(g, picBuffer);
}

namespace {
// The capsule: a rectangle whose ends are half circles as high as it is.
void fillCapsule(QImage& picture, Colour colour)
{
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    KitGraphics g(p, picture.width(), picture.height());
    g.setDrawingColor(colour);
    g.FillRoundRectangle(0, 0, picture.width(), picture.height(), picture.height(), picture.height());
}

// A mask in the form Qt applies fastest: opaque where the mask would be black, clear where it
// would be white. Applying it keeps a picture only where it is opaque.
QImage clearPicture(int width, int height)
{
    // QPainter cannot begin on an image without pixels, hence at least one each way.
    QImage picture(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    return picture;
}

void keepWhereOpaque(QImage& picture, const QImage& shape)
{
    QPainter p(&picture);
    // DestinationIn multiplies the picture by the shape's alpha, so pixels half covered at the
    // smoothed edge stay half transparent.
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, shape);
}
} // namespace

void VexlinSearchCanvas::ensureShapes() const
{
    // The capsule's shape and its outline depend on the size only: made when it changes.
    if (mCapsuleShape.size() == picBuffer.size())
        return;
    // The size test looks at mCapsuleShape alone, so both shapes have to be remade together.
    const int W = picBuffer.width();
    const int H = picBuffer.height();
    mCapsuleShape = clearPicture(W, H);
    fillCapsule(mCapsuleShape, Colour(0, 0, 0));
    mOutlineShape = clearPicture(W, H);
    QPainter p(&mOutlineShape);
    p.setRenderHint(QPainter::Antialiasing);
    KitGraphics g(p, W, H);
    g.setPenSize(1);
    g.setDrawingColor(Colour(0, 0, 0));
    g.DrawRoundRectangle(0, 0, W, H, H, H);
}

void VexlinSearchCanvas::Repaint_()
{
    if (picBuffer.isNull())
        return;
    const int W = picBuffer.width();
    const int H = picBuffer.height();
    const double s = Scale();

    ensureShapes();

    // The back colour is settled before any drawing, because the glass, the cross, the border and
    // the field's palette all derive from it.
    myBackColor = Colour(255, 255, 255);
    if (VexlinColors::SystemAware::IsDarkMode(false))
        myBackColor = Lighten(Colour::fromQColor(palette().color(QPalette::Window)), 50);
    picBuffer.fill(Qt::white);
    fillCapsule(picBuffer, myBackColor);

    QPainter p(&picBuffer);
    if (mShowMagnifyingGlass) {
        const QImage glass = DrawMagGlass();
        p.drawImage(QPointF(6 * s, H / 2.0 - glass.height() / 2.0), glass);
    }
    if (mShowClearButton) {
        const QImage cross = DrawClearButton();
        // These bounds are in buffer pixels, not widget units. At scale 1, with W 200 and H 22, a
        // cross of 8 by 8 stands at x 186 and y 7.
        mClearBounds = QRectF(W - 6 * s - cross.width(), H / 2.0 - cross.height() / 2.0, cross.width(), cross.height());
        p.drawImage(mClearBounds->topLeft(), cross);
    } else {
        // Without bounds Event_MouseUp ignores the click, so a cross that is not shown cannot
        // clear the field.
        mClearBounds.reset();
    }
    p.drawImage(0, 0, DrawBorder());
    // This painter has to end before keepWhereOpaque opens its own on the same picture.
    p.end();
    keepWhereOpaque(picBuffer, mCapsuleShape);
    matchFieldColours();
}

QImage VexlinSearchCanvas::DrawBorder() const
{
    const int W = picBuffer.width();
    const int H = picBuffer.height();
    ensureShapes();
    if (mBorderPicture.size() != picBuffer.size())
        mBorderPicture = gsNewPicture(W, H);
    {
        QPainter p(&mBorderPicture);
        // The picture is reused and was left transparent outside the outline by the last call.
        // Source replaces those pixels, alpha included, instead of blending with them. The block
        // closes this painter before the cut below opens another.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        KitGraphics g(p, W, H);
        DrawGradient(g, Darken(myBackColor, 20), Colour::fromQColor(palette().color(QPalette::Dark)), true);
    }
    keepWhereOpaque(mBorderPicture, mOutlineShape);
    return mBorderPicture;
}

void VexlinSearchCanvas::DrawGradient(KitGraphics& g, Colour first, Colour second, bool byRows)
{
    const double w = g.Width();
    const double h = g.Height();
    const double extent = byRows ? h : w;
    // As n falls, the colour moves from first at the far end to second at row or column 0. With a
    // height of 20, row 5 has near 0.75: three quarters of second and one quarter of first. The
    // line at n = extent lies just outside the drawing.
    for (int n = int(extent); n >= 0; --n) {
        const double near = extent > 0 ? (extent - n) / extent : 1;
        const double far = extent > 0 ? n / extent : 0;
        auto mix = [&](int b, int a) { return int(near * b + far * a); };
        g.setDrawingColor(Colour(mix(second.red(), first.red()), mix(second.green(), first.green()),
                                 mix(second.blue(), first.blue()), 0));
        // A line one pixel wide: the row (or column) n, filled.
        if (byRows)
            g.FillRectangle(0, n, w, 1);
        else
            g.FillRectangle(n, 0, 1, h);
    }
}

Colour VexlinSearchCanvas::glyphColour() const
{
    // All three channels have to be 126 or less: a background of 120, 120, 127 already counts as
    // light and gets black glyphs.
    const bool darkBackground = myBackColor.red() <= 126 && myBackColor.green() <= 126 && myBackColor.blue() <= 126;
    return darkBackground ? Colour(255, 255, 255) : Colour(0, 0, 0);
}

QImage VexlinSearchCanvas::DrawMagGlass() const
{
    const double s = Scale();
    // The layout is in units of s: the circle spans 0 to 10 and the handle runs from 8 to 11
    // within a square of 14. At scale 2 that makes a square of 28 with the handle ending at 22.
    QImage picture = gsNewPicture(qint64(14 * s), qint64(14 * s));
    picture.fill(myBackColor.toQColor());
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    KitGraphics g(p, picture.width(), picture.height());
    g.setDrawingColor(glyphColour());
    g.setPenSize(2 * s);
    g.DrawOval(0, 0, 10 * s, 10 * s);
    p.setPen(QPen(glyphColour().toQColor(), 2 * s, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(8 * s, 8 * s), QPointF(11 * s, 11 * s));
    return picture;
}

QImage VexlinSearchCanvas::DrawClearButton() const
{
    const double s = Scale();
    QImage picture = gsNewPicture(qint64(8 * s), qint64(8 * s));
    picture.fill(myBackColor.toQColor());
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const double P = 2 * s;
    const double w = picture.width();
    const double h = picture.height();
    p.setPen(QPen(glyphColour().toQColor(), P, Qt::SolidLine, Qt::FlatCap));
    // The strokes start half a pen width outside the picture, so its edge cuts off their flat ends
    // and they reach into the corners.
    p.drawLine(QPointF(-P / 2, -P / 2), QPointF(w, h));
    p.drawLine(QPointF(-P / 2, h - P / 2), QPointF(w - P / 2, -P / 2));
    return picture;
}

void VexlinSearchCanvas::matchFieldColours()
{
    // The field stands on the capsule: it takes the capsule's colours, so it shows no box.
    if (!mField)
        return;
    QPalette palette = mField->palette();
    palette.setColor(QPalette::Base, myBackColor.toQColor());
    palette.setColor(QPalette::Text, glyphColour().toQColor());
    // This runs within each painting, so an equal palette is not set again: that could bring on
    // needless change events and repaints.
    if (palette != mField->palette())
        mField->setPalette(palette);
}

// ---- the hosted field -------------------------------------------------------------------

void VexlinSearchCanvas::detach()
{
    // Letting go twice, or of a field never listened to, is harmless.
    QObject::disconnect(mTextChanged);
    mTextChanged = {};
    if (mField && mListening)
        mField->removeEventFilter(this);
    mListening = false;
}

void VexlinSearchCanvas::setField(QLineEdit* field)
{
    // The field given before is let go whatever HandleEvents says now, so that no field the
    // box no longer hosts is still completed.
    detach();
    mField = field;
    if (field && HandleEvents) {
        // The connection is kept so that detach can end exactly this one; Qt drops it by itself
        // when the field or the canvas is destroyed.
        mTextChanged = connect(field, &QLineEdit::textChanged, this, [this, field] { TextChangeHandler(field); });
        field->installEventFilter(this);
        mListening = true;
    }
    // The field is laid out even when HandleEvents is off and nothing listens to it.
    SyncField();
}

void VexlinSearchCanvas::SyncField()
{
    if (!mField)
        return;
    // The position starts from the canvas's own x() and y(), which fits a field that shares the
    // canvas's parent. With x 10, width 200 and both glyphs shown, the field starts at 30 and is
    // 164 wide.
    int left = x();
    int w = width();
    if (mShowMagnifyingGlass) {
        left += 20;
        w -= 20;
    }
    if (mShowClearButton)
        w -= 16;
    mField->setGeometry(left, mField->y(), w, height() - 4);
    // The height is read back because the field's own size limits may have altered what
    // setGeometry asked for, and centring needs the real one. For a canvas of height 22 at y 0, a
    // field 18 high lands at 3.
    const int fieldHeight = mField->height();
    mField->move(left, int(y() + height() * 0.5 - fieldHeight * 0.5 + 1));
    mField->setFrame(false);
    mField->setAttribute(Qt::WA_MacShowFocusRect, false);
    mField->raise();
    matchFieldColours();
}

bool VexlinSearchCanvas::eventFilter(QObject* watched, QEvent* event)
{
    // The filter runs before the field handles the key, so LastKeyPress is already up to date when
    // the text changes.
    if (watched == mField && event->type() == QEvent::KeyPress) {
        const QString key = KitKeys::KeyText(static_cast<QKeyEvent*>(event));
        if (!key.isEmpty() && KeyDownHandler(mField, key))
            return true;
    }
    // A Close only notes the wish. A Hide counts as closing only after such a note, so a window
    // that is merely hidden keeps its box listening.
    if (watched == mWindow && event->type() == QEvent::Close)
        closeAsked();
    else if (watched == mWindow && event->type() == QEvent::Hide && mCloseAsked)
        closing();
    return Vexlinor::BaseCanvas::eventFilter(watched, event);
}

bool VexlinSearchCanvas::KeyDownHandler(QLineEdit* field, const QString& key)
{
    LastKeyPress = key.isEmpty() ? 0 : key.at(0).unicode();
    if (LastKeyPress == 9) {
        // Tab takes over a completion: with "ple" selected in "apple", the caret moves from 2 to 5
        // and the selection goes. Without a selection Tab is passed on.
        if (mAutoComplete && field->hasSelectedText()) {
            field->setCursorPosition(field->selectionStart() + int(field->selectedText().size()));
            return true;
        }
        return false;
    }
    if (LastKeyPress == 3 || LastKeyPress == 13) {
        if (events.DoSearch)
            events.DoSearch(field->text());
        // The search does not consume the key, so the field still handles it.
        return false;
    }
    return false;
}

namespace {
qint64 selectionStartOf(const QLineEdit* field)
{
    // With text selected, the start of the selection counts as the place of typing, wherever the
    // caret stands.
    return field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
}

// Selects `length` characters from `start`, with the caret at the start, so that typing on
// replaces them.
void selectFrom(QLineEdit* field, qint64 start, qint64 length)
{
    // QLineEdit puts the caret at start plus length, so a negative length leaves it in front. For
    // start 2 and length 3 the call is setSelection(5, -3), with the caret at 2.
    if (length > 0)
        field->setSelection(int(start + length), -int(length));
    else
        field->setCursorPosition(int(start));
}
} // namespace

// Mode 0 completes the whole text, mode 1 only the word before the caret. After Backspace (8)
// nothing is completed, or the letters just deleted would come straight back.
void VexlinSearchCanvas::TextChangeHandler(QLineEdit* field)
{
    // The completion's own writes change the text too; they are not completed again.
    if (mCompleting || !mAutoComplete || LastKeyPress == 8)
        return;
    if (mAutoCompleteMode == 0) {
        if (AutoCompleteValues.isEmpty())
            return;
        const QString value = FindValue(field->text());
        if (value.isEmpty())
            return;
        // The position is read before setText, which drops the selection and moves the caret to
        // the end. The candidate replaces the text in its own letter case: "ap" becomes "Apple"
        // with "ple" selected.
        const qint64 ss = selectionStartOf(field);
        mCompleting = true;
        field->setText(value);
        selectFrom(field, ss, value.size() - ss);
        mCompleting = false;
    } else if (mAutoCompleteMode == 1) {
        // For "red ap" with the caret at 6, b is 4 and the word is "ap". The candidate "apple"
        // leaves "ple" to insert at 6, which gives "red apple" with the new letters selected. The
        // typed letters keep their case.
        const qint64 ss = selectionStartOf(field);
        const qint64 b = FindPreviousSpace();
        const QString word = field->text().mid(int(b), int(ss - b));
        if (word.isEmpty())
            return;
        const QString value = FindValue(word);
        const QString completion = value.isEmpty() ? QString() : value.right(value.size() - word.size());
        if (completion.isEmpty())
            return;
        QString text = field->text();
        text.insert(int(ss), completion);
        mCompleting = true;
        field->setText(text);
        selectFrom(field, ss, completion.size());
        mCompleting = false;
    }
}

QString VexlinSearchCanvas::FindValue(const QString& text) const
{
    return mIndex.FindValue(AutoCompleteValues, text);
}

qint64 VexlinSearchCanvas::FindPreviousSpace() const
{
    if (!mField)
        return 0;
    return SearchCompletion::FindPreviousSpace(mField->text(), selectionStartOf(mField));
}

// ---- the canvas's own notifications -----------------------------------------------------

void VexlinSearchCanvas::Event_Opening()
{
    mWindow = window();
    // Qt keeps a filter only once per object, so a second opening does not double the events.
    if (mWindow && mWindow != this)
        mWindow->installEventFilter(this);
}

bool VexlinSearchCanvas::Event_MouseDown(int, int)
{
    return true;
}

void VexlinSearchCanvas::Event_MouseUp(int x, int y)
{
    if (!mClearBounds)
        return;
    const double s = Scale();
    // The click arrives in widget units and is scaled to match the bounds: at scale 2, a click at
    // 95, 11 is tested as 190, 22. The edges count as inside.
    const QPointF at(x * s, y * s);
    const QRectF& r = *mClearBounds;
    if (at.x() < r.left() || at.x() > r.right() || at.y() < r.top() || at.y() > r.bottom())
        return;
    // A ClearClicked that returns true has dealt with the click, and the text stays. Without a
    // handler, or on false, the field is emptied.
    const bool handled = events.ClearClicked && events.ClearClicked();
    if (mField && !handled)
        mField->setText(QString());
}

// The window hears of a close before it decides on it; an accepted close hides the window
// before control returns to the event loop, a refused one leaves it open and the box on duty.
void VexlinSearchCanvas::closeAsked()
{
    mCloseAsked = true;
    QTimer::singleShot(0, this, [this] {
        if (!mCloseAsked)
            return;
        // The note is withdrawn after a refused close too; otherwise a later plain hiding would
        // pass for a close.
        mCloseAsked = false;
        if (mWindow && !mWindow->isVisible())
            closing(); // closed while hidden: no hiding follows
    });
}

void VexlinSearchCanvas::closing()
{
    mCloseAsked = false;
    if (mClosed)
        return;
    // Both the Hide event and the timer can lead here, so the flag is set before anything else
    // runs. The field is let go before events.Close, so text that a handler writes into it is no
    // longer completed.
    mClosed = true;
    detach();
    if (events.Close)
        events.Close();
}
