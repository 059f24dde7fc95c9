#pragma once
// Starting a worker thread, with a way to tell that the system refused it (a process limit on
// threads, say): QThread::start() then only prints a warning.
#include <QThread>
#include <functional>

// What starts a thread; tests put in one that never starts it.
extern std::function<void(QThread&)> Threadstarter;

// Starts t; false when it did not start. A thread that started and already ended counts as
// started: its finished() notification is on its way.
bool StarteThread(QThread& t);
