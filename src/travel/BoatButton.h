#pragma once

#include "kit/BaseCanvas.h"

#include <QImage>
#include <QString>
#include <QtGlobal>

// A self-drawn command button of the boat window: its Type picks the game command a click types
// into the game window chosen as modGlobal::Current_Char, with Enter (and "/s " first for an
// Enhanced Client), and the picture drawn on its brown face. One click a second at most: a
// click within a second of the last one that went is ignored. A command the keyboard layout
// cannot type is typed not at all, with a notice over the main window. Takes no keyboard focus.
class BoatButton : public Vexlinor::BaseCanvas {
    Q_OBJECT
public:
    explicit BoatButton(QWidget* parent = nullptr);

    qint64 Type() const { return mType; }
    /// Stores any value and asks for a repaint; 0 to 31 name a command.
    void setType(qint64 type);

    /// The clock's microseconds when the last click that went had typed; 0 before the first.
    qint64 LastSend = 0;

    /// Performs the button's command as a click does, subject to the one-second rule.
    void Button_Click();

    /// The game's words a button of `type` types; empty for 13 and for a type outside 0 to 31.
    static QString Phrase(qint64 type);
    /// The picture of `type`, its hover picture when `over`; null for a type outside 0 to 31
    /// or a picture that will not load.
    static QImage Picture(qint64 type, bool over);

    /// Draws the whole button into its back buffer.
    void Repaint_();
    /// The back buffer of the last paint; null before the first.
    const QImage& picBuffer() const { return mPicBuffer; }

protected:
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseEnter() override;
    void Event_MouseExit() override;
    void Event_MouseUp(int x, int y) override;
    void Event_Paint(QPainter& g) override;

private:
    void typeCommand() const;
    /// The main window, which the boat window opens over; the button's own window without one.
    QWidget* noticeWindow() const;
    void DrawBoatIcon(QPainter& g, QSize size) const;

    bool IsMouseDown = false;
    bool IsMouseOver = false;
    qint64 mType = 0;
    QImage mPicBuffer;
};
