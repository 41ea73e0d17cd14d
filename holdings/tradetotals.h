#pragma once
#include <QString>
#include <optional>

// The trade window's totals, worked out from the texts of its boxes.
// A result is set when the routine reached it; `failed` says the routine
// stopped on a fault (a text that is no number, a 32-bit sum or product out of
// range, a zero entry total in the annual yield): the results set before the
// fault are written all the same, and the routine's report follows.

struct EntrySide
{
    QString kai;     // txtKai, entry price per share
    QString maisuu;  // txtMaisuu, shares
    QString ktesu;   // txtKtesu, entry commission
};

struct EntryTotals
{
    std::optional<QString> totaltate; // lblTotaltate
    std::optional<QString> bunki;     // lblBunki: entry cost per share
    bool failed = false;
};

// CalcTotal: shares x entry price + entry commission, and that per share.
EntryTotals CalcTotal(const EntrySide &in);

struct ExitSide
{
    int position = -1;  // cmbSB: 0 long, 1 short, -1 none
    QString kai, maisuu, ktesu;
    QString uri;        // txtUri, exit price per share
    QString utesu;      // txtUtesu
    QString taxYuuka;   // txtTaxYuuka
    QString taxTorihiki;// txtTaxTorihiki
    QString totaltate;  // caption of lblTotaltate
    QString soneki;     // txtSoneki as it stands (kept when no position is chosen)
    QString kyy, kmm, kdd;
    QString uyy, umm, udd;
};

struct ExitTotals
{
    std::optional<QString> ukewatashi;  // lblUkewatashi
    std::optional<QString> soneki;      // txtSoneki
    std::optional<QString> riekiritsu;  // txtRiekiritsu
    std::optional<QString> nenri;       // txtNenri
    bool failed = false;
};

// CalcUriTotal: settlement amount, profit by position, profit rate and the
// annual yield over the days the trade was held.
ExitTotals CalcUriTotal(const ExitSide &in);
