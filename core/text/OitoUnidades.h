#pragma once
// Eight UTF-16 units at a time, for the character loops of the XML writer and the field formatter:
// most field text is runs of plain ASCII, and a run costs what one unit costs one by one.
#if defined(__SSE2__)
#include <emmintrin.h>

namespace OitoUnidades {

inline __m128i le(const char16_t* u) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(u));
}

// The units of v outside de..ate (both included), as all-ones lanes. Compared as signed after
// moving the range to the bottom (SSE2 compares 16-bit lanes only as signed).
inline __m128i fora(__m128i v, char16_t de, char16_t ate) {
    const __m128i deslocado = _mm_xor_si128(_mm_sub_epi16(v, _mm_set1_epi16(short(de))), _mm_set1_epi16(-0x8000));
    return _mm_cmpgt_epi16(deslocado, _mm_set1_epi16(short(int(ate - de) - 0x8000)));
}

inline __m128i iguais(__m128i v, char16_t c) {
    return _mm_cmpeq_epi16(v, _mm_set1_epi16(short(c)));
}

// Two bits per unit, set for the lanes set in m.
inline int mascara(__m128i m) {
    return _mm_movemask_epi8(m);
}

// How many units, from the first, come before the first one set in a mask of two bits per unit.
inline int antesDoPrimeiro(int mascara) {
    return mascara == 0 ? 8 : __builtin_ctz(unsigned(mascara)) / 2;
}

} // namespace OitoUnidades
#endif
