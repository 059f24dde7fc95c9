// The fire action and the turn.
#include "F_Universum.h"

void TF_Universum::b_neueschiffeClick() {}
