#include "info/Druckauftrag.h"

#include <QFile>

#ifdef VORLANTH_CUPS
#include <cups/cups.h>
#endif

std::function<bool(const QString& drucker, const QString& datei, const QString& titel)>
    Druckauftrag =
#ifdef VORLANTH_CUPS
        [](const QString& drucker, const QString& datei, const QString& titel) {
            // The job's number, 0 when the server refused it or could not be reached.
            return cupsPrintFile(drucker.toLocal8Bit().constData(),
                                 QFile::encodeName(datei).constData(),
                                 titel.toLocal8Bit().constData(), 0, nullptr) > 0;
        };
#else
        nullptr;
#endif
