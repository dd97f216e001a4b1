#pragma once
// State of the spot diagrams and the extended-object imaging.
#include <QString>
#include <cstdint>

namespace vm {

struct ImagingState {
  QString BlankMapRow;       // "0   " 41 times: an empty row of an object map
  int16_t FromSpotMenu = 0;  // -1 while the spot menu's own trace runs
};

}  // namespace vm
