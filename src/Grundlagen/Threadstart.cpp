#include "Grundlagen/Threadstart.h"

std::function<void(QThread&)> Threadstarter = [](QThread& t) { t.start(); };

bool StarteThread(QThread& t) {
    if (Threadstarter) Threadstarter(t);
    // A started thread is running, or past running: neither state returns to "not started".
    return t.isRunning() || t.isFinished();
}
