// Small sound files made on the spot for the audio tests, encoded with libvorbis and LAME.
#include "tests/engine_sdl/support/ToneFiles.h"

#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace testsupport {
namespace {

// Shared by the tone and all three encoders, so the pitch stays at 440 Hz if the rate changes.
constexpr int kRate = 22050;

// The sample count is cut to a whole number: 0.5 seconds gives 11025. `seconds` must not be
// negative. Values stay within a quarter of full scale.
std::vector<float> tone(double seconds) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.25f * static_cast<float>(std::sin(2 * M_PI * 440 * static_cast<double>(i) / kRate));
    return samples;
}

// Low byte first, as RIFF wants on any machine: 0x1234 is written as 34 12.
void put16(std::ofstream& out, std::uint16_t v) { out.put(char(v & 0xff)).put(char(v >> 8)); }
void put32(std::ofstream& out, std::uint32_t v) {
    put16(out, std::uint16_t(v & 0xffff));
    put16(out, std::uint16_t(v >> 16));
}

}  // namespace

bool writeToneWav(const std::string& path, double seconds) {
    std::vector<float> samples = tone(seconds);
    auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first eight bytes: a 44-byte header less 8 is 36. One
    // second of tone has 44100 data bytes, so 44136 is written.
    put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    // Length of the format fields that follow, up to the bits per sample.
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kRate);
    // Bytes per second, then bytes per sample frame, then bits per sample; all three must agree
    // with 16-bit mono.
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, bytes);
    // The peak 0.25 becomes 8191. Going through the signed type first keeps negative samples in
    // two's complement: -8191 is stored as 0xE001.
    for (float s : samples) put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(s * 32767)));
    return static_cast<bool>(out);
}

bool writeToneOgg(const std::string& path, double seconds) {
    std::vector<float> samples = tone(seconds);
    std::ofstream out(path, std::ios::binary);
    vorbis_info info;
    vorbis_info_init(&info);
    // One channel at variable bit rate, quality 0.3. On failure only `info` has been set up, so
    // only it is cleared.
    if (vorbis_encode_init_vbr(&info, 1, kRate, 0.3f) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    ogg_page page;
    // The page points into memory owned by the stream, so it is written out before the stream is
    // used again.
    auto writePage = [&] {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    };

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    // The three headers must go in this order. Flushing them at once closes their page, so that
    // audio starts on a fresh one as Vorbis requires.
    ogg_stream_packetin(&stream, &headerCode);
    while (ogg_stream_flush(&stream, &page)) writePage();

    float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(samples.size()));
    std::copy(samples.begin(), samples.end(), buffer[0]);
    vorbis_analysis_wrote(&dsp, static_cast<int>(samples.size()));
    // Without this the analysis would hold back the last samples, and no packet would carry the
    // end mark.
    vorbis_analysis_wrote(&dsp, 0);  // end of stream
    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        // With a null packet the result goes to the bitrate manager, from which the inner loop
        // fetches it.
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            // Pageout gives only pages that are full enough; the flush after the loops writes the
            // remainder.
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page)) writePage();
        }
    }
    while (ogg_stream_flush(&stream, &page)) writePage();

    // Cleared in reverse order of setup, `info` last because the encoder state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return static_cast<bool>(out);
}

bool writeToneMp3(const std::string& path, double seconds) {
    std::vector<float> samples = tone(seconds);
    lame_t lame = lame_init();
    if (!lame) return false;
    lame_set_num_channels(lame, 1);
    lame_set_in_samplerate(lame, kRate);
    lame_set_mode(lame, MONO);
    lame_set_quality(lame, 7);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return false;
    }
    // LAME's worst-case size, 1.25 bytes a sample plus 7200: one second needs 34762 bytes.
    std::vector<unsigned char> mp3(samples.size() * 5 / 4 + 7200);
    int size = static_cast<int>(mp3.size());
    int n = lame_encode_buffer_ieee_float(lame, samples.data(), samples.data(),
                                          static_cast<int>(samples.size()), mp3.data(), size);
    if (n >= 0) {
        // The flush appends the last frames after the first n bytes, within the room left. A
        // failure becomes -1, so the encoder is closed before the result is checked.
        int tail = lame_encode_flush(lame, mp3.data() + n, size - n);
        n = tail >= 0 ? n + tail : -1;
    }
    lame_close(lame);
    // The file is opened only after this, so a failed encoding leaves an existing file untouched.
    if (n < 0) return false;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(mp3.data()), n);
    return static_cast<bool>(out);
}

}  // namespace testsupport
