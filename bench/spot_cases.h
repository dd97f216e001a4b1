#pragma once
// What the skew-ray benchmarks share: the library's Cooke triplet read from the delivered data,
// the 40-surface system, the polychromatic 2000-ray spot set up as the spot trace sets it up,
// and the yardstick (skew_yardstick.h) on that spot with its checksum of the image points.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_systems.h"
#include "rounds.h"
#include "optics/engine/skew_trace.h"
#include "optics/engine/trace_engine.h"
#include "skew_yardstick.h"

namespace vm::bench {

using engine::kQuarterPi;
using engine::ObjectDistance;
using engine::PrepareSkewSystem;
using engine::SkewPass;
using engine::SkewRay;
using engine::SkewSetup;
using engine::SkewSurface;
using engine::SkewSystem;
using engine::TraceCall;
using engine::TraceInputs;
using engine::TraceMessage;
using engine::Tracer;
using engine::TraceSink;

// ---- The library's Cooke triplet, read from the delivered data -------------------------

// The surface type a delivered Type text names (the engine benchmarks read the data files
// without the program's Qt readers).
inline engine::SurfaceType TypeNamed(const std::string& text) {
  for (const engine::SurfaceTypeRow& row : engine::kSurfaceTypes)
    if (row.text == text) return row.type;
  throw std::runtime_error("no surface type: " + text);
}

inline std::vector<std::string> CsvFields(const std::string& line) {
  std::vector<std::string> out(1);
  bool quoted = false;
  for (char ch : line) {
    if (ch == '"')
      quoted = !quoted;
    else if (ch == ',' && !quoted)
      out.emplace_back();
    else
      out.back() += ch;
  }
  return out;
}

// The rows of a CSV file of data/ (comments skipped) as maps from column name to text.
inline std::vector<std::map<std::string, std::string>> CsvRows(const std::string& file) {
  std::ifstream in(std::string(VELMORA_DATA_DIR) + "/" + file);
  if (!in) throw std::runtime_error("cannot read " + file);
  std::vector<std::map<std::string, std::string>> rows;
  std::vector<std::string> header;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const auto fields = CsvFields(line);
    if (header.empty()) {
      header = fields;
      continue;
    }
    auto& row = rows.emplace_back();
    for (std::size_t i = 0; i < header.size() && i < fields.size(); ++i) row[header[i]] = fields[i];
  }
  return rows;
}

struct SpotCase {
  std::string name;
  std::vector<SurfaceRow> rows;
  double dia1 = 0, angleDeg = 0;
};

inline SpotCase LibraryTriplet() {
  const std::string name = "Cooke Triplet f/4 50mm";
  SpotCase c{"Triplet", {}, 0, 0};
  for (const auto& rx : CsvRows("library/rx.csv"))
    if (rx.at("RxName") == name) {
      c.dia1 = std::stod(rx.at("Dia(1)"));
      c.angleDeg = std::stod(rx.at("Object Angle"));
    }
  // Indices at the design (587.6), red (656.3) and blue (486.1) lines of the catalogue.
  std::map<std::string, std::array<double, 3>> glass;
  for (const auto& g : CsvRows("glass_catalog.csv"))
    if (!g.at("587").empty())
      glass[g.at("Medium")] = {std::stod(g.at("587")), std::stod(g.at("656")), std::stod(g.at("486"))};
  for (const auto& d : CsvRows("library/rx_detail.csv")) {
    if (d.at("RxName") != name) continue;
    SurfaceRow row;
    row.surf = static_cast<engine::Integer>(std::stoi(d.at("Surf")));
    row.type = TypeNamed(d.at("Type"));
    row.diameter = std::stod(d.at("Diameter"));
    row.radius = std::stod(d.at("R_of_C"));
    row.ecc = std::stod(d.at("Ecc"));
    row.xdist = std::stod(d.at("XDist"));
    row.tiltDeg = std::stod(d.at("mAxis"));
    const auto& n = glass.at(d.at("Medium"));
    row.n = n[0], row.nred = n[1], row.nblue = n[2];
    row.no = 1;
    row.medium = d.at("Medium");
    c.rows.push_back(row);
  }
  if (c.rows.size() != 7 || c.dia1 <= 0) throw std::runtime_error("no Cooke triplet in data/library");
  return c;
}

inline SpotCase Forty() { return {"40 surfaces", FortySurfaces(), 10, 5}; }

// ---- The spot's set-up, as the spot trace does it --------------------------------------

struct Spot {
  std::array<SkewSystem, 3> passes;  // blue, red, design: the order of a polychromatic spot
  std::array<std::vector<PlainSurface>, 3> plain;
  std::vector<SkewRay> grid;
  double imageZ = 0;
  double pupilDia = 0;
  int surfaces = 0;
};

inline Spot MakeSpot(const SpotCase& c) {
  Spot s;
  // The meridional trace first: the paraxial image plane and the pupil.
  Tracer tracer;
  QuietSink sink;
  TraceInputs in;
  in.dia1 = c.dia1;
  in.designNm = 587.6f;
  in.objectDistance = ObjectDistance::infinite();
  in.objectAngleDeg = c.angleDeg;
  in.zone = 0.707f;
  TraceCall call;
  call.firstRay = RayCode::Paraxial;
  call.lastRay = RayCode::ChiefBlue;
  tracer.trace(c.rows, in, call, sink);
  s.imageZ = tracer.results().paraxImageZ;
  const double pupil = tracer.results().pupilDia;
  s.pupilDia = pupil;
  s.surfaces = static_cast<int>(c.rows.size());

  const SkewPass order[3] = {SkewPass::Blue, SkewPass::Red, SkewPass::Design};
  for (int p = 0; p < 3; ++p) {
    if (PrepareSkewSystem(c.rows, order[p], s.passes[p]) != SkewSetup::Ok)
      throw std::runtime_error("cannot prepare " + c.name);
    for (int k = 0; k < s.passes[p].count; ++k) {
      const SkewSurface& sf = s.passes[p].surfaces[static_cast<std::size_t>(k)];
      s.plain[p].push_back({sf.dist, sf.r != 0 ? 1 / sf.r : 0, sf.kappa, sf.mu, sf.aperture2});
    }
  }
  // The pupil grid of 2000 rays: half-size 25, 1961 points inside the pupil.
  const int half = 25;
  const double a = c.angleDeg * kQuarterPi / 45;
  for (int k = -half; k <= half; ++k)
    for (int j = -half; j <= half; ++j) {
      const double x = pupil * k / (2.0 * half), y = pupil * j / (2.0 * half);
      if (pupil * pupil / 4 >= x * x + y * y) s.grid.push_back({x, y, 0, std::sin(a), 0, std::cos(a)});
    }
  return s;
}

inline const Spot& SpotOf(const SpotCase& c) {
  static std::map<std::string, Spot> spots;
  auto it = spots.find(c.name);
  if (it == spots.end()) it = spots.emplace(c.name, MakeSpot(c)).first;
  return it->second;
}

// Ray-surfaces of one polychromatic spot: what every way of tracing it does.
inline double SpotRaySurfaces(const Spot& s) { return 3.0 * static_cast<double>(s.grid.size()) * s.surfaces; }

// ---- The yardstick ---------------------------------------------------------------------

// The yardstick's polychromatic spot: the three passes of the grid through the plain loop, and
// the points of the rays that got through every aperture to the image plane.
inline Checksum YardstickSpot(const Spot& s, PlainRays& rays) {
  for (auto* v : {&rays.x, &rays.y, &rays.z, &rays.l, &rays.m, &rays.n, &rays.alive}) v->resize(s.grid.size());
  Checksum sum;
  for (const auto& surfaces : s.plain) {
    for (std::size_t i = 0; i < s.grid.size(); ++i) {
      const SkewRay& r = s.grid[i];
      rays.x[i] = r.x, rays.y[i] = r.y, rays.z[i] = r.z;
      rays.l[i] = r.l, rays.m[i] = r.m, rays.n[i] = r.n;
      rays.alive[i] = 1;
    }
    YardstickTrace(surfaces, s.imageZ, rays);
    for (std::size_t i = 0; i < s.grid.size(); ++i)
      if (rays.alive[i] != 0 && std::isfinite(rays.x[i]) && std::isfinite(rays.y[i])) sum.add(rays.x[i], rays.y[i]);
  }
  benchmark::DoNotOptimize(sum);
  return sum;
}

}  // namespace vm::bench
