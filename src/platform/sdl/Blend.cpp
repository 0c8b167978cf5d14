#include "platform/sdl/Blend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pawpath::sdl {
namespace {

// Round(x / 255) for x in 0..65025.
std::uint32_t Div255(std::uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

std::uint32_t BlendPixel(std::uint32_t d, std::uint32_t s, Rgba tint, bool tinted) {
    std::uint32_t sa = s >> 24, sr = (s >> 16) & 0xff, sg = (s >> 8) & 0xff, sb = s & 0xff;
    if (tinted) {
        sa = Div255(sa * tint.a);
        sr = Div255(sr * tint.r);
        sg = Div255(sg * tint.g);
        sb = Div255(sb * tint.b);
    }
    if (sa == 0) return d;
    const std::uint32_t inv = 255 - sa;
    const std::uint32_t da = d >> 24, dr = (d >> 16) & 0xff, dg = (d >> 8) & 0xff, db = d & 0xff;
    return (sa + Div255(da * inv)) << 24 | Div255(sr * sa + dr * inv) << 16 | Div255(sg * sa + dg * inv) << 8 |
           Div255(sb * sa + db * inv);
}

#if defined(__SSE2__)
// Two pixels as eight 16-bit lanes (b, g, r, a, b, g, r, a).
__m128i Div255x8(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

__m128i BlendTwo(__m128i d, __m128i s, __m128i tint, bool tinted) {
    if (tinted) s = Div255x8(_mm_mullo_epi16(s, tint));
    // Each pixel's alpha in all its lanes; for the alpha lane itself the source counts whole.
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), a);
    a = _mm_or_si128(_mm_andnot_si128(alphaLanes, a), _mm_and_si128(alphaLanes, _mm_set1_epi16(255)));
    // s * a + d * (255 - a) never passes 255 * 255, so 16 bits hold it.
    return Div255x8(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, inv)));
}
#endif

}  // namespace

void BlendRow(std::uint32_t* dst, const std::uint32_t* src, int count, Rgba tint) {
    const bool tinted = !(tint == Rgba{255, 255, 255, 255});
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(255);
    const __m128i t = _mm_set_epi16(tint.a, tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b);
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        // Runs of fully transparent pixels (the space around a picture) are left alone, and
        // untinted opaque ones (a picture's inside) replace what is under them, which is what
        // the blend gives for them.
        const __m128i alpha = _mm_srli_epi32(s, 24);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xffff) continue;
        if (!tinted && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, opaque)) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i lo = BlendTwo(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero), t, tinted);
        const __m128i hi = BlendTwo(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero), t, tinted);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < count; ++i) dst[i] = BlendPixel(dst[i], src[i], tint, tinted);
}

}  // namespace pawpath::sdl
