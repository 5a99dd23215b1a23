/*
 * Keeps posted progress as one ordered list: a full update is appended and its facet, message and
 * step are remembered, and a bare step report becomes another update with the remembered facet and
 * message.
 */
#pragma once

#include "gamefiles/ConverterFeedback.h"

#include <QList>
#include <QString>

#include <atomic>
#include <ostream>
#include <tuple>

// Keeps every progress record a reader or the renderer posts; cancels on request.
class RecordingFeedback : public ConverterFeedback {
public:
    struct Record {
        qint64 facet, percent;
        QString message;
        qint64 step;
        bool operator==(const Record& o) const
        {
            return std::tie(facet, percent, message, step) == std::tie(o.facet, o.percent, o.message, o.step);
        }
        friend void PrintTo(const Record& r, std::ostream* out)
        {
            *out << "{" << r.facet << ", " << r.percent << ", \"" << r.message.toStdString() << "\", " << r.step << "}";
        }
    };

    void PostUpdate(qint64 facet, qint64 percent, const QString& message, qint64 step) override
    {
        records.append({facet, percent, message, step});
        mFacet = facet;
        mMessage = message;
        mStep = step;
    }
    void ReportStep(qint64 percent, qint64 step) override
    {
        // A repeated step adds nothing, even at another percent: after step 3 at 10 percent, step
        // 3 at 20 percent is dropped and step 4 is recorded.
        if (step != mStep)
            PostUpdate(mFacet, percent, mMessage, step);
    }
    bool IsCancelRequested() const override { return cancel.load(); }

    QList<Record> records;
    std::atomic<bool> cancel{false};

private:
    qint64 mFacet = 0;
    QString mMessage;
    // Below zero, so a first report of step 0 counts as a change.
    qint64 mStep = -1;
};
