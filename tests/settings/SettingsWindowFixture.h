#pragma once

#include "ModalScript.h"
#include "TestProfile.h"

#include "core/app/App.h"
#include "core/model/MarkerIcon.h"
#include "core/settings/AppSettings.h"
#include "settings/wndSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QSlider>

#include <memory>

// A settings window over a fresh profile with a resource folder and a loaded store. The window
// is closed after each test; the host (main window and map) is empty unless a test sets one.
class SettingsWindowTest : public ProfileTest {
protected:
    void SetUp() override
    {
        profile.useResourceFolder();
        settings = &profile.loadSettings();
        wndSettings::SetHost({});
    }
    void TearDown() override
    {
        closeWindow();
        wndSettings::SetHost({});
        wndSettings::SetLoadingStepHook({});
    }

    wndSettings& open()
    {
        window = wndSettings::instance();
        return *window;
    }
    void closeWindow()
    {
        if (window)
            delete window.data();
    }
    static void addIcon(const QString& name, const QString& display)
    {
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        core::app::App::instance()->Icons << std::make_shared<core::model::MarkerIcon>(name, display, picture);
    }
    QByteArray settingsBytes() const { return readFile(profile.settingsFile()); }
    QString stored(const QString& key) const { return settings->StoredValue(key, QStringLiteral("<none>")).toString(); }

    core::settings::AppSettings* settings = nullptr;
    QPointer<wndSettings> window;
};
