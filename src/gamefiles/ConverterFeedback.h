#pragma once

#include <QString>
#include <QtGlobal>

// What the map readers, the renderer and the picture writer need of the map converter that
// runs them: its progress post, its step report and its cancel flag. The converter implements
// it; tests record through it. The route-grid builder reports through it too.
class ConverterFeedback {
public:
    virtual ~ConverterFeedback() = default;
    /// Queues a progress record (facet, percent of the facet, message, step of the stage or -1).
    virtual void PostUpdate(qint64 facet, qint64 percent, const QString& message, qint64 step) = 0;
    /// Posts the last record's facet and message again with a new percent and step, when the
    /// step changed.
    virtual void ReportStep(qint64 percent, qint64 step) = 0;
    /// The route-grid builder's progress post: a record with these values.
    virtual void ReportNavigation(qint64 facet, qint64 percent, const QString& message, qint64 step)
    {
        PostUpdate(facet, percent, message, step);
    }
    /// True once the owner asked the conversion to stop; safe to call from any thread.
    virtual bool IsCancelRequested() const = 0;
};
