#pragma once
// State of the spot diagrams and the extended-object imaging.
#include <QString>

namespace vm::imaging {

struct ImagingState {
  QString BlankMapRow;       // "0   " 41 times: an empty row of an object map
};

}  // namespace vm::imaging
