// Encoders for the sounds: MP3 through LAME, Ogg Vorbis through libvorbisenc.
#include "tools/contentgen/Encoders.h"

#include "tools/contentgen/Atlas.h"
#include "tools/contentgen/Synth.h"

#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <fstream>

namespace contentgen {

namespace {

// Turns float samples at kRate into MP3 or Ogg Vorbis and saves the result. Each writer collects
// the whole encoded stream in memory and only then passes it to this helper, which creates the
// parent directories first. An encoder error therefore returns false before the target file is
// touched.
bool writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    if (!makeParentDirs(path))
        return false;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // One check covers both steps, since a failed open makes the write fail as well.
    if (!out) {
        std::fprintf(stderr, "contentgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool writeMp3(const std::string& path, const std::vector<float>& mono) {
    lame_global_flags* gf = lame_init();
    lame_set_in_samplerate(gf, kRate);
    // Equal input and output rates keep LAME from choosing an output rate of its own and
    // resampling.
    lame_set_out_samplerate(gf, kRate);
    lame_set_num_channels(gf, 1);
    lame_set_mode(gf, MONO);
    lame_set_brate(gf, 96);
    lame_set_quality(gf, 5);
    lame_set_bWriteVbrTag(gf, 0);  // plain frames from the first byte
    // Must come after all the setters and before the first samples.
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        std::fprintf(stderr, "contentgen: LAME rejects its settings\n");
        return false;
    }
    // Room for the worst case of the encode call plus 16384 bytes for the flush: 44100 samples
    // give 55125 + 7200 + 16384 = 78709 bytes.
    std::vector<unsigned char> out(mono.size() * 5 / 4 + 7200 + 16384);
    const int n = lame_encode_buffer_ieee_float(gf, mono.data(), mono.data(), static_cast<int>(mono.size()),
                                                out.data(), static_cast<int>(out.size()));
    if (n < 0) {
        lame_close(gf);
        std::fprintf(stderr, "contentgen: LAME fails on %s\n", path.c_str());
        return false;
    }
    // LAME holds back samples that do not fill a frame; the flush writes them behind the first n
    // bytes.
    const int m = lame_encode_flush(gf, out.data() + n, static_cast<int>(out.size()) - n);
    lame_close(gf);
    if (m < 0)
        return false;
    out.resize(static_cast<size_t>(n + m));
    return writeBytes(path, out);
}

// The length comes from left alone, so right must hold at least as many samples. Empty input still
// gives a stream with headers and an end.
bool writeOgg(const std::string& path, const std::vector<float>& left, const std::vector<float>& right) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, kRate, 0.4f) != 0) {
        vorbis_info_clear(&vi);
        std::fprintf(stderr, "contentgen: the Vorbis encoder rejects its settings\n");
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "contentgen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x474c4d00);  // a fixed serial keeps the file identical between runs

    std::vector<unsigned char> bytes;
    auto append = [&](const ogg_page& og) {
        // The page points into memory owned by the stream, so it is copied before the next call
        // can reuse it.
        bytes.insert(bytes.end(), og.header, og.header + og.header_len);
        bytes.insert(bytes.end(), og.body, og.body + og.body_len);
    };
    ogg_packet header, comm, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comm, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comm);
    ogg_stream_packetin(&os, &code);
    ogg_page og;
    // Flushing forces the headers out even though the page is not full, so that audio starts on a
    // fresh page.
    while (ogg_stream_flush(&os, &og) != 0)
        append(og);

    const size_t total = left.size();
    size_t pos = 0;
    bool eos = false;
    while (!eos) {
        // 2500 samples go in as 1024, 1024 and 452; the next chunk is 0.
        const size_t chunk = std::min<size_t>(1024, total - pos);
        if (chunk == 0) {
            // Writing zero samples tells the encoder that the input has ended. Only then can a
            // page carry the end mark that stops the outer loop.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(chunk));
            for (size_t i = 0; i < chunk; ++i) {
                buf[0][i] = left[pos + i];
                buf[1][i] = right[pos + i];
            }
            vorbis_analysis_wrote(&vd, static_cast<int>(chunk));
            pos += chunk;
        }
        // One chunk may yield no block or several, so blocks are drained until none is ready.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (!eos && ogg_stream_pageout(&os, &og) != 0) {
                    append(og);
                    if (ogg_page_eos(&og))
                        eos = true;
                }
            }
        }
    }
    // The block and the encoder state go before vi, which the state refers to.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return writeBytes(path, bytes);
}

}  // namespace contentgen
