#pragma once
// What makes the application object the game's, whatever its kind (with windows or without):
// its name, the place of its settings, its id on the desktop, and the built-in pictures and
// sounds. Call once, right after the object is made.
void RichteAnwendungEin();
