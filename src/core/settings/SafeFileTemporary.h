#pragma once

#include <QString>
#include <QStringView>

namespace core::settings {

namespace SafeFile {

// The temporary file a write goes through before it is renamed over its target. It stands in
// the target's folder (a rename does not cross file systems) under a name that only the
// program's own writes make:
//
//     <target's name>.corvandel-XXXXXX.tmp      (XXXXXX: six random letters and digits)
//
// e.g. "user.xml.corvandel-q3Zk8A.tmp". A write that is killed before its rename leaves such a
// file behind, a whole copy of what it was writing; the next write of the same target removes
// it. Because the name is this exact pattern, nothing the user made is taken for one: not
// "user.xml.backup", not "user.xml.rrEtIf". Names are compared exactly, letter case included,
// since two names that differ in case are two files here.
//
// A live write holds an exclusive lock (flock) on its temporary file from the moment the name
// is its own until the file is closed; the kernel drops the lock when the writer's process
// dies. So a file of the pattern whose lock can be taken belongs to no live write, in this
// process or another, and only such a file is removed.
namespace Temporary {

/// A temporary file made and locked for one write.
struct Created {
    int descriptor = -1;
    QString path;
};

/// True when `fileName` is a name the program's writes of `targetName` give their
/// temporary files.
bool isOwnName(QStringView fileName, QStringView targetName);

/// Creates a new temporary file beside `target` (a path without symbolic links to follow),
/// readable and writable by its owner only, and locks it. A descriptor of -1 (and `error`)
/// when it cannot be made.
Created create(const QString& target, QString* error);

/// Removes the temporary files that writes of `target` left behind, leaving those that a live
/// write holds and every file of any other name.
void removeLeftovers(const QString& target);

} // namespace Temporary

} // namespace SafeFile

} // namespace core::settings
