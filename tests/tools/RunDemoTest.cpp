// tools/run-demo.sh (make run) ahead of everything it starts.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Another program holds the bridge's port: the script says so and starts nothing, not even
// the group server, whose log would be the first trace of a start.
TEST(RunDemoTest, APositionPortHeldByAnotherProgramStopsTheDemoBeforeItStarts)
{
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString demo = QDir(scratch.path()).filePath("demo");

    QProcess script;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("RUN_DEMO_BRIDGE_PORT", QString::number(other.serverPort()));
    script.setProcessEnvironment(environment);
    // A build folder with nothing in it: should the script go on, it would find no program.
    script.start("bash", {QStringLiteral(CORVANDEL_SOURCE_DIR "/tools/run-demo.sh"), scratch.path(), demo});
    ASSERT_TRUE(script.waitForFinished(20000));
    const QString told = QString::fromUtf8(script.readAllStandardError());
    EXPECT_NE(script.exitCode(), 0);
    EXPECT_TRUE(told.contains(QString("127.0.0.1:%1").arg(other.serverPort()))) << told.toStdString();
    EXPECT_FALSE(QFile::exists(QDir(demo).filePath("group-server.log")));
}

} // namespace
