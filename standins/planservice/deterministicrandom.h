#ifndef PLANSERVICE_DETERMINISTICRANDOM_H
#define PLANSERVICE_DETERMINISTICRANDOM_H

#include <QByteArray>
#include <QtGlobal>

namespace PlanService {

// The SplitMix64 finaliser: spreads the bits of value evenly.
quint64 mixBits(quint64 value);

// A reproducible stream of numbers drawn from a seed text: the same seed always gives the same
// draws and plans, across restarts and machines.
class DeterministicRandom
{
public:
    explicit DeterministicRandom(const QByteArray& seed);
    quint64 next();
    // A number in 0..bound-1.
    int below(int bound);

private:
    quint64 m_state;
};

} // namespace PlanService

#endif // PLANSERVICE_DETERMINISTICRANDOM_H
