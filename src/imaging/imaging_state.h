#pragma once
// State of the spot diagrams and the extended-object imaging.
#include <QString>
#include <cstdint>

namespace vm::imaging {

struct ImagingState {
  QString BlankMapRow;       // "0   " 41 times: an empty row of an object map

  // The image planes of the Spot Diagram menu that the extended-object image also uses.
  double OtherFocus = 0;  // the typed image plane ("Other"), from the last vertex
  double FocusZ = 0;      // the plane the last extended-object image was traced to

  // The object-map window (imaging/frm_object_map.h).
  QString ObjectFile;       // the map file or PCX picture shown; "" = none; the scratch map
                            // file after the grid was written for the image view
  bool ObjectDirty = false;  // the grid was edited since it was loaded, saved or written
  int16_t LastMapRow = -1;   // the lowest grid row edited or loaded with a non-black cell
  int16_t LastMapKey = 0;    // the window's last key; 27 (Esc) stops saving, loading, imaging
  bool PCXLoaded = false;    // a picture was just converted: the map load skips its dialog
};

}  // namespace vm::imaging
