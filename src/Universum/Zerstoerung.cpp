// Station destruction.
#include "F_Universum.h"

void TF_Universum::LoescheSpieler(int, double, double) {}
void TF_Universum::RaumschiffEnde() {}
