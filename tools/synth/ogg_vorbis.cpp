/*
 * Turns mono float samples into an Ogg Vorbis file: libvorbis cuts them into blocks and codes each
 * as packets, and libogg gathers the packets into pages that go to the output stream.
 * WriteOggVorbis calls Start once for the headers, Feed for each chunk, then Feed with a count of
 * 0 to end the stream. Failed writes are not reported page by page; they stay in the stream's
 * state, which is read after closing.
 */
#include "tools/synth/ogg_vorbis.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>

#include "tools/synth/synth_core.h"

namespace synth {

namespace {

// libvorbis keeps its state in four C structs that each need their own clear call.
class VorbisEncoder {
 public:
  VorbisEncoder() {
    vorbis_info_init(&info_);
    vorbis_comment_init(&comment_);
  }
  // Clears in reverse order of setup, because the block uses the analysis state and that uses the
  // info. The flags skip whatever Start did not reach.
  ~VorbisEncoder() {
    if (streamReady_) ogg_stream_clear(&stream_);
    if (blockReady_) vorbis_block_clear(&block_);
    if (dspReady_) vorbis_dsp_clear(&dsp_);
    vorbis_comment_clear(&comment_);
    vorbis_info_clear(&info_);
  }
  VorbisEncoder(const VorbisEncoder&) = delete;
  VorbisEncoder& operator=(const VorbisEncoder&) = delete;

  bool Start(float quality, std::ofstream& out) {
    if (vorbis_encode_init_vbr(&info_, 1, kSampleRate, quality) != 0) return false;
    vorbis_comment_add_tag(&comment_, "ENCODER", "bunstack_synth");
    // Each stage runs only if the one before it succeeded.
    dspReady_ = vorbis_analysis_init(&dsp_, &info_) == 0;
    blockReady_ = dspReady_ && vorbis_block_init(&dsp_, &block_) == 0;
    streamReady_ = blockReady_ && ogg_stream_init(&stream_, 0x42756e73) == 0;  // "Buns": a fixed serial
    if (!streamReady_) return false;
    ogg_packet id, comments, codebooks;
    vorbis_analysis_headerout(&dsp_, &comment_, &id, &comments, &codebooks);
    ogg_stream_packetin(&stream_, &id);
    ogg_stream_packetin(&stream_, &comments);
    ogg_stream_packetin(&stream_, &codebooks);
    // The headers end a page of their own, so the audio starts on a fresh page.
    ogg_page page;
    while (ogg_stream_flush(&stream_, &page) != 0) Write(page, out);
    return true;
  }

  // Hands `count` samples to the encoder (0 marks the end) and writes every page it completes.
  void Feed(const float* samples, int count, std::ofstream& out) {
    if (count > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp_, count);
      // Clamped to full scale, so a peak of 1.3 goes in as 1.0.
      std::transform(samples, samples + count, buffer[0], [](float s) { return std::clamp(s, -1.0f, 1.0f); });
    }
    vorbis_analysis_wrote(&dsp_, count);
    ogg_packet packet;
    ogg_page page;
    // The encoder holds samples until a block is complete, so one chunk may give no block or
    // several.
    while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
      vorbis_analysis(&block_, nullptr);
      vorbis_bitrate_addblock(&block_);
      while (vorbis_bitrate_flushpacket(&dsp_, &packet) == 1) {
        ogg_stream_packetin(&stream_, &packet);
        while (ogg_stream_pageout(&stream_, &page) != 0) Write(page, out);
      }
    }
    // Pages normally wait until they are full; at the end the partly filled one must be pushed
    // out.
    if (count == 0)
      while (ogg_stream_flush(&stream_, &page) != 0) Write(page, out);
  }

 private:
  static void Write(const ogg_page& page, std::ofstream& out) {
    out.write(reinterpret_cast<const char*>(page.header), page.header_len);
    out.write(reinterpret_cast<const char*>(page.body), page.body_len);
  }

  vorbis_info info_{};
  vorbis_comment comment_{};
  vorbis_dsp_state dsp_{};
  vorbis_block block_{};
  ogg_stream_state stream_{};
  bool dspReady_ = false;
  bool blockReady_ = false;
  bool streamReady_ = false;
};

}  // namespace

bool WriteOggVorbis(const std::filesystem::path& file, const std::vector<float>& samples, float quality,
                    std::string* error) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  VorbisEncoder encoder;
  if (!out || !encoder.Start(quality, out)) {
    if (error) *error = "cannot encode " + file.string() + (ec ? " (" + ec.message() + ")" : "");
    return false;
  }
  constexpr int kChunk = 4096;
  // 10000 samples go in as 4096, 4096 and 1808. The count is never 0 here, which would end the
  // stream early.
  for (std::size_t at = 0; at < samples.size(); at += kChunk) {
    const int count = static_cast<int>(std::min<std::size_t>(kChunk, samples.size() - at));
    encoder.Feed(samples.data() + at, count, out);
  }
  encoder.Feed(nullptr, 0, out);
  out.close();
  // Checked after closing, since buffered bytes may fail only then.
  if (!out) {
    if (error) *error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace synth
