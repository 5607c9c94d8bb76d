#pragma once
// BriefLZ block packing (the bit-tag format with gamma-coded lengths and
// offsets) and the packed-file container with its 24-byte header.
#include <cstddef>
#include <cstdint>

namespace plat {

// Largest packed size of `n` bytes of raw BriefLZ data (incompressible input).
size_t BlzMaxPackedSize(size_t n);
// Packs `n` bytes into `dst`, which must hold BlzMaxPackedSize(n) bytes.
// Returns the packed size (0 for empty input).
size_t BlzPack(const uint8_t* src, size_t n, uint8_t* dst);
// Unpacks exactly `outSize` bytes from `src` (`srcLen` bytes available).
// Every read, length and offset is checked; returns the bytes of `src` used,
// or -1 when the data is damaged. `dst` may be partly written on failure.
int64_t BlzDepack(const uint8_t* src, size_t srcLen, uint8_t* dst, size_t outSize);

// Container: magic 0x626C7A31, 4 reserved bytes, unpacked size (8 bytes),
// block size (8 bytes), all little-endian, then each block's BriefLZ data.
constexpr uint32_t kPackedMagic = 0x626C7A31;
constexpr size_t kPackedHeaderSize = 24;
constexpr uint64_t kPackedBlockSize = 262144;

// Room CompressBuffer needs so that any `n` bytes fit.
size_t CompressBound(size_t n);
// Header plus packed blocks into `dst` (`capacity` bytes). Returns the whole
// size, or 0 when it does not fit.
size_t CompressBuffer(const void* src, size_t n, void* dst, size_t capacity);
// Unpacks a container into `dst`. Returns the unpacked size, or -1 when the
// magic is wrong, the declared sizes are unusable, the unpacked size exceeds
// `capacity` or the data is damaged; `dst` is left untouched on any failure.
int64_t UncompressBuffer(const void* src, size_t n, void* dst, size_t capacity);

}  // namespace plat
