#include "platform/video.h"

#include <SDL.h>
#include <dlfcn.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/macros.h>
#include <libswscale/swscale.h>
}

#include <map>
#include <memory>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/internal.h"

namespace plat {
namespace {

// libavformat and libavcodec bring some ninety libraries of their own (their
// codecs, TLS, SVG, ...), whose memory and start-up would be the whole run's
// for an intro that plays once at most. They are opened only while a video
// is open for playing, by the sonames of the versions the program was built
// against (the structures it reads are theirs), and closed after it.
std::vector<std::string> g_libraryNames = {
    "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
    "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
    "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
};

// Every libav* function used, looked up by name and typed by its declaration.
#define ZV_AV_FUNCTIONS(X)                                                                   \
  X(av_log_set_level) X(av_frame_alloc) X(av_frame_free) X(avcodec_alloc_context3)           \
  X(avcodec_free_context) X(avcodec_parameters_to_context) X(avcodec_open2)                  \
  X(avcodec_send_packet) X(avcodec_receive_frame) X(avcodec_flush_buffers) X(av_packet_alloc) \
  X(av_packet_free) X(av_packet_unref) X(avformat_open_input) X(avformat_find_stream_info)   \
  X(avformat_close_input) X(av_find_best_stream) X(av_read_frame) X(av_seek_frame)           \
  X(sws_getCachedContext) X(sws_scale) X(sws_freeContext)

struct AvLibraries {
#define ZV_AV_POINTER(name) decltype(&::name) name = nullptr;
  ZV_AV_FUNCTIONS(ZV_AV_POINTER)
#undef ZV_AV_POINTER
  std::vector<void*> handles;
  int users = 0;
};
AvLibraries g_av;

void CloseLibraries() {
  for (auto it = g_av.handles.rbegin(); it != g_av.handles.rend(); ++it) ::dlclose(*it);
  g_av = AvLibraries{};
}

// Opens the libraries for one more user; false (and nothing open for it)
// when one of them or one of the functions is missing.
bool UseLibraries() {
  if (g_av.users > 0) {
    ++g_av.users;
    return true;
  }
  for (const std::string& name : g_libraryNames) {
    void* h = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
      CloseLibraries();
      return false;
    }
    g_av.handles.push_back(h);
  }
  auto find = [](const char* name) -> void* {
    for (void* h : g_av.handles)
      if (void* f = ::dlsym(h, name)) return f;
    return nullptr;
  };
  bool all = true;
#define ZV_AV_LOOKUP(name)                                          \
  g_av.name = reinterpret_cast<decltype(g_av.name)>(find(#name)); \
  all = all && g_av.name;
  ZV_AV_FUNCTIONS(ZV_AV_LOOKUP)
#undef ZV_AV_LOOKUP
  if (!all) {
    CloseLibraries();
    return false;
  }
  g_av.users = 1;
  g_av.av_log_set_level(AV_LOG_QUIET);
  return true;
}

void LeaveLibraries() {
  if (g_av.users > 0 && --g_av.users == 0) CloseLibraries();
}

// A long stall (a debugger, a slow disk) must not make one update decode
// minutes of pictures to catch up.
constexpr int kMaxPicturesPerUpdate = 8;

// An open file with its decoder: made when the video is loaded or played,
// gone (and with the last of them the libraries) when playback stops.
struct Decoder {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  int stream = -1;
  double timeBase = 0;  // seconds per pts unit
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;

  Decoder() = default;
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;
  ~Decoder() {
    if (scaler) g_av.sws_freeContext(scaler);
    if (packet) g_av.av_packet_free(&packet);
    if (frame) g_av.av_frame_free(&frame);
    if (codec) g_av.avcodec_free_context(&codec);
    if (format) g_av.avformat_close_input(&format);
    LeaveLibraries();
  }

  // The file's video stream ready to decode; null when the libraries or the
  // stream cannot be had.
  static std::unique_ptr<Decoder> Open(const std::string& path) {
    if (!UseLibraries()) return nullptr;
    auto d = std::make_unique<Decoder>();
    if (g_av.avformat_open_input(&d->format, path.c_str(), nullptr, nullptr) != 0) {
      d->format = nullptr;
      return nullptr;
    }
    if (g_av.avformat_find_stream_info(d->format, nullptr) < 0) return nullptr;
    const AVCodec* decoder = nullptr;
    d->stream = g_av.av_find_best_stream(d->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (d->stream < 0 || !decoder) return nullptr;
    AVStream* st = d->format->streams[d->stream];
    d->codec = g_av.avcodec_alloc_context3(decoder);
    if (!d->codec || g_av.avcodec_parameters_to_context(d->codec, st->codecpar) < 0) return nullptr;
    if (g_av.avcodec_open2(d->codec, decoder, nullptr) < 0) return nullptr;
    if (d->codec->width <= 0 || d->codec->height <= 0) return nullptr;
    d->timeBase = av_q2d(st->time_base);
    d->frame = g_av.av_frame_alloc();
    d->packet = g_av.av_packet_alloc();
    if (!d->frame || !d->packet) return nullptr;
    return d;
  }

  // Next decoded picture into `frame`; false at the end or on a broken file.
  bool Decode() {
    for (;;) {
      int r = g_av.avcodec_receive_frame(codec, frame);
      if (r == 0) return true;
      if (r != AVERROR(EAGAIN)) return false;
      if (g_av.av_read_frame(format, packet) < 0) {
        g_av.avcodec_send_packet(codec, nullptr);  // drain what the decoder holds
        r = g_av.avcodec_receive_frame(codec, frame);
        return r == 0;
      }
      if (packet->stream_index == stream) g_av.avcodec_send_packet(codec, packet);
      g_av.av_packet_unref(packet);
    }
  }
};

struct Video {
  std::string path;
  std::unique_ptr<Decoder> decoder;
  // The picture size the file declares, which playback is set up with: a
  // stream that changes its size later is scaled to it, picture by picture.
  int width = 0, height = 0;
  SDL_Rect area{0, 0, 0, 0};
  bool areaSet = false;

  int window = -1;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  uint32_t startTicks = 0;
  bool playing = false;
  bool ended = false;
  bool pending = false;  // a decoded picture not yet due
  int shown = 0;

  ~Video() { ReleaseWindow(); }

  void ReleaseWindow() {
    if (texture) SDL_DestroyTexture(texture);
    texture = nullptr;
    if (renderer) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    window = -1;
    playing = false;
  }

  double FrameSeconds() const {
    const AVFrame* frame = decoder->frame;
    int64_t pts = frame->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE) pts = frame->pts;
    if (pts == AV_NOPTS_VALUE) return shown / 25.0;
    const AVStream* st = decoder->format->streams[decoder->stream];
    double start = st->start_time == AV_NOPTS_VALUE ? 0 : static_cast<double>(st->start_time);
    return (static_cast<double>(pts) - start) * decoder->timeBase;
  }

  void Upload() {
    if (!texture) return;
    uint8_t* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, reinterpret_cast<void**>(&pixels), &pitch) != 0) return;
    const AVFrame* frame = decoder->frame;
    decoder->scaler = g_av.sws_getCachedContext(
        decoder->scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
        width, height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (decoder->scaler) {
      uint8_t* dst[4] = {pixels, nullptr, nullptr, nullptr};
      int dstPitch[4] = {pitch, 0, 0, 0};
      g_av.sws_scale(decoder->scaler, frame->data, frame->linesize, 0, frame->height, dst, dstPitch);
    }
    SDL_UnlockTexture(texture);
    ++shown;
  }

  void Present() {
    if (!renderer) return;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (texture && shown > 0) SDL_RenderCopy(renderer, texture, nullptr, areaSet ? &area : nullptr);
    SDL_RenderPresent(renderer);
  }

  void Update() {
    if (!playing || !decoder) return;
    double now = static_cast<double>(Ticks() - startTicks) / 1000.0;
    bool fresh = false;
    for (int i = 0; i < kMaxPicturesPerUpdate && !ended; ++i) {
      if (!pending) {
        if (!decoder->Decode()) {
          ended = true;
          break;
        }
        pending = true;
      }
      if (shown > 0 && FrameSeconds() > now) break;  // decoded ahead; shown when due
      Upload();
      pending = false;
      fresh = true;
    }
    if (fresh) Present();
  }
};

std::map<int32_t, std::unique_ptr<Video>> g_videos;

Video* FindVideo(int32_t number) {
  auto it = g_videos.find(number);
  return it == g_videos.end() ? nullptr : it->second.get();
}

}  // namespace

bool LoadVideoFile(int32_t number, const std::string& path) {
  FreeVideo(number);
  const std::string real = ResolvePath(path);
  if (FileSize(real) < 0) return false;  // folders and missing files alike
  auto v = std::make_unique<Video>();
  v->path = real;
  v->decoder = Decoder::Open(real);
  if (!v->decoder) return false;
  v->width = v->decoder->codec->width;
  v->height = v->decoder->codec->height;
  g_videos[number] = std::move(v);
  return true;
}

bool IsVideoValid(int32_t number) { return FindVideo(number) != nullptr; }

int VideoWidth(int32_t number) {
  Video* v = FindVideo(number);
  return v ? v->width : 0;
}

int VideoHeight(int32_t number) {
  Video* v = FindVideo(number);
  return v ? v->height : 0;
}

void ResizeVideoArea(int32_t number, int x, int y, int width, int height) {
  if (Video* v = FindVideo(number)) {
    v->area = SDL_Rect{x, y, width, height};
    v->areaSet = width > 0 && height > 0;
  }
}

bool PlayVideoInWindow(int32_t number, int windowNumber) {
  Video* v = FindVideo(number);
  SDL_Window* w = internal::WindowHandle(windowNumber);
  if (!v || !w) return false;
  v->ReleaseWindow();
  if (v->decoder) {
    // Rewound, so a second play starts from the beginning.
    g_av.av_seek_frame(v->decoder->format, v->decoder->stream, 0, AVSEEK_FLAG_BACKWARD);
    g_av.avcodec_flush_buffers(v->decoder->codec);
  } else {
    // Opened again after a stop, from the beginning; the picture size stays
    // the one the video was loaded with.
    v->decoder = Decoder::Open(v->path);
    if (!v->decoder) return false;
  }
  // A renderer may have to make the window anew, which puts it back where it
  // was first opened; it keeps the place and size it was given since.
  int wx = 0, wy = 0, ww = 0, wh = 0;
  SDL_GetWindowPosition(w, &wx, &wy);
  SDL_GetWindowSize(w, &ww, &wh);
  // Chosen as the game screen's is: OpenGL on the processor would leave its
  // driver (some 50 MiB) in the process for good. The intro waits for the
  // probe's answer, which comes within its first frames.
  v->renderer = internal::CreateRendererFor(w, 0, true);
  if (!v->renderer) return false;
  SDL_SetWindowSize(w, ww, wh);
  SDL_SetWindowPosition(w, wx, wy);
  v->texture = SDL_CreateTexture(v->renderer, SDL_PIXELFORMAT_ARGB8888,
                                 SDL_TEXTUREACCESS_STREAMING, v->width, v->height);
  if (!v->texture) {
    v->ReleaseWindow();
    return false;
  }
  v->window = windowNumber;
  v->startTicks = Ticks();
  v->playing = true;
  v->ended = false;
  v->pending = false;
  v->shown = 0;
  v->Present();  // black until the first picture
  v->Update();
  return true;
}

void UpdateVideos() {
  for (auto& [n, v] : g_videos) v->Update();
}

bool IsVideoPlaying(int32_t number) {
  Video* v = FindVideo(number);
  return v && v->playing;
}

int VideoFramesShown(int32_t number) {
  Video* v = FindVideo(number);
  return v ? v->shown : 0;
}

void StopVideoPlayback(int32_t number) {
  if (Video* v = FindVideo(number)) {
    v->ReleaseWindow();
    v->decoder.reset();
  }
}

void FreeVideo(int32_t number) { g_videos.erase(number); }

void FreeAllVideos() { g_videos.clear(); }

void SetVideoLibrariesForTests(std::vector<std::string> sonames) {
  static const std::vector<std::string> built = g_libraryNames;
  g_libraryNames = sonames.empty() ? built : std::move(sonames);
}

}  // namespace plat
