#pragma once

#include "gamefiles/ConverterFeedback.h"

// A converter for the benchmarks: it takes every report and never cancels.
class SilentFeedback : public ConverterFeedback {
public:
    void PostUpdate(qint64, qint64, const QString&, qint64) override {}
    void ReportStep(qint64, qint64) override {}
    bool IsCancelRequested() const override { return false; }
};
