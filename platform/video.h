#pragma once
// Numbered videos decoded with libavformat/libavcodec (opened at run time,
// only while a video is open) and shown in an application window. Playback is silent and runs on the caller's thread:
// UpdateVideos shows the picture due by the millisecond clock, so a wait loop
// that calls it keeps the video moving.
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Opens the file as video `number`; false when it is missing or holds no
// decodable video stream.
bool LoadVideoFile(int32_t number, const std::string& path);
bool IsVideoValid(int32_t number);
// The video's own picture size; 0 for an unknown video.
int VideoWidth(int32_t number);
int VideoHeight(int32_t number);
// Where in the window the picture is drawn (stretched to the area).
void ResizeVideoArea(int32_t number, int x, int y, int width, int height);
// Starts showing the video in the window from its first picture; false when
// the window or the video is unknown or nothing can be drawn there.
bool PlayVideoInWindow(int32_t number, int windowNumber);
// Shows the pictures due now of every playing video. A video at its end keeps
// its last picture.
void UpdateVideos();
bool IsVideoPlaying(int32_t number);
// Pictures shown since the video started (for tests and diagnostics).
int VideoFramesShown(int32_t number);
// Ends playback and gives the window back (its drawing surface is released,
// so a screen can be opened there); the video stays loaded.
void StopVideoPlayback(int32_t number);
void FreeVideo(int32_t number);
void FreeAllVideos();

// The libraries' sonames to open in place of the ones built against (empty:
// those again), so a test can have them missing.
void SetVideoLibrariesForTests(std::vector<std::string> sonames);

}  // namespace plat
