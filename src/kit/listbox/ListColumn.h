#pragma once

#include <QString>
#include <QVariant>

class lbBody;

// One column of the kit's inner list: its width given as an expression ("40" pixels, "25%" of
// the list's width, "" or "*" for a share of what is left, "2*" for two shares), the limits of
// its width, whether the user may resize it from the header, and the values the list keeps per
// column. The actual width is worked out by the list it belongs to.
class ListColumn {
public:
    ListColumn(lbBody& owner, int index) : mOwner(&owner), mIndex(index) {}

    int Index() const { return mIndex; }

    /// The width the column has now, in points.
    double WidthActual() const;
    /// Fixes the column at `width` points (its fraction cut off).
    void setWidthActual(double width);
    QString WidthExpression() const { return mWidthExpression; }
    void setWidthExpression(const QString& expression);

    double MinimumWidthActual() const { return mMinimumWidth; }
    void setMinimumWidthActual(double width);
    QString MinimumWidthExpression() const { return QString::number(mMinimumWidth); }
    /// 0 stands for no upper limit.
    double MaximumWidthActual() const { return mMaximumWidth; }
    void setMaximumWidthActual(double width);
    QString MaximumWidthExpression() const { return mMaximumWidth > 0 ? QString::number(mMaximumWidth) : QString(); }

    bool UserResizable() const { return mUserResizable; }
    void setUserResizable(bool on) { mUserResizable = on; }

    // Per-column values of the list.
    int Alignment = 0;
    int AlignmentOffset = 0;
    QVariant Tag;
    int Type = 0;
    /// -1 descending, 0 none, 1 ascending.
    int SortDirection = 1;
    int SortType = 0;

private:
    friend class lbBody;
    lbBody* mOwner;
    int mIndex;
    QString mWidthExpression;
    double mMinimumWidth = 0;
    double mMaximumWidth = 0;
    bool mUserResizable = true;
};

// Works out the columns' actual widths from their width expressions.
namespace ColumnWidths {

/// One width expression read: fixed points, a percentage of the available width, or a share.
struct Entry {
    enum Kind { Points, Percent, Share } kind = Share;
    double value = 1;
};
Entry parse(const QString& expression);

/// Whole-point widths for `expressions` within `available` points: fixed and percentage
/// widths first, the rest divided between the shares (the last share takes what rounding
/// leaves). `minimum` and `maximum` (0: none) bound each column when given.
std::vector<int> compute(const std::vector<QString>& expressions, int available,
                         const std::vector<double>& minimum = {}, const std::vector<double>& maximum = {});

/// The expressions of a width text: its comma-separated entries, trimmed.
std::vector<QString> split(const QString& text);

} // namespace ColumnWidths
