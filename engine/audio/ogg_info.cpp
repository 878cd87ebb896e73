/*
 * Works out an Ogg stream's length by dividing its last sample position by the sample rate. The
 * first page gives the codec, the rate and the stream's serial number; a backward search through
 * the end of the file then finds that stream's last usable position.
 */
#include "engine/audio/ogg_info.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace engine {
namespace {

// Page header: "OggS", version, flags, 64-bit granule position at 6, serial at 14, segment
// count at 26, then the segment table and the packet data.
constexpr std::size_t kPageHeader = 27;
// A page is at most 27 + 255 + 255 * 255 = 65307 bytes, so 64 KiB can hold a whole last page.
constexpr std::streamoff kTailBytes = std::streamoff{64} * 1024;

std::uint64_t LittleEndian(const unsigned char* p, int bytes) {
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

std::vector<unsigned char> ReadAt(std::ifstream& in, std::streamoff from, std::streamoff count) {
  std::vector<unsigned char> bytes(static_cast<std::size_t>(std::max<std::streamoff>(count, 0)));
  // An earlier short read leaves the stream failed, and seeking would then do nothing.
  in.clear();
  in.seekg(from, std::ios::beg);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return bytes;
}

}  // namespace

std::optional<OggInfo> ReadOggInfo(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < static_cast<std::streamoff>(kPageHeader)) return std::nullopt;

  const std::vector<unsigned char> head = ReadAt(in, 0, std::min<std::streamoff>(size, 512));
  if (head.size() < kPageHeader || std::memcmp(head.data(), "OggS", 4) != 0) return std::nullopt;
  const std::uint64_t serial = LittleEndian(head.data() + 14, 4);
  // The packet follows the segment table, one byte per segment: with 1 segment it starts at 28.
  const std::size_t packet = kPageHeader + head[26];
  OggInfo info;
  std::uint64_t preSkip = 0;
  if (head.size() >= packet + 16 && std::memcmp(head.data() + packet, "\x01vorbis", 7) == 0) {
    info.channels = head[packet + 11];
    info.sampleRate = static_cast<int>(LittleEndian(head.data() + packet + 12, 4));
  } else if (head.size() >= packet + 12 && std::memcmp(head.data() + packet, "OpusHead", 8) == 0) {
    info.channels = head[packet + 9];
    info.sampleRate = 48000;  // Opus positions always count 48 kHz samples
    preSkip = LittleEndian(head.data() + packet + 10, 2);
  } else {
    return std::nullopt;
  }
  if (info.channels <= 0 || info.sampleRate <= 0) return std::nullopt;

  // The last page of the stream carries the position of its last sample.
  const std::streamoff tailFrom = std::max<std::streamoff>(0, size - kTailBytes);
  const std::vector<unsigned char> tail = ReadAt(in, tailFrom, size - tailFrom);
  // Starts at the last offset where a whole header fits: 73 in a tail of 100 bytes. A tail shorter
  // than a header skips the loop.
  for (std::size_t i = tail.size() >= kPageHeader ? tail.size() - kPageHeader + 1 : 0; i-- > 0;) {
    if (std::memcmp(tail.data() + i, "OggS", 4) != 0) continue;
    if (LittleEndian(tail.data() + i + 14, 4) != serial) continue;
    const std::uint64_t granule = LittleEndian(tail.data() + i + 6, 8);
    if (granule == ~std::uint64_t{0}) continue;  // a page on which no packet ends
    // For Opus, position 96312 with a pre-skip of 312 gives 96000 / 48000 = 2.0 s. A position
    // below the pre-skip gives 0 instead of wrapping round.
    info.seconds = static_cast<double>(granule > preSkip ? granule - preSkip : 0) / info.sampleRate;
    return info;
  }
  return std::nullopt;
}

}  // namespace engine
