#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "console/font.h"
#include "console/screen_model.h"

namespace kelvanor {

// Writes row-major palette indices as an indexed-colour PNG in the VGA
// palette. Returns the reason when the file cannot be written.
std::optional<std::string> WritePng(const std::filesystem::path& path,
                                    int width, int height,
                                    std::span<const std::uint8_t> pixels);

// The same PNG file as bytes in memory, for a writer that puts files in
// place whole. Returns the reason when the picture cannot be encoded.
std::optional<std::string> EncodePng(int width, int height,
                                     std::span<const std::uint8_t> pixels,
                                     std::string& png);

// The screen as a monitor shows it: the 640 x 480 graphics framebuffer, or
// the text screen drawn with the font at 640 x 400.
struct ScreenPicture {
  ScreenMode mode = ScreenMode::kText;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  bool operator==(const ScreenPicture&) const = default;
};

ScreenPicture PictureOf(const ScreenModel& screen, const Font8x16& font);

// Writes a numbered picture (001-text.png, 002-graphics.png, ...) of every
// screen it is shown that differs from the last one it wrote.
class SnapshotRecorder {
 public:
  // Creates the directory when it is missing; ends the program with
  // kExitFatalError, a run-time failure, when it cannot.
  SnapshotRecorder(std::filesystem::path directory, const Font8x16& font);

  // Ends the program with kExitFatalError when the picture cannot be
  // written.
  void Record(const ScreenModel& screen);

 private:
  std::filesystem::path directory_;
  const Font8x16& font_;
  int picturesWritten_ = 0;
  std::optional<ScreenPicture> lastWritten_;
};

}  // namespace kelvanor
