#pragma once
// A silent 16-bit mono 44.1 kHz WAV of a given length, for tests that need a sound file: the
// silent audio backend keeps such a clip "playing" for exactly its length.
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace test_support {

inline void WriteSilentWav(const std::filesystem::path& file, double seconds = 1.0) {
  std::filesystem::create_directories(file.parent_path());
  const auto frames = static_cast<std::uint32_t>(seconds * 44100);
  const std::uint32_t dataBytes = frames * 2;
  std::ofstream out(file, std::ios::binary);
  auto put = [&](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFFu));
  };
  out.write("RIFF", 4);
  put(36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  put(16, 4);
  put(1, 2);      // PCM
  put(1, 2);      // mono
  put(44100, 4);  // sample rate
  put(88200, 4);  // byte rate
  put(2, 2);      // block align
  put(16, 2);     // bits per sample
  out.write("data", 4);
  put(dataBytes, 4);
  for (std::uint32_t i = 0; i < dataBytes; ++i) out.put('\0');
}

}  // namespace test_support
