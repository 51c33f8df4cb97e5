// The bits types of the step: a plane row's bytes in one value, with the word operations the
// adder and the shifts are built from, on plain integers and on SSE2, AVX2 and AVX-512
// registers, and the functions of three inputs, which AVX-512 computes in one instruction.

#ifndef CELLARION_ENGINE_BITS_H
#define CELLARION_ENGINE_BITS_H

#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace lifeengine {

// Words 32-bit words. Load and Store keep the bytes in plane order. The shifts move the bits of
// every lane of 32 or 64 bits, and Differs(a, b) has bit k set where word k of a and b differ.
// The step reads plane words in the machine's byte order: the adder works on matching bit
// positions only, so the order of the bits within a word does not matter to it.
template <typename T>
struct TScalarBits {
  static constexpr int Bytes = sizeof(T);
  static constexpr int Words = sizeof(T) / 4;
  T Bits;

  static TScalarBits Load(const std::uint8_t* p) {
    TScalarBits v;
    std::memcpy(&v.Bits, p, Bytes);
    return v;
  }
  void Store(std::uint8_t* p) const { std::memcpy(p, &Bits, Bytes); }
  static TScalarBits Repeat(std::uint8_t byte) { return {static_cast<T>(T(~T{0}) / 0xFF * byte)}; }
};

template <typename T>
TScalarBits<T> operator&(TScalarBits<T> a, TScalarBits<T> b) {
  return {static_cast<T>(a.Bits & b.Bits)};
}
template <typename T>
TScalarBits<T> operator|(TScalarBits<T> a, TScalarBits<T> b) {
  return {static_cast<T>(a.Bits | b.Bits)};
}
template <typename T>
TScalarBits<T> operator^(TScalarBits<T> a, TScalarBits<T> b) {
  return {static_cast<T>(a.Bits ^ b.Bits)};
}
template <typename T>
TScalarBits<T> AndNot(TScalarBits<T> a, TScalarBits<T> b) {
  return {static_cast<T>(a.Bits & ~b.Bits)};
}
template <typename T>
TScalarBits<T> ShiftLeft(TScalarBits<T> a, int n) {
  return {static_cast<T>(a.Bits << n)};
}
template <typename T>
TScalarBits<T> ShiftRight(TScalarBits<T> a, int n) {
  return {static_cast<T>(a.Bits >> n)};
}
inline unsigned Differs(TScalarBits<std::uint32_t> a, TScalarBits<std::uint32_t> b) {
  return a.Bits != b.Bits;
}
// Lane k is the word k places after the first in plane order, whatever the machine's byte order.
inline unsigned Differs(TScalarBits<std::uint64_t> a, TScalarBits<std::uint64_t> b) {
  std::uint32_t x[2];
  std::uint32_t y[2];
  std::memcpy(x, &a.Bits, sizeof x);
  std::memcpy(y, &b.Bits, sizeof y);
  return static_cast<unsigned>(x[0] != y[0]) | static_cast<unsigned>(x[1] != y[1]) << 1;
}

using TWord = TScalarBits<std::uint32_t>;
using TDoubleWord = TScalarBits<std::uint64_t>;

#if defined(__x86_64__) || defined(__i386__)

// The same operations on SSE2 and AVX2 registers. Each function carries its instruction set, so
// the program needs no compiler flags for them and runs them only where the processor has them.
struct TSse2Bits {
  static constexpr int Bytes = 16;
  static constexpr int Words = 4;
  __m128i Bits;

  [[gnu::target("sse2")]] static TSse2Bits Load(const std::uint8_t* p) {
    return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))};
  }
  [[gnu::target("sse2")]] void Store(std::uint8_t* p) const {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), Bits);
  }
  [[gnu::target("sse2")]] static TSse2Bits Repeat(std::uint8_t byte) {
    return {_mm_set1_epi8(static_cast<char>(byte))};
  }
};

[[gnu::target("sse2")]] inline TSse2Bits operator&(TSse2Bits a, TSse2Bits b) {
  return {_mm_and_si128(a.Bits, b.Bits)};
}
[[gnu::target("sse2")]] inline TSse2Bits operator|(TSse2Bits a, TSse2Bits b) {
  return {_mm_or_si128(a.Bits, b.Bits)};
}
[[gnu::target("sse2")]] inline TSse2Bits operator^(TSse2Bits a, TSse2Bits b) {
  return {_mm_xor_si128(a.Bits, b.Bits)};
}
[[gnu::target("sse2")]] inline TSse2Bits AndNot(TSse2Bits a, TSse2Bits b) {
  return {_mm_andnot_si128(b.Bits, a.Bits)};
}
[[gnu::target("sse2")]] inline TSse2Bits ShiftLeft(TSse2Bits a, int n) {
  return {_mm_slli_epi64(a.Bits, n)};
}
[[gnu::target("sse2")]] inline TSse2Bits ShiftRight(TSse2Bits a, int n) {
  return {_mm_srli_epi64(a.Bits, n)};
}
[[gnu::target("sse2")]] inline unsigned Differs(TSse2Bits a, TSse2Bits b) {
  const __m128i same = _mm_cmpeq_epi32(a.Bits, b.Bits);
  return ~static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(same))) & 0xF;
}

struct TAvx2Bits {
  static constexpr int Bytes = 32;
  static constexpr int Words = 8;
  __m256i Bits;

  [[gnu::target("avx2")]] static TAvx2Bits Load(const std::uint8_t* p) {
    return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))};
  }
  [[gnu::target("avx2")]] void Store(std::uint8_t* p) const {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), Bits);
  }
  [[gnu::target("avx2")]] static TAvx2Bits Repeat(std::uint8_t byte) {
    return {_mm256_set1_epi8(static_cast<char>(byte))};
  }
};

[[gnu::target("avx2")]] inline TAvx2Bits operator&(TAvx2Bits a, TAvx2Bits b) {
  return {_mm256_and_si256(a.Bits, b.Bits)};
}
[[gnu::target("avx2")]] inline TAvx2Bits operator|(TAvx2Bits a, TAvx2Bits b) {
  return {_mm256_or_si256(a.Bits, b.Bits)};
}
[[gnu::target("avx2")]] inline TAvx2Bits operator^(TAvx2Bits a, TAvx2Bits b) {
  return {_mm256_xor_si256(a.Bits, b.Bits)};
}
[[gnu::target("avx2")]] inline TAvx2Bits AndNot(TAvx2Bits a, TAvx2Bits b) {
  return {_mm256_andnot_si256(b.Bits, a.Bits)};
}
[[gnu::target("avx2")]] inline TAvx2Bits ShiftLeft(TAvx2Bits a, int n) {
  return {_mm256_slli_epi64(a.Bits, n)};
}
[[gnu::target("avx2")]] inline TAvx2Bits ShiftRight(TAvx2Bits a, int n) {
  return {_mm256_srli_epi64(a.Bits, n)};
}
[[gnu::target("avx2")]] inline unsigned Differs(TAvx2Bits a, TAvx2Bits b) {
  const __m256i same = _mm256_cmpeq_epi32(a.Bits, b.Bits);
  return ~static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(same))) & 0xFF;
}

// AVX-512 adds vpternlog, which computes any function of three inputs in one operation; the
// three-input functions below use it, so the adder needs about half the operations of AVX2.
#define CELLARION_AVX512 gnu::target("avx512f")

struct TAvx512Bits {
  static constexpr int Bytes = 64;
  static constexpr int Words = 16;
  __m512i Bits;

  [[CELLARION_AVX512]] static TAvx512Bits Load(const std::uint8_t* p) {
    return {_mm512_loadu_si512(p)};
  }
  [[CELLARION_AVX512]] void Store(std::uint8_t* p) const { _mm512_storeu_si512(p, Bits); }
  [[CELLARION_AVX512]] static TAvx512Bits Repeat(std::uint8_t byte) {
    return {_mm512_set1_epi32(static_cast<int>(0x01010101u * byte))};
  }
};

[[CELLARION_AVX512]] inline TAvx512Bits operator^(TAvx512Bits a, TAvx512Bits b) {
  return {_mm512_xor_si512(a.Bits, b.Bits)};
}
[[CELLARION_AVX512]] inline TAvx512Bits operator&(TAvx512Bits a, TAvx512Bits b) {
  return {_mm512_and_si512(a.Bits, b.Bits)};
}
// The shifts name all eight lanes in a mask: GCC 12 warns of an uninitialised value inside the
// unmasked form's header.
[[CELLARION_AVX512]] inline TAvx512Bits ShiftLeft(TAvx512Bits a, int n) {
  return {_mm512_maskz_slli_epi64(0xFF, a.Bits, static_cast<unsigned>(n))};
}
[[CELLARION_AVX512]] inline TAvx512Bits ShiftRight(TAvx512Bits a, int n) {
  return {_mm512_maskz_srli_epi64(0xFF, a.Bits, static_cast<unsigned>(n))};
}
[[CELLARION_AVX512]] inline unsigned Differs(TAvx512Bits a, TAvx512Bits b) {
  return _mm512_cmpneq_epi32_mask(a.Bits, b.Bits);
}

// The truth table of vpternlog's operands a, b, c, one bit for each of their eight combinations.
constexpr int kA = 0xF0;
constexpr int kB = 0xCC;
constexpr int kC = 0xAA;

template <int Table>
[[CELLARION_AVX512]] inline TAvx512Bits Ternary(TAvx512Bits a, TAvx512Bits b, TAvx512Bits c) {
  return {_mm512_ternarylogic_epi64(a.Bits, b.Bits, c.Bits, Table)};
}
[[CELLARION_AVX512]] inline TAvx512Bits Xor3(TAvx512Bits a, TAvx512Bits b, TAvx512Bits c) {
  return Ternary<kA ^ kB ^ kC>(a, b, c);
}
[[CELLARION_AVX512]] inline TAvx512Bits Majority(TAvx512Bits a, TAvx512Bits b, TAvx512Bits c) {
  return Ternary<(kA & kB) | (kA & kC) | (kB & kC)>(a, b, c);
}
[[CELLARION_AVX512]] inline TAvx512Bits XorAndNot(TAvx512Bits a, TAvx512Bits b, TAvx512Bits c) {
  return Ternary<(kA ^ kB) & ~kC & 0xFF>(a, b, c);
}
[[CELLARION_AVX512]] inline TAvx512Bits OrAnd(TAvx512Bits a, TAvx512Bits b, TAvx512Bits c) {
  return Ternary<(kA | kB) & kC>(a, b, c);
}
[[CELLARION_AVX512]] inline TAvx512Bits Select(TAvx512Bits mask, TAvx512Bits a, TAvx512Bits b) {
  return Ternary<(kA & kB) | (~kA & kC & 0xFF)>(mask, a, b);
}

#endif

// The functions of three inputs that the adder and the shifts are built from, bit by bit, in
// plain operations; a bits type with an instruction for them (AVX-512) has its own.
template <typename V>
[[gnu::always_inline]] inline V Xor3(V a, V b, V c) {
  return a ^ b ^ c;
}
// Set where at least two of the three are.
template <typename V>
[[gnu::always_inline]] inline V Majority(V a, V b, V c) {
  return (a & b) | ((a ^ b) & c);
}
template <typename V>
[[gnu::always_inline]] inline V XorAndNot(V a, V b, V c) {
  return AndNot(a ^ b, c);
}
template <typename V>
[[gnu::always_inline]] inline V OrAnd(V a, V b, V c) {
  return (a | b) & c;
}
// a where mask is set, b elsewhere.
template <typename V>
[[gnu::always_inline]] inline V Select(V mask, V a, V b) {
  return (a & mask) | AndNot(b, mask);
}

}  // namespace lifeengine

#endif  // CELLARION_ENGINE_BITS_H
