/*
 * Builds PNG, JPEG, MPEG-1 and Ogg Vorbis files in memory and returns their bytes. Each maker sets
 * up its encoder from the arguments, feeds it simple generated or repeated content, copies the
 * result into a vector and releases the encoder. The functions share no state, so they can be
 * called in any order. Several set-up failures are thrown as runtime_error.
 */
#include "support/media_maker.h"

#include <png.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
}

namespace zv::test {

std::vector<uint8_t> PngOf(int w, int h, const std::vector<uint8_t>& pixels, bool grey) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(w);
  img.height = static_cast<png_uint_32>(h);
  img.format = grey ? PNG_FORMAT_GRAY : PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With no buffer the call only works out the size; the second one writes. A row stride of 0
  // means packed rows, so `pixels` has to hold w x h x 4 bytes, or w x h for grey.
  if (!png_image_write_to_memory(&img, nullptr, &size, 0, pixels.data(), 0, nullptr))
    throw std::runtime_error("PNG writer failed");
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&img, out.data(), &size, 0, pixels.data(), 0, nullptr))
    throw std::runtime_error("PNG writer failed");
  out.resize(size);
  return out;
}

std::vector<uint8_t> FlatPng(int w, int h, uint8_t grey) {
  // The value fills all four channels, so alpha equals the grey: 0x40 gives a partly transparent
  // picture.
  return PngOf(w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, grey));
}

std::vector<uint8_t> JpegOfRows(int w, int h, std::vector<uint8_t> row,
                                const std::vector<jpeg_scan_info>& scans) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  jpeg_mem_dest(&c, &out, &outSize);
  // The row length decides the format: w bytes mean grey, and anything else is read as RGB and has
  // to be 3 x w bytes.
  const bool grey = row.size() == static_cast<size_t>(w);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = grey ? 1 : 3;
  c.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 100, TRUE);
  // Has to follow jpeg_set_defaults, which resets the scan script. The library keeps the pointer,
  // so `scans` must last until the compression is finished.
  if (!scans.empty()) {
    c.scan_info = scans.data();
    c.num_scans = static_cast<int>(scans.size());
  }
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::vector<uint8_t> file(out, out + outSize);
  // jpeg_mem_dest allocated this buffer with malloc and leaves it to the caller to free.
  std::free(out);
  return file;
}

std::vector<uint8_t> MpegVideo(const std::vector<VideoPart>& parts) {
  std::vector<uint8_t> out;
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO);
  if (!codec) throw std::runtime_error("no MPEG-1 encoder");
  int64_t pts = 0;
  for (const VideoPart& part : parts) {
    // A new encoder for each part, because the picture size is fixed once the codec is open.
    AVCodecContext* enc = avcodec_alloc_context3(codec);
    enc->width = part.width;
    enc->height = part.height;
    enc->time_base = AVRational{1, 25};
    enc->framerate = AVRational{25, 1};
    enc->pix_fmt = AV_PIX_FMT_YUV420P;
    enc->gop_size = 5;
    enc->max_b_frames = 0;
    enc->bit_rate = 400000;
    enc->thread_count = 1;
    if (avcodec_open2(enc, codec, nullptr) < 0) throw std::runtime_error("MPEG-1 encoder set-up failed");
    AVFrame* frame = av_frame_alloc();
    frame->format = enc->pix_fmt;
    frame->width = part.width;
    frame->height = part.height;
    if (av_frame_get_buffer(frame, 0) < 0) throw std::runtime_error("no frame buffer");
    AVPacket* packet = av_packet_alloc();
    auto drain = [&](AVFrame* in) {
      avcodec_send_frame(enc, in);
      while (avcodec_receive_packet(enc, packet) == 0) {
        out.insert(out.end(), packet->data, packet->data + packet->size);
        av_packet_unref(packet);
      }
    };
    for (int f = 0; f < part.frames; ++f) {
      // The encoder may still hold a reference to the last picture's buffer, so it must not be
      // overwritten in place.
      av_frame_make_writable(frame);
      // A grey that brightens picture by picture; the chroma planes flat.
      for (int y = 0; y < part.height; ++y)
        std::memset(frame->data[0] + y * frame->linesize[0], 40 + (f * 7) % 180, static_cast<size_t>(part.width));
      // Chroma planes have half the width and height in 4:2:0, and 128 means no colour. Rows are
      // filled one at a time because linesize may be larger than the width.
      for (int p = 1; p <= 2; ++p)
        for (int y = 0; y < part.height / 2; ++y)
          std::memset(frame->data[p] + y * frame->linesize[p], 128, static_cast<size_t>(part.width / 2));
      // Counts on across the parts, so a later part does not start again at 0.
      frame->pts = pts++;
      drain(frame);
    }
    // A null frame tells the encoder that the input is over and brings out the packets it still
    // holds.
    drain(nullptr);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&enc);
  }
  return out;
}

namespace {

// The page points into memory owned by the stream, so its bytes are copied before the next call on
// that stream.
void AppendPage(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> VorbisFile(const VorbisShape& shape) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, shape.channels, 44100, 0.1f) != 0)
    throw std::runtime_error("vorbis encoder set-up failed");
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1);
  std::vector<uint8_t> out;
  ogg_page page;

  ogg_packet id, comments, books;
  vorbis_analysis_headerout(&vd, &vc, &id, &comments, &books);
  // The identification header holds the rate at byte 12, little-endian.
  std::vector<uint8_t> idBytes(id.packet, id.packet + id.bytes);
  // Only the header is changed, the samples stay at 44100 Hz. That rate would be stored as 44 AC
  // 00 00. The patch comes before the packet enters the stream, so the page checksum covers it.
  const uint32_t rate = static_cast<uint32_t>(shape.claimedRate);
  for (int i = 0; i < 4; ++i) idBytes[12 + static_cast<size_t>(i)] = static_cast<uint8_t>(rate >> (8 * i));
  id.packet = idBytes.data();
  ogg_stream_packetin(&os, &id);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &books);
  while (ogg_stream_flush(&os, &page)) AppendPage(out, page);

  long written = 0;
  bool ended = false;
  while (!ended) {
    const long count = std::min(1024L, shape.frames - written);
    if (count <= 0) {
      // Zero samples mark the end of the sound. With 4410 frames the loop passes on four blocks of
      // 1024, then 314, then this; the outer loop stops once the packet flagged as last has come
      // out.
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(count));
      for (int c = 0; c < shape.channels; ++c)
        for (long i = 0; i < count; ++i)
          buf[c][i] = 0.1f * std::sin(static_cast<float>(written + i) * 0.05f);
      vorbis_analysis_wrote(&vd, static_cast<int>(count));
      written += count;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        // The position of the last packet becomes the length the file claims. It has to be set
        // before the packet goes into the stream, which copies it.
        if (packet.e_o_s && shape.claimedFrames >= 0) packet.granulepos = shape.claimedFrames;
        ogg_stream_packetin(&os, &packet);
        // A page per packet: the reader takes the length from the last page
        // against the first, which must differ for a claimed length to count.
        while (ogg_stream_flush(&os, &page)) AppendPage(out, page);
        if (packet.e_o_s) ended = true;
      }
    }
  }
  while (ogg_stream_flush(&os, &page)) AppendPage(out, page);
  // The block and the analysis state refer to `vi`, so the info is cleared last.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace zv::test
