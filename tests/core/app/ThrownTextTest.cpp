/*
 * Checks the text that ThrownText gives for our own exceptions, standard ones and thrown values of
 * other types.
 */
#include "core/app/RuntimeException.h"
#include "core/app/ThrownText.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace core::app;

namespace {

QString describe(const std::function<void()>& thrower, bool withKind)
{
    try {
        thrower();
    } catch (...) {
        // ThrownText is not given the exception, so it has to be called while the handler is
        // active.
        return ThrownText(QStringLiteral("unknown"), withKind);
    }
    return QStringLiteral("nothing thrown");
}

TEST(ThrownTextTest, EachKindOfThrowIsDescribed)
{
    // The kind prefix appears for IOException when asked for. A std::runtime_error gives its plain
    // text even then, and an int falls back to "unknown".
    const struct {
        std::function<void()> thrower;
        bool withKind;
        QString text;
    } cases[] = {
        {[] { throw IOException(QStringLiteral("disk gone")); }, false, "disk gone"},
        {[] { throw IOException(QStringLiteral("disk gone")); }, true, "IOException: disk gone"},
        {[] { throw std::runtime_error("plain"); }, true, "plain"},
        {[] { throw 42; }, true, "unknown"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(c.thrower, c.withKind), c.text) << c.text.toStdString();
}

} // namespace
