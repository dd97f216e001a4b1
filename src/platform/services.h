#pragma once
// File-system services the program's procedures lean on.
#include <QString>

namespace vm {

// The temporary folder, ending with "/" so that callers append a bare file name
// (GetTempDir() + "compact.tmp"). It is the user's own folder "velmora-<uid>" inside the
// system's temporary folder (QDir::tempPath, which honours $TMPDIR), made with owner-only
// access: a shared /tmp would let another user plant or read the program's request files.
// When that folder cannot be made or is not safely ours (not a directory, a symbolic link,
// another owner), the user's cache folder ($XDG_CACHE_HOME, default ~/.cache) + "velmora-tmp/"
// is used instead.
QString GetTempDir();

// The user's home folder: $HOME, or when that is unset or empty the home folder the user
// database names for the running user (as login shells set HOME); "" when neither gives one.
QString HomeFolder();

// True only when path names an existing ordinary file (a symbolic link to one counts) that is
// not hidden (its name does not start with "."). False for folders, a missing file, an empty
// or otherwise unusable path; never reports an error.
bool FileExists(const QString& path);

}  // namespace vm
