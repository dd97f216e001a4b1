#pragma once
// The .zmx reader: a lens file's bytes in, the prescription they map to out, with the report
// of what was left out, replaced or refused. Pure computation over its inputs: the database
// step writes the result (or not) and supplies the glass catalogue.
//
// Mapping, in brief (each rule is tested in tests/exchange):
//  - Header: NAME (empty: the file's stem; cut to 25 characters), UNIT MM, CM, IN or METER
//    (lengths in centimetres and metres are stored in millimetres; another unit is refused),
//    the design wavelength (the primary one PWAV names among the WAVM or WAVL wavelengths;
//    without it wavelength 2, or the only one; reported unless the file named it), the
//    object distance from the DISZ of SURF 0 ("-INF" for INFINITY), the
//    notes (NOTE, VERS and COMM lines of the header and of SURF 0) as Link.
//  - Each surface between SURF 0 and the image (the last SURF) of TYPE STANDARD (also when
//    no TYPE is given) or EVENASPH becomes a row; every other type is refused by name.
//  - Shape: curvature c and conic K give R = 1/c, Ecc = sqrt(-K) for K < 0 (Parabola at
//    K = -1, Ellipse or Hyperbola otherwise); an oblate K > 0 is replaced by the base sphere.
//    An even asphere keeps its base with B, C, D from PARM 2, 3, 4 divided by the unit
//    factor cubed, to the fifth and to the seventh; it is General only on a parabola (or
//    flat) base, an Ellipse of Ecc 0 on a sphere. Terms in h^2 and beyond h^8 are left out.
//  - The stop: a flat stop is the Iris; a stop on a curved surface gets an Iris row of its
//    own at the vertex plane, followed by the surface at distance 0.
//  - A flat surface in air between air, neither stop nor tilted (a dummy), is left out and
//    its thickness carried to the next distance.
//  - Coordinate breaks give no row. Their tilts about X turn the file's frame; each surface
//    gets the frame's tilt less the direction of the program's axis, which turns only at
//    mirrors (twice the mirror's tilt). So a tilt before one surface tilts that surface, and
//    the pair of breaks around a fold mirror tilts the mirror only. A break with a decentre
//    or a tilt about Y or Z is refused, as is a tilt beyond 89 degrees or on surface 1.
#include <string_view>

#include "exchange/zmx_find_media.h"
#include "exchange/zmx_lines.h"
#include "exchange/zmx_prescription.h"

namespace vm::exchange {

// The mapping of the header and the surfaces. Media stay as the file gives them (see
// ZmxFindMedia); diameters the file lacks and Dia(1) are left to FillZmxApertures.
ZmxImport MapZmx(const ZmxFile& file, std::string_view fileStem);

// Everything: decoding, mapping, the catalogue glasses and the apertures.
ZmxImport ReadZmx(std::string_view bytes, std::string_view fileStem,
                  const GlassCatalogue& catalogue);

}  // namespace vm::exchange
