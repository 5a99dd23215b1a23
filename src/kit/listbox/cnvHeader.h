#pragma once

#include <QSet>
#include <QWidget>

#include <functional>

class QMimeData;

// The list box's header strip: a canvas that the list box paints and whose pointer and drag
// notifications go to the list box's hooks, in the strip's own coordinates. A press is
// followed by the drags and the release when MouseDown takes it.
class cnvHeader : public QWidget {
    Q_OBJECT
public:
    struct Notifications {
        std::function<void(QPainter&)> Paint;
        std::function<void()> MouseEnter;
        std::function<void()> MouseExit;
        std::function<void(int x, int y)> MouseMove;
        /// `contextual`: the right button, or the platform's equivalent.
        std::function<bool(int x, int y, bool contextual)> MouseDown;
        std::function<void(int x, int y)> MouseUp;
        std::function<void(int x, int y)> MouseDrag;
        std::function<bool(const QMimeData& item, Qt::DropAction action)> DragEnter;
        std::function<void(const QMimeData* item, Qt::DropAction action)> DragExit;
        std::function<void(const QMimeData& item, Qt::DropAction action)> DropObject;
    };
    Notifications notify;

    explicit cnvHeader(QWidget* parent = nullptr);

    /// Lets drops of files onto the strip.
    void AcceptFileDrop();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool mPressTaken = false;
    bool mAcceptFiles = false;
    const QMimeData* mDragData = nullptr;
};
