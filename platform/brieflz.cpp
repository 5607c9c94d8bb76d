/*
 * Packs bytes by replacing repeats of earlier bytes with a length and a distance, and wraps the
 * packed blocks in a container behind a header. CompressBuffer cuts its input into blocks and
 * gives each to BlzPack; UncompressBuffer reads the header and runs BlzDepack once per block. Flag
 * bits and whole bytes share one stream, so BitReader must fetch a tag word at the very point
 * where BitWriter reserved it. Blocks do not refer to each other and carry no packed size, so the
 * start of one is known only when the one before it has been unpacked.
 */
#include "platform/brieflz.h"

#include <cstring>
#include <limits>
#include <vector>

namespace plat {
namespace {

// Bits go into 16-bit tag words, most significant bit first. A tag word sits
// in the stream in front of the bytes that belong to its first bit.
struct BitWriter {
  uint8_t* dst;
  uint8_t* tagpos = nullptr;
  uint32_t tag = 0;
  int bitsLeft = 16;

  // A full word is stored only when the 17th bit arrives. That bit reserves the next two bytes at
  // dst and is itself the first of the new word, hence 15 left and not 16.
  void PutBit(uint32_t bit) {
    if (bitsLeft-- == 0) {
      tagpos[0] = static_cast<uint8_t>(tag & 0xFF);
      tagpos[1] = static_cast<uint8_t>((tag >> 8) & 0xFF);
      tagpos = dst;
      dst += 2;
      bitsLeft = 15;
    }
    tag = (tag << 1) + bit;
  }

  // Gamma2 code of val >= 2: the bits below the top one, each followed by a
  // "more" flag.
  void PutGamma(uint64_t val) {
    // The mask drops to the bit just below the top one of val. For 5 (binary 101) it starts at 2
    // and the bits written are 0, 1, 1, 0: value bit 0, more, value bit 1, end.
    uint64_t mask = val >> 1;
    while (mask & (mask - 1)) mask &= mask - 1;
    PutBit((val & mask) ? 1 : 0);
    while (mask >>= 1) {
      PutBit(1);
      PutBit((val & mask) ? 1 : 0);
    }
    PutBit(0);
  }

  // Moves the bits of a part-filled word up to where the reader starts: after 5 bits, bitsLeft is
  // 11 and the first bit lands at bit 15. Without this call the last reserved tag word would stay
  // unwritten.
  void Finish() {
    tag <<= bitsLeft;
    tagpos[0] = static_cast<uint8_t>(tag & 0xFF);
    tagpos[1] = static_cast<uint8_t>((tag >> 8) & 0xFF);
  }
};

struct BitReader {
  const uint8_t* src;
  size_t len;
  size_t pos = 0;
  uint32_t tag = 0;
  int bitsLeft = 0;
  bool bad = false;

  int GetBit() {
    if (bitsLeft == 0) {
      // pos never passes len, so the subtraction cannot wrap.
      if (len - pos < 2) {
        bad = true;
        return 0;
      }
      tag = static_cast<uint32_t>(src[pos]) | (static_cast<uint32_t>(src[pos + 1]) << 8);
      pos += 2;
      bitsLeft = 16;
    }
    --bitsLeft;
    int bit = (tag & 0x8000) ? 1 : 0;
    tag = (tag << 1) & 0xFFFF;
    return bit;
  }

  // A value larger than `limit` can only come from damaged data.
  uint64_t GetGamma(uint64_t limit) {
    uint64_t result = 1;
    // The top bit is implied, so the result starts at 1 and is at least 2 after one round. When
    // the input runs out, GetBit returns 0 and sets bad, which ends the loop; callers must test
    // bad before they use the value.
    do {
      result = (result << 1) + static_cast<uint64_t>(GetBit());
      if (result > limit) {
        bad = true;
        return 0;
      }
    } while (GetBit() && !bad);
    return result;
  }

  bool GetByte(uint8_t& b) {
    if (pos >= len) {
      bad = true;
      return false;
    }
    b = src[pos++];
    return true;
  }
};

// BlzPack codes a match length less 2 and a gamma value must be at least 2, so no match shorter
// than 4 can be written.
constexpr size_t kMinMatch = 4;
constexpr int kHashBits = 16;
// Limits the earlier positions tried for each match, so very repetitive input does not make
// packing crawl. Changing it affects speed and size, not the format.
constexpr int kMaxChain = 96;

// Needs four readable bytes at p. The copy avoids an unaligned read.
uint32_t Hash4(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return (v * 2654435761u) >> (32 - kHashBits);
}

void PutLE(uint8_t* p, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint64_t GetLE(const uint8_t* p, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
  return v;
}

}  // namespace

// A literal costs nine bits, its byte and one flag, which gives n + n / 8.
size_t BlzMaxPackedSize(size_t n) { return n + n / 8 + 64; }

size_t BlzPack(const uint8_t* src, size_t n, uint8_t* dst) {
  if (n == 0) return 0;
  uint8_t* start = dst;
  *dst++ = src[0];  // the first byte is always a literal and needs no bit
  if (n == 1) return 1;

  BitWriter bw{dst};
  bw.tagpos = bw.dst;
  bw.dst += 2;

  // head holds the latest position for each hash, and prev leads from a position to the one before
  // it with the same hash; -1 ends the chain.
  std::vector<int64_t> head(size_t{1} << kHashBits, -1);
  std::vector<int64_t> prev(n, -1);
  auto insert = [&](size_t i) {
    if (i + kMinMatch > n) return;
    uint32_t h = Hash4(src + i);
    prev[i] = head[h];
    head[h] = static_cast<int64_t>(i);
  };
  insert(0);

  size_t i = 1;
  while (i < n) {
    size_t bestLen = 0, bestPos = 0;
    if (i + kMinMatch <= n) {
      int chain = kMaxChain;
      // The chain runs from the nearest position to the farthest and only a longer match replaces
      // the best one, so among equal lengths the smallest distance wins. Equal hashes prove
      // nothing, so the bytes themselves are compared.
      for (int64_t p = head[Hash4(src + i)]; p >= 0 && chain-- > 0; p = prev[p]) {
        size_t cand = static_cast<size_t>(p);
        size_t l = 0;
        while (i + l < n && src[cand + l] == src[i + l]) ++l;
        if (l > bestLen) {
          bestLen = l;
          bestPos = cand;
          if (i + l == n) break;
        }
      }
    }
    if (bestLen >= kMinMatch) {
      // The distance is stored less one, its high part as gamma and its low byte plain. At i =
      // 1000 with a match at 299, off is 700: gamma 700 / 256 + 2 = 4, then byte 188. BlzDepack
      // gets back (4 - 2) * 256 + 188 + 1 = 701.
      uint64_t off = i - bestPos - 1;
      bw.PutBit(1);
      bw.PutGamma(bestLen - 2);
      bw.PutGamma((off >> 8) + 2);
      *bw.dst++ = static_cast<uint8_t>(off & 0xFF);
      // Positions inside the match are entered too, so later matches can start there.
      for (size_t k = 0; k < bestLen; ++k) insert(i + k);
      i += bestLen;
    } else {
      bw.PutBit(0);
      *bw.dst++ = src[i];
      insert(i);
      ++i;
    }
  }
  bw.Finish();
  return static_cast<size_t>(bw.dst - start);
}

int64_t BlzDepack(const uint8_t* src, size_t srcLen, uint8_t* dst, size_t outSize) {
  if (outSize == 0) return 0;
  BitReader br{src, srcLen};
  size_t out = 0;
  uint8_t b;
  if (!br.GetByte(b)) return -1;
  dst[out++] = b;
  // No length or offset can exceed the output size; larger gamma values are
  // damage, and checking them early keeps the shifts below from overflowing.
  const uint64_t limit = static_cast<uint64_t>(outSize) + 2;
  while (out < outSize) {
    int bit = br.GetBit();
    if (br.bad) return -1;
    if (bit) {
      uint64_t len = br.GetGamma(limit);
      if (br.bad) return -1;
      len += 2;
      uint64_t hi = br.GetGamma((limit >> 8) + 2);
      if (br.bad) return -1;
      if (!br.GetByte(b)) return -1;
      uint64_t off = ((hi - 2) << 8) + b + 1;
      // A distance beyond out would read before the start of dst. Comparing len with the room
      // left, rather than adding it to out, cannot overflow.
      if (off > out || len > outSize - out) return -1;
      const uint8_t* p = dst + out - off;
      // The copy must go forward one byte at a time: with distance 1 and length 6 it repeats the
      // last byte six times, each read seeing the byte just written.
      for (uint64_t k = 0; k < len; ++k) dst[out + k] = p[k];  // may overlap
      out += len;
    } else {
      if (!br.GetByte(b)) return -1;
      dst[out++] = b;
    }
  }
  // Unused bits of the last tag word are already counted here, so the next block starts exactly at
  // this position with a fresh reader.
  return static_cast<int64_t>(br.pos);
}

size_t CompressBound(size_t n) {
  size_t blocks = n / kPackedBlockSize + 1;
  return kPackedHeaderSize + n + blocks * (kPackedBlockSize / 8 + 64);
}

size_t CompressBuffer(const void* src, size_t n, void* dst, size_t capacity) {
  if (capacity < kPackedHeaderSize) return 0;
  auto* out = static_cast<uint8_t*>(dst);
  const auto* in = static_cast<const uint8_t*>(src);
  std::vector<uint8_t> packed;
  size_t used = kPackedHeaderSize;
  for (size_t done = 0; done < n;) {
    size_t part = n - done < kPackedBlockSize ? n - done : kPackedBlockSize;
    packed.resize(BlzMaxPackedSize(part));
    size_t got = BlzPack(in + done, part, packed.data());
    // The header is written after the blocks, so a result of 0 at this point can leave packed
    // bytes in dst but no header of this call.
    if (got > capacity - used) return 0;
    std::memcpy(out + used, packed.data(), got);
    used += got;
    done += part;
  }
  PutLE(out, kPackedMagic, 4);
  PutLE(out + 4, 0, 4);
  PutLE(out + 8, n, 8);
  PutLE(out + 16, kPackedBlockSize, 8);
  return used;
}

int64_t UncompressBuffer(const void* src, size_t n, void* dst, size_t capacity) {
  const auto* in = static_cast<const uint8_t*>(src);
  if (n < kPackedHeaderSize || GetLE(in, 4) != kPackedMagic) return -1;
  uint64_t size = GetLE(in + 8, 8);
  // The block size comes from the header, so containers packed with another size unpack too.
  uint64_t block = GetLE(in + 16, 8);
  // Tested before the buffer is allocated, so a damaged size cannot ask for more memory than the
  // caller has room for.
  if (size > capacity) return -1;
  if (size > 0 && block == 0) return -1;
  if (size > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return -1;
  // Unpack aside so a damaged file leaves the destination as it was.
  std::vector<uint8_t> tmp(static_cast<size_t>(size));
  size_t pos = kPackedHeaderSize;
  for (uint64_t done = 0; done < size;) {
    uint64_t part = size - done < block ? size - done : block;
    int64_t used = BlzDepack(in + pos, n - pos, tmp.data() + done, static_cast<size_t>(part));
    if (used < 0) return -1;
    pos += static_cast<size_t>(used);
    done += part;
  }
  if (size) std::memcpy(dst, tmp.data(), tmp.size());
  return static_cast<int64_t>(size);
}

}  // namespace plat
