#pragma once

#include "tracking/CooperativeThread.h"
#include "tracking/TrackedCharacter.h"
#include "tracking/records/PositionReport.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The reader of the Enhanced Client's position log: the first line of "corvandelpos.log" (or
// of "pos2.log" when that is more than 2 s newer or the only one) in the "logs" folder of the
// Enhanced Client's folder, read every 100 ms. PositionChanged is raised when the position,
// facet, health, flags or name changed. The Enhanced Client's windows (class "UOWIN", titles
// "UOSA - Name") give the name when the log has none and the game window's handle.
//
// The program has one, made and started by the main window; the client selector lists it while
// IsPresent holds. UI thread only.
class UOPosition : public CooperativeThread, public TrackedCharacter {
    Q_OBJECT
public:
    /// `findECFolder` gives the Enhanced Client folder as a native path, empty for none (the
    /// program passes modFacets::FindECFolder); without it only the setting "ECPath" is used.
    explicit UOPosition(std::function<QString()> findECFolder = {});
    ~UOPosition() override;

    /// Starts the reading loop (it ends with Stop or when the application quits).
    void Start();
    /// Ends the loop before its next read.
    void Stop();

    // TrackedCharacter
    QString CharacterName() override;
    qint64 CharacterFacet() override { return mReport.facet; }
    std::optional<core::model::MapPoint> CharacterPosition() override
    {
        return core::model::MapPoint{mReport.x, mReport.y};
    }
    bool IsEnhancedClient() override { return true; }
    void StopTracking() override { Stop(); }
    qint64 WindowHandle() override;

    /// True once a position was read (not (0, 0)) while an Enhanced Client window is open.
    bool IsPresent();

    /// How long the log folder found is trusted before it is looked for again.
    static constexpr std::int64_t FolderCheckMicroseconds = 5'000'000;
    /// How much newer "pos2.log" must be than "corvandelpos.log" to be read instead.
    static constexpr std::int64_t NewerMilliseconds = 2000;
    static constexpr int ReadIntervalMilliseconds = 100;
    /// The longest first line read, in bytes: a position line is far shorter. A longer one
    /// is no position, and no more of the file than this is read for it.
    static constexpr qint64 LongestLineBytes = 4096;

signals:
    void NoClientFound();
    void PositionChanged(const PositionReport& report);

protected:
    std::optional<int> Step() override;

private:
    /// The position log to read now; empty for none.
    QString CurrentLogFile();
    /// The open Enhanced Client windows, front to back: their character names and handles.
    void ECWindows(QStringList& names, QList<qint64>& handles);
    /// Reads and applies the first line of the file.
    void ReadLogFile(const QString& file);
    /// The first line and whether its line end was there; none when the file cannot be read
    /// or the line is longer than LongestLineBytes.
    static std::optional<std::pair<QByteArray, bool>> firstLine(const QString& file);
    QString resolveLogsFolder();

    std::function<QString()> mFindECFolder;
    bool blnStop = false;
    PositionReport mReport; // the last line's
    QString mName;
    QString mLogsFolder;                 // empty: none
    std::int64_t mLogsFolderCheckedAt = 0; // microseconds; 0: never
    QByteArray mUnendedLine;             // a first line seen without its line end
};
