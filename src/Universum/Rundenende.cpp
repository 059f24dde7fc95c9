// The round-end timer.
#include "../Auswertungsunit/Auswertung.h"
#include "F_Universum.h"

void TF_Universum::tim_auswertungTimer() {
    // The window stops the timer as it opens; the flights' steps keep running while it is open.
    if (!Auswertung || Auswertung->isVisible()) return;
    // The window takes the release of a drag in progress: that drag ends here, unfired.
    BeendeZielhilfen();
    Auswertung->Oeffne();
}

void TF_Universum::SchalteAuswertungEin() {
    if (!tim_auswertung->isActive()) tim_auswertung->start();
}
