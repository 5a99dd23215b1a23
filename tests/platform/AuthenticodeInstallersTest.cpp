/*
 * Checks the verdicts platform::AuthenticodeInstallers gives on Windows executables against a
 * pinned publisher certificate, and that launch() starts none of them. One script run makes the
 * signed, altered and unsigned executables with their certificates; the tests share that set and
 * only read it, while files a test builds itself go to its own scratch folder. Typically a test
 * loads a PEM from the set, gives it to a new checker and compares the verdict on a path with the
 * expected one. Two tests also run osslsigncode, one as a second judge, one to sign with other
 * digests. The last tests damage header fields or grow the file.
 */
#include "platform/AuthenticodeInstallers.h"
#include "platform/Services.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using Verdict = platform::Installers::Verdict;

// Gives EXPECT_STREQ a readable text, so a mismatch prints as "Valid" against "Invalid". The
// switch has no default, which lets a compiler warn when Verdict gains a value; until it has a
// case here, such a value comes out as "?".
const char* name(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Valid: return "Valid";
    case Verdict::Unsigned: return "Unsigned";
    case Verdict::Invalid: return "Invalid";
    case Verdict::OtherPublisher: return "OtherPublisher";
    }
    return "?";
}

// The signed, tampered, unsigned and other publishers' copies of our test executable, made once
// for all the tests by tools/sign-test-installers.sh (which needs openssl and osslsigncode).
struct SignedFiles {
    // Owns all that the script writes and deletes it on destruction, for the shared instance at
    // program exit, so paths from file() and cert() hold through every test.
    QTemporaryDir dir;
    bool made = false;
    QString output;

    SignedFiles()
    {
        QProcess script;
        // Error messages land in the same stream as normal output, so `output` has both for the
        // failure message in SetUp().
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start(QStringLiteral("bash"), {QStringLiteral(CORVANDEL_SOURCE_DIR "/tools/sign-test-installers.sh"),
                                                 files(), certs()});
        // The order matters: waitForFinished() gives false when bash did not start or two minutes
        // have passed, and the exit status and code mean something only after a finished run.
        made = script.waitForFinished(120000) && script.exitStatus() == QProcess::NormalExit
            && script.exitCode() == 0;
        // errorString() gives the reason when bash could not be started and there is no output to
        // read.
        output = QString::fromLocal8Bit(script.readAll()) + script.errorString();
    }

    QString files() const { return dir.filePath(QStringLiteral("files")); }
    QString certs() const { return dir.filePath(QStringLiteral("certs")); }
    QString file(const QString& fileName) const { return QDir(files()).filePath(fileName); }
    QString cert(const QString& fileName) const { return QDir(certs()).filePath(fileName); }

    // An unreadable file gives an empty string, which pins no publisher: a test expecting Valid
    // then fails instead of passing by accident.
    std::string pem(const QString& fileName) const
    {
        QFile f(cert(fileName));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }

    // The function's static is built on the first call, so the script runs once per process. A
    // failed run is not repeated; `made` stays false for all later tests.
    static const SignedFiles& get()
    {
        static const SignedFiles files;
        return files;
    }
};

class AuthenticodeInstallersTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test works on missing files,
    // and the script's output is printed as the reason.
    void SetUp() override { ASSERT_TRUE(files.made) << files.output.toStdString(); }

    Verdict verify(platform::Installers& checker, const QString& path) const { return checker.verify(path.toStdString()); }

    // `osslsigncode verify` with `caFile` as its one trusted certificate: true when it accepts.
    static bool osslsigncodeAccepts(const QString& path, const QString& caFile)
    {
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(QStringLiteral("osslsigncode"),
            {QStringLiteral("verify"), QStringLiteral("-in"), path, QStringLiteral("-CAfile"), caFile});
        const bool ended = tool.waitForFinished(60000);
        // Tells a tool that never ran from one that refused the file, as both return false below.
        // EXPECT rather than ASSERT, because ASSERT can only be used in functions returning void.
        EXPECT_TRUE(ended && tool.exitStatus() == QProcess::NormalExit)
            << "osslsigncode did not run (tools/install-deps.sh installs it): " << tool.errorString().toStdString();
        return ended && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    }

    // A failed open is recorded but does not stop the test; the caller then gets empty bytes and
    // must check the size before using offsets.
    QByteArray bytesOf(const QString& fileName) const
    {
        QFile f(files.file(fileName));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    // Each call overwrites the same case.exe, so a returned path is good only until the next call.
    // Truncate keeps the tail of a longer earlier case out of a shorter one, and QFile's
    // destructor flushes the bytes before the caller verifies the path.
    QString writeCase(const QByteArray& bytes)
    {
        const QString path = scratch.filePath(QStringLiteral("case.exe"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        EXPECT_EQ(f.write(bytes), bytes.size());
        return path;
    }

    // Binding the reference runs the script if this is the first fixture object. `scratch`, in
    // contrast, is new for each test, since GoogleTest builds one fixture per test.
    const SignedFiles& files = SignedFiles::get();
    QTemporaryDir scratch;
};

// The agreement and launch tests loop over this list, so a new name needs a file from the script.
// The verdict table below names its files itself.
const QStringList kFileNames = {QStringLiteral("signed.exe"), QStringLiteral("tampered.exe"),
    QStringLiteral("unsigned.exe"), QStringLiteral("other-publisher.exe"), QStringLiteral("not-for-code-signing.exe"), QStringLiteral("expired.exe")};

TEST_F(AuthenticodeInstallersTest, EachFileGetsItsVerdictAgainstEitherPublisher)
{
    // The rows also fix which verdict wins when two could apply. Changed content is Invalid under
    // either publisher, so damage outranks a foreign signer; an expired chain is Invalid only
    // under its own publisher and OtherPublisher under the other.
    const struct {
        const char* publisher;
        const char* file;
        Verdict verdict;
    } cases[] = {
        {"publisher-ca.pem", "signed.exe", Verdict::Valid},
        {"publisher-ca.pem", "tampered.exe", Verdict::Invalid},
        {"publisher-ca.pem", "unsigned.exe", Verdict::Unsigned},
        {"publisher-ca.pem", "other-publisher.exe", Verdict::OtherPublisher},
        // Signed by a certificate of our publisher, but one that does not sign code.
        {"publisher-ca.pem", "not-for-code-signing.exe", Verdict::Invalid},
        // A chain that reaches our publisher but through an expired certificate is broken.
        {"publisher-ca.pem", "expired.exe", Verdict::Invalid},
        {"other-ca.pem", "expired.exe", Verdict::OtherPublisher},
        {"other-ca.pem", "signed.exe", Verdict::OtherPublisher},
        {"other-ca.pem", "tampered.exe", Verdict::Invalid},
        {"other-ca.pem", "unsigned.exe", Verdict::Unsigned},
        {"other-ca.pem", "other-publisher.exe", Verdict::Valid},
        // Pinning the signing certificate itself, not its CA, holds too.
        {"publisher-signer.pem", "signed.exe", Verdict::Valid},
        {"publisher-signer.pem", "other-publisher.exe", Verdict::OtherPublisher},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.publisher) + " " + c.file);
        platform::AuthenticodeInstallers checker(files.pem(QString::fromLatin1(c.publisher)));
        EXPECT_STREQ(name(verify(checker, files.file(QString::fromLatin1(c.file)))), name(c.verdict));
    }
}

TEST_F(AuthenticodeInstallersTest, OurVerdictsAgreeWithOsslsigncode)
{
    for (const QString publisher : {QStringLiteral("publisher-ca.pem"), QStringLiteral("other-ca.pem")}) {
        platform::AuthenticodeInstallers checker(files.pem(publisher));
        for (const QString& fileName : kFileNames) {
            SCOPED_TRACE((publisher + QLatin1Char(' ') + fileName).toStdString());
            const QString path = files.file(fileName);
            // Only acceptance is compared, as the tool's exit code cannot tell our three refusals
            // apart. For example, tampered.exe must give false on both sides, signed.exe with
            // publisher-ca.pem true on both.
            EXPECT_EQ(verify(checker, path) == Verdict::Valid, osslsigncodeAccepts(path, files.cert(publisher)));
        }
    }
}

TEST_F(AuthenticodeInstallersTest, ImageDigestsOfTheShaFamiliesHoldButNotMd5)
{
    platform::AuthenticodeInstallers checker(files.pem(QStringLiteral("publisher-ca.pem")));
    const struct {
        const char* hash;
        Verdict verdict;
    } cases[] = {
        {"sha1", Verdict::Valid},
        {"sha384", Verdict::Valid},
        {"sha512", Verdict::Valid},
        // osslsigncode accepts MD5 still; a digest anyone can collide is refused here.
        {"md5", Verdict::Invalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hash);
        // One copy per hash, each signed afresh from unsigned.exe with the same key and chain, so
        // the digest is the only thing that differs between the cases.
        const QString copy = scratch.filePath(QString::fromLatin1(c.hash) + QStringLiteral(".exe"));
        QProcess tool;
        tool.start(QStringLiteral("osslsigncode"),
            {QStringLiteral("sign"), QStringLiteral("-certs"), files.cert(QStringLiteral("publisher-chain.pem")),
                QStringLiteral("-key"), files.cert(QStringLiteral("publisher-signer.key")), QStringLiteral("-h"),
                QString::fromLatin1(c.hash), QStringLiteral("-in"), files.file(QStringLiteral("unsigned.exe")),
                QStringLiteral("-out"), copy});
        ASSERT_TRUE(tool.waitForFinished(60000) && tool.exitCode() == 0) << tool.errorString().toStdString();
        EXPECT_STREQ(name(verify(checker, copy)), name(c.verdict));
    }
}

TEST_F(AuthenticodeInstallersTest, WithoutAPinnedPublisherNothingIsValid)
{
    // An empty PEM and one that does not parse must act alike: intact signatures belong to someone
    // else, while damage and a lacking signature are still reported as such.
    for (const std::string& pem : {std::string(), std::string("-----BEGIN CERTIFICATE-----\nnot one\n-----END CERTIFICATE-----\n")}) {
        platform::AuthenticodeInstallers checker(pem);
        EXPECT_STREQ(name(verify(checker, files.file(QStringLiteral("signed.exe")))), "OtherPublisher");
        EXPECT_STREQ(name(verify(checker, files.file(QStringLiteral("other-publisher.exe")))), "OtherPublisher");
        EXPECT_STREQ(name(verify(checker, files.file(QStringLiteral("tampered.exe")))), "Invalid");
        EXPECT_STREQ(name(verify(checker, files.file(QStringLiteral("unsigned.exe")))), "Unsigned");
    }
    // This machine's service pins what the build names, and by default that is nothing.
    if (platform::AuthenticodeInstallers::buildPublisherPem().empty()) {
        const auto service = platform::makeDefaultService<platform::Installers>();
        EXPECT_STREQ(name(service->verify(files.file(QStringLiteral("signed.exe")).toStdString())), "OtherPublisher");
    }
}

// The verdict plays no part: even signed.exe, Valid for this checker, gets NotHere, from a checker
// made directly and from the default service.
TEST_F(AuthenticodeInstallersTest, NothingIsEverStarted)
{
    platform::AuthenticodeInstallers checker(files.pem(QStringLiteral("publisher-ca.pem")));
    const auto service = platform::makeDefaultService<platform::Installers>();
    for (const QString& fileName : kFileNames) {
        EXPECT_EQ(checker.launch(files.file(fileName).toStdString()), platform::Installers::LaunchResult::NotHere);
        EXPECT_EQ(service->launch(files.file(fileName).toStdString()), platform::Installers::LaunchResult::NotHere);
    }
}

// Offsets in our test executable: the PE header at 0x40, the optional header (PE32+) at 0x58.
constexpr int kPeOffsetField = 0x3C;
// The COFF header follows the 4-byte PE signature and holds this size at its byte 16: 0x40 + 4 +
// 16 = 0x54.
constexpr int kOptionalSizeField = 0x54;
// Byte 64 of the optional header: 0x58 + 0x40 = 0x98.
constexpr int kChecksumField = 0x98;
// Byte 108 of a PE32+ optional header: 0x58 + 0x6C = 0xC4. PE32 has the count at byte 92, so this
// and the two offsets below fit only a 64-bit executable.
constexpr int kDirectoryCountField = 0xC4;
// The directories start after the count at 0xC8 with 8 bytes each, and the certificate table is
// the fifth: 0xC8 + 4 * 8 = 0xE8. Its offset is a position in the file, not an RVA.
constexpr int kTableOffsetField = 0xE8;
constexpr int kTableSizeField = 0xEC;

// PE fields are little-endian. Nothing here checks the range, so `at` plus the field's size must
// lie within `bytes`. The non-const data() detaches a shared QByteArray, so writing to a copy
// leaves its source as it was.
void put32(QByteArray& bytes, int at, quint32 value) { qToLittleEndian(value, bytes.data() + at); }
void put16(QByteArray& bytes, int at, quint16 value) { qToLittleEndian(value, bytes.data() + at); }
int tableOffset(const QByteArray& bytes) { return int(qFromLittleEndian<quint32>(bytes.constData() + kTableOffsetField)); }

TEST_F(AuthenticodeInstallersTest, DamagedFilesAreInvalidNeverACrash)
{
    const QByteArray signedFile = bytesOf(QStringLiteral("signed.exe"));
    const QByteArray unsignedFile = bytesOf(QStringLiteral("unsigned.exe"));
    // 0xEC + 4 = 240 bytes, enough for tableOffset() to read its field within the array.
    ASSERT_GT(signedFile.size(), kTableSizeField + 4);
    const int table = tableOffset(signedFile);
    // Makes the cut at 0x100 in the cases fall before the table, though after the directory entry
    // that points to it.
    ASSERT_GE(table, 0x400);
    // With over 600 bytes from the table's start to the end, chopping 100 bytes cuts into the
    // table, and the byte 300 from the end lies in it too.
    ASSERT_LT(table + 600, signedFile.size());

    // Each `change` damages one thing in a copy of `base`. At the table, bytes 0 to 3 are the
    // entry's length, 4 and 5 its revision, 6 and 7 its type, and the PKCS#7 data starts at 8; so
    // table + 8 + 1 is the first length byte of its outermost DER element, where 0xFF is not
    // allowed. A directory count of 4 leaves entries 0 to 3, without the certificate table at
    // index 4, hence Unsigned.
    const struct {
        const char* what;
        const QByteArray& base;
        std::function<void(QByteArray&)> change;
        Verdict verdict;
    } cases[] = {
        {"an empty file", signedFile, [](QByteArray& b) { b.clear(); }, Verdict::Invalid},
        {"text", signedFile, [](QByteArray& b) { b = "MZ, but no program at all"; }, Verdict::Invalid},
        {"no MZ", signedFile, [](QByteArray& b) { b[0] = 'X'; }, Verdict::Invalid},
        {"a header cut short", signedFile, [](QByteArray& b) { b.truncate(0x100); }, Verdict::Invalid},
        {"the table cut short", signedFile, [](QByteArray& b) { b.chop(100); }, Verdict::Invalid},
        {"bytes after the table", signedFile, [](QByteArray& b) { b.append("trailing"); }, Verdict::Invalid},
        {"the PE header beyond the file", signedFile, [](QByteArray& b) { put32(b, kPeOffsetField, 0xFFFFFFF0); }, Verdict::Invalid},
        {"an optional header too small", signedFile, [](QByteArray& b) { put16(b, kOptionalSizeField, 0x40); }, Verdict::Invalid},
        {"a huge optional header", signedFile, [](QByteArray& b) { put16(b, kOptionalSizeField, 0xFFFF); }, Verdict::Invalid},
        {"a huge directory count", signedFile, [](QByteArray& b) { put32(b, kDirectoryCountField, 0xFFFFFFFF); }, Verdict::Invalid},
        {"the table beyond the file", signedFile, [](QByteArray& b) { put32(b, kTableOffsetField, 0xFFFFFF00); }, Verdict::Invalid},
        {"the table inside the headers", signedFile, [](QByteArray& b) { put32(b, kTableOffsetField, 0x40); }, Verdict::Invalid},
        {"a huge table", signedFile, [](QByteArray& b) { put32(b, kTableSizeField, 0xFFFFFFF8); }, Verdict::Invalid},
        {"a huge certificate length", signedFile, [=](QByteArray& b) { put32(b, table, 0xFFFFFFFF); }, Verdict::Invalid},
        {"a certificate length below its header", signedFile, [=](QByteArray& b) { put32(b, table, 4); }, Verdict::Invalid},
        {"another revision", signedFile, [=](QByteArray& b) { put16(b, table + 4, 0x0100); }, Verdict::Invalid},
        {"an X.509 entry, not PKCS#7", signedFile, [=](QByteArray& b) { put16(b, table + 6, 0x0001); }, Verdict::Invalid},
        {"a garbled signature", signedFile, [=](QByteArray& b) { b[table + 8 + 1] = char(0xFF); }, Verdict::Invalid},
        {"a changed signature byte", signedFile, [=](QByteArray& b) { b[b.size() - 300] = char(b[b.size() - 300] ^ 0x01); }, Verdict::Invalid},
        {"a changed header byte", signedFile, [](QByteArray& b) { b[0x50] = char(b[0x50] ^ 0x01); }, Verdict::Invalid},
        {"no table in the directory", signedFile, [](QByteArray& b) { put32(b, kTableOffsetField, 0); put32(b, kTableSizeField, 0); }, Verdict::Unsigned},
        {"fewer than five directories", unsignedFile, [](QByteArray& b) { put32(b, kDirectoryCountField, 4); }, Verdict::Unsigned},
        // The checksum is no part of the image digest.
        {"another checksum", signedFile, [](QByteArray& b) { put32(b, kChecksumField, 0x12345678); }, Verdict::Valid},
    };
    platform::AuthenticodeInstallers checker(files.pem(QStringLiteral("publisher-ca.pem")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Copied because the cases share two base arrays; a change made in place would carry over
        // into the following cases.
        QByteArray bytes = c.base;
        c.change(bytes);
        EXPECT_STREQ(name(verify(checker, writeCase(bytes))), name(c.verdict));
    }
}

TEST_F(AuthenticodeInstallersTest, WhatIsNoFileOrTooLargeIsInvalidUnread)
{
    platform::AuthenticodeInstallers checker(files.pem(QStringLiteral("publisher-ca.pem")));
    // A path with nothing there and, next, a directory: both give a verdict rather than an error
    // of their own.
    EXPECT_EQ(verify(checker, scratch.filePath(QStringLiteral("missing.exe"))), Verdict::Invalid);
    EXPECT_EQ(verify(checker, scratch.path()), Verdict::Invalid);

    // A signed file grown (sparsely) past 1 GiB is refused before any digest is made.
    const QString large = writeCase(bytesOf(QStringLiteral("signed.exe")));
    QFile file(large);
    ASSERT_TRUE(file.resize((qint64(1) << 30) + 1));
    EXPECT_EQ(verify(checker, large), Verdict::Invalid);
}

} // namespace
