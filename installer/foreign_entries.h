// Entries of an installation folder that the distribution does not hold: left by an earlier
// installation, or put there by the folder's owner. An installation by root neither removes
// them nor takes them over, so it goes only into a folder that holds none; else their owners
// could still write inside root's installation.
#pragma once

#include <QStringList>
#include <string>
#include <vector>

// The entries below `folder` that a copy of `source` would neither replace nor own, as paths
// relative to `folder` (a folder's with a trailing "/", its contents not listed), sorted: names
// that `source` does not hold at that place, and an entry that is a folder where `source`
// holds none or no folder (or link) where `source` holds one. `alsoHeld` names entries of
// `folder` itself, not below it, that the installation writes besides the copy (the manager's
// own files); a folder under such a name is foreign. Links are not followed. None when `folder`
// is no folder (missing, a link or a file: the copy makes or reports it); a folder that cannot
// be listed is named, as what it holds is unknown.
QStringList foreignEntries(const QString& source, const QString& folder,
                           const std::vector<std::string>& alsoHeld);

// The same against the distribution's folder open at `source` (none when it is -1).
QStringList foreignEntries(int source, const QString& folder,
                           const std::vector<std::string>& alsoHeld);

// The same over folders that are open already: `source` the distribution's, `target` the
// installation folder itself (its own listing failing gives ".").
QStringList foreignEntriesIn(int source, int target, const std::vector<std::string>& alsoHeld);
