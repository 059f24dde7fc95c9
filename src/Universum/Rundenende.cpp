// The round-end timer.
#include "F_Universum.h"

void TF_Universum::tim_auswertungTimer() {}
void TF_Universum::SchalteAuswertungEin() {
    if (!tim_auswertung->isActive()) tim_auswertung->start();
}
