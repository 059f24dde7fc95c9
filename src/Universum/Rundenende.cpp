// The round-end timer.
#include "../Auswertungsunit/Auswertung.h"
#include "F_Universum.h"

void TF_Universum::tim_auswertungTimer() {
    // The window stops the timer as it opens; exec() keeps the flights' steps running.
    if (!Auswertung || Auswertung->isVisible()) return;
    // The modal window takes the release of a drag in progress: that drag ends here, unfired.
    BeendeZielhilfen();
    Auswertung->exec();
}

void TF_Universum::SchalteAuswertungEin() {
    if (!tim_auswertung->isActive()) tim_auswertung->start();
}
