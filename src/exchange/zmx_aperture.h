#pragma once
// The apertures of a mapped lens file: Dia(1) with the drawing scale SFactor and RelD, and a
// diameter for every surface the file gives none (no DIAM line, or a semi-diameter of 0,
// which would stop every ray).
//  - Dia(1) is the diameter of surface 1. Without one it comes from the file's system
//    aperture: ENPD itself; FNUM as the focal length over the F-number; OBNA as the cone of
//    that numerical aperture from a finite object; FLOA as the beam that fills the stop.
//  - Another surface without a diameter takes the larger of its neighbours' diameters, else
//    twice the height of the paraxial marginal ray of Dia(1).
// Each value filled in is reported. Needs the media found (ZmxFindMedia): the paraxial rays
// use the catalogue's indices at the design wavelength.
#include <optional>
#include <vector>

#include "exchange/zmx_find_media.h"
#include "exchange/zmx_prescription.h"

namespace vm::exchange {

void FillZmxApertures(ZmxImport& import, const GlassCatalogue& catalogue);

// The paraxial ray (the y-nu trace: n'u' = nu - y (n' - n) / R, y' = y + t u'; W. J. Smith,
// Modern Optical Engineering, ch. 2) entering surface 1 at height y1 with slope u0 in object
// space of index n0. A mirror is n' = -n. index[k] is the index after row k (nullopt: not
// known; a mirror's entry is ignored). The heights at the rows, and the last n'u' in
// *finalNU; nullopt when an index is missing.
std::optional<std::vector<double>> ParaxialHeights(const std::vector<ZmxRow>& rows,
                                                   const std::vector<std::optional<double>>& index,
                                                   double n0, double y1, double u0,
                                                   double* finalNU = nullptr);

}  // namespace vm::exchange
