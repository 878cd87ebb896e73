/*
 * Walks a RIFF file's chunks until it has both the format and the data size, then turns them into
 * seconds. PCM and float lengths come from the bytes per frame; other formats use the frame count
 * of a fact chunk or, failing that, the byte rate. The path overload opens the file and hands over
 * to the stream one, which needs a seekable stream because it measures the end first.
 */
#include "engine/audio/wav_info.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

namespace engine {
namespace {

constexpr int kFormatPcm = 1;
constexpr int kFormatFloat = 3;
constexpr int kFormatExtensible = 0xFFFE;

std::uint32_t U16(const unsigned char* p) { return static_cast<std::uint32_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool ReadBytes(std::istream& in, unsigned char* out, std::size_t n) {
  in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
  return static_cast<std::size_t>(in.gcount()) == n;
}

}  // namespace

std::optional<WavInfo> ReadWavInfo(std::istream& in) {
  in.seekg(0, std::ios::end);
  const std::streamoff fileEnd = in.tellg();
  in.seekg(0, std::ios::beg);
  // tellg gives -1 on failure, which the size test also turns away; the RIFF header alone takes 12
  // bytes.
  if (!in || fileEnd < 12) return std::nullopt;

  std::array<unsigned char, 12> riff{};
  if (!ReadBytes(in, riff.data(), riff.size())) return std::nullopt;
  if (std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(riff.data() + 8, "WAVE", 4) != 0) return std::nullopt;

  WavInfo info;
  bool haveFormat = false;
  bool haveData = false;
  // Set only if a fact chunk comes before the walk ends, which is as soon as format and data are
  // both known.
  std::optional<std::uint32_t> factFrames;
  std::uint32_t byteRate = 0;

  // Chunks may come in any order and unknown ones (LIST, cue, ...) are skipped.
  while (!(haveFormat && haveData)) {
    std::array<unsigned char, 8> header{};
    if (!ReadBytes(in, header.data(), header.size())) break;
    const std::uint32_t size = U32(header.data() + 4);
    const std::streamoff body = in.tellg();
    const std::streamoff left = fileEnd - body;

    if (std::memcmp(header.data(), "fmt ", 4) == 0) {
      std::array<unsigned char, 40> fmt{};
      const std::size_t want = std::min<std::size_t>(size, fmt.size());
      // The basic fields end at byte 16, so a smaller chunk is refused; at most 40 bytes are read,
      // and the seek below passes over the rest.
      if (size < 16 || !ReadBytes(in, fmt.data(), want)) return std::nullopt;
      info.format = static_cast<int>(U16(fmt.data()));
      info.channels = static_cast<int>(U16(fmt.data() + 2));
      info.sampleRate = static_cast<int>(U32(fmt.data() + 4));
      byteRate = U32(fmt.data() + 8);
      info.blockAlign = static_cast<int>(U16(fmt.data() + 12));
      info.bitsPerSample = static_cast<int>(U16(fmt.data() + 14));
      // The real format of an "extensible" file is the first two bytes of its sub-format GUID.
      if (info.format == kFormatExtensible && want >= 26) info.format = static_cast<int>(U16(fmt.data() + 24));
      haveFormat = true;
    } else if (std::memcmp(header.data(), "fact", 4) == 0 && size >= 4) {
      std::array<unsigned char, 4> frames{};
      if (!ReadBytes(in, frames.data(), frames.size())) return std::nullopt;
      factFrames = U32(frames.data());
    } else if (std::memcmp(header.data(), "data", 4) == 0) {
      // Streamed recordings may leave the size at 0xFFFFFFFF or larger than the file.
      info.dataBytes = std::min<std::uint64_t>(size, static_cast<std::uint64_t>(std::max<std::streamoff>(left, 0)));
      haveData = true;
    }
    // A chunk that reaches the end of the file has nothing after it; what it gave is already
    // stored.
    if (static_cast<std::streamoff>(size) >= left) break;
    in.clear();
    // Counts from the start of the chunk's body, so it does not matter how much was read: size 5
    // moves on 6 bytes.
    in.seekg(body + static_cast<std::streamoff>(size) + (size & 1u), std::ios::beg);  // chunks are padded to even sizes
    if (!in) break;
  }

  if (!haveFormat || !haveData || info.channels <= 0 || info.sampleRate <= 0) return std::nullopt;
  const double rate = static_cast<double>(info.sampleRate);
  if (info.format == kFormatPcm || info.format == kFormatFloat) {
    if (info.blockAlign <= 0) return std::nullopt;
    // 88201 bytes at 2 per frame are 44100 whole frames, the odd byte dropped: 1.0 s at 44100 Hz.
    const std::uint64_t wholeFrames = info.dataBytes / static_cast<std::uint64_t>(info.blockAlign);
    info.seconds = static_cast<double>(wholeFrames) / rate;
  } else if (factFrames) {
    info.seconds = static_cast<double>(*factFrames) / rate;  // compressed: the frame count is stated
  } else if (byteRate > 0) {
    // 40000 bytes at 8000 a second last 5.0 s.
    info.seconds = static_cast<double>(info.dataBytes) / byteRate;
  } else {
    return std::nullopt;
  }
  return info;
}

std::optional<WavInfo> ReadWavInfo(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return ReadWavInfo(in);
}

}  // namespace engine
