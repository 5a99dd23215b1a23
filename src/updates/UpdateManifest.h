#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The update service's manifest: an XML document whose root holds one entry per application,
// each with the attribute AppName and child elements for the version numbers, the installer's
// address and the change notes. Names are matched without regard to case; the root's and the
// entries' own names are not looked at.
namespace UpdateManifest {

/// What one entry of the running application's name says, with the values earlier matching
/// entries left where this one names none (the values are set once per document).
struct EntryReading {
    qint64 major = 0;
    qint64 minor = 0;
    qint64 bug = 0;
    qint64 build = 0;
    QString changes;
    QString downloadAddress;
    /// The entry's build is above the running one.
    bool newer = false;

    /// "3.0.6 (BUILD 170)".
    QString VersionText() const;
};

struct Reading {
    /// The body was an XML document; when false there are no entries.
    bool readable = false;
    /// The entries named `applicationName`, in document order.
    QList<EntryReading> entries;
};

/// Reads `body` for the entries of `applicationName` against the running build's number.
Reading Read(const QByteArray& body, const QString& applicationName, qint64 runningBuild);

/// A whole number from the start of `text`, any fraction dropped ("170.9" is 170); 0 when the
/// text starts with no number.
qint64 LenientNumber(const QString& text);

} // namespace UpdateManifest
