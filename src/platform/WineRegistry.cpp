#include "platform/Registry.h"
#include "platform/Services.h"
#include "platform/WinePrefix.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace platform {
namespace {

// The escapes of the prefix's registry files: \\ \" \[ \] the C letters, \x and 1 to 4 hex
// digits, \ and 1 to 3 octal digits.
QString unescape(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            result += c;
            continue;
        }
        const QChar e = text[++i];
        switch (e.unicode()) {
        case 'a': result += QChar(7); break;
        case 'b': result += QChar(8); break;
        case 'e': result += QChar(27); break;
        case 'f': result += QChar(12); break;
        case 'n': result += QChar(10); break;
        case 'r': result += QChar(13); break;
        case 't': result += QChar(9); break;
        case 'v': result += QChar(11); break;
        case 'x': {
            qsizetype end = i + 1;
            while (end < text.size() && end <= i + 4 && isxdigit(text[end].toLatin1()))
                ++end;
            result += QChar(char16_t(text.mid(i + 1, end - i - 1).toUInt(nullptr, 16)));
            i = end - 1;
            break;
        }
        default:
            if (e >= QLatin1Char('0') && e <= QLatin1Char('7')) {
                qsizetype end = i;
                while (end < text.size() && end < i + 3 && text[end] >= QLatin1Char('0') && text[end] <= QLatin1Char('7'))
                    ++end;
                result += QChar(char16_t(text.mid(i, end - i).toUInt(nullptr, 8)));
                i = end - 1;
            } else {
                result += e;
            }
        }
    }
    return result;
}

// The index of the quote that closes the quoted text opening at `open`, or -1.
qsizetype closingQuote(QStringView line, qsizetype open)
{
    for (qsizetype i = open + 1; i < line.size(); ++i) {
        if (line[i] == QLatin1Char('\\'))
            ++i;
        else if (line[i] == QLatin1Char('"'))
            return i;
    }
    return -1;
}

// The key name of a "[name] time" line, unescaped; empty when the line is no key line.
QString keyName(QStringView line)
{
    if (!line.startsWith(QLatin1Char('[')))
        return {};
    for (qsizetype i = 1; i < line.size(); ++i) {
        if (line[i] == QLatin1Char('\\'))
            ++i;
        else if (line[i] == QLatin1Char(']'))
            return unescape(line.mid(1, i - 1));
    }
    return {};
}

// One value line: name (empty for the default "@") and its text, when it holds text: a
// string, an expandable string, or a number shown in decimal.
std::optional<std::pair<QString, QString>> textValue(QStringView line)
{
    QString name;
    qsizetype at = 0;
    if (line.startsWith(QLatin1Char('@'))) {
        at = 1;
    } else if (line.startsWith(QLatin1Char('"'))) {
        const qsizetype close = closingQuote(line, 0);
        if (close < 0)
            return std::nullopt;
        name = unescape(line.mid(1, close - 1));
        at = close + 1;
    } else {
        return std::nullopt;
    }
    if (at >= line.size() || line[at] != QLatin1Char('='))
        return std::nullopt;
    QStringView data = line.mid(at + 1);
    if (data.startsWith(QLatin1String("str(2):")) || data.startsWith(QLatin1String("str(1):")))
        data = data.mid(7);
    if (data.startsWith(QLatin1Char('"'))) {
        const qsizetype close = closingQuote(data, 0);
        if (close < 0)
            return std::nullopt;
        return std::pair{name, unescape(data.mid(1, close - 1))};
    }
    if (data.startsWith(QLatin1String("dword:"))) {
        bool ok = false;
        const quint32 number = data.mid(6).trimmed().toUInt(&ok, 16);
        if (ok)
            return std::pair{name, QString::number(number)};
    }
    return std::nullopt;
}

// The machine keys of the Wine prefix, read from its "system.reg" at each call.
class WineRegistry final : public Registry {
public:
    std::optional<RegistryKey> openKey(const std::string& keyPath) const override
    {
        const QString relative = machineRelative(QString::fromStdString(keyPath));
        if (relative.isEmpty())
            return std::nullopt;
        QFile file(QDir(WinePrefix::root()).filePath(QStringLiteral("system.reg")));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QString content = QString::fromUtf8(file.readAll());
        std::optional<RegistryKey> key;
        for (QStringView line : QStringView(content).split(QLatin1Char('\n'))) {
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            if (line.startsWith(QLatin1Char('['))) {
                if (key)
                    break;
                if (keyName(line).compare(relative, Qt::CaseInsensitive) == 0)
                    key.emplace();
            } else if (key) {
                if (const auto value = textValue(line))
                    key->values.emplace_back(value->first.toStdString(), value->second.toStdString());
            }
        }
        return key;
    }

    std::string nativePath(const std::string& path) const override
    {
        return WinePrefix::toNativePath(QString::fromStdString(path), WinePrefix::root()).toStdString();
    }

private:
    // The key's path below HKEY_LOCAL_MACHINE, which system.reg holds; empty for another root.
    static QString machineRelative(const QString& keyPath)
    {
        for (const QLatin1String root : {QLatin1String("HKEY_LOCAL_MACHINE\\"), QLatin1String("HKLM\\")}) {
            if (keyPath.startsWith(root, Qt::CaseInsensitive))
                return keyPath.mid(root.size());
        }
        return {};
    }
};

} // namespace

template <>
std::unique_ptr<Registry> makeDefaultService<Registry>()
{
    return std::make_unique<WineRegistry>();
}

} // namespace platform
