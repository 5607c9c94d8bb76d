/*
 * Runs the asset jobs on a pool of threads and gathers their results. The jobs hand bytes and
 * pictures to one shared Sink, which writes the files and, under a mutex, records their paths and
 * optionally keeps the pictures. Generate sets up the faces before any thread starts and returns
 * the sorted paths once all have joined. The kept pictures can then be laid out on a contact
 * sheet, while the symbol sheet draws its frames directly.
 */
#include "tools/assetgen/assetgen.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "tools/assetgen/draw.h"

namespace zv::assetgen {

void Sink::File(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::path full = std::filesystem::path(outDir_) / path;
  std::filesystem::create_directories(full.parent_path());
  // Written under a side name and renamed when complete, so a failed write leaves the final name
  // untouched. Jobs running together need different paths, as the side name is derived from the
  // path alone.
  std::filesystem::path tmp = full;
  tmp += ".part";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) throw std::runtime_error("cannot write " + full.string());
  }
  std::filesystem::rename(tmp, full);
  // The lock covers just the list, so that threads can write their files in parallel.
  std::lock_guard<std::mutex> lock(mu_);
  written_.push_back(path);
}

void Sink::Keep(const std::string& path, const Image& image) {
  if (!keep_) return;
  std::lock_guard<std::mutex> lock(mu_);
  pictures_[path] = image;
}

void Sink::Png(const std::string& path, const Image& image) {
  File(path, EncodePng(image));
  Keep(path, image);
}

void Sink::Jpeg(const std::string& path, const Image& image, int quality) {
  File(path, EncodeJpeg(image, quality));
  // Keeps the picture as drawn, without the losses of the JPEG.
  Keep(path, image);
}

std::vector<std::string> Sink::Written() const {
  std::lock_guard<std::mutex> lock(mu_);
  std::vector<std::string> out = written_;
  // Threads finish in varying order; sorting makes the result repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

std::map<std::string, Image> Sink::Pictures() const {
  std::lock_guard<std::mutex> lock(mu_);
  return pictures_;
}

std::vector<Job> AllJobs() {
  std::vector<Job> jobs;
  // Slow jobs first so the threads finish together.
  AddVideoJobs(jobs);
  AddSoundJobs(jobs);
  AddSymbolJobs(jobs);
  AddScreenJobs(jobs);
  AddFontJobs(jobs);
  return jobs;
}

std::vector<std::string> Generate(Sink& sink, int threads) {
  InitFaces();
  std::vector<Job> jobs = AllJobs();
  std::atomic<size_t> next{0};
  std::mutex errMu;
  std::exception_ptr error;
  auto worker = [&] {
    for (;;) {
      // The atomic step gives each index to exactly one worker.
      size_t i = next.fetch_add(1);
      if (i >= jobs.size()) return;
      try {
        jobs[i](sink);
      } catch (...) {
        // An exception leaving a thread would end the process, so the first is stored and rethrown
        // after the join. The remaining jobs still run.
        std::lock_guard<std::mutex> lock(errMu);
        if (!error) error = std::current_exception();
      }
    }
  };
  threads = std::max(1, threads);
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) pool.emplace_back(worker);
  for (auto& t : pool) t.join();
  if (error) std::rethrow_exception(error);
  return sink.Written();
}

Image ContactSheet(const std::map<std::string, Image>& pictures) {
  // Thumbnails in a grid of fixed cells; sheets keep their aspect.
  const int cellW = 340, cellH = 300, cols = 8, pad = 10, labelH = 22;
  // Rounds up: 9 pictures give (9 + 7) / 8 = 2 rows.
  int rows = static_cast<int>((pictures.size() + cols - 1) / cols);
  Canvas canvas(cols * cellW, std::max(1, rows) * cellH + 60);
  cairo_t* cr = canvas.cr();
  cairo_set_source_rgb(cr, 0.16, 0.17, 0.2);
  cairo_paint(cr);
  SetFont(cr, Face::SansBold, 28);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_move_to(cr, 16, 40);
  cairo_show_text(cr, "Zorvane v2.5 game data");
  int i = 0;
  for (const auto& [path, img] : pictures) {
    int cx = (i % cols) * cellW, cy = 60 + (i / cols) * cellH;
    ++i;
    double availW = cellW - 2 * pad, availH = cellH - 2 * pad - labelH;
    // The limit of 1.0 keeps small pictures at their own size. The space is 320 by 258, so a
    // 640x480 picture gets 0.5 and becomes 320x240.
    double s = std::min({availW / img.width, availH / img.height, 1.0});
    int tw = std::max(1, static_cast<int>(img.width * s)), th = std::max(1, static_cast<int>(img.height * s));
    double ox = cx + pad + (availW - tw) / 2, oy = cy + pad + (availH - th) / 2;
    // checkerboard shows transparency
    for (int y = 0; y < th; y += 10)
      for (int x = 0; x < tw; x += 10) {
        bool dark = ((x / 10) + (y / 10)) % 2;
        cairo_set_source_rgb(cr, dark ? 0.3 : 0.38, dark ? 0.3 : 0.38, dark ? 0.32 : 0.4);
        // Squares at the right and bottom edges are cut to the thumbnail's size.
        cairo_rectangle(cr, ox + x, oy + y, std::min(10, tw - x), std::min(10, th - y));
        cairo_fill(cr);
      }
    Image thumb = ScaleImage(img, tw, th);
    cairo_surface_t* s2 = SurfaceFromImage(thumb);
    cairo_set_source_surface(cr, s2, ox, oy);
    cairo_paint(cr);
    cairo_surface_destroy(s2);
    SetFont(cr, Face::Sans, 13);
    cairo_set_source_rgb(cr, 0.9, 0.92, 1.0);
    char label[256];
    std::snprintf(label, sizeof label, "%s  %dx%d", path.c_str(), img.width, img.height);
    cairo_move_to(cr, cx + pad, cy + cellH - pad);
    cairo_show_text(cr, label);
  }
  return canvas.ToImage();
}

Image SymbolReview() {
  InitFaces();
  const int w = 200, h = 160;
  // Two rows of seven full-size symbols, then 14 strips of half height: 1400 by 1440 pixels.
  Canvas canvas(w * 7, h * 2 + 14 * (h / 2));
  cairo_t* cr = canvas.cr();
  cairo_set_source_rgb(cr, 0.04, 0.05, 0.13);
  cairo_paint(cr);
  auto put = [&](const Image& img, double x, double y, double s) {
    cairo_surface_t* surf = SurfaceFromImage(img);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s, s);
    cairo_set_source_surface(cr, surf, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(surf);
  };
  for (int s = 0; s < 14; ++s) put(SymbolFrame(s, 0), (s % 7) * w, (s / 7) * h, 1.0);
  // Half-size frames in steps of two, wrapping at 25: k = 12 shows frame 24 and k = 13 frame 1.
  for (int s = 0; s < 14; ++s)
    for (int k = 0; k < 14; ++k) put(SymbolFrame(s, k * 2 % 25), k * w / 2, 2 * h + s * h / 2, 0.5);
  return canvas.ToImage();
}

}  // namespace zv::assetgen
