#include "imaging/xspot_trace.h"

#include <algorithm>
#include <exception>
#include <span>
#include <system_error>
#include <thread>

namespace vm::imaging {

namespace {

// Rays per chunk: a batch (about 60 KB) that stays in the second-level cache from surface to
// surface, long enough for the vector loops, and short enough that a cancel is seen within a
// fraction of a millisecond (512 and 2048 were no faster).
constexpr std::size_t kChunkRays = 1024;

struct Chunk {
  int pass = 0;
  std::size_t first = 0, count = 0;  // bright pixels
};

// One thread's scratch and tally, each on cache lines of its own.
struct alignas(64) Worker {
  engine::SkewBatch batch;
  engine::BundleHits hits;
  engine::BundleCounts rays;
  double sumX = 0, sumY = 0;        // the points on the image plane, summed
  std::vector<std::int32_t> cells;  // the picture pixel of each ray of a chunk
  std::int64_t bundles = 0;
};

std::vector<Chunk> ChunksOf(const XSpotJob& job) {
  std::vector<Chunk> chunks;
  const std::size_t per = std::max<std::size_t>(1, kChunkRays / std::max<std::size_t>(1, job.pupil.size()));
  for (std::size_t p = 0; p < job.passes.size(); ++p)
    for (std::size_t first = 0; first < job.pixels.size(); first += per)
      chunks.push_back({static_cast<int>(p), first, std::min(per, job.pixels.size() - first)});
  return chunks;
}

// The pixel takes the brighter of its grey and the ray's. The threads share the planes: an
// atomic maximum gives the same picture whatever the order of the rays, and a pixel that is
// already as bright (most of them, once an image has formed) costs only a read.
inline void Brighten(std::uint8_t& pixel, std::uint8_t grey) {
  std::atomic_ref<std::uint8_t> cell(pixel);
  std::uint8_t now = cell.load(std::memory_order_relaxed);
  while (now < grey && !cell.compare_exchange_weak(now, grey, std::memory_order_relaxed)) {
  }
}

// The picture pixel that holds each ray's point, or -1 (the ray did not meet the image plane,
// or meets it outside the picture): a loop over each pixel's rays that the compiler vectorises.
__attribute__((target_clones("default", "arch=x86-64-v3", "arch=x86-64-v4")))
void PictureCells(const XSpotJob& job, const Chunk& chunk, const engine::BundleHits& hits,
                  std::int32_t* __restrict cells) {
  const std::size_t per = job.pupil.size();
  const double s = job.scale;
  const double kx = job.width / (2 * s), ky = job.height / (2 * s);
  const double width = job.width, height = job.height;
  const std::int32_t stride = job.width;
  const double* __restrict hx = hits.x.data();
  const double* __restrict hy = hits.y.data();
  const std::uint8_t* __restrict landed = hits.landed.data();
  for (std::size_t p = 0; p < chunk.count; ++p) {
    const XSpotPixel px = job.pixels[chunk.first + p];
    const std::size_t base = p * per;
    for (std::size_t k = 0; k < per; ++k) {
      const std::size_t i = base + k;
      const double u = (px.ax * hx[i] + px.bx * hy[i] + s) * kx;
      const double v = (s - (px.ay * hx[i] + px.by * hy[i])) * ky;
      const bool inside = (landed[i] != 0) & (u >= 0) & (u < width) & (v >= 0) & (v < height);
      const std::int32_t col = static_cast<std::int32_t>(inside ? u : 0.0);
      const std::int32_t row = static_cast<std::int32_t>(inside ? v : 0.0);
      cells[i] = inside ? row * stride + col : -1;
    }
  }
}

// Sets every ray of the chunk that met the image plane into its pass's plane, and adds its
// point to the worker's sums (a checksum of the image that costs nothing beside the atomics).
void Deposit(const XSpotJob& job, const Chunk& chunk, Worker& w, std::uint8_t* plane) {
  PictureCells(job, chunk, w.hits, w.cells.data());
  const std::size_t per = job.pupil.size();
  for (std::size_t p = 0; p < chunk.count; ++p) {
    const std::uint8_t grey = job.pixels[chunk.first + p].grey;
    const std::size_t base = p * per;
    const std::int32_t* cells = w.cells.data() + base;
    for (std::size_t k = 0; k < per; ++k) {
      if (w.hits.landed[base + k]) w.sumX += w.hits.x[base + k], w.sumY += w.hits.y[base + k];
      if (cells[k] >= 0) Brighten(plane[static_cast<std::size_t>(cells[k])], grey);
    }
  }
}

}  // namespace

XSpotTraced TraceXSpotJob(const XSpotJob& job, const std::atomic<bool>& cancel,
                          const std::function<void(double)>& progress) {
  XSpotTraced out;
  const std::size_t cells = static_cast<std::size_t>(job.width) * static_cast<std::size_t>(job.height);
  for (const XSpotJob::Pass& pass : job.passes) out.planes[static_cast<std::size_t>(pass.plane)].assign(cells, 0);
  out.bundlesTotal = static_cast<std::int64_t>(job.pixels.size() * job.passes.size());

  const std::vector<Chunk> chunks = ChunksOf(job);
  const int threads =
      std::clamp<int>(job.threads, 1, static_cast<int>(std::clamp<std::size_t>(chunks.size(), 1, 1024)));

  // Every buffer is made here, before any thread starts.
  std::vector<Worker> workers(static_cast<std::size_t>(threads));
  const std::size_t chunkRays =
      std::max<std::size_t>(1, kChunkRays / std::max<std::size_t>(1, job.pupil.size())) * job.pupil.size();
  for (Worker& w : workers) {
    engine::ReserveBundles(chunkRays, w.batch, w.hits);
    w.cells.assign(chunkRays, -1);
  }

  std::atomic<std::size_t> next{0}, done{0};
  std::atomic<bool> stop{false};  // set when progress throws
  std::exception_ptr failure;
  const std::span<const engine::BundleSource> sources(job.sources);
  auto stopped = [&] { return cancel.load(std::memory_order_relaxed) || stop.load(std::memory_order_relaxed); };
  auto work = [&](Worker& w, bool reports) {
    auto last = std::chrono::steady_clock::now();
    while (!stopped()) {
      const std::size_t c = next.fetch_add(1, std::memory_order_relaxed);
      if (c >= chunks.size()) break;
      const Chunk& chunk = chunks[c];
      const XSpotJob::Pass& pass = job.passes[static_cast<std::size_t>(chunk.pass)];
      engine::TraceSkewBundles(*pass.system, job.pupil, sources.subspan(chunk.first, chunk.count), job.focusZ,
                               w.batch, w.hits, w.rays);
      Deposit(job, chunk, w, out.planes[static_cast<std::size_t>(pass.plane)].data());
      w.bundles += static_cast<std::int64_t>(chunk.count);
      const std::size_t finished = done.fetch_add(1, std::memory_order_relaxed) + 1;
      if (!reports || !progress) continue;
      const auto now = std::chrono::steady_clock::now();
      if (now - last < job.progressEvery) continue;
      last = now;
      try {
        progress(static_cast<double>(finished) / static_cast<double>(chunks.size()));
      } catch (...) {
        failure = std::current_exception();
        stop = true;
      }
    }
  };

  // The calling thread is worker 0; a thread that cannot be started leaves its share to the others.
  std::vector<std::thread> pool;
  for (std::size_t t = 1; t < workers.size(); ++t) {
    try {
      pool.emplace_back(work, std::ref(workers[t]), false);
    } catch (const std::system_error&) {
      break;
    }
  }
  work(workers[0], true);
  for (std::thread& th : pool) th.join();
  if (failure) std::rethrow_exception(failure);

  for (const Worker& w : workers) {
    out.rays += w.rays;
    out.pointSumX += w.sumX;
    out.pointSumY += w.sumY;
    out.bundlesDone += w.bundles;
  }
  out.threadsUsed = static_cast<int>(pool.size()) + 1;
  out.cancelled = cancel.load() && done.load() < chunks.size();
  return out;
}

}  // namespace vm::imaging
