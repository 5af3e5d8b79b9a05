#pragma once

#include <QString>

// File names ignore case, as on the store's Windows PCs: every path component is matched
// case-insensitively against what exists before a file is opened or created.
namespace plat::paths {

// The existing file or folder whose path equals this one but for the case of its components; for
// components that do not exist yet, the rest is kept as given. "/srv/d/20080501 0001.log" finds
// ".../D/20080501 0001.LOG" when that exists.
QString resolve(const QString& path);

// True when resolve(path) exists.
bool exists(const QString& path);

// Joins the installation directory or DATADIR with a name the way the settings do (plain
// concatenation), turning backslashes into slashes.
QString join(const QString& dir, const QString& name);

// Creates the folder with its parents (case-insensitively resolved). False on failure.
bool makeDirs(const QString& path);

} // namespace plat::paths
