// Until the read-outs, ray columns and ray drawing are built, a pass publishes nothing.
#include "optics/trace_rx.h"

namespace vm::optics {

void PublishTracePass(AppState&, const engine::TraceCall&) {}

}  // namespace vm::optics
