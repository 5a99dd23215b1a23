#pragma once

#include "core/settings/Colour.h"
#include "kit/BaseCanvas.h"
#include "kit/listbox/KitGraphics.h"
#include "kit/searchfield/SearchCompletion.h"

#include <QImage>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QRectF>
#include <QStringList>

#include <functional>
#include <optional>


// The kit's search box: a capsule drawn on a canvas, with an optional magnifying glass at its
// left end and a clear button at its right end, around a single-line text field that the host
// gives it (`Field`). The field is a sibling of the box, placed over it once when it is given.
// Return or Enter in the field reports a search; typed text can be completed from candidates,
// the whole text (mode 0) or the word at the caret (mode 1).
class VexlinSearchCanvas : public Vexlinor::BaseCanvas {
    Q_OBJECT
public:
    struct Events {
        /// Return or Enter in the field, with its whole text.
        std::function<void(const QString& text)> DoSearch;
        /// The clear button was clicked; True keeps the field's text.
        std::function<bool()> ClearClicked;
        /// The box's window closed (a close it refused does not count); the field has been let go.
        std::function<void()> Close;
    };
    Events events;

    explicit VexlinSearchCanvas(QWidget* parent = nullptr);
    ~VexlinSearchCanvas() override;

    QLineEdit* Field() const { return mField; }
    /// Lets go of the field hosted so far and takes `field` (may be null), listening to its
    /// keys and text when HandleEvents is on, then places it.
    void setField(QLineEdit* field);
    bool AutoComplete() const { return mAutoComplete; }
    void setAutoComplete(bool on) { mAutoComplete = on; }
    /// 0 completes the whole text, 1 the word at the caret, any other value nothing.
    qint64 AutoCompleteMode() const { return mAutoCompleteMode; }
    void setAutoCompleteMode(qint64 mode) { mAutoCompleteMode = mode; }
    QStringList AutoCompleteValues;
    /// Read when a field is given: whether the box listens to it.
    bool HandleEvents = true;

    bool ShowMagnifyingGlass() const { return mShowMagnifyingGlass; }
    void setShowMagnifyingGlass(bool on);
    bool ShowClearButton() const { return mShowClearButton; }
    void setShowClearButton(bool on);
    bool AntiAlias() const { return mAntiAlias; }
    void setAntiAlias(bool on);

    /// Places the field over the box, inside the capsule beside the glyphs.
    void SyncField();
    /// The field's key: True when it was used up.
    bool KeyDownHandler(QLineEdit* field, const QString& key);
    void TextChangeHandler(QLineEdit* field);
    QString FindValue(const QString& text) const;
    qint64 FindPreviousSpace() const;

    // Drawing.
    /// Draws the whole box into the buffer anew.
    void Repaint_();
    QImage DrawMagGlass() const;
    QImage DrawClearButton() const;
    QImage DrawBorder() const;
    /// Fills the whole of `g` with a gradient, line by line: `second` on line 0, `first` on
    /// the line one past the end.
    static void DrawGradient(KitGraphics& g, core::settings::Colour first, core::settings::Colour second, bool byRows);
    /// The channels less `amount`, held within 0 to 255; opaque.
    static core::settings::Colour Darken(core::settings::Colour colour, qint64 amount);
    /// The channels plus `amount`, held within 0 to 255; the transparency stays.
    static core::settings::Colour Lighten(core::settings::Colour colour, qint64 amount);
    static QImage gsNewPicture(qint64 width, qint64 height);
    static QImage gsNewMask(qint64 width, qint64 height);

    /// The clear button's hit area in the buffer's pixels; none before the first paint and
    /// while the button is hidden.
    std::optional<QRectF> clearBounds() const { return mClearBounds; }
    core::settings::Colour BackColor() const { return myBackColor; }
    const QImage& Buffer() const { return picBuffer; }
    /// Device pixels per point; a value above 0 stands in for the screen's (tests, gallery).
    double Scale() const;
    void setScaleFactorOverride(double scale) { mScaleOverride = scale; }

protected:
    void Event_Opening() override;
    void Event_Paint(QPainter& g) override;
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseUp(int x, int y) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void detach();
    void closeAsked();
    void closing();
    core::settings::Colour glyphColour() const;
    void matchFieldColours();
    void ensureShapes() const;

    QPointer<QLineEdit> mField;
    QMetaObject::Connection mTextChanged;
    bool mListening = false;
    bool mCompleting = false;
    bool mClosed = false;
    bool mCloseAsked = false;
    qint64 LastKeyPress = 0;
    bool mAutoComplete = false;
    qint64 mAutoCompleteMode = 0;
    std::optional<QRectF> mClearBounds;
    bool mAntiAlias = true;
    bool mShowClearButton = true;
    bool mShowMagnifyingGlass = false;
    core::settings::Colour myBackColor{0, 0, 0};
    QImage picBuffer;
    double mScaleOverride = 0;
    QPointer<QWidget> mWindow;
    mutable SearchCompletion::Index mIndex;
    // Kept between paints while the size stays: the capsule's shape, its outline's shape and
    // the picture the outline is drawn in.
    mutable QImage mCapsuleShape;
    mutable QImage mOutlineShape;
    mutable QImage mBorderPicture;
};
