#include "platform/sdl/PngRows.h"

#include <bit>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pawpath::sdl {
namespace {

int Paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
}

#if defined(__SSE2__)
// One pixel of 3 or 4 bytes to and from the low lanes of a register of 16-bit lanes. A load
// takes 4 bytes, so rows are followed by at least one more (the next row's filter byte, or the
// padding after the last row); a store writes only the pixel's own bytes.
__m128i LoadPixel(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(v)), _mm_setzero_si128());
}

template <int Bpp>
void StorePixel(std::uint8_t* p, __m128i v) {
    const std::uint32_t bytes = std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
    if constexpr (Bpp == 4) {
        std::memcpy(p, &bytes, 4);
    } else {
        const std::uint16_t low = std::uint16_t(bytes);
        std::memcpy(p, &low, 2);
        p[2] = std::uint8_t(bytes >> 16);
    }
}

__m128i Abs16(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

__m128i Select(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// Sub, Average and Paeth take the pixel to the left, so they go pixel by pixel; the lanes do
// the channels at once. Sums are kept to bytes with a mask, as the filters count modulo 256.
template <int Bpp>
void UnfilterPixels(int filter, std::uint8_t* row, const std::uint8_t* up, std::size_t bytes) {
    const __m128i low = _mm_set1_epi16(0xff);
    __m128i a = _mm_setzero_si128(), c = _mm_setzero_si128();
    for (std::size_t i = 0; i < bytes; i += Bpp) {
        const __m128i x = LoadPixel(row + i);
        const __m128i b = LoadPixel(up + i);
        __m128i predicted;
        if (filter == 1) {
            predicted = a;
        } else if (filter == 3) {
            predicted = _mm_srli_epi16(_mm_add_epi16(a, b), 1);
        } else {
            const __m128i pa = Abs16(_mm_sub_epi16(b, c));
            const __m128i pb = Abs16(_mm_sub_epi16(a, c));
            const __m128i pc = Abs16(_mm_add_epi16(_mm_sub_epi16(b, c), _mm_sub_epi16(a, c)));
            const __m128i smallest = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
            // Ties go to a, then b, then c.
            predicted = Select(_mm_cmpeq_epi16(smallest, pb), b, c);
            predicted = Select(_mm_cmpeq_epi16(smallest, pa), a, predicted);
        }
        a = _mm_and_si128(_mm_add_epi16(x, predicted), low);
        StorePixel<Bpp>(row + i, a);
        c = b;
    }
}
#endif

void UnfilterScalar(int filter, int bpp, std::uint8_t* row, const std::uint8_t* up, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) {
        const int a = i >= std::size_t(bpp) ? row[i - std::size_t(bpp)] : 0;
        const int c = i >= std::size_t(bpp) ? up[i - std::size_t(bpp)] : 0;
        const int b = up[i];
        const int predicted = filter == 1 ? a : filter == 3 ? (a + b) >> 1 : Paeth(a, b, c);
        row[i] = std::uint8_t(row[i] + predicted);
    }
}

}  // namespace

void Unfilter(int filter, int bpp, std::uint8_t* row, const std::uint8_t* up, std::size_t bytes) {
    if (filter == 0) return;
    if (filter == 2) {
        std::size_t i = 0;
#if defined(__SSE2__)
        for (; i + 16 <= bytes; i += 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(up + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_add_epi8(x, b));
        }
#endif
        for (; i < bytes; ++i) row[i] = std::uint8_t(row[i] + up[i]);
        return;
    }
#if defined(__SSE2__)
    if (bpp == 4) return UnfilterPixels<4>(filter, row, up, bytes);
    if (bpp == 3) return UnfilterPixels<3>(filter, row, up, bytes);
#endif
    UnfilterScalar(filter, bpp, row, up, bytes);
}

// Each load takes the next pixel's first byte too (see kRowPadding).
void ToRgba(const std::uint8_t* rgb, std::uint8_t* rgba, int width) {
    for (int x = 0; x < width; ++x) {
        if constexpr (std::endian::native == std::endian::little) {
            std::uint32_t v;
            std::memcpy(&v, rgb + std::size_t(x) * 3, 4);
            v |= 0xff000000u;
            std::memcpy(rgba + std::size_t(x) * 4, &v, 4);
        } else {
            std::memcpy(rgba + std::size_t(x) * 4, rgb + std::size_t(x) * 3, 3);
            rgba[std::size_t(x) * 4 + 3] = 0xff;
        }
    }
}

}  // namespace pawpath::sdl
