#include "updates/VersionChecker.h"

#include "core/app/App.h"

#include "MessageBoxAnswer.h"
#include "TestProfile.h"

#include <gtest/gtest.h>

namespace {

// A build that names no update service asks nobody: the check the user asked for says so, the
// silent start-up check only logs it.
TEST(VersionCheckerWithoutService, SaysNoServiceIsConfigured)
{
    const QString text = QStringLiteral("Couldn't check for updates: no update service is configured.");
    for (const bool silent : {false, true}) {
        TestProfile profile;
        profile.useResourceFolder();
        core::app::App::instance()->LogAll = true;
        MessageBoxAnswer answer;
        VersionChecker(QStringLiteral("Corvandel"), QString(), QImage()).CheckForNewVersion(silent);
        ASSERT_EQ(answer.seen.size(), silent ? 0 : 1) << silent;
        if (!silent)
            EXPECT_EQ(answer.seen[0].text, text);
        EXPECT_TRUE(profile.logMessages().contains(text)) << silent;
    }
}

} // namespace
