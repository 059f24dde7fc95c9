// The instructions shown and printed by the info window.
#include "info/Anleitung.h"

// The text is built once, on the first call, and later calls return the same string. It is one raw
// literal, so quotes and line breaks stand as they are, but a closing parenthesis directly
// followed by a double quote would end it early. VORLANTH_VERSION is joined in by the compiler and
// therefore has to be a string literal: with "1.2" the last line would read "Dies ist Vorlanth
// 1.2." The figures in the text are typed by hand: the steps of 0.1 and one degree, for example,
// repeat those in the SpinButton handlers and must be changed together with them.
QString Anleitungstext() {
    // One paragraph per line, broken by hand.
    static const QString text = QString::fromUtf8(R"(
Willkommen zu Vorlanth!

Vorlanth ist ein Spiel für zwei bis fünf Spieler, an einem Rechner
oder an mehreren im Netz. Sie kämpfen um ein Planetensystem, das in
jeder Runde neu entsteht. Jeder Spieler besitzt eine kleine
Kampfstation, die von Antigravitationsgeneratoren getragen reglos
zwischen den Planeten schwebt. Die Geschosse fliegen nicht geradeaus:
jeder Planet zieht sie an. Nur eine geschickte Verbindung von Kurs und
Geschwindigkeit der Geschosse bringt die gegnerischen Stationen zu
Fall.

Wer am Zug ist, stellt im Steuerpult Geschwindigkeit und Winkel ein
und drückt auf "Feuer!". Danach ist die nächste Station an der Reihe.
Die kleinen Pfeile neben den Eingabefeldern ändern die Geschwindigkeit
um 0.1 und den Winkel um ein Grad. Die Statuszeile am unteren Rand
zeigt, wie viele Raketen gerade im Orbit sind, und meldet jeden
Treffer.

Alle Winkel in Vorlanth sind mathematisch positiv anzugeben:
0° zeigt nach rechts, 90° nach oben, 180° nach links und 270° nach
unten.

Statt die Werte einzutippen, kann man auch mit der Maus zielen: auf
das Schlachtfeld klicken, die Maustaste gedrückt halten und die Maus
bewegen. Ein Gummiband spannt sich von der eigenen Station zum
Mauszeiger, und der Schuss geht wie bei einer Schleuder in die
Gegenrichtung. Je länger das Band, desto schneller das Geschoss.
Die Maximalgeschwindigkeit ist dabei jedoch eingeschränkt.

Punkte gibt es so:

Wer einen gegnerischen Spieler abschießt, erhält 20 Punkte.

Wer sich selber trifft, erhält 17 Minuspunkte!

Wer als letzter übrigbleibt, hat sich 42 Bonuspunkte verdient.

Nach jeder Runde zeigt die Halle der Tapferen die Punkte der Runde und
den Gesamtstand aller Spieler. Mit "Los, weiter!" beginnt die nächste
Runde mit einem neuen Planetensystem, und alle Spieler sind wieder
dabei.

Zum Programm selbst: Vorlanth ist eine kleine Spielerei mit der
Gravitation. Es entstand aus der Freude daran, Geschosse auf
gekrümmten Bahnen zwischen Planeten hindurchzuschicken, und aus der
Neugier, wie sich viele gleichzeitig bewegte Dinge auf einem
Bildschirm verwalten lassen. Die Bahnen werden Schritt für Schritt
berechnet: In jedem Schritt zieht jeder Planet am Geschoss, umso
stärker, je größer und je näher er ist. Wer einen Planeten berührt,
ist verloren; wer sich zu weit entfernt, ebenfalls.

Das Spiel arbeitet mit mehreren Threads: Jedes Geschoss und die
Trümmer jeder zerstörten Station bewegen sich unabhängig voneinander.
Der nächste Spieler kann also schon zielen und schießen, während die
Geschosse der anderen Spieler noch unterwegs sind.

Wer einen Fehler findet oder einen Vorschlag hat, ist herzlich
eingeladen, davon zu berichten. Jede Rückmeldung hilft, das Spiel
besser zu machen.

Tipps:

Das Steuerpult oben links lässt sich mit der Maus an eine andere
Stelle ziehen, wenn es im Weg ist.

Wer beim Zielen mit dem Gummiband die Umschalttaste gedrückt hält,
sieht eine Vorschau der Flugbahn.

Ein Geschoss mit derselben Geschwindigkeit nimmt denselben Weg, egal
in welche Richtung es fliegt. Wer also knapp verfehlt wurde, hat gute
Aussichten, wenn er genau auf der Spur des Geschosses zurückschießt.

So geht das Zielen mit dem Gummiband: irgendwo zwischen die Planeten
klicken, die Taste gedrückt halten, die Maus bewegen und die Taste
loslassen. Beim Loslassen geht der Schuss ab.

Ein Doppelklick auf den Spielernamen im Steuerpult beginnt eine neue
Runde mit neuen Planeten. Die Punkte der angefangenen Runde sind dann
verloren.

Punkt statt Komma bei der Zahleneingabe verwenden.

Das Spiel läßt sich wirklich nur aus dem Hauptbildschirm beenden.

Haftungsausschluss: Vorlanth wird so, wie es ist, zur Verfügung
gestellt. Für Schäden, die aus seiner Benutzung entstehen, wird keine
Haftung übernommen. Die Benutzung geschieht auf eigene Gefahr.

Kontakt: vorlanth@example.org

Was es außerdem gibt:

Gegen den Rechner spielen: Im Fenster "Wer spielt mit?" steht rechts
neben jeder Farbe eine Auswahl. Statt "Mensch" kann man dort
"Computer leicht", "Computer mittel" oder "Computer stark" wählen
(mit Tab vom Namensfeld hinüber, dann mit den Pfeiltasten). Ein
Computer schießt etwa eine Sekunde, nachdem er an der Reihe ist, und
zwar mit denselben Eingabefeldern und demselben "Feuer!" wie ein
Mensch. Solange jemand mit dem Gummiband zielt, wartet er.
"leicht" verfehlt oft und lernt langsam dazu, "mittel" kommt näher
und verbessert sich, "stark" trifft meist schon mit dem ersten Schuss.
Spielen nur Computer, läuft das Spiel von selbst, und die Halle der
Tapferen geht nach ein paar Sekunden von allein weiter. Wer sie dann
schließt, beendet das Spiel.

Im Netz spielen: Zwei bis fünf Rechner können sich ein Spiel teilen.
Wer es eröffnet, wählt im Fenster "Wer spielt mit?" für jede Farbe,
die jemand an einem anderen Rechner spielt, "Mitspieler im Netz" und
drückt "OK". Das Fenster "Warten auf Mitspieler" zeigt dann die
Adressen dieses Rechners, den Port und einen Code aus sechs Zeichen.
Das Spiel beginnt, sobald alle Sitze besetzt sind; "Spiel beginnen"
startet es früher.

Wer beitreten will, drückt im Willkommensfenster auf "Mitspielen".
Die Spiele im eigenen Netz stehen dort in einer Liste, ein Klick trägt
Adresse und Port ein; sonst tippt man die Adresse des eröffnenden
Rechners selbst ein. Dazu kommen der Code und der eigene Name, dann
noch einmal "Mitspielen".

Für eine Firewall: Der eröffnende Rechner nimmt Mitspieler auf dem
TCP-Port 47312 an, der dort offen sein muss. Die Liste der Spiele
kommt über den UDP-Port 47311; ist er beim Beitretenden zu, bleibt
die Liste leer, und man tippt die Adresse von Hand ein.

Ein Rechtsklick auf das Schlachtfeld feuert sofort mit den Werten,
die das Steuerpult gerade zeigt. Vorsicht also mit der rechten
Maustaste!

Die Taste F5 wechselt das Flugtempo zwischen "normal" und "sofort",
die Taste F6 schaltet den Ton ein und aus. Beide wirken auch, während
die Halle der Tapferen offen ist, und das Spiel merkt sich beides.

Dies ist Vorlanth )" VORLANTH_VERSION R"(.
)")
                                    .mid(1)
                                    .chopped(1);
    // The literal opens with a line break after its parenthesis and ends with one before the
    // closing parenthesis, which keeps the source readable. mid(1) drops the first and chopped(1)
    // the last, so the result begins with "Willkommen" and ends with the full stop after the
    // version. If the text were moved up to directly follow the opening parenthesis, mid(1) would
    // cut off the "W" instead. Returning by value is cheap, since QString shares its data until a
    // copy is changed, and a caller that edits its copy leaves the static one as it was.
    return text;
}
