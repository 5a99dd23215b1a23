// tools/prepare-demo.sh: the demo's profile keeps what the demo writes in the demo's folder.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class PrepareDemoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch.isValid());
        build = QDir(scratch.path()).filePath("build");
        demo = QDir(scratch.path()).filePath("demo");
        sampleClient = build + "/samplegame/Enhanced Client";
        ASSERT_TRUE(QDir().mkpath(sampleClient + "/logs"));
        ASSERT_TRUE(writeAll(sampleClient + "/facet04.dds", "DDS "));
    }

    int prepare()
    {
        QProcess script;
        script.start("bash", {QStringLiteral(CORVANDEL_SOURCE_DIR "/tools/prepare-demo.sh"), build, demo, "12000"});
        EXPECT_TRUE(script.waitForFinished(20000));
        EXPECT_EQ(QString::fromUtf8(script.readAllStandardError()), QString());
        return script.exitCode();
    }

    QString settingsFile() const { return demo + "/home/.config/Corvandel Client.xml"; }

    QTemporaryDir scratch;
    QString build;
    QString demo;
    QString sampleClient;
};

// The demo's Enhanced Client folder lies in the demo's folder: what the client's folder holds
// is reached through links, its "logs" are the demo's own, and the build's folder gains nothing.
TEST_F(PrepareDemoTest, TheDemosEnhancedClientFolderIsItsOwn)
{
    ASSERT_EQ(prepare(), 0);
    const QString own = demo + "/Enhanced Client";
    EXPECT_TRUE(readAll(settingsFile()).contains("valuestring=\"" + own + "\"")) << readAll(settingsFile()).toStdString();
    EXPECT_EQ(readAll(own + "/facet04.dds"), "DDS ");
    const QFileInfo logs(own + "/logs");
    EXPECT_TRUE(logs.isDir());
    EXPECT_FALSE(logs.isSymLink());
    EXPECT_EQ(QDir(sampleClient).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"facet04.dds", "logs"}));
    EXPECT_EQ(prepare(), 0); // a second start lays out the same
    EXPECT_EQ(readAll(own + "/facet04.dds"), "DDS ");
}

// A profile made before names the build's sample folder: it is moved to the demo's own; a
// folder the user chose stays.
TEST_F(PrepareDemoTest, AnEarlierProfileMovesToTheDemosOwnFolder)
{
    const struct {
        QString stored;
        QString after;
    } cases[] = {
        {sampleClient, demo + "/Enhanced Client"},
        {"/games/Enhanced Client", "/games/Enhanced Client"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        ASSERT_TRUE(QDir().mkpath(demo + "/home/.config"));
        ASSERT_TRUE(writeAll(settingsFile(), QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>"
                                                     "<setting namestring=\"ecpath\" valuestring=\"%1\"/></settings>\n")
                                                 .arg(c.stored)
                                                 .toUtf8()));
        ASSERT_EQ(prepare(), 0);
        const QString settings = readAll(settingsFile());
        EXPECT_TRUE(settings.contains("valuestring=\"" + c.after + "\"")) << settings.toStdString();
        EXPECT_TRUE(settings.contains("DisplayName")); // the keys it lacked were added
    }
}

} // namespace
