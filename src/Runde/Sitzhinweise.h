#pragma once
// What every PC of a network game says of the seats, as plain functions on plain values, so
// that the host and each joiner say the same: which colours this PC plays, and who was lost
// or came back.
#include "Netz/Nachrichten.h"

#include <QString>
#include <QStringList>
#include <vector>

// The colour of a slot as the panel says it: "rot" for slot 1.
QString Farbname(int sitz);

// A seat this PC plays, by a person here or by this PC's computer.
struct TSitzHier {
    int sitz = 0;
    bool computer = false;
};
// What the panel and the status bar say of them, in seat order: "An diesem PC: rot und
// Computer gelb". Empty without a seat.
QString HierGespieltText(const std::vector<TSitzHier>& sitze);

// What changed between two seat tables the host sent, for the status bar: a joiner lost
// (NetzBesetzt to NetzVertreten) and a joiner back (NetzVertreten to NetzBesetzt), one text
// per joiner, in seat order; a joiner is known by its name. The first table comes after an
// empty one (every seat Frei) and tells of nobody.
QStringList Sitzwechseltexte(const TSitze& vorher, const TSitze& nachher);
