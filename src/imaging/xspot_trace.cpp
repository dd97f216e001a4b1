#include "imaging/xspot_trace.h"

#include <algorithm>
#include <exception>
#include <span>
#include <system_error>
#include <thread>

namespace vm::imaging {

namespace {

// Rays per chunk: a batch that stays in the first-level cache from surface to surface, and
// short enough that a cancel is seen within a fraction of a millisecond.
constexpr std::size_t kChunkRays = 1024;

// The most memory the threads' own copies of the planes may take together; a large picture
// is drawn by fewer threads.
constexpr std::size_t kPlaneBudget = std::size_t(256) << 20;

struct Chunk {
  int pass = 0;
  std::size_t first = 0, count = 0;  // bright pixels
};

// One thread's scratch and its own copy of the planes, so that no two threads write to the
// same memory; the planes are merged by their maximum at the end.
struct Worker {
  engine::SkewBatch batch;
  engine::BundleHits hits;
  engine::BundleCounts rays;
  std::array<std::vector<std::uint8_t>, 3> own;
  std::array<std::uint8_t*, 3> planes{};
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

// Sets every ray of the chunk that met the image plane into its pass's plane: the pixel of the
// picture that holds its point takes the brighter of its grey and the ray's.
void Deposit(const XSpotJob& job, const Chunk& chunk, Worker& w) {
  std::uint8_t* plane = w.planes[static_cast<std::size_t>(job.passes[static_cast<std::size_t>(chunk.pass)].plane)];
  const std::size_t per = job.pupil.size();
  const double s = job.scale;
  const double kx = job.width / (2 * s), ky = job.height / (2 * s);
  const double width = job.width, height = job.height;
  for (std::size_t p = 0; p < chunk.count; ++p) {
    const XSpotPixel& px = job.pixels[chunk.first + p];
    for (std::size_t k = 0; k < per; ++k) {
      const std::size_t i = p * per + k;
      if (!w.hits.landed[i]) continue;
      const double x = w.hits.x[i], y = w.hits.y[i];
      const double u = (px.ax * x + px.bx * y + s) * kx;
      const double v = (s - (px.ay * x + px.by * y)) * ky;
      if (!(u >= 0 && u < width && v >= 0 && v < height)) continue;
      std::uint8_t& cell = plane[static_cast<std::size_t>(v) * static_cast<std::size_t>(job.width) +
                                 static_cast<std::size_t>(u)];
      cell = std::max(cell, px.grey);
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
  const std::size_t perThread = std::max<std::size_t>(1, cells * job.passes.size());
  const int threads = std::clamp<int>(
      job.threads, 1,
      static_cast<int>(std::max<std::size_t>(1, std::min<std::size_t>({chunks.size(), 1 + kPlaneBudget / perThread, 1024}))));

  // Every buffer is made here, before any thread starts.
  std::vector<Worker> workers(static_cast<std::size_t>(threads));
  const std::size_t chunkRays =
      std::max<std::size_t>(1, kChunkRays / std::max<std::size_t>(1, job.pupil.size())) * job.pupil.size();
  for (std::size_t t = 0; t < workers.size(); ++t) {
    Worker& w = workers[t];
    engine::ReserveBundles(chunkRays, w.batch, w.hits);
    for (const XSpotJob::Pass& pass : job.passes) {
      const auto plane = static_cast<std::size_t>(pass.plane);
      if (t == 0) {
        w.planes[plane] = out.planes[plane].data();  // the calling thread draws into the result
      } else {
        w.own[plane].assign(cells, 0);
        w.planes[plane] = w.own[plane].data();
      }
    }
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
      Deposit(job, chunk, w);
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

  for (std::size_t t = 0; t <= pool.size(); ++t) {
    const Worker& w = workers[t];
    out.rays += w.rays;
    out.bundlesDone += w.bundles;
    if (t == 0) continue;
    for (const XSpotJob::Pass& pass : job.passes) {
      const auto plane = static_cast<std::size_t>(pass.plane);
      std::uint8_t* into = out.planes[plane].data();
      const std::uint8_t* from = w.own[plane].data();
      for (std::size_t i = 0; i < cells; ++i) into[i] = std::max(into[i], from[i]);
    }
  }
  out.threadsUsed = static_cast<int>(pool.size()) + 1;
  out.cancelled = cancel.load() && done.load() < chunks.size();
  return out;
}

}  // namespace vm::imaging
