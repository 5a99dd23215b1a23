#include "core/links/InviteLink.h"
#include "core/links/LinkText.h"
#include "core/links/MarkerLink.h"

#include <gtest/gtest.h>

using namespace core::links;
using namespace core::settings;

namespace {

using LinkText::LinkKind;

struct CommandLineCase {
    const char* name;
    QString commandLine;
    QString linkText;
};

// With a second argument the result is everything behind the program and the blank, quotes
// included. Without one just the first character goes, whatever it is: "/opt/c/corvandel" becomes
// "opt/c/corvandel", and a lone quote becomes empty text.
TEST(LinkTextTest, TakesTheLinkFromACommandLine)
{
    const CommandLineCase cases[] = {
        {"quoted program and link", R"("/opt/c/corvandel" "zvmarker://x=1")", R"("zvmarker://x=1")"},
        {"unquoted program, no link", "/opt/c/corvandel", "opt/c/corvandel"},
        {"quoted program alone", R"("/opt/c/corvandel")", R"(/opt/c/corvandel")"},
        {"hand-over text of a quoted link", "\"zvmarker://x=1\"\r\n", "zvmarker://x=1\"\r\n"},
        {"empty", "", ""},
        {"one character", "\"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinkText::FromCommandLine(c.commandLine), c.linkText) << c.name;
}

TEST(LinkTextTest, RebuildsTheQuotedCommandLineFromArguments)
{
    // The blanks in the folder name and in the link must not be taken for the gap between two
    // arguments, which is why each part is put in quotes.
    const QString line = LinkText::CommandLineFrom("/opt/my games/corvandel", {"zvmarker://name=A B&x=1"});
    EXPECT_EQ(line, R"("/opt/my games/corvandel" "zvmarker://name=A B&x=1")");
    EXPECT_EQ(LinkText::FromCommandLine(line), R"("zvmarker://name=A B&x=1")");
    EXPECT_EQ(LinkText::CommandLineFrom("/p", {}), R"("/p")");
}

TEST(LinkTextTest, KindOfLink)
{
    EXPECT_EQ(LinkText::KindOf("\"ZVMarker://x=1\""), LinkKind::Marker);
    EXPECT_EQ(LinkText::KindOf("zvserver://n=a"), LinkKind::Server);
    // The marker scheme is looked for first and anywhere in the text, without its "://", so a
    // server link whose network name is "zvmarker" counts as a marker link.
    EXPECT_EQ(LinkText::KindOf("zvserver://n=zvmarker"), LinkKind::Marker);
    EXPECT_EQ(LinkText::KindOf("vmarker://x=1"), LinkKind::None);
}

struct MarkerCase {
    const char* name;
    QString linkText;
    QString description, x, y, facet; // "-" when absent
};

// The text is split at "&" before percent codes are decoded, so %26 in a name comes out as "&"
// without starting a new parameter. The facet keeps one character, which turns "42/" into "4" and
// also sheds a quote or line end behind it.
TEST(LinkTextTest, MarkerLinkParameters)
{
    const MarkerCase cases[] = {
        {"quoted, as the command line gives it", R"("zvmarker://name=Gate%20Key&x=1496&y=1720&facet=1")",
         "Gate Key", "1496", "1720", "1"},
        {"hand-over text: quote and line end behind the facet", "zvmarker://name=Gate%20Key&x=1496&y=1720&facet=1\"\r\n",
         "Gate Key", "1496", "1720", "1"},
        {"facet first, name last and quoted", "\"zvmarker://facet=3&y=5&x=4&name=Moonglow\"\r\n", "Moonglow", "4", "5",
         "3"},
        {"facet cut to its first character", "zvmarker://name=a&x=1&y=2&facet=42/", "a", "1", "2", "4"},
        {"a later parameter wins", "zvmarker://name=a&x=1&x=7&y=2&facet=0", "a", "7", "2", "0"},
        {"text after a second = is dropped", "zvmarker://name=a=b&x=1&y=2&facet=0", "a", "1", "2", "0"},
        {"plus, non-ASCII and encoded ampersand kept", "zvmarker://name=R%C3%BCckweg+%26+Tor&x=1&y=2&facet=5",
         QString::fromUtf8("Rückweg+&+Tor"), "1", "2", "5"},
        {"no facet", "zvmarker://name=a&x=1&y=2", "a", "1", "2", "-"},
        {"up to the next scheme", "zvmarker://name=a&x=1&y=2&facet=1zvmarker://name=b", "a", "1", "2", "1"},
    };
    for (const auto& c : cases) {
        const TextDictionary<QString> p = MarkerLink::Parameters(c.linkText);
        // The "-" tells a key that is absent from one that is present with an empty value.
        const auto field = [&](const char* key) { return p.contains(key) ? p.value(key) : QStringLiteral("-"); };
        EXPECT_EQ(field("name"), c.description) << c.name;
        EXPECT_EQ(field("x"), c.x) << c.name;
        EXPECT_EQ(field("y"), c.y) << c.name;
        EXPECT_EQ(field("facet"), c.facet) << c.name;
    }
}

TEST(LinkTextTest, MarkerFromParametersNamesTheFirstMissingOne)
{
    QString missing;
    // Both x and facet are missing here and facet is the one reported, so the facet is checked
    // before x.
    EXPECT_FALSE(MarkerLink::FromParameters(MarkerLink::Parameters("zvmarker://name=a&y=1"), &missing));
    EXPECT_EQ(missing, "facet");

    // Numbers are read leniently once the parameters exist: "abc" gives 0 and "12.9" loses its
    // fraction, and neither makes the link fail.
    const auto link = MarkerLink::FromParameters(MarkerLink::Parameters("zvmarker://name=a&x=abc&y=12.9&facet=2"));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->X, 0);
    EXPECT_EQ(link->Y, 12);
    EXPECT_EQ(link->Facet, 2);
}

TEST(LinkTextTest, MarkerLinkWrittenAndReadBack)
{
    // Each of "&", "=", "%" and the quote would break the link or the command line if written raw,
    // so the round trip holds only while Write percent-encodes them.
    const QString description = QString::fromUtf8("Britain & Bank = 100% \"Gold\" Ünïcode");
    const QString link = MarkerLink::Write(description, 1496, 1720, 1);
    EXPECT_TRUE(link.startsWith("zvmarker://name=Britain%20%26%20Bank"));
    EXPECT_TRUE(link.endsWith("&x=1496&y=1720&facet=1"));
    // As the desktop passes it: quoted on the rebuilt command line.
    const QString linkText = LinkText::FromCommandLine(LinkText::CommandLineFrom("/p", {link}));
    const auto read = MarkerLink::FromParameters(MarkerLink::Parameters(linkText));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Description, description);
    EXPECT_EQ(read->X, 1496);
    EXPECT_EQ(read->Y, 1720);
    EXPECT_EQ(read->Facet, 1);
}

TEST(LinkTextTest, InviteLinksRoundTripPasswordsAndNames)
{
    // The empty password must come back empty, "+", "/" and "=" also occur in Base64 itself, and
    // the long ones check that wrapped Base64 is joined again.
    const QString passwords[] = {
        "", "a+b/c=d&e", QString::fromUtf8("pässwörd ñ 密码"),
        QString(58, QLatin1Char('x')) + "+/=&", // Base64 over several lines
        QString::fromUtf8("ü").repeated(40),
    };
    for (const QString& password : passwords) {
        const ServerInfo network("alias", QString::fromUtf8("My Net & Größe=1"), "group.example.org", 12000, password);
        const QString link = InviteLink::Write(network);
        EXPECT_TRUE(link.startsWith("zvserver://n=My%20Net%20%26%20Gr"));
        // Each link is read twice, once bare and once as cut from a command line, where it still
        // stands in quotes.
        for (const QString& linkText : {link, LinkText::FromCommandLine(LinkText::CommandLineFrom("/p", {link}))}) {
            const ServerInfo read = InviteLink::Read(linkText);
            EXPECT_EQ(read.Password, password) << password.toStdString();
            EXPECT_EQ(read.Name, network.Name);
            EXPECT_EQ(read.Address, "group.example.org");
            EXPECT_EQ(read.Port, 12000);
            // The alias is not carried by the link, so it comes back empty although the network
            // written had one.
            EXPECT_TRUE(read.Alias.isEmpty());
        }
    }
    // A password of 58 characters is already long enough for a line break in its Base64, and the
    // break must be encoded to keep the link on one line.
    EXPECT_TRUE(InviteLink::Write(ServerInfo("", "n", "h", 1, QString(58, 'x'))).contains("%0D%0A"));
}

TEST(LinkTextTest, InviteLinkFields)
{
    // Field letters count in either case, the unknown x is ignored, and the fraction of the port
    // is dropped.
    ServerInfo read = InviteLink::Read("zvserver://P=12000.9&A=10.0.0.1&N=Net&W=&x=1");
    EXPECT_EQ(read.Port, 12000);
    EXPECT_EQ(read.Address, "10.0.0.1");
    EXPECT_EQ(read.Name, "Net");
    EXPECT_TRUE(read.Password.isEmpty());

    read = InviteLink::Read("zvserver://a=host");
    EXPECT_EQ(read.Port, 0);
    EXPECT_TRUE(read.Name.isEmpty());
}

// The value of each w parameter is removed up to the next "&" or the end of the text, which takes
// a closing quote with it. The w must be a whole parameter name: in "n=Neww=1" it belongs to a
// value and stays.
TEST(LinkTextTest, LoggedLinksNeverShowThePassword)
{
    const struct {
        QString linkText, logged;
    } cases[] = {
        {"\"zvserver://n=Net&a=h&p=1&w=c2VjcmV0\"", "\"zvserver://n=Net&a=h&p=1&w="},
        {"zvserver://n=Net&W=c2VjcmV0&p=1", "zvserver://n=Net&W=&p=1"},
        {"zvserver://w=c2VjcmV0&n=Net", "zvserver://w=&n=Net"},
        {"zvserver://n=Net&w=a&w=b", "zvserver://n=Net&w=&w="},
        {"zvserver://n=Neww=1&a=h", "zvserver://n=Neww=1&a=h"},
        {"zvmarker://name=a&x=1", "zvmarker://name=a&x=1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinkText::ForLog(c.linkText), c.logged) << c.linkText.toStdString();
}

} // namespace
