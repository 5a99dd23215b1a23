#pragma once

#include "core/app/ResultQueue.h"
#include "core/model/MapMarker.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <thread>

namespace core::model {

// Reads marker text files (one marker line per line) on a worker thread and hands the markers
// to the thread that owns the reader, in file and line order and in batches, so that a large
// file never holds up the window. Every LoadFiles call ends with one Finished, also when a
// file cannot be read; such a file is logged and reported through Failed.
class MarkerReader : public QObject {
    Q_OBJECT
public:
    /// A reader whose markers take their pictures from `icons` (a copy is kept for the worker).
    explicit MarkerReader(const MarkerIconList& icons, QObject* parent = nullptr);
    /// Asks the worker to stop and waits for it (bounded); nothing is raised afterwards.
    ~MarkerReader() override;

    /// Reads `files` (empty entries skipped) after any earlier list still being read, and
    /// returns at once. Its markers, then its Finished, follow those of the earlier list.
    void LoadFiles(const QStringList& files);
    /// The list given last.
    QStringList currFiles() const;

    /// The largest marker file read. Its markers, with the import's preview of them, take some
    /// twenty times its size in memory; larger files are refused before they are read.
    static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
    /// Why the file at `path`, of `size` bytes, is not read: it is larger than kMaxFileBytes.
    /// Empty when it is read.
    static QString SizeProblem(const QString& path, qint64 size);

    struct State;
    /// One thing for the owner's thread to do, in the order the worker met it.
    struct Delivery {
        enum Kind { Marker, Failure, Finished } kind = Marker;
        std::shared_ptr<MapMarker> marker;
        QString error;
    };

signals:
    /// One new marker per marker line, in file and line order.
    void MarkerFound(std::shared_ptr<MapMarker> marker);
    /// A file of the list could not be read (`message` names it and says why); the rest of
    /// that list is not read, and its Finished still follows.
    void Failed(const QString& message);
    /// Once per LoadFiles call, after its last marker.
    void Finished();

private:
    void deliver(std::vector<Delivery>& batch);

    core::app::ResultQueue<Delivery> mResults;
    std::shared_ptr<State> mState;
    std::thread mThread;
};

} // namespace core::model
