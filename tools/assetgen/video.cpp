// The intro: eight seconds of MPEG-1 at 640 x 384, 25 frames a second. A
// flight through a star field towards the ringed planet, then the title.
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "tools/assetgen/assetgen.h"
#include "tools/assetgen/draw.h"

namespace zv::assetgen {

namespace {

constexpr int kVW = 640, kVH = 384, kFps = 25, kSeconds = 8;

struct Star {
  double x, y, z;
  Rgb c;
};

double Smooth(double a, double b, double t) {
  t = std::clamp((t - a) / (b - a), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

class IntroRenderer {
 public:
  IntroRenderer() : backdrop_(kVW * 5 / 4, kVH * 5 / 4), rng_(2025) {
    SpaceStyle st;
    st.seed = 61;
    st.stars = 300;
    st.scale = 0.8;
    PaintSpace(backdrop_, st);
    for (int i = 0; i < 700; ++i) {
      double tint = rng_.Uniform();
      stars_.push_back({rng_.Range(-1, 1), rng_.Range(-1, 1), rng_.Range(0.05, 1.0),
                        tint < 0.3 ? Hex(0xbfd8ff) : (tint < 0.4 ? Hex(0xffe2b8) : Hex(0xffffff))});
    }
    PlanetStyle p;
    p.light = Hex(0x9fb8ff);
    p.dark = Hex(0x1a1060);
    p.band = Hex(0x6a4ae0);
    p.atmosphere = Hex(0x8ac0ff);
    p.seed = 42;
    p.samples = 1;  // the encoder softens the rim anyway
    planet_ = p;
  }

  Image Frame(int f) {
    double t = static_cast<double>(f) / kFps;
    Canvas c(kVW, kVH);
    cairo_t* cr = c.cr();
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    // the nebula drifts and slowly zooms
    double zoom = 1.0 + 0.04 * t;
    cairo_save(cr);
    cairo_translate(cr, kVW / 2.0, kVH / 2.0);
    cairo_scale(cr, zoom, zoom);
    cairo_translate(cr, -backdrop_.width() / 2.0 + 8 * std::sin(t * 0.3), -backdrop_.height() / 2.0);
    cairo_set_source_surface(cr, backdrop_.surface(), 0, 0);
    cairo_paint_with_alpha(cr, Smooth(0, 1.5, t));
    cairo_restore(cr);
    // warp stars streak past, slowing down as the planet comes near
    double speed = 0.9 * (1.0 - Smooth(3.0, 6.0, t)) + 0.05;
    for (const Star& s : stars_) {
      double z = std::fmod(s.z - TravelAt(t) + 10.0, 1.0) + 0.02;
      double zPrev = z + speed * 0.06;
      double x = kVW / 2.0 + s.x / z * kVW * 0.18, y = kVH / 2.0 + s.y / z * kVH * 0.18;
      double xp = kVW / 2.0 + s.x / zPrev * kVW * 0.18, yp = kVH / 2.0 + s.y / zPrev * kVH * 0.18;
      double a = std::clamp((1.0 - z) * 1.4, 0.0, 1.0) * Smooth(0, 0.8, t);
      cairo_move_to(cr, xp, yp);
      cairo_line_to(cr, x, y);
      SetColor(cr, s.c, a);
      cairo_set_line_width(cr, 0.6 + (1.0 - z) * 2.0);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
    }
    // the planet rises from the lower right
    double rise = Smooth(2.5, 6.5, t);
    if (rise > 0) {
      double r = 60 + 110 * rise;
      double cx = kVW * (0.78 - 0.2 * rise), cy = kVH * (1.25 - 0.55 * rise);
      DrawRings(cr, cx, cy, r, false, 1.0);
      PaintPlanet(c, cx, cy, r, planet_, t * 0.25);  // opaque: the stars stay behind it
      DrawRings(cr, cx, cy, r, true, 1.0);
    }
    // title
    double title = Smooth(5.2, 6.4, t);
    if (title > 0) {
      cairo_save(cr);
      cairo_push_group(cr);
      FancyText(cr, Face::SansBold, 86, kVW / 2.0, 150, "ZORVANE", 0.5, Hex(0xffffff), Hex(0xffb020),
                Hex(0x1a0800), 4, Hex(0xff9020), 0.5);
      FancyText(cr, Face::SansBold, 26, kVW / 2.0, 192, "v2.5", 0.5, Hex(0xd8e8ff), Hex(0x80a8ff), Hex(0x000010),
                2, Hex(0x4080ff), 0.3);
      cairo_pop_group_to_source(cr);
      cairo_paint_with_alpha(cr, title);
      cairo_restore(cr);
      // a flash of light sweeps the title once
      double sweep = (t - 5.6) / 1.2;
      if (sweep > 0 && sweep < 1) {
        double x = -100 + (kVW + 200) * sweep;
        cairo_pattern_t* p = cairo_pattern_create_linear(x - 60, 0, x + 60, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.35);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
        cairo_set_source(cr, p);
        cairo_rectangle(cr, 0, 70, kVW, 140);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
      }
    }
    // fade in from black at the start
    double black = 1.0 - Smooth(0, 0.6, t);
    if (black > 0) {
      cairo_set_source_rgba(cr, 0, 0, 0, black);
      cairo_paint(cr);
    }
    return c.ToImage();
  }

 private:
  // Distance flown by time t: the integral of the speed curve, sampled.
  double TravelAt(double t) {
    double d = 0;
    const int steps = 200;
    for (int i = 0; i < steps; ++i) {
      double tt = t * (i + 0.5) / steps;
      d += (0.9 * (1.0 - Smooth(3.0, 6.0, tt)) + 0.05) * t / steps;
    }
    return d * 0.8;
  }

  void DrawRings(cairo_t* cr, double cx, double cy, double r, bool front, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -0.25);
    if (front) cairo_rectangle(cr, -3 * r, 0, 6 * r, 3 * r);
    else cairo_rectangle(cr, -3 * r, -3 * r, 6 * r, 3 * r);
    cairo_clip(cr);
    cairo_scale(cr, 1.0, 0.26);
    for (int k = 0; k < 3; ++k) {
      cairo_new_path(cr);
      cairo_arc(cr, 0, 0, r * (1.75 - k * 0.13), 0, 2 * M_PI);
      SetColor(cr, Mix(Hex(0xffd060), Hex(0xfff4c8), k / 2.0), 0.85 * alpha);
      cairo_set_line_width(cr, r * 0.07);
      cairo_stroke(cr);
    }
    cairo_restore(cr);
  }

  Canvas backdrop_;
  Rng rng_;
  std::vector<Star> stars_;
  PlanetStyle planet_;
};

void Check(int err, const char* what) {
  if (err < 0) {
    char buf[256];
    av_strerror(err, buf, sizeof buf);
    throw std::runtime_error(std::string(what) + ": " + buf);
  }
}

}  // namespace

namespace {

int WriteToVector(void* opaque, uint8_t* buf, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(opaque);
  out->insert(out->end(), buf, buf + size);
  return size;
}

}  // namespace

std::vector<uint8_t> EncodeIntroVideo() {
  av_log_set_level(AV_LOG_ERROR);
  const AVOutputFormat* ofmt = av_guess_format("mpeg", nullptr, nullptr);
  if (!ofmt) throw std::runtime_error("no MPEG muxer");
  AVFormatContext* fmt = nullptr;
  Check(avformat_alloc_output_context2(&fmt, ofmt, nullptr, nullptr), "mpeg output");
  fmt->flags |= AVFMT_FLAG_BITEXACT;
  fmt->max_delay = 700000;  // as the ffmpeg tool does; keeps the program stream buffer model happy
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO);
  if (!codec) throw std::runtime_error("no MPEG-1 encoder");
  AVStream* st = avformat_new_stream(fmt, nullptr);
  AVCodecContext* enc = avcodec_alloc_context3(codec);
  enc->width = kVW;
  enc->height = kVH;
  enc->time_base = AVRational{1, kFps};
  enc->framerate = AVRational{kFps, 1};
  enc->pix_fmt = AV_PIX_FMT_YUV420P;
  // A fixed quantiser instead of a bit rate: at 2.5 Mbit/s the rate control
  // starved the frames with the lettering and the gradients, which showed as
  // blocks. Scale 4 keeps every frame above 38 dB for about 5.5 MB. Trellis
  // quantisation buys quality per byte at little cost (the search by rate and
  // distortion would save another 5 % but more than double the data build),
  // and a key picture every two seconds is enough for a clip that only runs
  // forward.
  enc->gop_size = 50;
  enc->max_b_frames = 2;
  enc->flags |= AV_CODEC_FLAG_QSCALE;
  enc->global_quality = FF_QP2LAMBDA * 4;
  av_opt_set_int(enc, "trellis", 1, AV_OPT_SEARCH_CHILDREN);
  enc->thread_count = 1;  // one thread: the same bytes every run
  enc->flags |= AV_CODEC_FLAG_BITEXACT;
  if (fmt->oformat->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  Check(avcodec_open2(enc, codec, nullptr), "open encoder");
  Check(avcodec_parameters_from_context(st->codecpar, enc), "stream parameters");
  st->time_base = enc->time_base;
  // The program stream is written straight into memory; it needs no seeking.
  std::vector<uint8_t> bytes;
  const int ioSize = 65536;
  uint8_t* ioBuf = static_cast<uint8_t*>(av_malloc(ioSize));
  fmt->pb = avio_alloc_context(ioBuf, ioSize, 1, &bytes, nullptr, WriteToVector, nullptr);
  fmt->pb->seekable = 0;
  // A generous multiplex rate: no packet waits past its decoding time.
  av_opt_set_int(fmt->priv_data, "muxrate", 10000000, 0);
  Check(avformat_write_header(fmt, nullptr), "write header");

  SwsContext* sws = sws_getContext(kVW, kVH, AV_PIX_FMT_RGBA, kVW, kVH, AV_PIX_FMT_YUV420P,
                                   SWS_BICUBIC | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr, nullptr, nullptr);
  AVFrame* frame = av_frame_alloc();
  frame->format = enc->pix_fmt;
  frame->width = kVW;
  frame->height = kVH;
  Check(av_frame_get_buffer(frame, 0), "frame buffer");
  AVPacket* pkt = av_packet_alloc();
  auto drain = [&](AVFrame* in) {
    Check(avcodec_send_frame(enc, in), "encode");
    for (;;) {
      int r = avcodec_receive_packet(enc, pkt);
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) break;
      Check(r, "encode packet");
      av_packet_rescale_ts(pkt, enc->time_base, st->time_base);
      pkt->stream_index = st->index;
      Check(av_interleaved_write_frame(fmt, pkt), "write packet");
    }
  };
  std::vector<Image> frames = IntroPictures();
  for (int f = 0; f < static_cast<int>(frames.size()); ++f) {
    Image img = std::move(frames[f]);
    Check(av_frame_make_writable(frame), "frame writable");
    const uint8_t* src[1] = {img.rgba.data()};
    int srcStride[1] = {kVW * 4};
    sws_scale(sws, src, srcStride, 0, kVH, frame->data, frame->linesize);
    frame->pts = f;
    frame->quality = enc->global_quality;  // the fixed quantiser is taken per picture
    drain(frame);
  }
  drain(nullptr);
  Check(av_write_trailer(fmt), "write trailer");
  avio_flush(fmt->pb);
  av_freep(&fmt->pb->buffer);
  avio_context_free(&fmt->pb);
  av_packet_free(&pkt);
  av_frame_free(&frame);
  sws_freeContext(sws);
  avcodec_free_context(&enc);
  avformat_free_context(fmt);
  return bytes;
}

std::vector<Image> IntroPictures() {
  // Drawn on a few threads, each with its own renderer; the pictures do not
  // depend on which thread drew them.
  InitFaces();
  const int total = kFps * kSeconds, workers = 4;
  std::vector<Image> frames(total);
  std::vector<std::thread> pool;
  for (int w = 0; w < workers; ++w)
    pool.emplace_back([&frames, w] {
      IntroRenderer renderer;
      for (int f = w; f < total; f += workers) frames[f] = renderer.Frame(f);
    });
  for (auto& t : pool) t.join();
  return frames;
}

Image IntroFrame(int frame) {
  InitFaces();
  IntroRenderer r;
  return r.Frame(frame);
}

void AddVideoJobs(std::vector<Job>& jobs) {
  jobs.push_back([](Sink& s) {
    s.File("Intro.mpg", EncodeIntroVideo());
    s.Preview("Intro.mpg at 2 s", IntroFrame(50));
    s.Preview("Intro.mpg at 7 s", IntroFrame(175));
  });
}

}  // namespace zv::assetgen
