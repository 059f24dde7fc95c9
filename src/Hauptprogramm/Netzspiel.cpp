#include "Hauptprogramm/Netzspiel.h"

#include "Auswertungsunit/Auswertung.h"
#include "Computerspieler/Computerspieler.h"
#include "Computerspieler/Computerzug.h"
#include "Fensterbau/Fehlerbox.h"
#include "Netz/Ankuendigung.h"
#include "Netz/Gastgeber.h"
#include "Netz/Mitspielerverbindung.h"
#include "Netz/Sitzung.h"
#include "Netzfenster/Mitspielen.h"
#include "Netzfenster/Warten.h"
#include "Netzfenster/Warteraum.h"
#include "Runde/Netzsitz.h"
#include "Runde/Rundenfunk.h"
#include "Runde/Sitzhinweise.h"
#include "Universum/F_Universum.h"

#include <QComboBox>
#include <QHostInfo>
#include <QTimer>

// ---- Host ----

TNetzspiel::TNetzspiel(TF_Universum& universum, QWidget* besitzer)
    : m_universum(universum), m_besitzer(besitzer) {}

TNetzspiel::~TNetzspiel() {
    // The seats' drivers leave the round before it could tell them anything more.
    m_funk.reset();
    for (auto& n : m_netzsitze) n.reset();
}

bool TNetzspiel::Eroeffne() {
    // Whatever an earlier game left goes first: its seats' drivers leave the round.
    m_funk.reset();
    for (auto& n : m_netzsitze) n.reset();
    TSitze sitze;
    for (int i = 1; i <= MaxSpieler; ++i) {
        const TSpieler& s = Spieler[std::size_t(i)];
        TSitzeintrag& e = sitze.sitze[std::size_t(i)];
        if (s.Name.isEmpty()) continue;
        e.name = s.Name;
        e.art = IstImNetz(i)     ? TSitzart::NetzOffen
                : IstComputer(i) ? TSitzart::Computer
                                 : TSitzart::MenschBeimHost;
    }
    m_gastgeber = std::make_unique<TGastgeber>(sitze);
    if (!m_gastgeber->Lausche(QHostAddress::Any, Netzspielport)) {
        const QString grund = m_gastgeber->Fehlertext();
        m_gastgeber.reset();
        ZeigeFehler(QStringLiteral("Das Netzspiel kann nicht eröffnet werden: %1").arg(grund));
        return false;
    }
    // For whoever reads the network's log (QT_LOGGING_RULES="vorlanth.netz.info=true").
    qCInfo(lcNetz).noquote() << "Netzspiel offen: Port" << m_gastgeber->Port() << "Code"
                             << m_gastgeber->Code();
    m_warteraum = std::make_unique<TWarteraum>();
    if (m_besitzer) m_warteraum->Besitzer = m_besitzer;
    m_warteraum->ZeigeZugang(m_gastgeber->Port(), m_gastgeber->Code());
    m_warteraum->ZeigeSitze(m_gastgeber->Sitze());
    connect(m_gastgeber.get(), &TGastgeber::SitzeGeaendert, this, [this](const TSitze& s) {
        if (m_warteraum && m_warteraum->isVisible()) m_warteraum->ZeigeSitze(s);
        ankuendigen();
    });
    connect(m_gastgeber.get(), &TGastgeber::AlleSitzeBesetzt, this, &TNetzspiel::beginne);
    connect(m_warteraum.get(), &TWarteraum::Starten, this, &TNetzspiel::beginne);
    connect(m_warteraum.get(), &TWarteraum::Abbrechen, this, [this] {
        m_ankuendiger.reset();
        m_gastgeber->Beende(TAbschied::Ende);
        // Deleted once the goodbyes are out.
        m_gastgeber.release()->deleteLater();
        Q_EMIT Abgebrochen();
    });
    m_ankuendiger = std::make_unique<TAnkuendiger>();
    ankuendigen();
    m_warteraum->show();
    return true;
}

void TNetzspiel::ankuendigen() {
    if (!m_ankuendiger || !m_gastgeber) return;
    TAnkuendigung a;
    a.name = Spielname(m_gastgeber->Sitze(), QHostInfo::localHostName());
    a.spielversion = QStringLiteral(VORLANTH_VERSION);
    a.port = m_gastgeber->Port();
    a.netzsitze = 0;
    for (int i = 1; i <= MaxSpieler; ++i) {
        const TSitzart art = m_gastgeber->Sitze().sitze[std::size_t(i)].art;
        if (art == TSitzart::NetzOffen) ++a.frei;
        if (art == TSitzart::NetzOffen || art == TSitzart::NetzBesetzt ||
            art == TSitzart::NetzVertreten)
            ++a.netzsitze;
    }
    if (a.netzsitze == 0) return;
    if (m_ankuendiger->Laeuft())
        m_ankuendiger->Aktualisiere(a);
    else
        m_ankuendiger->Beginne(a);
}

void TNetzspiel::beginne() {
    // Once: the last seat taken and the start button may both ask.
    if (!m_warteraum || !m_warteraum->isVisible()) return;
    m_ankuendiger.reset();
    m_warteraum->hide();
    m_gastgeber->BeginneSpiel();

    // Who plays: the joiners' names, the seats nobody took left out.
    const TSitze& sitze = m_gastgeber->Sitze();
    TRunde& runde = m_universum.Runde();
    Spieleranzahl = 0;
    for (int i = 1; i <= MaxSpieler; ++i) {
        TSpieler& s = Spieler[std::size_t(i)];
        const TSitzeintrag& e = sitze.sitze[std::size_t(i)];
        s.Name = e.art == TSitzart::Frei ? QString() : e.name;
        s.aktiv = !s.Name.isEmpty();
        if (s.aktiv) ++Spieleranzahl;
        if (e.art == TSitzart::NetzBesetzt || e.art == TSitzart::NetzVertreten) {
            auto netz = std::make_unique<TNetzsitz>(runde, *m_gastgeber, i);
            netz->SetzeVertreter(&m_universum.Computerzug());
            // Registered with the round, so that it hears every change of turn.
            runde.Besetze(i, netz.get());
            m_netzsitze[std::size_t(i)] = std::move(netz);
        }
    }
    m_universum.FremderHalter = [this](int i) -> TSitzhalter* {
        TNetzsitz* netz = m_netzsitze[std::size_t(i)].get();
        if (!netz) return nullptr;
        return netz->Abwesend() ? static_cast<TSitzhalter*>(&m_universum.Computerzug()) : netz;
    };
    m_universum.SetzeNetzspiel(true);
    std::vector<TSitzHier> hier;
    for (int i = 1; i <= MaxSpieler; ++i)
        if (const TSitzart art = sitze.sitze[std::size_t(i)].art;
            art == TSitzart::MenschBeimHost || art == TSitzart::Computer)
            hier.push_back({i, art == TSitzart::Computer});
    m_universum.SetzeHierGespielt(HierGespieltText(hier));
    TGastgeber* g = m_gastgeber.get();
    m_funk = std::make_unique<TRundenfunk>(
        runde, [g](const TNachricht& n) { g->Verbreite(n); },
        [this] { return m_universum.Feld(); });
    m_gastgeber->AktuellerStand = [this] { return std::optional<TRundenstand>(m_funk->Stand()); };
    connect(m_gastgeber.get(), &TGastgeber::Meldung, &m_universum,
            [this](const QString& text) { m_universum.slprint(1, text); });
    Q_EMIT Beginnt();
}

void TNetzspiel::Beende() {
    if (!m_gastgeber) return;
    m_gastgeber->Beende(TAbschied::GastgeberBeendet);
    m_universum.FremderHalter = {};
    m_universum.SetzeNetzspiel(false);
}

// ---- Joiner ----

TNetzbeitritt::TNetzbeitritt(TF_Universum& universum, TAuswertung& auswertung, QWidget* besitzer)
    : m_universum(universum), m_auswertung(auswertung), m_besitzer(besitzer) {}

TNetzbeitritt::~TNetzbeitritt() {
    if (m_fern) m_universum.Runde().Entlasse(m_fern.get());
}

void TNetzbeitritt::Oeffne() {
    if (!m_mitspielen) {
        m_mitspielen = std::make_unique<TMitspielen>();
        if (m_besitzer) m_mitspielen->Besitzer = m_besitzer;
        connect(m_mitspielen.get(), &TMitspielen::Abbrechen, this, [this] {
            m_verbindung.reset();
            m_sucher.reset();
            Q_EMIT Beendet();
        });
        connect(
            m_mitspielen.get(), &TMitspielen::Beitreten, this,
            [this](const QString& adresse, quint16 port, const QString& code, const QString& name) {
                m_verbindung = std::make_unique<TMitspielerverbindung>();
                TMitspielerverbindung* v = m_verbindung.get();
                m_gastgebername =
                    m_sucher ? Gastgebername(m_sucher->Spiele(), adresse, port) : adresse;
                m_abschied.reset();
                connect(v, &TMitspielerverbindung::Verabschiedet, this,
                        [this](TAbschied grund) { m_abschied = grund; });
                connect(v, &TMitspielerverbindung::SitzeGeaendert, this, [this](const TSitze& s) {
                    if (m_warten) m_warten->ZeigeSitze(s);
                });
                v->SetzeComputer(eigeneArt() != TSpielerart::Mensch);
                connect(
                    v, &TMitspielerverbindung::Abgelehnt, this,
                    [this](TAblehnung, const QString& text) { m_mitspielen->ZeigeMeldung(text); });
                connect(v, &TMitspielerverbindung::Getrennt, this, &TNetzbeitritt::getrennt);
                connect(v, &TMitspielerverbindung::Angenommen, this, &TNetzbeitritt::angenommen);
                // Everything the host announces goes to the round that follows it.
                using V = TMitspielerverbindung;
                connect(v, &V::Angesagt, this, [this](const TNachricht& n) {
                    if (m_spiegel) m_spiegel->Empfange(n);
                });
                connect(v, &V::UhrversatzGeschaetzt, this, [this](qint64 versatz) {
                    if (m_spiegel) m_spiegel->SetzeVersatz(versatz);
                });
                if (v->Verbinde(adresse, port, code, name))
                    m_mitspielen->ZeigeVerbinden(true);
                else
                    m_mitspielen->ZeigeMeldung(QStringLiteral("Dieser Code passt nicht."));
            });
    }
    m_sucher = std::make_unique<TSpielsucher>();
    m_sucher->Lausche();
    m_mitspielen->SetzeSpielsucher(m_sucher.get());
    m_mitspielen->ZeigeVerbinden(false);
    m_mitspielen->show();
}

TSpielerart TNetzbeitritt::eigeneArt() const {
    return TSpielerart(m_mitspielen->Art->currentData().toInt());
}

void TNetzbeitritt::angenommen(const QList<int>& sitze) {
    m_mitspielen->hide();
    m_sucher.reset();
    if (!m_warten) {
        m_warten = std::make_unique<TWarten>();
        if (m_besitzer) m_warten->Besitzer = m_besitzer;
        connect(m_warten.get(), &TWarten::Abbrechen, this, &TNetzbeitritt::brichWartenAb);
    }
    m_warten->ZeigeSitze(TSitze{});
    m_warten->ZeigeBeitritt(m_gastgebername, sitze);
    // From a fresh pass: a game already under way sends its round with the acceptance, and
    // then there is nothing to wait for.
    QTimer::singleShot(0, m_warten.get(), [this] {
        if (!m_begonnen && m_spiegel) m_warten->show();
    });
    // Only this PC's seats are decided here, by the player or by this PC's computer; the
    // others' decisions come from the host.
    std::vector<int> eigene(sitze.begin(), sitze.end());
    for (int i = 1; i <= MaxSpieler; ++i)
        Spielerarten[std::size_t(i)] = sitze.contains(i) ? eigeneArt() : TSpielerart::Netz;
    m_fern = std::make_unique<TSitzhalter>();
    m_universum.FremderHalter = [this, eigene](int i) -> TSitzhalter* {
        return std::find(eigene.begin(), eigene.end(), i) != eigene.end() ? nullptr : m_fern.get();
    };
    m_universum.SetzeNetzspiel(true);
    std::vector<TSitzHier> hier;
    for (const int i : eigene) hier.push_back({i, eigeneArt() != TSpielerart::Mensch});
    m_universum.SetzeHierGespielt(HierGespieltText(hier));
    TRunde& runde = m_universum.Runde();
    m_spiegel = std::make_unique<TRundenspiegel>(runde);
    // Who was lost or came back, told here as the host tells it.
    m_sitze = {};
    connect(m_spiegel.get(), &TRundenspiegel::SitzeGeaendert, this, [this](const TSitze& s) {
        for (const QString& text : Sitzwechseltexte(m_sitze, s)) {
            qCInfo(lcNetz).noquote() << text;
            m_universum.slprint(1, text);
        }
        m_sitze = s;
    });
    m_spiegel->SetzeEigeneSitze(eigene);
    if (const std::optional<std::int64_t> versatz = m_verbindung->Uhrversatz())
        m_spiegel->SetzeVersatz(*versatz);
    connect(m_spiegel.get(), &TRundenspiegel::NeueRunde, this, &TNetzbeitritt::neueRunde);
    connect(m_spiegel.get(), &TRundenspiegel::Rundenende, &m_auswertung,
            [this] { m_auswertung.OeffneZumWarten(); });
    connect(m_spiegel.get(), &TRundenspiegel::Weiter, &m_auswertung,
            [this] { m_auswertung.Schliesse(); });
    TMitspielerverbindung* v = m_verbindung.get();
    connect(&runde, &TRunde::FeuerGewuenscht, v, &TMitspielerverbindung::SendeFeuer);
    connect(&runde, &TRunde::WerteGezeigt, v,
            [v, eigene](int i, const QString& a, const QString& b) {
                if (std::find(eigene.begin(), eigene.end(), i) != eigene.end())
                    v->SendeWerte(i, a, b);
            });
}

void TNetzbeitritt::neueRunde(QSize feld) {
    if (m_auswertung.isVisible()) m_auswertung.Schliesse();
    if (!m_begonnen) {
        m_begonnen = true;
        if (m_warten) m_warten->hide();
        m_universum.ZeigeMaximiert();
        Q_EMIT Begonnen();
    }
    m_universum.ZeigeRunde(feld);
}

void TNetzbeitritt::getrennt(const QString& text) {
    if (!m_spiegel) {
        // The join did not come about: the window says why, and may try again.
        m_mitspielen->ZeigeMeldung(text);
        if (m_verbindung) m_verbindung.release()->deleteLater();
        return;
    }
    const QString meldung = Trennungstext(m_abschied, m_begonnen, text);
    raeumeAuf();
    // The welcome window first, then what happened, above it and from a fresh pass: this is
    // still the connection's signal (the box ends it with a point).
    Q_EMIT Beendet();
    ZeigeFehlerDanach(m_besitzer, meldung.endsWith(u'.') ? meldung.chopped(1) : meldung);
}

void TNetzbeitritt::brichWartenAb() {
    if (m_verbindung) m_verbindung->Trenne();
    raeumeAuf();
    Q_EMIT Beendet();
}

void TNetzbeitritt::Beende() {
    if (!m_verbindung) return;
    m_verbindung->Trenne();
    raeumeAuf();
}

void TNetzbeitritt::raeumeAuf() {
    TRunde& runde = m_universum.Runde();
    runde.HoleAlleZurueck();
    m_auswertung.Schliesse();
    m_universum.hide();
    if (m_warten) m_warten->hide();
    m_universum.FremderHalter = {};
    m_universum.SetzeNetzspiel(false);
    m_spiegel.reset();
    if (m_fern) runde.Entlasse(m_fern.get());
    m_fern.reset();
    // Its own signal may be on the way here.
    if (m_verbindung) m_verbindung.release()->deleteLater();
    Spielerarten.fill(TSpielerart::Mensch);
    m_begonnen = false;
}

QString Trennungstext(std::optional<TAbschied> abschied, bool begonnen, const QString& text) {
    const bool vomGastgeber =
        abschied == TAbschied::Ende || abschied == TAbschied::GastgeberBeendet;
    if (vomGastgeber && !begonnen)
        return QStringLiteral("Der Gastgeber hat das Spiel abgesagt, bevor es begann.");
    return text;
}
