#include "platform/video.h"

#include <SDL.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <map>
#include <memory>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/internal.h"

namespace plat {
namespace {

// A long stall (a debugger, a slow disk) must not make one update decode
// minutes of pictures to catch up.
constexpr int kMaxPicturesPerUpdate = 8;

struct Video {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  int stream = -1;
  double timeBase = 0;  // seconds per pts unit
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;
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

  ~Video() {
    ReleaseWindow();
    if (scaler) sws_freeContext(scaler);
    if (packet) av_packet_free(&packet);
    if (frame) av_frame_free(&frame);
    if (codec) avcodec_free_context(&codec);
    if (format) avformat_close_input(&format);
  }

  void ReleaseWindow() {
    if (texture) SDL_DestroyTexture(texture);
    texture = nullptr;
    if (renderer) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    window = -1;
    playing = false;
  }

  // Next decoded picture into `frame`; false at the end or on a broken file.
  bool Decode() {
    for (;;) {
      int r = avcodec_receive_frame(codec, frame);
      if (r == 0) return true;
      if (r != AVERROR(EAGAIN)) return false;
      if (av_read_frame(format, packet) < 0) {
        avcodec_send_packet(codec, nullptr);  // drain what the decoder holds
        r = avcodec_receive_frame(codec, frame);
        return r == 0;
      }
      if (packet->stream_index == stream) avcodec_send_packet(codec, packet);
      av_packet_unref(packet);
    }
  }

  double FrameSeconds() const {
    int64_t pts = frame->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE) pts = frame->pts;
    if (pts == AV_NOPTS_VALUE) return shown / 25.0;
    double start = format->streams[stream]->start_time == AV_NOPTS_VALUE
                       ? 0
                       : static_cast<double>(format->streams[stream]->start_time);
    return (static_cast<double>(pts) - start) * timeBase;
  }

  void Upload() {
    if (!texture) return;
    uint8_t* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, reinterpret_cast<void**>(&pixels), &pitch) != 0) return;
    scaler = sws_getCachedContext(scaler, frame->width, frame->height,
                                  static_cast<AVPixelFormat>(frame->format), width, height,
                                  AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (scaler) {
      uint8_t* dst[4] = {pixels, nullptr, nullptr, nullptr};
      int dstPitch[4] = {pitch, 0, 0, 0};
      sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, dst, dstPitch);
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
    if (!playing) return;
    double now = static_cast<double>(Ticks() - startTicks) / 1000.0;
    bool fresh = false;
    for (int i = 0; i < kMaxPicturesPerUpdate && !ended; ++i) {
      if (!pending) {
        if (!Decode()) {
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
  av_log_set_level(AV_LOG_QUIET);
  if (avformat_open_input(&v->format, real.c_str(), nullptr, nullptr) != 0) {
    v->format = nullptr;
    return false;
  }
  if (avformat_find_stream_info(v->format, nullptr) < 0) return false;
  const AVCodec* decoder = nullptr;
  v->stream = av_find_best_stream(v->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (v->stream < 0 || !decoder) return false;
  AVStream* st = v->format->streams[v->stream];
  v->codec = avcodec_alloc_context3(decoder);
  if (!v->codec || avcodec_parameters_to_context(v->codec, st->codecpar) < 0) return false;
  if (avcodec_open2(v->codec, decoder, nullptr) < 0) return false;
  if (v->codec->width <= 0 || v->codec->height <= 0) return false;
  v->width = v->codec->width;
  v->height = v->codec->height;
  v->timeBase = av_q2d(st->time_base);
  v->frame = av_frame_alloc();
  v->packet = av_packet_alloc();
  if (!v->frame || !v->packet) return false;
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
  // Rewind, so a second play starts from the beginning.
  av_seek_frame(v->format, v->stream, 0, AVSEEK_FLAG_BACKWARD);
  avcodec_flush_buffers(v->codec);
  // A renderer may have to make the window anew, which puts it back where it
  // was first opened; it keeps the place and size it was given since.
  int wx = 0, wy = 0, ww = 0, wh = 0;
  SDL_GetWindowPosition(w, &wx, &wy);
  SDL_GetWindowSize(w, &ww, &wh);
  v->renderer = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED);
  if (!v->renderer) v->renderer = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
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
  if (Video* v = FindVideo(number)) v->ReleaseWindow();
}

void FreeVideo(int32_t number) { g_videos.erase(number); }

void FreeAllVideos() { g_videos.clear(); }

}  // namespace plat
