#pragma once
// The game-data generator: every picture, sound, font and the intro video.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tools/assetgen/image.h"

namespace zv::assetgen {

// Collects the generated files; thread-safe. Files are written below the
// output folder as they arrive; pictures may also be kept for the contact sheet.
class Sink {
 public:
  Sink(std::string outDir, bool keepPictures) : outDir_(std::move(outDir)), keep_(keepPictures) {}
  void File(const std::string& path, const std::vector<uint8_t>& bytes);
  void Png(const std::string& path, const Image& image);
  void Jpeg(const std::string& path, const Image& image, int quality = 92);
  // A picture shown on the contact sheet only (for example a font's glyphs).
  void Preview(const std::string& name, const Image& image) { Keep(name, image); }
  std::vector<std::string> Written() const;
  // The kept pictures by path (empty unless asked for).
  std::map<std::string, Image> Pictures() const;

 private:
  void Keep(const std::string& path, const Image& image);
  std::string outDir_;
  bool keep_;
  mutable std::mutex mu_;
  std::vector<std::string> written_;
  std::map<std::string, Image> pictures_;
};

using Job = std::function<void(Sink&)>;

// Every job that makes a part of the data folder.
std::vector<Job> AllJobs();
void AddFontJobs(std::vector<Job>& jobs);
void AddSymbolJobs(std::vector<Job>& jobs);
void AddScreenJobs(std::vector<Job>& jobs);
void AddSoundJobs(std::vector<Job>& jobs);
void AddVideoJobs(std::vector<Job>& jobs);

// Runs every job on up to `threads` threads; returns the written paths
// (relative, sorted). Throws on the first failure.
std::vector<std::string> Generate(Sink& sink, int threads);

// One picture with every kept picture side by side, labelled.
Image ContactSheet(const std::map<std::string, Image>& pictures);

// Every symbol at rest (top) and a strip of animation frames per symbol, on
// the reel panel's colour, for reviewing the art.
Image SymbolReview();

// The kept pictures laid out like a game screen (0 play, 1 paytable,
// 2 respin, big win and high scores), with stand-in texts and buttons.
Image MockScreen(const std::map<std::string, Image>& pictures, int variant);

// Every picture of the intro in order, as it goes into the encoder, and one
// of them alone.
std::vector<Image> IntroPictures();
Image IntroFrame(int frame);

// Symbol pictures, also used by the paytables and the title art.
Image SymbolFrame(int symbol, int frame);

}  // namespace zv::assetgen
