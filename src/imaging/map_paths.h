#pragma once
// Which kind of object file a path names, and where the map file of a picture lies. The kind is
// decided by the file's extension alone, without regard to letter case: ".dat" or ".pcx"
// elsewhere in the path (a folder named "maps.pcx", say) changes nothing.
#include <QString>

namespace vm::imaging {

enum class ObjectFileKind { Map, Picture, Other };

// Map for a ".dat" extension, Picture for ".pcx", Other for anything else (or none).
ObjectFileKind ObjectFileKindOf(const QString& path);

// The map file written beside a picture: its ".pcx" extension replaced by ".dat" (IMAGE.PCX
// gives IMAGE.dat). A path with another extension, or none, gets ".dat" appended, so the map
// never takes the place of the picture it came from.
QString MapPathForPicture(const QString& picturePath);

// The map file that an object file stands for: a map file itself, else the map beside the picture.
QString MapFileOf(const QString& objectFile);

// A name chosen for saving a map: unchanged when it ends in ".dat" (any case), else with ".dat"
// appended.
QString WithMapExtension(const QString& path);

}  // namespace vm::imaging
