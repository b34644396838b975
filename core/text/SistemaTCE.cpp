/*
 * Decides which state audit-court system the client falls under and which account-code mask
 * follows from it. The state checks compare the client row, fetched through the installed context,
 * and a successful check also writes the shared vSistemaTCE, so calling one is more than a
 * question. DefineContextoTCE has to run first, otherwise the checks throw std::logic_error.
 * DefineMascaraConta calls the checks one after another, so both the mask and vSistemaTCE end up
 * with the values of the last match.
 */
#include "core/text/SistemaTCE.h"

#include "core/data/CadCli.h"
#include "core/data/FDQuery.h"
#include "core/text/GlobaisDM.h"

#include <memory>
#include <stdexcept>

namespace {

// Held without ownership: whoever installs a context must replace it or pass nullptr before
// destroying it, or the next check would use a dead object.
IContextoTCE* contextoAtual = nullptr;

IContextoTCE& contexto() {
    if (!contextoAtual)
        throw std::logic_error(
            "Court-system checks used before the main data module installed their context");
    return *contextoAtual;
}

int exercicio(const QString& mexer) {
    return ExercicioCadCli(mexer);
}

// Exata makes case matter: "ac" fails SistemaSIGMA, while "pr" still passes SistemaSIMAM, which
// compares in upper case.
enum class Comparacao { Exata, Maiuscula };

// A state check: exercise threshold first (0 = none), then the state, then the system name.
bool checaEstado(const char* uf, Comparacao comparacao, int exercicioMinimo, const QString& sistema) {
    // One copy of the row serves both tests, so state and exercise belong to the same client.
    const TClienteTCE cliente = contexto().Cliente();
    // With a minimum of 2012, exercise 2011 fails and 2012 passes. With 0 the exercise text is not
    // even converted.
    if (exercicioMinimo > 0 && exercicio(cliente.MEXER) < exercicioMinimo)
        return false;
    const QString est = comparacao == Comparacao::Maiuscula ? cliente.EST.toUpper() : cliente.EST;
    if (est != QLatin1String(uf))
        return false;
    vSistemaTCE = sistema;
    return true;
}

int exercicioCliente() {
    return exercicio(contexto().Cliente().MEXER);
}

// The number in the mask names counts the groups between dots: here five of one digit and two of
// two.
const QString mascara7 = QStringLiteral("!9.9.9.9.9.99.99;0;_");

} // namespace

void DefineContextoTCE(IContextoTCE* c) {
    contextoAtual = c;
}

IContextoTCE* ContextoTCE() {
    return contextoAtual;
}

// Depends on the chart of accounts and not on a state, so it can be true together with one of the
// state checks.
bool SistemaMCASP() {
    if (!contexto().UtilizaPlanoPadrao())
        return false;
    vSistemaTCE = QStringLiteral("MCASP");
    return true;
}

bool SistemaECONTAS_PA() {
    return checaEstado("PA", Comparacao::Maiuscula, 0, QStringLiteral("ECONTAS"));
}
bool SistemaSIGMA() {
    return checaEstado("AC", Comparacao::Exata, 0, QStringLiteral("SIGMA"));
}
bool SistemaSIMAM() {
    return checaEstado("PR", Comparacao::Maiuscula, 2012, QStringLiteral("SIMAM"));
}
bool SistemaAUDESP() {
    return checaEstado("SP", Comparacao::Maiuscula, 2006, QStringLiteral("AUDESP"));
}
bool SistemaSICAP() {
    return checaEstado("TO", Comparacao::Maiuscula, 0, QStringLiteral("SICAP"));
}

// The exercise picks only the name, not the result: 2021 records "SICAP" and 2022 "SIAP", both
// returning true. "SICAP" is also what SistemaSICAP records for TO, so the name alone does not
// identify the state.
bool SistemaSIAP_AL() {
    const TClienteTCE cliente = contexto().Cliente();
    if (cliente.EST.toUpper() != QLatin1String("AL"))
        return false;
    vSistemaTCE = exercicio(cliente.MEXER) < 2022 ? QStringLiteral("SICAP") : QStringLiteral("SIAP");
    return true;
}

bool SistemaSAGRES_PE() {
    return checaEstado("PE", Comparacao::Maiuscula, 0, QStringLiteral("SAGRES"));
}
bool SistemaSAGRES_PI() {
    return checaEstado("PI", Comparacao::Maiuscula, 0, QStringLiteral("SAGRES"));
}
bool SistemaSAGRES_RR() {
    return checaEstado("RR", Comparacao::Maiuscula, 0, QStringLiteral("SAGRES"));
}
bool SistemaSAGRES_PB() {
    return checaEstado("PB", Comparacao::Maiuscula, 0, QStringLiteral("SAGRES"));
}
bool SistemaSAGRES_SE() {
    return checaEstado("SE", Comparacao::Maiuscula, 0, QStringLiteral("SAGRES"));
}
bool SistemaSICOM_MS() {
    return checaEstado("MS", Comparacao::Maiuscula, 0, QStringLiteral("SICOM"));
}
bool SistemaSAEPC() {
    return checaEstado("GO", Comparacao::Maiuscula, 0, QStringLiteral("SAEPC"));
}
bool SistemaSAEMA() {
    return checaEstado("MA", Comparacao::Exata, 0, QStringLiteral("SAEMA"));
}
bool SistemaSICOM_MG() {
    return checaEstado("MG", Comparacao::Exata, 0, QStringLiteral("SICOM"));
}
bool SistemaAPLIC() {
    return checaEstado("MT", Comparacao::Maiuscula, 0, QStringLiteral("APLIC"));
}
bool SistemaSIGFIS() {
    return checaEstado("RJ", Comparacao::Maiuscula, 0, QStringLiteral("SIGFIS"));
}
bool SistemaSIAPC() {
    return checaEstado("RS", Comparacao::Maiuscula, 0, QStringLiteral("SIAPC"));
}
bool SistemaSIGAP() {
    return checaEstado("RO", Comparacao::Maiuscula, 0, QStringLiteral("SIGAP"));
}
bool SistemaSIM() {
    return checaEstado("CE", Comparacao::Maiuscula, 0, QStringLiteral("SIM"));
}
bool SistemaCIDADES() {
    return checaEstado("ES", Comparacao::Maiuscula, 0, QStringLiteral("CIDADES"));
}
bool SistemaSIGA() {
    return checaEstado("BA", Comparacao::Exata, 0, QStringLiteral("SIGA"));
}
bool SistemaECONTAS_AM() {
    return checaEstado("AM", Comparacao::Maiuscula, 0, QStringLiteral("ECONTAS"));
}

bool UsaPCASP() {
    return contexto().Cliente().PCASP == QLatin1String("S");
}

bool UsaESFINGE_MS() {
    IContextoTCE& c = contexto();
    // The row is fetched only to learn whether it can be read; its contents are dropped. A missing
    // context still throws, because contexto() is called outside the try.
    try {
        c.Cliente();
    } catch (...) {
        return false;
    }
    if (c.EstadoCadCli() != QLatin1String("MS"))
        return false;
    if (exercicio(c.ExercicioCadCli()) >= 2025)
        return true;

    // Firebird's system table is asked for the column first, since selecting a column that does
    // not exist would raise an error. A database without it answers false.
    TFDQuery query(c.Conexao());
    query.Open(
        QStringLiteral("select * from rdb$relation_fields where RDB$RELATION_FIELDS.rdb$relation_name = "
                       "'CADCLI' AND RDB$RELATION_FIELDS.RDB$FIELD_NAME = 'ESFINGE_MS' "));
    if (query.IsEmpty())
        return false;
    query.Close();
    query.Open(QStringLiteral("SELECT ESFINGE_MS FROM CADCLI ") +
               c.FiltraDB(QString(), QStringLiteral("WHERE")));
    return query.FieldByName(u"ESFINGE_MS").AsString() == QLatin1String("S");
}

void DefineMascaraConta(QString& mascara) {
    const QString mascara8 = QStringLiteral("!9.9.9.9.9.99.99.99;0;_");
    const QString mascara10 = QStringLiteral("!9.9.9.9.9.99.99.99.99.99;0;_");

    // These are separate ifs on purpose of order: a client in RS on the standard chart gets
    // mascara7 from SistemaMCASP, then mascara10 from SistemaSIAPC, and vSistemaTCE ends as
    // "SIAPC". Moving a line can change both results.
    if (SistemaCIDADES())
        mascara = mascara7;
    if (SistemaAUDESP())
        mascara = mascara7;
    if (SistemaSIGMA())
        mascara = mascara8;
    if (SistemaSIM())
        mascara = mascara7;
    if (SistemaECONTAS_AM())
        mascara = mascara7;
    if (SistemaSICOM_MG())
        mascara = mascara7;
    if (SistemaSICOM_MS())
        mascara = mascara7;
    if (SistemaSAEPC())
        mascara = mascara7;
    // Exercise 2015 gets seven groups, 2016 gets nine.
    if (SistemaSIGA())
        mascara = exercicioCliente() >= 2016 ? QStringLiteral("!9.9.9.9.9.99.99.99.99;0;_") : mascara7;
    if (SistemaSAGRES_PI() || SistemaSAGRES_PE() || SistemaSAGRES_PB() || SistemaSAGRES_RR())
        mascara = mascara7;
    if (SistemaMCASP())
        mascara = mascara7;
    if (SistemaSIGAP())
        mascara = mascara10;
    if (SistemaSIAPC())
        mascara = mascara10;
    if (SistemaAPLIC())
        mascara = mascara8;
    if (SistemaECONTAS_PA())
        mascara = mascara8;
    // The mask changes in 2018 but the recorded name in 2022, so exercise 2019 has the seven-group
    // mask under the name "SICAP".
    if (SistemaSIAP_AL())
        mascara = exercicioCliente() < 2018 ? QStringLiteral("9.9.9.9.9.99.99.99.99.9999;0;_") : mascara7;
    if (SistemaSAEMA())
        mascara = mascara7;
    // Before exercise 2012 the check is false, so a PR client keeps the mask it already had.
    if (SistemaSIMAM())
        mascara = QStringLiteral("9.9.9.9.9.99.99.99.99.99.99.99;0;_");
    if (SistemaSICAP())
        mascara = QStringLiteral("9.9.9.9.9.99.99.99.99.9999;0;_");
    // The check runs before the exercise test, so an RJ client of 2024 still gets "SIGFIS"
    // recorded while its mask stays unchanged.
    if (SistemaSIGFIS() && exercicioCliente() >= 2025)
        mascara = QStringLiteral("9.9.9.9.9.99.99;0;_");
}
