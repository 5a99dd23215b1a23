#include "updates/ProgramUpdateCheck.h"

#include "core/app/App.h"
#include "platform/Services.h"
#include "platform/fake/FakeInstallers.h"
#include "updates/UpdaterWindow.h"
#include "DownloadedInstaller.h"
#include "ModalScript.h"
#include "TestProfile.h"

#include <QLabel>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace {

// Two entries of ours: a newer build, and one that keeps its numbers and brings its own notes.
const QByteArray kTwoEntries =
    "<Applications>"
    "<Application AppName=\"Corvandel\"><CurrentMajorVersion>3</CurrentMajorVersion>"
    "<CurrentMinorVersion>0</CurrentMinorVersion><CurrentBugVersion>6</CurrentBugVersion>"
    "<CurrentBuildVersion>170</CurrentBuildVersion><WinDownload64>https://updates.example/files/Setup.exe"
    "</WinDownload64><Changes>Faster maps.</Changes></Application>"
    "<Application AppName=\"CORVANDEL\"><Changes>Second.</Changes></Application>"
    "</Applications>";

// The program's checker, as the start-up and File > "Check for Updates" make it, shows every
// newer entry in an updater window of its own, modal and without a parent, one after the other.
TEST(UpdaterOffer, EachNewerEntryOpensTheUpdaterWindowModally)
{
    TestProfile profile;
    struct Seen {
        QString newVersion, changes, updateLabel;
        bool modal = false;
        bool parentless = false;
    };
    QList<Seen> seen;
    const auto record = [&seen](QWidget* widget) {
        auto* window = qobject_cast<UpdaterWindow*>(widget);
        ASSERT_NE(window, nullptr);
        seen.append({window->NewVersionText->text(), window->ChangesArea->toPlainText(), window->UpdateLabel->text(),
                     window->isModal(), window->parentWidget() == nullptr});
        window->reject();
    };
    ModalScript script;
    script.then(record).then(record);

    VersionChecker checker = ProgramUpdateCheck::MakeChecker();
    EXPECT_TRUE(checker.UseActualFilename);
    checker.HandleAnswer(200, kTwoEntries, true);

    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(script.unexpected, 0);
    EXPECT_EQ(seen[0].newVersion, "3.0.6 (BUILD 170)");
    EXPECT_EQ(seen[0].changes, "Faster maps.");
    EXPECT_EQ(seen[0].updateLabel, "There is an update available for Corvandel.");
    EXPECT_TRUE(seen[0].modal);
    EXPECT_TRUE(seen[0].parentless);
    // The second entry keeps the first's numbers and brings its own notes.
    EXPECT_EQ(seen[1].newVersion, "3.0.6 (BUILD 170)");
    EXPECT_EQ(seen[1].changes, "Second.");
}

// Once the first offer has started its installer the program quits: the second entry opens
// no window over the quitting program.
TEST(UpdaterOffer, NoOfferFollowsAStartedInstaller)
{
    TestProfile profile;
    platform::ScopedService<platform::Installers, platform::FakeInstallers> installers;
    const DownloadedInstaller installer;
    ModalScript script;
    script.then(installer.arrives());
    VersionChecker checker = ProgramUpdateCheck::MakeChecker();
    checker.HandleAnswer(200, kTwoEntries, true);
    EXPECT_EQ(installers->launched.size(), 1u);
    EXPECT_TRUE(core::app::App::instance()->quitRequested());
    EXPECT_EQ(script.unexpected, 0);
}

} // namespace
