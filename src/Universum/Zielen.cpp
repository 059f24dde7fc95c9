// Rubber-band aiming and the trajectory preview.
#include "F_Universum.h"

void TF_Universum::FormMouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, int, int) {}
void TF_Universum::FormMouseUp(int, int) {}
void TF_Universum::ZeichneGummiband(int, int, bool) {}
void TF_Universum::Bahnvorschau(bool, double, double) {}
void TF_Universum::ZeichneBahnvorschau() {}
