#pragma once

#include "kit/datetimepicker/PickerCalendar.h"
#include "kit/datetimepicker/VexlinDateTimePicker.h"

#include "../listbox/ListTestTheme.h"
#include "platform/Services.h"
#include "platform/fake/FakeClock.h"

#include <QApplication>
#include <QDateTime>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <ctime>

/// Lets failed expectations show rectangles as numbers.
inline void PrintTo(const QRectF& r, std::ostream* out)
{
    *out << "QRectF(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}

/// Sets the process's time zone for the life of the object (the local time of every date).
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) : mHad(qEnvironmentVariableIsSet("TZ")), mOld(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (mHad)
            qputenv("TZ", mOld);
        else
            qunsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    bool mHad;
    QByteArray mOld;
};

inline QDateTime local(int y, int m, int d, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(y, m, d), QTime(hour, minute), Qt::LocalTime);
}

/// A picker as a window lays it out, 227 × 226 points, on a shown window, with a scripted
/// theme and a wall clock that stands at 10 June 2026 12:00 local time.
class PickerFixture : public ::testing::Test {
protected:
    PickerFixture()
    {
        setNow(local(2026, 6, 10, 12, 0));
        window.resize(260, 260);
        picker = new VexlinDateTimePicker(&window);
        picker->UseLayoutDefaults();
        picker->setGeometry(10, 10, 227, 226);
        picker->setScaleFactorOverride(1);
    }

    /// A theme without the immersive colours, so that every role has a system colour of its
    /// own (the immersive ones give both bevels one colour), light or dark.
    void classicTheme(bool dark)
    {
        colours.use(ListTestTheme::Look::Classic);
        colours.theme->darkMode = dark;
        for (int index = 0; index <= 40; ++index)
            colours.theme->sysColors[index] = std::uint32_t(10 + index * 6) | (std::uint32_t(250 - index * 5) << 8)
                                              | (std::uint32_t(index * 37 % 256) << 16);
    }

    void setNow(const QDateTime& now) { clock->wall = now.toMSecsSinceEpoch() * 1000; }

    void show()
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    /// Shows the picker at `page` and `date`, painted at scale `s`.
    void open(qint64 page, const QDateTime& date, double s = 1)
    {
        picker->setScaleFactorOverride(s);
        picker->ShowDate(date, page);
        show();
        picker->renderAt(s);
    }

    /// The point, in points, at the centre of a rectangle of buffer pixels.
    QPoint centre(const QRectF& r) const
    {
        const double s = picker->Scale();
        return QPoint(int(r.center().x() / s), int(r.center().y() / s));
    }
    QRectF dayRect(const QString& key) const
    {
        for (const auto& [k, r] : picker->positionMatrix())
            if (k == key)
                return r;
        ADD_FAILURE() << "no cell for " << key.toStdString();
        return {};
    }
    QRectF monthRect(qint64 month) const { return picker->monthMatrix().at(month - 1).second; }
    QRectF yearRect(qint64 year) const
    {
        for (const auto& [y, r] : picker->yearMatrix())
            if (y == year)
                return r;
        ADD_FAILURE() << "no cell for " << year;
        return {};
    }
    QRectF timeRect(const QString& key) const
    {
        for (const auto& [k, r] : picker->timeMatrix())
            if (k == key)
                return r;
        ADD_FAILURE() << "no arrow " << key.toStdString();
        return {};
    }

    /// The pointer moves to `at` and the button is pressed and released there.
    void moveTo(QPoint at) { QTest::mouseMove(picker, at); }
    void clickAt(QPoint at)
    {
        moveTo(at);
        QTest::mouseClick(picker, Qt::LeftButton, Qt::NoModifier, at);
        picker->renderAt(picker->Scale());
    }
    void leave()
    {
        QEvent leaveEvent(QEvent::Leave);
        QApplication::sendEvent(picker, &leaveEvent);
    }

    platform::ScopedService<platform::Clock, platform::FakeClock> clock;
    ListTestTheme colours;
    QWidget window;
    VexlinDateTimePicker* picker = nullptr;
};
