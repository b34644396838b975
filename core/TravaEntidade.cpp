/*
 * Reads and changes an entity's two lock dates through one client dataset. Each operation first
 * finds the entity's row with localiza; grava then edits, posts, applies and reopens the dataset.
 * Levanta and Restaura form a pair: the caller keeps the answer of the first and hands it to the
 * second to put the dates back.
 */
#include "core/TravaEntidade.h"

#include "core/data/ClientDataSet.h"
#include "core/text/BrConvert.h"

#include <QRegularExpression>

#include <vector>

namespace TravaEntidade {

namespace {

const QString kTrava = QStringLiteral("TRAVA");
const QString kTravaDiario = QStringLiteral("TRAVADIARIO");

// Moves to the entity's row, opening the dataset when closed (reopening it when `atualiza`, so the
// row holds what the database holds now).
bool localiza(TClientDataSet& travas, const QString& empresa, bool atualiza) {
    // Converted before the dataset is touched, so a bad code raises with the dataset as it was.
    const int codigo = BrConvert::StrToInt(empresa.trimmed());
    // Tira and Poe accept the rows already loaded; Levanta and Restaura force a new read.
    if (atualiza && travas.Active())
        travas.Close();
    if (!travas.Active())
        travas.Open();
    // FindKey searches by the current index, so EMPRESA must be set before it.
    travas.setIndexFieldNames(QStringLiteral("EMPRESA"));
    return travas.FindKey({codigo});
}

// Writes the current row's lock fields and applies at once; the dataset is read again afterwards.
void grava(TClientDataSet& travas, const std::vector<std::pair<QString, QDate>>& valores, int maxErros) {
    travas.Edit();
    for (const auto& [campo, data] : valores) {
        if (data.isNull())
            travas.FieldByName(campo).Clear();
        else
            travas.FieldByName(campo).setAsDate(data);
    }
    travas.Post();
    travas.ApplyUpdates(maxErros);
    // Reopening loses the cursor position, so callers read what they need from the row before
    // calling grava.
    travas.Close();
    travas.Open();
}

QDate dataDoCampo(TClientDataSet& travas, const QString& campo) {
    TField& f = travas.FieldByName(campo);
    return f.IsNull() ? QDate() : f.AsDate();
}

} // namespace

QString Campo(const QString& Tipo) {
    if (Tipo == u"TDO")
        return kTravaDiario;
    if (Tipo == u"TRA")
        return kTrava;
    return {};
}

QDate Data(const QString& texto) {
    // "05/03/2024 14:30" becomes "05/03/2024"; the time must follow at least one blank.
    static const QRegularExpression hora(QStringLiteral("\\s+\\d{1,2}:\\d{1,2}(:\\d{1,2})?\\s*$"));
    QString data = texto;
    data.remove(hora);
    return BrConvert::StrToDate(data);
}

void Tira(TClientDataSet& travas, const QString& Tipo, const QString& empresa, int maxErros) {
    if (!localiza(travas, empresa, false))
        return;
    const QString campo = Campo(Tipo);
    // The kind is tested first, so FieldByName is not called with an empty name.
    if (campo.isEmpty() || travas.FieldByName(campo).IsNull())
        return;
    grava(travas, {{campo, QDate()}}, maxErros);
}

void Poe(TClientDataSet& travas, const QString& Tipo, const QString& empresa, const QString& DT,
         int maxErros) {
    if (!localiza(travas, empresa, false))
        return;
    const QString campo = Campo(Tipo);
    if (campo.isEmpty() || DT.isEmpty())
        return;
    const QDate nova = Data(DT);
    // With a lock at 31/03/2024, a DT of 28/02/2024 writes nothing and 30/04/2024 replaces it. An
    // equal date is written again, as the test below is strict.
    const QDate atual = dataDoCampo(travas, campo);
    // A lock only moves forward.
    if (atual.isValid() && atual > nova)
        return;
    grava(travas, {{campo, nova}}, maxErros);
}

Travas Levanta(TClientDataSet& travas, const QString& empresa) {
    if (!localiza(travas, empresa, true))
        return {};
    // Must be read before grava, which clears both fields.
    const Travas antes{dataDoCampo(travas, kTrava), dataDoCampo(travas, kTravaDiario)};
    if (antes.trava.isValid() || antes.travaDiario.isValid())
        grava(travas, {{kTrava, QDate()}, {kTravaDiario, QDate()}}, 0);
    return antes;
}

void Restaura(TClientDataSet& travas, const QString& empresa, const Travas& antes) {
    if (antes.trava.isNull() && antes.travaDiario.isNull())
        return;
    if (!localiza(travas, empresa, true))
        return;
    std::vector<std::pair<QString, QDate>> valores;
    if (antes.trava.isValid())
        valores.emplace_back(kTrava, antes.trava);
    if (antes.travaDiario.isValid())
        valores.emplace_back(kTravaDiario, antes.travaDiario);
    grava(travas, valores, 0);
}

} // namespace TravaEntidade
