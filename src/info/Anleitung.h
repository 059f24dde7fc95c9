#pragma once
#include <QString>

// The instructions, one paragraph per line.
QString Anleitungstext();
