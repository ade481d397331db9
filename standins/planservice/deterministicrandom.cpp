/*
 * Hashes the seed text into a 64-bit state, which each draw advances by a fixed step and scrambles
 * through mixBits.
 */
#include "deterministicrandom.h"

namespace PlanService {

quint64 mixBits(quint64 value)
{
    value += 0x9e3779b97f4a7c15ULL;
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}

DeterministicRandom::DeterministicRandom(const QByteArray& seed)
{
    // FNV-1a over the seed text.
    m_state = 0xcbf29ce484222325ULL;
    for (const char c : seed) {
        m_state ^= static_cast<unsigned char>(c);
        m_state *= 0x100000001b3ULL;
    }
}

quint64 DeterministicRandom::next()
{
    m_state += 0x9e3779b97f4a7c15ULL;
    return mixBits(m_state);
}

// bound must be positive: the remainder has no value for 0, and a negative bound turns huge in the
// cast.
int DeterministicRandom::below(int bound)
{
    return static_cast<int>(next() % static_cast<quint64>(bound));
}

} // namespace PlanService
