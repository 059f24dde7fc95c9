#pragma once
// How many steps an unpaced flight's request runs: its fair share, kept apart from the step
// hop so that the rule can be checked without threads.
//
// With many flights on few cores the workers come back to the hop when the system runs them,
// and some come back later than others, the same ones for many rounds; with the same number
// of steps a request those flights fall behind. So every unpaced flight has an account of the
// steps it has run. A flight behind the mean of all accounts gets what it lacks on top of its
// request, a bounded amount a request, and a flight ahead gets less, down to a bound, until
// they are level again. A flight far behind (its worker did not run for long) is forgiven the
// rest beyond Rueckstandsgrenze, so that its catching up does not hold back the others for long.
#include <cstdint>

// One unpaced flight's account, held by its worker and touched only by the user-interface
// thread while the worker waits for its request.
struct TSchubkonto {
    std::int64_t Stand = 0;   // steps run, counted from the mean when the account opened
    std::uint32_t Epoche = 0; // that of TSchubkonten when it opened; 0: never opened
};

// The accounts of all unpaced flights together (user-interface thread).
struct TSchubkonten {
    // Steps of a request for a flight level with the others.
    static constexpr int Grundschub = 32;
    // Fewest steps of a request, for a flight ahead: fewer would cost more wake-ups of its
    // worker than they give the others.
    static constexpr int Mindestschub = Grundschub / 2;
    // Most steps a request runs on top of Grundschub to catch up.
    static constexpr int Nachholschub = 15 * Grundschub;
    // How far a flight may fall behind the mean before the rest is forgiven.
    static constexpr std::int64_t Rueckstandsgrenze = 64 * Grundschub;

    std::int64_t Summe = 0;  // of the open accounts' Stand
    std::int64_t Anzahl = 0; // open accounts
    std::uint32_t Epoche = 1;
};

// Steps for the next request of the flight with account k: Grundschub plus what it lags
// behind the mean, bounded by Mindestschub and Grundschub + Nachholschub. Opens k at the mean
// when it is not open in this epoch, and forgives what it lags beyond Rueckstandsgrenze.
int TeileSchubZu(TSchubkonten& alle, TSchubkonto& k);

// The request ran gelaufen steps. offen false: the flight's unpaced steps end with this
// request (its flight ended, or the pace came on); its account closes.
void VerbucheSchub(TSchubkonten& alle, TSchubkonto& k, int gelaufen, bool offen);

// The pace was switched: every account closes, and a flight that asks again opens a new one.
void SchliesseSchubkonten(TSchubkonten& alle);
