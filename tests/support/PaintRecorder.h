#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

// Records what a shown widget repaints: the union of the regions of its paint events since
// the last start(). flush() lets the pending repaint requests be served first.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget* widget) : mWidget(widget) { widget->installEventFilter(this); }

    /// Serves the repaints asked for until the widget is at rest (one may bring another, as a
    /// window activated by it does), then forgets every region painted.
    void start()
    {
        for (int round = 0; round < 10; ++round) {
            mPainted = QRegion();
            flush();
            if (mPainted.isEmpty())
                break;
        }
        mPainted = QRegion();
    }
    /// Serves the repaints asked for so far.
    static void flush()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    /// The union of the regions painted since start(), after the pending repaints.
    QRegion painted() const
    {
        flush();
        return mPainted;
    }
    /// Whether all of the rectangle that lies in the widget was painted since start().
    bool paintedWhole(const QRect& rect) const
    {
        const QRect shown = rect & mWidget->rect();
        return painted().intersected(shown) == QRegion(shown);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == mWidget && event->type() == QEvent::Paint)
            mPainted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }

private:
    QWidget* mWidget;
    QRegion mPainted;
};
