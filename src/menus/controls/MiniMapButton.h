#pragma once

#include "core/settings/Colour.h"
#include "kit/BaseCanvas.h"

#include <QImage>
#include <QString>

// The small self-drawn push button of the map's windows: a brown face with a gradient inside a
// rounded outline and its text centred on it with a shadow; lighter while the pointer is over
// it, darker with grey text while it is held, washed white while disabled. Every release of a
// press that began on it raises Action, wherever the pointer is by then.
class MiniMapButton : public Vexlinor::BaseCanvas {
    Q_OBJECT
public:
    explicit MiniMapButton(QWidget* parent = nullptr);

    QString Text() const { return mText; }
    /// Stores the text and asks for a repaint.
    void setText(const QString& text);
    QString FontFace() const { return mFontFace; }
    /// Stores the font's name; it shows from the next repaint on.
    void setFontFace(const QString& face) { mFontFace = face; }

    bool IsMouseDown = false; // a press that began on the button is under way
    bool IsMouseOver = false;

    /// Draws the whole button into its back buffer.
    void Repaint_();
    /// The back buffer of the last paint; null before the first.
    const QImage& picBuffer() const { return mPicBuffer; }

    /// The text the button draws: `text` itself, unless `face` is a symbol font that the machine
    /// lacks (`matchedFamily` is what the font system gave instead); then its symbols are drawn
    /// with the look-alike characters every font has, so a button never shows a stray letter.
    static QString DrawnText(const QString& text, const QString& face, const QString& matchedFamily);

    /// The bottom end of a face's gradient: `face` less 100 on each channel, none below 0.
    static core::settings::Colour DarkEnd(core::settings::Colour face);
    /// Fills `g`, of `size`, with a gradient from B (top, or left) to A (bottom, or right).
    static void DrawGradient(QPainter& g, QSize size, core::settings::Colour a, core::settings::Colour b, bool vertical);

    // The look the program's self-drawn buttons share (this one and the boat window's).
    /// The face of a button held down, else with the pointer over it, else at rest.
    static core::settings::Colour FaceColour(bool pressed, bool over);
    /// The border fill over the whole of `g`, then the face's gradient from `face` down to its
    /// dark end inside the rounded outline, so the fill shows only in the corners.
    static void DrawGround(QPainter& g, QSize size, core::settings::Colour face);
    /// The rounded outline round the whole button.
    static void DrawOutline(QPainter& g, QSize size);

signals:
    void Action();

protected:
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseEnter() override;
    void Event_MouseExit() override;
    void Event_MouseUp(int x, int y) override;
    void Event_Paint(QPainter& g) override;

private:
    QString mText;
    QString mFontFace;
    QImage mPicBuffer;
};
