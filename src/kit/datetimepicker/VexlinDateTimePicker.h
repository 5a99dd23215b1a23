#pragma once

#include "core/settings/Colour.h"
#include "kit/BaseCanvas.h"
#include "kit/datetimepicker/PickerDrawing.h"
#include "kit/datetimepicker/PickerGlyphs.h"
#include "kit/datetimepicker/PickerSelection.h"

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QFontMetricsF;
class QPainter;

// The kit's calendar and time picker: one page at a time (the days of a month, the months of a
// year, the years of a decade, or an hour-and-minute page), a list of selected dates in one of
// three selection modes, and events for clicks, hovering and changes of the selection.
//
// It draws itself whole into one picture in device pixels at every paint and keeps there the
// rectangles its pointer handling tests (in the same pixels: a pointer position in points is
// multiplied by the scale factor first). Dates are local times; a value made from a date and a
// time of day that the clocks skip takes the first local time after it on that day.
//
// Made in code it starts with the bare defaults (no border, no navigation, no names until the
// first paint); UseLayoutDefaults gives it the look of a picker laid out on a window.
class VexlinDateTimePicker : public Vexlinor::BaseCanvas {
    Q_OBJECT
public:
    enum ViewTypes : qint64 { Days = 0, Months = 1, Years = 2, Time = 3 };
    enum SelectionTypes : qint64 { Single = 0, Multiple = 1, Range = 2 };
    enum DaysOfWeek : qint64 { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

    using Colour = core::settings::Colour;
    using Date = std::optional<QDateTime>;

    /// The measures of the time page, in buffer pixels.
    struct TimeMeasures {
        qint64 A; ///< arrow size
        qint64 G; ///< gap
        qint64 H; ///< height of "24"
        qint64 C; ///< column width
    };

    /// What the picker tells its host; an event the host leaves unset is not raised.
    struct Events {
        /// Once, when the control has opened.
        std::function<void()> Open;
        /// A day was clicked (after the selection changed); the day at the picker's time of day.
        std::function<void(const QDateTime& day)> DateClick;
        /// A month (1 to 12) was clicked, after the view moved to it.
        std::function<void(qint64 month)> MonthClick;
        /// A year was clicked, after the view moved to it.
        std::function<void(qint64 year)> YearClick;
        /// Right after each DateClick, MonthClick and YearClick.
        std::function<void()> SelectionChanged;
        /// The pointer came onto another day, month or year cell.
        std::function<void(const QDateTime& day)> MouseOverDate;
        std::function<void(qint64 month)> MouseOverMonth;
        std::function<void(qint64 year)> MouseOverYear;
        /// A time arrow was clicked; the shown hour and minute after the step.
        std::function<void(qint64 hour, qint64 minute)> TimeChange;
    };
    Events events;

    /// What the pointer was last over, inside the border.
    struct PointerState {
        Date HoverDate;
        qint64 HoverMonth = -1;
        qint64 HoverYear = -1;
        bool OverHeader = false, OverLeft = false, OverRight = false, OverViewSelector = false;
        bool OverHourUp = false, OverHourDown = false, OverMinuteUp = false, OverMinuteDown = false;
        bool OverPeriodUp = false, OverPeriodDown = false;
    };

    explicit VexlinDateTimePicker(QWidget* parent = nullptr);

    /// The values a picker laid out on a window starts with: border 5, "System" day font,
    /// header corner 5 and font 12, the built-in names, navigation on, time header "Time",
    /// time digits 24, bold weekday names.
    void UseLayoutDefaults();

    // ---- properties (a setter that changes the look asks for a redraw) ----
    Colour ArrowColor() const { return mArrowColor; }
    void setArrowColor(Colour c) { mArrowColor = c; update(); }
    Colour ArrowColorHover() const { return mArrowColorHover; }
    void setArrowColorHover(Colour c) { mArrowColorHover = c; update(); }
    Colour ArrowColorHoverBG() const { return mArrowColorHoverBG; }
    void setArrowColorHoverBG(Colour c) { mArrowColorHoverBG = c; update(); }
    Colour BGColor() const { return mBgcolor; }
    void setBGColor(Colour c) { mBgcolor = c; update(); }
    /// Points kept free on every side of the content.
    qint64 BorderSize() const { return mBordersize; }
    void setBorderSize(qint64 points) { mBordersize = points; update(); }
    Colour CurrentDateBGColor() const { return mCurrentdatebgcolor; }
    void setCurrentDateBGColor(Colour c) { mCurrentdatebgcolor = c; update(); }
    bool DaysBold() const { return mDaysbold; }
    void setDaysBold(bool on) { mDaysbold = on; update(); }
    QString DaysFontName() const { return mDaysfontname; }
    void setDaysFontName(const QString& name) { mDaysfontname = name; update(); }
    /// Logical pixels of the day, month and year texts; 0 stands for 10.
    qint64 DaysFontSize() const { return mDaysfontsize; }
    void setDaysFontSize(qint64 size) { mDaysfontsize = size; update(); }
    bool DaysItalic() const { return mDaysitalic; }
    void setDaysItalic(bool on) { mDaysitalic = on; update(); }
    Colour DaysTextColor() const { return mDaystextcolor; }
    void setDaysTextColor(Colour c) { mDaystextcolor = c; update(); }
    bool DaysUnderline() const { return mDaysunderline; }
    void setDaysUnderline(bool on) { mDaysunderline = on; update(); }
    /// The weekday of the first column; a value outside 0 to 6 is ignored.
    qint64 FirstDayOfWeek() const { return mWeekStart; }
    void setFirstDayOfWeek(qint64 day);
    Colour HeaderBGColor() const { return mHeaderbgcolor; }
    void setHeaderBGColor(Colour c) { mHeaderbgcolor = c; update(); }
    bool HeaderBold() const { return mHeaderbold; }
    void setHeaderBold(bool on) { mHeaderbold = on; update(); }
    /// Kept for the host; the header is drawn square.
    qint64 HeaderCornerRadius() const { return mHeadercornerradius; }
    void setHeaderCornerRadius(qint64 radius) { mHeadercornerradius = radius; update(); }
    /// Empty: the application's font.
    QString HeaderFontName() const { return mHeaderfontname; }
    void setHeaderFontName(const QString& name) { mHeaderfontname = name; update(); }
    /// Logical pixels of the title (0: the title is drawn at 10, the header measured at the
    /// font's own size).
    qint64 HeaderFontSize() const { return mHeaderfontsize; }
    void setHeaderFontSize(qint64 size) { mHeaderfontsize = size; update(); }
    bool HeaderItalic() const { return mHeaderitalic; }
    void setHeaderItalic(bool on) { mHeaderitalic = on; update(); }
    bool HeaderUnderline() const { return mHeaderunderline; }
    void setHeaderUnderline(bool on) { mHeaderunderline = on; update(); }
    /// Seven weekday names, Sunday first, joined by ";"; fewer put back the built-in ones.
    QString Locale_Days() const { return mLocale_Days; }
    void setLocale_Days(const QString& names);
    /// Twelve month names, January first, joined by ";"; fewer put back the built-in ones.
    QString Locale_Months() const { return mLocale_Months; }
    void setLocale_Months(const QString& names);
    bool LockView() const { return mLockView; }
    void setLockView(bool on) { mLockView = on; update(); }
    /// The title's colour, also the weekday names'.
    Colour MonthTextColor() const { return mHeadertextcolor; }
    void setMonthTextColor(Colour c) { mHeadertextcolor = c; update(); }
    Colour SelectedDateBackground() const { return mSelecteddatebackcolor; }
    void setSelectedDateBackground(Colour c) { mSelecteddatebackcolor = c; update(); }
    /// Kept for the host; no drawing reads it.
    Colour SelectedDateText() const { return mSelecteddatetext; }
    void setSelectedDateText(Colour c) { mSelecteddatetext = c; update(); }
    /// Stored only; the selection stays as it is.
    qint64 SelectionType() const { return mSelectionType; }
    void setSelectionType(qint64 type) { mSelectionType = type; }
    bool ShowNavigation() const { return mShowNavigation; }
    void setShowNavigation(bool on) { mShowNavigation = on; update(); }
    bool ShowViewButton() const { return mShowViewButton; }
    void setShowViewButton(bool on) { mShowViewButton = on; update(); }
    /// Stored only: hours 0 to 23, or 1 to 12 with AM and PM.
    bool Time24Hour() const { return mTime24Hour; }
    void setTime24Hour(bool on) { mTime24Hour = on; }
    QString TimeHeader() const { return mTimeHeader; }
    void setTimeHeader(const QString& text) { mTimeHeader = text; update(); }
    /// Logical pixels of the time page's digits; 0 stands for 10.
    qint64 TimeTextSize() const { return mHourTextSize; }
    void setTimeTextSize(qint64 size) { mHourTextSize = size; update(); }
    /// True: the colour properties; false: the theme's colours.
    bool UseCustomColors() const { return mUsesystemcolors; }
    void setUseCustomColors(bool on) { mUsesystemcolors = on; update(); }
    /// The date whose month, year, decade or time is shown; none until opening (then now).
    /// None given after opening is taken as now wherever the picker reads it.
    Date ViewDate() const { return mViewdate; }
    void setViewDate(const Date& date) { mViewdate = date; update(); }
    Colour ViewSelectorColor() const { return mViewSelectorColor; }
    void setViewSelectorColor(Colour c) { mViewSelectorColor = c; update(); }
    Colour ViewSelectorHoverBGColor() const { return mViewSelectorHoverBGColor; }
    void setViewSelectorHoverBGColor(Colour c) { mViewSelectorHoverBGColor = c; update(); }
    Colour ViewSelectorHoverColor() const { return mViewSelectorHoverColor; }
    void setViewSelectorHoverColor(Colour c) { mViewSelectorHoverColor = c; update(); }
    /// The page shown (ViewTypes); any number is stored.
    qint64 ViewType() const { return mViewType; }
    void setViewType(qint64 type) { mViewType = type; update(); }
    bool WeekdayBold() const { return mWeekdayBold; }
    void setWeekdayBold(bool on) { mWeekdayBold = on; update(); }

    // ---- operations ----
    /// Removes the first selected date on the day of `date`.
    void Deselect(const Date& date);
    void DeselectAll();
    void NextMonth();
    void PreviousMonth();
    void NextYear();
    void PreviousYear();
    /// Appends `date` unless a selected date falls on its day.
    void SelectValue(const Date& date);
    /// The hour and minute of `date`, as SetTime(hour, minute).
    void SetTime(const Date& date);
    /// Gives the picker's dates this time of day: the selected ones, or the shown date when
    /// none is selected; clicked days get it from now on. An hour or minute out of range
    /// carries into the day.
    void SetTime(qint64 hour, qint64 minute);
    /// Shows `page` at `date`; none changes nothing.
    void ShowDate(const Date& date, qint64 page);
    /// A copy of the selected dates in their order.
    QList<QDateTime> Values() const { return SelectedDates.values(); }

    // ---- calendar questions (public for the picker's tests) ----
    bool IsSelected(const Date& date) const;
    bool IsToday(const Date& date) const;
    QString GetMonthName(qint64 month) const;
    /// The seven weekday names, beginning with FirstDayOfWeek's.
    QStringList WeekGetDayNames() const;

    // ---- drawing (public for tests, the gallery and the benchmarks) ----
    /// Device pixels per point: the screen's, or the stand-in that a test or the gallery set.
    double Scale() const { return mScaleOverride > 0 ? mScaleOverride : ScaleFactor(); }
    void setScaleFactorOverride(double scale) { mScaleOverride = scale; }
    /// Draws the whole control at scale `s` into its buffer and refills the hit areas.
    const QImage& renderAt(double s);
    const QImage& Buffer() const { return picBuffer; }
    QImage DrawLeftIcon(bool hover) const;
    QImage DrawRightIcon(bool hover) const;
    QImage DrawUpIcon(bool hover) const;
    QImage DrawDownIcon(bool hover) const;
    QImage DrawViewSelectorButton() const;

    // ---- what the last paint recorded, and the pointer state (read by tests) ----
    const QList<std::pair<QString, QRectF>>& positionMatrix() const { return mPositionMatrix; }
    const QList<std::pair<qint64, QRectF>>& monthMatrix() const { return mMonthMatrix; }
    const QList<std::pair<qint64, QRectF>>& yearMatrix() const { return mYearMatrix; }
    const QList<std::pair<QString, QRectF>>& timeMatrix() const { return mTimeMatrix; }
    std::optional<QRectF> HeaderRect() const { return mHeaderRect; }
    std::optional<QRectF> Icon_Left_Rect() const { return mIconLeftRect; }
    std::optional<QRectF> Icon_Right_Rect() const { return mIconRightRect; }
    std::optional<QRectF> viewPosition() const { return mViewPosition; }
    const PointerState& pointer() const { return mPointer; }
    qint64 lastSelHour() const { return mLastSelHour; }
    qint64 lastSelMinute() const { return mLastSelMinute; }

protected:
    void Event_Opening() override;
    void Event_Paint(QPainter& g) override;
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseMove(int x, int y) override;
    void Event_MouseExit() override;
    void Event_MouseUp(int x, int y) override;
    // Taken here, so that they reach no host: the picker does nothing with them.
    void Event_MouseDrag(int, int) override {}
    void Event_MouseEnter() override {}
    void Event_DoublePressed(int, int) override {}
    void Event_ScaleFactorChanged() override {}
    void Event_FocusReceived() override {}
    void Event_FocusLost() override {}

private:
    // The colours of one paint: the theme's, or the custom ones where UseCustomColors says so.
    struct Palette {
        bool dark = false;
        Colour background, headerBackground, headerText, hoverBox, frame;
        Colour accent, textControl, textMenuItem, textHighlight, textHighlightBox, weekdayStrip, weekdayText;
        Colour arrow, arrowHover, timeHoverBox, buttonGlyph, buttonGlyphHover, buttonHoverBox;
    };
    enum class Mark { Chosen, Hovered, Current, None };
    // How a marked cell looks: its box (none when unmarked) and its text colour.
    struct CellLook {
        std::optional<Colour> box;
        Colour text;
    };

    // Model.
    QDateTime shownDate() const;
    /// ViewDate moved by calendar months and years (a day the month lacks becomes its last).
    void stepView(int months, int years);
    void UpdateTime(qint64 hour, qint64 minute);
    void dayClick(const QDate& day);
    void moveViewTo(int year, int month);
    void monthClick(qint64 month);
    void yearClick(qint64 year);
    static int fieldCount(const QString& text);

    // Pointer.
    QPointF bufferPoint(int x, int y) const;
    std::optional<QDate> GetDayFromXY(int x, int y) const;
    qint64 GetMonthFromXY(int x, int y) const;
    qint64 GetYearFromXY(int x, int y) const;
    bool IsOverArrowLeft(int x, int y) const;
    bool IsOverArrowRight(int x, int y) const;
    bool IsOverHeader(int x, int y) const;
    bool IsOverViewSelector(int x, int y) const;
    bool IsOverTimeArrow(const char* key, int x, int y) const;
    void releaseOnDays(int x, int y);
    void releaseOnMonths();
    void releaseOnYears();
    void releaseOnTime();

    // Paint.
    void BuildIcons();
    Palette currentPalette() const;
    /// The colours of the paint under way, or of now outside a paint.
    Palette paintColours() const;
    double paintScale() const;
    void Repaint();
    QImage PaintHeader();
    void paintArrows(QPainter& p, qint64 w, qint64 h);
    QImage PaintWeek();
    std::optional<QImage> PaintDays(qint64 height, qint64 top);
    void DrawDay(QPainter& p, const QRectF& cell, int day, bool today, bool selected, bool hovered);
    const QImage& cellBox(const QSize& size, Colour colour);
    std::optional<QImage> PaintMonths(qint64 height, qint64 top);
    std::optional<QImage> PaintYears(qint64 height, qint64 top);
    struct GridCell {
        qint64 key;
        QString name;
        Mark mark;
    };
    std::optional<QImage> paintGrid(qint64 height, qint64 top, const QList<GridCell>& cells, bool decade,
                                    QList<std::pair<qint64, QRectF>>& registry);
    std::optional<QImage> PaintTime(qint64 avail, qint64 top);
    std::optional<QImage> PaintTime12Hour(qint64 avail, qint64 top);
    void DrawTimeSection(QPainter& g, bool hoverUp, bool hoverDown, const QString& text, qint64 x, qint64 y,
                         qint64 arrowSize, qint64 gap, const QImage& upArrow, const QImage& downArrow);
    void timeColumn(QPainter& g, const QString& text, qint64 x, qint64 y, const TimeMeasures& m, qint64 top,
                    const char* upKey, const char* downKey, bool hoverUp, bool hoverDown);
    void recordTimeColumn(const char* upKey, const char* downKey, qint64 x, qint64 y, qint64 textHeight,
                          qint64 arrowSize, qint64 gap, qint64 top);
    QImage tintedArrow(const QImage& source, bool hover, bool overWhite) const;
    int pageWidth() const;
    QFont daysFont() const;
    QFont timeFont() const;
    Colour timeTextColour() const;
    /// How a cell of a date page looks in `mark` (Chosen: selected, or the shown month or
    /// year). The decade page keeps the theme's boxes for the hovered and the current year.
    CellLook cellLook(Mark mark, bool decade) const;
    void storeDays(const QString& names);
    void storeMonths(const QString& names);

    // Properties.
    Colour mArrowColor, mArrowColorHover, mArrowColorHoverBG, mBgcolor, mCurrentdatebgcolor;
    qint64 mBordersize = 0;
    bool mDaysbold = false;
    QString mDaysfontname;
    qint64 mDaysfontsize = 0;
    bool mDaysitalic = false;
    Colour mDaystextcolor;
    bool mDaysunderline = false;
    qint64 mWeekStart = Sunday;
    Colour mHeaderbgcolor;
    bool mHeaderbold = false;
    qint64 mHeadercornerradius = 0;
    QString mHeaderfontname;
    qint64 mHeaderfontsize = 0;
    bool mHeaderitalic = false, mHeaderunderline = false;
    QString mLocale_Days, mLocale_Months;
    bool mLockView = false;
    Colour mHeadertextcolor, mSelecteddatebackcolor, mSelecteddatetext;
    qint64 mSelectionType = Single;
    bool mShowNavigation = false, mShowViewButton = true, mTime24Hour = true;
    QString mTimeHeader;
    qint64 mHourTextSize = 0;
    bool mUsesystemcolors = false;
    Date mViewdate;
    Colour mViewSelectorColor, mViewSelectorHoverBGColor, mViewSelectorHoverColor;
    qint64 mViewType = Days;
    bool mWeekdayBold = false;

    // State.
    PickerSelection SelectedDates;
    Date lastDateClick;
    qint64 mLastSelHour = 0, mLastSelMinute = 0;
    PointerState mPointer;
    QList<std::pair<QString, QRectF>> mPositionMatrix;
    QList<std::pair<qint64, QRectF>> mMonthMatrix;
    QList<std::pair<qint64, QRectF>> mYearMatrix;
    QList<std::pair<QString, QRectF>> mTimeMatrix;
    QImage picBuffer;
    PickerGlyphs mIcons;
    std::optional<QRectF> mIconLeftRect, mIconRightRect, mHeaderRect, mViewPosition;
    QString mDayStrings[7];
    QString WeekdayFontName = QStringLiteral("System");
    qint64 WeekdayFontSize = 10;
    bool WeekdayItalic = false, WeekdayUnderline = false;

    // One paint's scale factor, colours and "now"; valid while mPainting.
    double mScaleOverride = 0;
    double mS = 1;
    bool mPainting = false;
    Palette mPalette;
    QDateTime mNow;
    // The texts of the header, the weekday strip, the date cells and the time page.
    PickerDrawing::ShapedTexts mTitleTexts, mWeekdayTexts, mCellTexts, mTimeTexts;
    // The day boxes of this paint, by colour.
    QHash<quint32, QImage> mCellBoxes;
};
