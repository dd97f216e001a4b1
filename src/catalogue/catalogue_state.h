#pragma once
// The current prescription, as the list and the records keep it.
#include <QString>
#include <cstdint>

namespace vm {

struct CatalogueState {
  QString CurRxName;         // the prescription in the working copy
  int16_t RxModified = 0;    // -1 once the working copy differs from the stored prescription
  int16_t NewRxMode = 0;     // -1 from File > New Rx until the first save
  QString SortOrder;         // the list's sort, empty for the listing's own order
  QString CurSurfText;       // the current surface number as text
};

}  // namespace vm
