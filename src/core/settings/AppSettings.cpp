/*
 * Keeps named values in memory and mirrors them to one XML file. Load parses the file completely
 * and then fills the store with texts; typed getters convert these on each read, so a value
 * behaves alike whether it was just set or came from disk. SetValue compares written forms and
 * calls saveLocked when they differ, which writes the entire store, not just the changed entry.
 * TextForm is the centre of this: it decides what is written, what counts as a change and what the
 * converters parse.
 */
#include "core/settings/AppSettings.h"

#include "core/log/DebugLog.h"
#include "core/settings/SafeFile.h"
#include "core/settings/SettingKeys.h"
#include "core/settings/ValueText.h"
#include "core/settings/XmlBounds.h"
#include "core/settings/XmlText.h"
#include "platform/Services.h"
#include "platform/SpecialFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>

namespace core::settings {

namespace {

const QString kFileName = QStringLiteral("Corvandel Client.xml");

// The result of one parse: the name and value pairs in file order, or an error. Test `error` and
// not `entries`, since a valid document may hold no settings at all.
struct ParsedSettings {
    QList<std::pair<QString, QString>> entries;
    QString error; // empty when the document was read
    int errorNumber = 0;
};

// Reads the whole document first, so that a broken file yields nothing rather than half.
ParsedSettings parseSettings(const QByteArray& content)
{
    ParsedSettings parsed;
    // The bounds check comes before the reader sees any content. Its refusal gets the reader's
    // CustomError number because Load reports errors by number.
    if (const QString refusal = XmlBounds::Refusal(content); !refusal.isEmpty()) {
        parsed.error = refusal;
        parsed.errorNumber = int(QXmlStreamReader::CustomError);
        return parsed;
    }
    QXmlStreamReader xml(content);
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            // The root is depth 1, so only its direct children are settings. Their tag names are
            // not checked, and deeper elements are ignored.
            if (depth == 2) {
                const auto attributes = xml.attributes();
                parsed.entries.append({XmlText::unescape(attributes.value(QLatin1String("namestring")).toString()),
                                       XmlText::unescape(attributes.value(QLatin1String("valuestring")).toString())});
            }
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    // The loop also ends on an error, with the entries read up to that point; they are cleared so
    // that no partial set gets into the store.
    if (xml.hasError()) {
        parsed.entries.clear();
        parsed.error = xml.errorString();
        parsed.errorNumber = int(xml.error());
    }
    return parsed;
}

// Writes the whole store, including defaults that reads have recorded. Names and values are
// escaped here and unescaped in parseSettings, so the two must change together.
QByteArray buildDocument(const TextDictionary<QVariant>& values)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("settings"));
    for (const auto& entry : values.entries()) {
        xml.writeEmptyElement(QStringLiteral("setting"));
        xml.writeAttribute(QStringLiteral("namestring"), XmlText::escape(entry.first));
        xml.writeAttribute(QStringLiteral("valuestring"), XmlText::escape(AppSettings::TextForm(entry.second)));
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

} // namespace

AppSettings::AppSettings() = default;

// An empty path makes both Load and saveLocked return early: the settings then live in memory
// only.
QString AppSettings::SettingsFilePath()
{
    const QString folder = QString::fromStdString(platform::service<platform::SpecialFolders>().preferences());
    if (folder.isEmpty())
        return {};
    return QDir::toNativeSeparators(QDir(folder).filePath(kFileName));
}

QString AppSettings::DefaultResourcePath()
{
    const QString documents = QString::fromStdString(platform::service<platform::SpecialFolders>().documents());
    return QDir::toNativeSeparators(QDir(documents).filePath(QStringLiteral("Corvandel")));
}

QVariant AppSettings::GetValue(const QString& key, const QString& defaultText)
{
    QMutexLocker locker(&mLock);
    if (mValues.contains(key))
        return mValues.value(key);
    // The default is recorded as text and no save follows, but the next save takes it into the
    // file.
    mValues.insert(key, defaultText);
    return defaultText;
}

QVariant AppSettings::StoredValue(const QString& key, const QString& defaultText) const
{
    QMutexLocker locker(&mLock);
    return mValues.contains(key) ? mValues.value(key) : QVariant(defaultText);
}

void AppSettings::SetValue(const QString& key, const QVariant& value)
{
    QMutexLocker locker(&mLock);
    // The observer runs before the insert, so if it reads the key from the store it still gets the
    // old value.
    if (mWriteObserver)
        mWriteObserver(key, value);
    // Only the written form decides whether the file must change: the Boolean True and the
    // text "True" are the same setting on disk.
    const bool changed = !mValues.contains(key) || TextForm(mValues.value(key)) != TextForm(value);
    // Inserted even when the text is the same, because the kind may differ: a text "True" from the
    // file becomes a Boolean here.
    mValues.insert(key, value);
    if (changed)
        saveLocked();
}

void AppSettings::setWriteObserver(WriteObserver observer)
{
    QMutexLocker locker(&mLock);
    mWriteObserver = std::move(observer);
}

void AppSettings::Save()
{
    QMutexLocker locker(&mLock);
    saveLocked();
}

// The caller must hold mLock, since the values are read and mKeepBadCopy is changed here.
void AppSettings::saveLocked()
{
    const QString path = SettingsFilePath();
    if (path.isEmpty())
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // This has to come before the write below, which replaces the file that could not be read.
    if (mKeepBadCopy) {
        const QString copy = SafeFile::keepBadCopy(path);
        if (!copy.isEmpty())
            core::log::LogMessage(QStringLiteral("Settings file could not be read; kept it as ") + copy);
        mKeepBadCopy = false;
    }
    QString error;
    // A failed write leaves the values in memory, so a later save tries again with all of them.
    if (!SafeFile::write(path, buildDocument(mValues), &error)) {
        const QString text = QStringLiteral("Could Not Save XML File: ") + path + QStringLiteral("\n\nError: ") + error;
        core::log::LogMessage(text);
        core::log::RaiseError(text);
    }
}

void AppSettings::Load()
{
    QMutexLocker locker(&mLock);
    mValues.clear();
    core::log::LogMessage(QStringLiteral("Locating Settings File"));
    const QString path = SettingsFilePath();
    if (path.isEmpty())
        return;
    core::log::LogMessage(path);
    // These writes use the store again while Load holds mLock, which is why the mutex is
    // recursive.
    if (!QFileInfo::exists(path)) {
        CoreOptions::UpdateCheck.write(*this, true);
        CoreOptions::DisplayName.write(*this, QString(CoreOptions::DisplayName.Default));
        CoreOptions::SaveMapSettings.write(*this, true);
        CoreOptions::CenterOnPlayer.write(*this, true);
    }
    core::log::LogMessage(QStringLiteral("Settings File Exists"));
    core::log::LogMessage(QStringLiteral("Loading Settings to XMLDocument"));

    QFile file(path);
    ParsedSettings parsed;
    if (file.open(QIODevice::ReadOnly)) {
        parsed = parseSettings(file.readAll());
    } else {
        parsed.error = file.errorString();
        parsed.errorNumber = int(file.error());
    }
    if (!parsed.error.isEmpty()) {
        const QString text = QStringLiteral("Could Not Load XML File: ") + path + QStringLiteral("\n\nError: ")
            + QString::number(parsed.errorNumber);
        core::log::LogMessage(text);
        core::log::RaiseError(text);
        // The store now lacks the file's settings, and the next save would overwrite them; the
        // flag makes saveLocked copy the file first.
        mKeepBadCopy = true;
    }
    core::log::LogMessage(QStringLiteral("Reading Settings Data to Object"));
    for (const auto& entry : parsed.entries)
        mValues.insert(entry.first, entry.second);
    core::log::LogMessage(QStringLiteral("Finished Loading Settings to XMLDocument"));
}

bool AppSettings::Contains(const QString& key) const
{
    QMutexLocker locker(&mLock);
    return mValues.contains(key);
}

// The copy is made under the lock, so the caller can walk it while other threads change the store.
QList<std::pair<QString, QVariant>> AppSettings::Values() const
{
    QMutexLocker locker(&mLock);
    return mValues.entries();
}

QString AppSettings::TextForm(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // The shortest text that reads back as the same number, so 0.1 is written as "0.1".
        // Infinities and NaN become "0".
        return std::isfinite(d) ? QString::number(d, 'g', QLocale::FloatingPointShortest) : QStringLiteral("0");
    }
    default:
        break;
    }
    // Colour is a custom type whose id is registered at run time, so it cannot be a case label
    // above.
    if (value.canConvert<Colour>() && value.typeId() == qMetaTypeId<Colour>())
        return value.value<Colour>().toText();
    return value.toString();
}

// " true " from a hand-edited file reads as true, while "1", "yes" and a stored number 1 all read
// as false.
bool AppSettings::ToBoolean(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return TextForm(value).trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

// Numbers are converted directly and only other kinds go through their text. A stored Boolean
// gives 1 or 0 without being parsed.
qint64 AppSettings::ToInteger(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return TruncateToInteger(value.toDouble());
    default:
        return ValInteger(TextForm(value));
    }
}

double AppSettings::ToReal(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return double(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // Matches TextForm, which writes such a value as "0", so it reads the same before and
        // after a restart.
        return std::isfinite(d) ? d : 0.0;
    }
    default:
        return Val(TextForm(value));
    }
}

// As with the other typed getters, the default passes through the same conversion as a stored
// value, so it must be given in written form, such as "True".
bool AppSettings::GetBoolean(const QString& key, const QString& defaultText)
{
    return ToBoolean(GetValue(key, defaultText));
}

qint64 AppSettings::GetInteger(const QString& key, const QString& defaultText)
{
    return ToInteger(GetValue(key, defaultText));
}

double AppSettings::GetReal(const QString& key, const QString& defaultText)
{
    return ToReal(GetValue(key, defaultText));
}

QString AppSettings::GetText(const QString& key, const QString& defaultText)
{
    return TextForm(GetValue(key, defaultText));
}

} // namespace core::settings
