#include "optics/design_wavelength.h"

#include "optics/engine/conrady.h"
#include "platform/vb.h"

namespace vm::optics {

QString CustomWavelengthReplacement(const QString& typed) {
  double nm = 0;
  try {
    nm = Val(typed);
  } catch (const VbError&) {
    return QString::number(engine::kCustomMaxNm);  // beyond a Double, but written as a number
  }
  if (nm >= engine::kCustomMinNm && nm <= engine::kCustomMaxNm) return {};
  return QString::number(nm >= engine::kCustomMinNm ? engine::kCustomMaxNm : engine::kCustomMinNm);
}

}  // namespace vm::optics
