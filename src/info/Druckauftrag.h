#pragma once
// Handing a finished print file to a print queue. Qt's own print engine submits its job to
// the print server and drops the answer, so a queue that refuses jobs would go unnoticed; the
// game prints into a file of its own and submits it here, where the answer is read.
#include <QString>
#include <functional>

// Submits datei to the queue drucker as one job titled titel; false when the print server
// refused it. Empty where the game is built without the print server's library: Qt's engine
// then submits the job itself. Tests put in one that records or refuses.
extern std::function<bool(const QString& drucker, const QString& datei, const QString& titel)>
    Druckauftrag;
