// Where the program keeps the user's files, and writing them so that no one else can make it
// write elsewhere.
//
// A folder another user could write into (a shared /tmp, a group-writable folder) lets that user
// plant a link where our file goes, so that we overwrite a file of theirs choosing. We therefore
// write only into folders that are ours: owned by us, not a link, writable by no one else. A
// folder we create is made 0700. Files are written to a fresh temporary name made with exclusive
// creation (never an existing file, never through a link) and renamed over the target, which
// replaces a link at the target rather than following it.
#pragma once

#include <string>
#include <string_view>

namespace sw {

// The user's home folder: $HOME when it is an absolute path, else the password database's entry;
// empty when neither names one.
std::string UserHomeFolder();

// Makes `folder` (and its missing parents) when missing, the new ones 0700, then checks that it is
// a real folder (not a link) owned by this user that neither group nor others can write into.
// False with `error` (one line naming the folder and why) otherwise.
bool EnsurePrivateFolder(const std::string& folder, std::string& error);

// Writes `bytes` to `path` through a temporary file beside it (exclusive creation, mode 0600,
// flushed to disk) renamed over `path`. False with `error` when the disk refuses; `path` is then
// unchanged and no temporary file is left.
bool WriteFileReplacing(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace sw
