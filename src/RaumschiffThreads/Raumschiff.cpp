#include "RaumschiffThreads/Raumschiff.h"

#include "Grundlagen/Runden.h"
#include "Grundlagen/Uhr.h"
#include "Grundlagen/Zeichenflaeche.h"
#include "RaumschiffThreads/Planeten.h"
#include "RaumschiffThreads/Schrittverteiler.h"
#include "Spieltabelle/Spieler.h"

#include <chrono>
#include <utility>

TRaumschiff::TRaumschiff(TFlugbezug& runde, QObject* eltern, TSchrittverteiler& verteiler,
                         TZeichenflaeche& flaeche, std::int32_t Schuetze, double v0, double x0,
                         double y0, double phi0, Farbwert Farbe)
    : QThread(eltern), v0(v0), x0(x0), y0(y0), phi0(phi0), Schuetze(Schuetze), Farbe(Farbe),
      m_runde(runde), m_verteiler(verteiler), m_flaeche(flaeche) {
    m_verteiler.Anmelden(this);
}

void TRaumschiff::Vorbereiten() {
    static_cast<TFlugpunkt&>(*this) = Abschuss(x0, y0, v0, phi0);
}

void TRaumschiff::run() {
    Vorbereiten();
    auto einzaehlen = [this] {
        RaketenImOrbit += 1;
        m_runde.OrbitGeaendert();
    };
    if (!m_verteiler.Synchronisiere(einzaehlen)) return;
    Startzeit = Uhr::Uhrzeit();
    // A step and the test of the stop flag after it; false once the flight has ended.
    auto schritt = [this] {
        Schritt();
        if (Abbruch.load()) imFlug = false;
        return imFlug;
    };
    // Paced, each step has its due time, one Flugtakt period after the one before, counted
    // from the launch: a late step is caught up at once and the pace does not drift. When
    // the pace is switched on again, the schedule starts anew from the moment the worker sees
    // it, so the flight goes on from where it is: neither waiting for the schedule that the
    // unpaced steps ran ahead of, nor catching up the time since its last unpaced step.
    using Uhrwerk = std::chrono::steady_clock;
    auto termin = Uhrwerk::now() - Vorlauf;
    // Paced, the time between two steps is the worker's sleep: a round that began in it gets
    // no stroke of this flight. Only the first step of a request that was due when it was
    // made was waiting for the user-interface thread, and it runs.
    bool wartete = false;
    auto imTakt = [&] {
        if (!std::exchange(wartete, false) && Abbruch.load()) {
            imFlug = false;
            return false;
        }
        return schritt();
    };
    // Unpaced, a request's steps end with the pace switched on again.
    auto sofort = [&] { return schritt() && m_verteiler.FlugtempoSofort(); };
    // The unpaced steps this flight has had, against the others', for as long as it flies.
    TSchubkonto konto;
    bool warSofort = false;
    do {
        const bool istSofort = m_verteiler.FlugtempoSofort();
        if (warSofort && !istSofort) termin = Uhrwerk::now();
        warSofort = istSofort;
        if (istSofort) {
            if (!m_verteiler.SynchronisiereSchritte(sofort, konto)) return;
        } else {
            wartete = termin <= Uhrwerk::now();
            if (!m_verteiler.SynchronisiereImTakt(imTakt, termin)) return;
            // Also when the pace was switched off during the sleep and nothing ran.
            if (Abbruch.load()) imFlug = false;
        }
    } while (imFlug);
    auto auszaehlen = [this] {
        RaketenImOrbit -= 1;
        m_runde.OrbitGeaendert();
    };
    m_verteiler.Synchronisiere(auszaehlen);
}

void TRaumschiff::Schritt() {
    ++Schrittzahl;
    // Within the launch's clock reading a step does nothing. Once the reading has moved on it
    // does not come back, so the clock, a sixth of a step's cost, is not read again.
    if (!m_starttaktVorbei) {
        if (Uhr::Uhrzeit() == Startzeit) return;
        m_starttaktVorbei = true;
    }
    if (Bewegungen >= Grenze) {
        imFlug = false;
        return;
    }
    ++Bewegungen;
    TZeichenflaeche& f = m_flaeche;
    f.SetzeStiftmodus(TZeichenflaeche::Modus::Kopieren);

    // The arithmetic first (it moves the projectile only if nothing ended the flight), then
    // what it found in the order of its tests: planet contact, then the stations in turn.
    const TStationstafel stationen = StationenImSpiel();
    const double ax = x, ay = y;
    const TSchrittbefund b = Flugschritt(Planeten, Planetenanzahl, stationen, *this);
    NaehereAn(Annaeherung, stationen, ax, ay, *this);
    if (!b.imFlug()) {
        Gelandet = true;
        Treffer = b.Treffer;
        Planet = b.Planeten.Kontakt;
    }
    if (b.Planeten.Ausserhalb) imFlug = false;
    if (b.Planeten.Kontakt != 0) {
        Trefferplanet = b.Planeten.Kontakt;
        imFlug = false;
        f.moveTo(xAlt, yAlt);
        f.SetzeStiftbreite(5);
        f.SetzeStiftfarbe(Farbe::Schwarz);
        f.lineTo(Runden(x), Runden(y));
    }

    for (int i = 1; i <= MaxSpieler; ++i) {
        if (!(b.Treffer & (1u << i))) continue;
        m_runde.Getroffen(Schuetze, i);
        imFlug = false;
        f.moveTo(xAlt, yAlt);
        f.SetzeStiftbreite(3);
        f.SetzeStiftfarbe(Farbe::Schwarz);
        f.lineTo(Runden(x), Runden(y));
        m_runde.LoescheSpieler(i, vx, vy);
    }

    if (!imFlug) return;

    f.moveTo(xVorher, yVorher);
    f.SetzeStiftbreite(3);
    f.SetzeStiftfarbe(Farbe::Schwarz);
    f.lineTo(xAlt, yAlt);
    f.SetzeStiftfarbe(Farbe);
    f.lineTo(Runden(x), Runden(y));
    f.SetzeStiftfarbe(Farbe::Spurgrau);
    f.SetzeStiftbreite(1);
    f.moveTo(xVorher, yVorher);
    f.lineTo(xAlt, yAlt);
}
