/*
 * Runs the load and save of the network list against networks.xml in the resource folder of a test
 * profile. A test either fills App::Networks and saves, or writes the XML by hand, then loads and
 * compares the returned entries, the file's attributes and App::SelectedNetwork. Passwords pass
 * through a fake protection service whose user and availability a test can change. When the file
 * is missing, the load builds one network from older settings keys and writes the file itself, so
 * several tests check settings, log and file together.
 */
#include "XmlLint.h"

#include "TestProfile.h"
#include "core/app/App.h"
#include "core/app/RuntimeException.h"
#include "core/model/NetworkList.h"
#include "core/settings/AppSettings.h"
#include "groupserver/records/ServerInfo.h"
#include "platform/DataProtection.h"
#include "platform/fake/FakeDataProtection.h"

#include <QDir>
#include <QDomDocument>

using namespace core::app;
using namespace core::settings;

namespace {

// The list of the application's resource folder, as the program reads and writes it.
QList<std::shared_ptr<ServerInfo>> loadNetworks()
{
    // The loaded list is only returned, so a test that wants to save it again must first store it
    // in App::Networks. SelectedNetwork goes in as an argument that the load may reassign.
    App& app = *App::instance();
    return core::model::LoadNetworks(app.fResource(), app.mySettings.get(), app.SelectedNetwork);
}

void saveNetworks()
{
    core::model::SaveNetworks(App::instance()->fResource(), App::instance()->Networks);
}

class NetworkListTest : public ProfileTest {
protected:
    void SetUp() override
    {
        profile.useResourceFolder();
        // Tests change keys through this pointer, and the load sees the changes through
        // App::mySettings.
        settings = &profile.loadSettings();
    }

    QString networksFile() const { return QDir(profile.resourceFolder()).filePath("networks.xml"); }

    // The elements are inserted as they are, so the caller must pass well-formed, already escaped
    // XML.
    void writeNetworks(const QByteArray& elements)
    {
        writeFile(networksFile(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><networks>" + elements + "</networks>");
    }

    // The attributes of the file's "network" elements, in file order.
    QList<QDomElement> fileElements()
    {
        // The parse is checked with EXPECT because an ASSERT cannot be used in a function that
        // returns a value. After a failed parse the root is null, the loop does not run and the
        // list is empty. Comments and text are passed over, and element names are not checked.
        QDomDocument doc;
        EXPECT_TRUE(doc.setContent(readFile(networksFile())));
        QList<QDomElement> out;
        for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            out.append(e);
        return out;
    }

    static App& app() { return *App::instance(); }

    // As a member it is in place before SetUp runs and stays until the fixture is destroyed, so
    // the loads and saves of a test share one fake.
    platform::ScopedService<platform::DataProtection, platform::FakeDataProtection> protection;
    AppSettings* settings = nullptr;
};

TEST_F(NetworkListTest, SaveThenLoadKeepsOrderAndFieldsAndAliasFallsBackToName)
{
    // In UTF-8 this is 120 + 3 * 2 = 126 bytes, which is 168 characters of Base64 and so more than
    // one line of 76, even before protection adds anything.
    const QString longPassword = QString(120, QChar('p')) + QStringLiteral("ünï");
    // The second entry has no alias, no password and a negative port. The third name mixes markup
    // characters with U+0001, which XML 1.0 forbids even as a character reference, so xmllint
    // passes only if the writer encodes it in some other way.
    app().Networks = {
        std::make_shared<ServerInfo>("Home", "alpha", "a.example.org", 12000, "first secret"),
        std::make_shared<ServerInfo>("", "beta", "10.0.0.2", -1, ""),
        std::make_shared<ServerInfo>("Long", "gamma \x01<&>\"", "g", 65535, longPassword),
    };
    saveNetworks();
    ASSERT_TRUE(xmllintAccepts(networksFile()));
    const QByteArray content = readFile(networksFile());
    EXPECT_FALSE(content.contains("first secret"));
    // Base64 alone can be undone by anyone, so the encoded plain text must be absent as well.
    EXPECT_FALSE(content.contains(QByteArray("first secret").toBase64()));

    const QList<QDomElement> elements = fileElements();
    ASSERT_EQ(elements.size(), 3);
    EXPECT_EQ(elements[1].attribute("password"), "");
    EXPECT_EQ(elements[1].attribute("port"), "-1");
    // An XML parser turns a literal line break inside an attribute into a space, so the breaks
    // counted here must have been written as character references.
    EXPECT_GT(elements[2].attribute("password").count('\n'), 0) << "Base64 in lines of 76";

    const auto networks = loadNetworks();
    ASSERT_EQ(networks.size(), 3);
    const struct {
        const char* alias;
        const char* name;
        const char* address;
        qint64 port;
        QString password;
    } expected[] = {
        {"Home", "alpha", "a.example.org", 12000, "first secret"},
        {"beta", "beta", "10.0.0.2", -1, ""},
        {"Long", "gamma \x01<&>\"", "g", 65535, longPassword},
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(networks[i]->Alias, expected[i].alias) << i;
        EXPECT_EQ(networks[i]->Name, expected[i].name) << i;
        EXPECT_EQ(networks[i]->Address, expected[i].address) << i;
        EXPECT_EQ(networks[i]->Port, expected[i].port) << i;
        EXPECT_EQ(networks[i]->Password, expected[i].password) << i;
    }
}

TEST_F(NetworkListTest, ReadingIsLenientAboutNamesPortsAndAliases)
{
    // Neither the root nor the elements carry the names that the program writes; the children are
    // still read as networks, and the comment between them is passed over.
    writeFile(networksFile(), "<list>"
                              "<net name=\"a\" port=\"12000.9\"/>"
                              "<!-- a note -->"
                              "<net name=\"b\" alias=\"\" port=\"\"/>"
                              "<net name=\"c\" alias=\"Cee\" port=\"abc\" address=\"host\"/>"
                              "<net name=\"d\" port=\"-7x\"/>"
                              "</list>");
    const auto networks = loadNetworks();
    ASSERT_EQ(networks.size(), 4);
    // A port is the whole number at the start of the text: 12000.9 is cut to 12000, -7x gives -7,
    // and an empty or non-numeric text gives 0. A missing or empty alias is replaced by the name.
    const std::tuple<const char*, qint64> expected[] = {{"a", 12000}, {"b", 0}, {"Cee", 0}, {"d", -7}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(networks[i]->Alias, std::get<0>(expected[i])) << i;
        EXPECT_EQ(networks[i]->Port, std::get<1>(expected[i])) << i;
    }
    EXPECT_EQ(networks[2]->Address, "host");
}

TEST_F(NetworkListTest, TheLastNetworkNamedLikeTheSettingIsSelectedWhateverTheCase)
{
    // Two entries match the setting when case is ignored, so the address shows which one was
    // taken.
    writeNetworks("<network name=\"Guild\" address=\"first\"/><network name=\"other\"/>"
                  "<network name=\"GUILD\" address=\"second\"/>");
    settings->SetValue("SelectedNetwork", "guild");
    loadNetworks();
    ASSERT_TRUE(app().SelectedNetwork);
    EXPECT_EQ(app().SelectedNetwork->Address, "second");

    // No match leaves the choice as it was.
    const auto before = app().SelectedNetwork;
    settings->SetValue("SelectedNetwork", "nobody");
    loadNetworks();
    // This compares pointers, so it would also fail if the load had put an equal but newly made
    // entry in place of the old one.
    EXPECT_EQ(app().SelectedNetwork, before);
}

TEST_F(NetworkListTest, WithoutAFileOlderKeysBecomeTheOneSelectedNetwork)
{
    // Set before the load, so that whatever it adds to the log is covered by the checks at the
    // end.
    app().LogAll = true;
    settings->SetValue("NetworkName", "Guild");
    settings->SetValue("NetworkAlias", "");
    settings->SetValue("ConnectServer", "guild.example.org");
    settings->SetValue("ConnectPort", "12500");
    settings->SetValue("ConnectPass", "old secret");
    // This name does not match the migrated network, which is selected all the same.
    settings->SetValue("SelectedNetwork", "Elsewhere");

    const auto networks = loadNetworks();
    ASSERT_EQ(networks.size(), 1);
    EXPECT_EQ(networks[0]->Name, "Guild");
    EXPECT_EQ(networks[0]->Alias, "") << "the migrated alias stays as the key held it";
    EXPECT_EQ(networks[0]->Address, "guild.example.org");
    EXPECT_EQ(networks[0]->Port, 12500);
    EXPECT_EQ(networks[0]->Password, "old secret");
    EXPECT_EQ(app().SelectedNetwork, networks[0]);
    // The default "x" tells an emptied key from a missing one: the key is still there and holds an
    // empty text.
    EXPECT_EQ(settings->GetText("ConnectPass", "x"), "");

    ASSERT_TRUE(xmllintAccepts(networksFile()));
    const QList<QDomElement> elements = fileElements();
    ASSERT_EQ(elements.size(), 1);
    EXPECT_EQ(elements[0].attribute("port"), "12500");
    EXPECT_FALSE(readFile(networksFile()).contains("old secret"));
    // The key is empty by now, so this password can only come from the new file.
    EXPECT_EQ(loadNetworks().at(0)->Password, "old secret");

    const QByteArray log = readFile(profile.logFile());
    EXPECT_FALSE(log.contains("old secret"));
    // Twelve characters lie well before the first line break of the stored value, so the text
    // would be found even if it had been logged with other breaks.
    EXPECT_FALSE(log.contains(elements[0].attribute("password").left(12).toUtf8()));
    EXPECT_FALSE(readFile(profile.settingsFile()).contains("old secret"));
}

TEST_F(NetworkListTest, WithoutFileOrKeysTheMigratedNetworkIsEmptyOnPort12000)
{
    // A missing file is enough to start the migration; with no keys set, the port falls back to
    // 12000 and a file with one element is still written.
    const auto networks = loadNetworks();
    ASSERT_EQ(networks.size(), 1);
    EXPECT_EQ(networks[0]->Name, "");
    EXPECT_EQ(networks[0]->Port, 12000);
    EXPECT_EQ(app().SelectedNetwork, networks[0]);
    const QList<QDomElement> elements = fileElements();
    ASSERT_EQ(elements.size(), 1);
    EXPECT_EQ(elements[0].attribute("port"), "12000");
    EXPECT_EQ(elements[0].attribute("password"), "");
}

TEST_F(NetworkListTest, AFailedMigrationWriteKeepsTheOldPassword)
{
    // A regular file stands where a parent folder is needed, so the resource folder below it
    // cannot be created and the write must fail.
    writeFile(QDir(profile.root()).filePath("blocker"), "a file, not a folder");
    App::instance()->setResource(QDir(profile.root()).filePath("blocker/Corvandel"));
    settings->SetValue("ConnectPass", "old secret");
    EXPECT_THROW(loadNetworks(), IOException);
    // The key may be cleared only after the file is written; in the other order a failed write
    // would lose the only copy of the password.
    EXPECT_EQ(settings->GetText("ConnectPass", ""), "old secret");
}

TEST_F(NetworkListTest, AnUnprotectedPasswordIsReadAndSavedBackProtected)
{
    // The attribute holds the bare text in Base64, without a protected block inside.
    writeNetworks("<network name=\"a\" password=\"" + QByteArray("plain secret").toBase64() + "\"/>");
    app().Networks = loadNetworks();
    ASSERT_EQ(app().Networks.size(), 1);
    EXPECT_EQ(app().Networks[0]->Password, "plain secret");

    saveNetworks();
    const QString stored = fileElements().at(0).attribute("password");
    EXPECT_NE(stored.toLatin1(), QByteArray("plain secret").toBase64());
    // The stored value has to open again through the same fake. Decoding skips any line breaks in
    // the Base64 text.
    const auto opened = protection->unprotect(QByteArray::fromBase64(stored.toLatin1()).toStdString());
    ASSERT_TRUE(opened);
    EXPECT_EQ(*opened, "plain secret");
}

TEST_F(NetworkListTest, ABlockOfAnotherUserReadsAsItsBytesNotAsThePassword)
{
    protection->user = "anna";
    app().Networks = {std::make_shared<ServerInfo>("", "a", "h", 1, "annas secret")};
    saveNetworks();
    const QByteArray block = QByteArray::fromBase64(fileElements().at(0).attribute("password").toLatin1());

    protection->user = "ben";
    const auto networks = loadNetworks();
    ASSERT_EQ(networks.size(), 1);
    EXPECT_NE(networks[0]->Password, "annas secret");
    // A block that cannot be opened is read like an unprotected password: its bytes are taken as
    // UTF-8 text, and the load does not fail.
    EXPECT_EQ(networks[0]->Password, QString::fromUtf8(block));
}

TEST_F(NetworkListTest, AnUnreadableFileReadsAsNothingAndIsKeptBeforeTheNextSave)
{
    // One file has no content and the other breaks off inside a tag; both fail to parse.
    for (const QByteArray& content : {QByteArray(), QByteArray("<networks><network name=\"a\"")}) {
        writeFile(networksFile(), content);
        // An unreadable file does not start the migration that a missing file does, which would
        // give one network here.
        EXPECT_TRUE(loadNetworks().isEmpty());
        EXPECT_EQ(readFile(networksFile()), content) << "left untouched";

        app().Networks = {std::make_shared<ServerInfo>("", "new", "h", 1, "")};
        saveNetworks();
        // On the second pass a copy from the first pass already exists, so this also shows that
        // the newer unreadable content replaces it.
        EXPECT_EQ(readFile(networksFile() + ".bad"), content);
        EXPECT_TRUE(xmllintAccepts(networksFile()));
    }
    // A readable file is replaced without a copy.
    QFile::remove(networksFile() + ".bad");
    saveNetworks();
    EXPECT_FALSE(QFile::exists(networksFile() + ".bad"));
}

TEST_F(NetworkListTest, APasswordThatCannotBeProtectedIsNeverWritten)
{
    // An empty password needs no protected block; this save provides a known file to compare with
    // after the failure.
    app().Networks = {std::make_shared<ServerInfo>("", "old", "h", 1, "")};
    saveNetworks();
    const QByteArray before = readFile(networksFile());
    protection->unavailable = true;
    app().Networks = {std::make_shared<ServerInfo>("", "a", "h", 1, "secret")};
    // The save fails as a whole: it neither falls back to plain Base64 nor replaces the existing
    // file.
    EXPECT_THROW(saveNetworks(), IOException);
    EXPECT_EQ(readFile(networksFile()), before);
}

TEST_F(NetworkListTest, AnEmptyListWritesARootWithoutChildren)
{
    saveNetworks();
    EXPECT_TRUE(xmllintAccepts(networksFile()));
    EXPECT_TRUE(fileElements().isEmpty());
    // A file without networks still counts as a file, so no migrated entry appears.
    EXPECT_TRUE(loadNetworks().isEmpty());
}

} // namespace
