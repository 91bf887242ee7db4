#pragma once

#include <array>

// One candidate square of a search step.
struct TCandidate {
    int X = 0;
    int Y = 0;
    int Exits = 0;     // onward exits; the wider side + 1 when it has none
    float Dist = 0.F;  // squared distance to the square of move 1
};

using TCandidates = std::array<TCandidate, 8>;

// Exchange sort, ascending by Exits, then by Dist. Equal keys are never exchanged,
// but earlier exchanges can still change their order; tour lengths depend on it.
void OrderCandidates(TCandidates& ACandidates);
