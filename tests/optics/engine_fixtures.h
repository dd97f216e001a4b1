#pragma once
// Small prescriptions and a recording sink for the engine tests.
#include <string>
#include <vector>

#include "optics/engine/trace_engine.h"

namespace vm::test {

using engine::RayCode;
using engine::SurfaceRow;
using engine::SurfaceType;

struct RecordingSink : engine::TraceSink {
  std::vector<engine::TraceMessage> messages;
  int passes = 0;
  void message(const engine::TraceMessage& m) override { messages.push_back(m); }
  void endOfPass(const engine::Tracer&, const engine::TraceCall&) override { ++passes; }
};

inline SurfaceRow Row(int surf, SurfaceType type, double radius, double dia, double xdist,
                      double n, double no = 1.0) {
  SurfaceRow r;
  r.surf = static_cast<engine::Integer>(surf);
  r.type = type;
  r.radius = radius;
  r.diameter = dia;
  r.xdist = xdist;
  r.n = r.nred = r.nblue = n;
  r.no = no;
  r.medium = n == 1.0 ? "AIR" : "GLASS";
  return r;
}

inline SurfaceRow Mirror(int surf, SurfaceType type, double radius, double dia, double xdist) {
  SurfaceRow r = Row(surf, type, radius, dia, xdist, -1);
  r.reflecting = true;
  r.medium = "MIRROR";
  return r;
}

// Plano-convex lens: R 50 then flat, 5 thick, index 1.5 at every line, in air.
inline std::vector<SurfaceRow> PlanoConvex() {
  return {Row(1, SurfaceType::Sphere, 50, 25, 0, 1.5), Row(2, SurfaceType::Flat, 0, 25, 5, 1.0)};
}

// An object at infinity on the axis, mm, Dia(1) 20, zone 0.707, 587.6 nm.
inline engine::TraceInputs InfiniteAxial(double dia1 = 20) {
  engine::TraceInputs in;
  in.dia1 = dia1;
  in.designNm = 587.6f;
  in.objectDistance = engine::ObjectDistance::infinite();
  in.zone = 0.707f;
  in.sweepSurf = 1;
  return in;
}

inline engine::TraceCall Plain(engine::RayCode first, engine::RayCode last) {
  engine::TraceCall c;
  c.firstRay = first;
  c.lastRay = last;
  return c;
}

}  // namespace vm::test
