#pragma once
// State of the spot diagrams and the extended-object imaging.
#include <QString>
#include <cstdint>

#include "imaging/spot_hits.h"

namespace vm::imaging {

struct ImagingState {
  QString BlankMapRow;       // "0   " 41 times: an empty row of an object map

  // ---- Spot diagrams, resolution test and encircled energy ----
  // The image plane of the last spot diagram: "Parax", "DLC", "Midpoint", a typed distance as
  // text, or empty before the first one. The lens view and View > Refresh set it to "Parax".
  QString SpotFocus;
  float OtherFocus = 0;  // the distance last typed for the Other image plane
  // The image plane's distance from the last vertex used by the last spot diagram or
  // extended-object image.
  double FocusZ = 0;
  QString ResolutionSep;        // the last separation typed for the resolution test (arc seconds)
  bool ResolutionTest = false;  // the hits are those of a resolution test
  SpotHits spotHits;            // the hits of the spot trace's current pass
  float MaxRadius = 0;          // the largest hit radius of the last encircled-energy plot
  // Radii of the Airy disk and its first bright ring that the last encircled-energy plot marked.
  double AiryRadius = 0, FirstMaxRadius = 0;

  // The object-map window (imaging/frm_object_map.h).
  QString ObjectFile;       // the map file or PCX picture shown; "" = none; the scratch map
                            // file after the grid was written for the image view
  bool ObjectDirty = false;  // the grid was edited since it was loaded, saved or written
  int16_t LastMapRow = -1;   // the lowest grid row edited or loaded with a non-black cell
  int16_t LastMapKey = 0;    // the window's last key; 27 (Esc) stops saving, loading, imaging
  bool PCXLoaded = false;    // a picture was just converted: the map load skips its dialog
};

}  // namespace vm::imaging
