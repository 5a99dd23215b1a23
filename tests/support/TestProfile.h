#pragma once

#include "FakeClientFolderPrompt.h"
#include "mainwindow/MainWindowServices.h"
#include "platform/Services.h"
#include "platform/SpecialFolders.h"
#include "platform/fake/FakeCommandLine.h"
#include "platform/fake/FakeDesktopServices.h"
#include "platform/fake/FakeKeyboard.h"
#include "platform/fake/FakeRegistry.h"
#include "platform/fake/FakeSoundPlayer.h"
#include "platform/fake/FakeSpecialFolders.h"
#include "platform/fake/FakeSystemInfo.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace core::settings {
class AppSettings;
}

// An isolated user for one test: its own Documents, preferences, application-data and
// temporary folders below one temporary directory, a resource folder, and fakes for the
// keyboard, the system facts, the command line (no arguments), the desktop and the sound.
// The start-up check's question for the game client's folder is answered "none given"
// (a FakeClientFolderPrompt) unless a test installs another answer. The main window's services
// are its own: the bridge takes any free port and connections are recorded, not made.
// On destruction the application object's shared state is put back as a new run would find it.
class TestProfile {
public:
    TestProfile();
    ~TestProfile();

    QString root() const { return mRoot.path(); }
    QString documents() const;
    QString preferences() const;
    QString applicationData() const;
    QString temporary() const;
    /// The resource folder "Corvandel" in Documents; not created until asked.
    QString resourceFolder() const;
    QString settingsFile() const;
    QString logFile() const;
    /// The debug log's lines without their time stamps.
    QStringList logMessages() const;

    /// Makes the resource folder and sets it as the application's.
    void useResourceFolder();
    /// A new, loaded settings store as the application's.
    core::settings::AppSettings& loadSettings();

    platform::FakeKeyboard& keyboard() { return *mKeyboard; }
    platform::FakeSystemInfo& systemInfo() { return *mSystemInfo; }
    /// The game clients' registry and drives: no keys and no drive until a test scripts them.
    platform::FakeRegistry& registry() { return *mRegistry; }
    platform::FakeSpecialFolders& folders() { return *mFolders; }
    platform::FakeCommandLine& commandLine() { return *mCommandLine; }
    platform::FakeDesktopServices& desktopServices() { return *mDesktopServices; }
    platform::FakeSoundPlayer& soundPlayer() { return *mSoundPlayer; }
    /// The group-server connections the main window opened, as "address:port".
    const QStringList& openedConnections() const { return mOpenedConnections; }

    /// Puts the application object's shared state back to that of a fresh start.
    static void resetApplicationState();

private:
    QTemporaryDir mRoot;
    platform::ScopedService<platform::SpecialFolders, platform::FakeSpecialFolders> mFolders;
    platform::ScopedService<platform::Keyboard, platform::FakeKeyboard> mKeyboard;
    platform::ScopedService<platform::SystemInfo, platform::FakeSystemInfo> mSystemInfo;
    platform::ScopedService<platform::Registry, platform::FakeRegistry> mRegistry;
    platform::ScopedService<platform::CommandLine, platform::FakeCommandLine> mCommandLine;
    platform::ScopedService<platform::DesktopServices, platform::FakeDesktopServices> mDesktopServices;
    platform::ScopedService<platform::SoundPlayer, platform::FakeSoundPlayer> mSoundPlayer;
    platform::ScopedService<ClientFolderPrompt, FakeClientFolderPrompt> mClientFolderPrompt;
    platform::ScopedService<MainWindowServices> mMainWindowServices;
    QStringList mOpenedConnections;
};

/// A test with a fresh profile of its own.
class ProfileTest : public ::testing::Test {
protected:
    TestProfile profile;
};

/// Lets failed expectations on texts show the texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

/// The whole content of a file, empty when it cannot be read.
QByteArray readFile(const QString& path);
/// Writes `content` as the whole file, making its folder.
void writeFile(const QString& path, const QByteArray& content);
/// The file's lines without their line ends.
QStringList readLines(const QString& path);
