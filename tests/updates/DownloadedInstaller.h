#pragma once

#include "updates/UpdaterWindow.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>

// An installer as if the updater window had just downloaded it: a file in a folder of its own,
// and the modal step that hands it to the updater window shown next as its finished download.
struct DownloadedInstaller {
    DownloadedInstaller() { QFile(file).open(QIODevice::WriteOnly); }

    std::function<void(QWidget*)> arrives() const
    {
        return [path = file](QWidget* widget) {
            if (auto* window = qobject_cast<UpdaterWindow*>(widget))
                window->DownloadSocket_FileReceived(QStringLiteral("https://updates.example/files/Setup.exe"), 200,
                                                    path);
        };
    }

    QTemporaryDir folder;
    QString file = folder.filePath(QStringLiteral("Setup.exe"));
};
