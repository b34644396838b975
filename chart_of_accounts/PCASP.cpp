/*
 * Fixes, for one state, budget year and database, which state's account rules apply, and answers
 * questions that follow from that choice. The constructor reads the client row, builds the MG
 * funding-source expression and then derives the revenue, expenditure and plan states, which
 * become either the state itself or SP. Later calls combine those fields with the year and query
 * the data access where a table holds the answer. Level counts drive the account masks, and the
 * answer on PCASP use is kept after its first lookup. Assign carries this state to another object.
 */
#include "chart_of_accounts/PCASP.h"

#include "chart_of_accounts/ComplementoMSC.h"
#include "chart_of_accounts/PCASPUF.h"
#include "chart_of_accounts/current_account/ContasCorrentes.h"
#include "core/data/ConvertError.h"

#include <QDate>
#include <QStringList>
#include <stdexcept>

namespace {

// The string is created on first use and shared by the whole process; returning a reference lets
// the setter and the readers work on the same value.
QString& cnpjFonteAntigaMG() {
    static QString valor;
    return valor;
}

// The comparison is exact and case-sensitive, so "sp" does not match "SP".
bool umDe(const QString& uf, std::initializer_list<const char*> lista) {
    for (const char* item : lista) {
        if (uf == QLatin1String(item))
            return true;
    }
    return false;
}

} // namespace

// Takes effect for objects built afterwards: the constructor reads the number once, and existing
// objects keep the expression they already have.
void TPCASP::DefineCNPJFonteAntigaMG(const QString& cnpj) {
    cnpjFonteAntigaMG() = cnpj;
}

QString TPCASP::CNPJFonteAntigaMG() {
    return cnpjFonteAntigaMG();
}

TPCASP::TPCASP(const QString& estado, const QString& exercicio, std::shared_ptr<IPCASPDataAccess> dataAccess,
               int db)
    : FDataAccess(std::move(dataAccess)), FExercicio(exercicio), FDB(db), FEstado(estado),
      FCunsultaUtilizaPcasp(true) {
    // Checked on the member because the parameter has been moved from, and before the first query
    // needs it.
    if (!FDataAccess)
        throw std::invalid_argument("TPCASP: data access is required");

    // Without a database number the client queries below carry no filter and read the first row,
    // so more than one client would make the choice arbitrary.
    if (FDB < 0) {
        const TPCASPDados clientes =
            FDataAccess->DadosSistema(QStringLiteral("select count(CGC) from cadcli "));
        if (clientes.Valor(0, 0).toLongLong() > 1)
            throw std::runtime_error(
                QStringLiteral("Necessário informar o DB no construtor da classe “TPCASP” do Projeto!")
                    .toStdString());
    }

    // The same filter serves both client queries. With database 3 it reads "WHERE DB = 3"; with a
    // negative number it is empty.
    const QString filtro = FiltraDB(QString(), QStringLiteral("WHERE"));
    const TPCASPDados pcasp = FDataAccess->DadosSistema(QStringLiteral("select pcasp from cadcli ") + filtro);
    FPCASPAtivo = pcasp.Texto(0, 0) == QLatin1String("S");

    if (FEstado == QLatin1String("MG")) {
        const TPCASPDados cliente =
            FDataAccess->DadosSistema(QStringLiteral("select cgc from cadcli ") + filtro);
        const QString cgc = cliente.Texto(0, QStringLiteral("CGC"));
        // The special entity keeps its expression up to 2017 only; from 2018 it follows the same
        // year ranges as the others. In the last branch, foncodigo '5' is padded to '05' and gives
        // '5', vingrupo '12' is padded to '012' and gives '12', so the result is '512'. An empty
        // code becomes NULL there, which makes the whole concatenation NULL.
        const QString especial = cnpjFonteAntigaMG();
        if (!especial.isEmpty() && cgc == especial && Ano() <= 2017)
            FFiltroFonte = QStringLiteral(" CONDIA_TCE.fongrupo || CONDIA_TCE.foncodigo ");
        else if (Ano() > 2022)
            FFiltroFonte =
                QStringLiteral(" CONDIA_TCE.fonINDUSO||CONDIA_TCE.fonGRUPO||CONDIA_TCE.foncodigo ");
        else
            FFiltroFonte =
                QStringLiteral("SUBSTRING(LPAD(nullif(CONDIA_TCE.foncodigo, ''), 2, '0') from 2 for 1) "
                               "|| SUBSTRING(LPAD(nullif(CONDIA_TCE.vingrupo, ''), 3, '0') from 2 for 2)");
    }

    // Runs after the client queries because it closes both connections when it finishes.
    CarregaPadroesEstado();
}

// Surrounding blanks are accepted, but a year that is not an integer raises EConvertError. The
// callers compare years as numbers, so none of them goes on with a made-up zero.
int TPCASP::Ano() const {
    bool ok = false;
    const int ano = FExercicio.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError::invalidInteger(FExercicio);
    return ano;
}

// Builds the condition that limits a query to this database; alias "a" and clause "and" with
// database 3 give "and a.DB = 3". A negative number gives no text at all, not even the clause
// word, so the result can be appended unconditionally.
QString TPCASP::FiltraDB(const QString& alias, const QString& clausula) const {
    if (FDB < 0)
        return {};
    QString r = QStringLiteral(" ");
    if (!clausula.trimmed().isEmpty())
        r += QLatin1Char(' ') + clausula.trimmed() + QLatin1Char(' ');
    if (!alias.trimmed().isEmpty())
        r += alias.trimmed() + QLatin1Char('.');
    r += QStringLiteral("DB = ") + QString::number(FDB) + QLatin1Char(' ');
    return r;
}

// Reads the state's three flags, then lets the fixed rules by state and year override them. SP
// stands for the standard tables in each result.
void TPCASP::CarregaPadroesEstado() {
    TPCASPDados estado;
    try {
        estado = FDataAccess->DadosPCASP(
            QStringLiteral("select UTILIZA_RECEITA_PADRAO,UTILIZA_DESPESA_PADRAO,UTILIZA_PLANO_PADRAO "
                           "from ESTADOS_PCASP where uf = :UF"),
            {{QStringLiteral("UF"), FEstado}});
    } catch (...) {
        // The connections are closed also when the query fails; the query's error is the one reported.
        try {
            FDataAccess->Desconecta();
        } catch (...) {
        }
        // The inner handler has already ended here, so this rethrows the query's exception and not
        // one raised while closing.
        throw;
    }

    // A state without a row counts as not using the standard, and so does a flag other than "S".
    const auto padrao = [&](const char* campo) {
        return estado.IsEmpty() ? false : estado.Texto(0, QLatin1String(campo)) == QLatin1String("S");
    };
    const bool receitaPadrao = padrao("UTILIZA_RECEITA_PADRAO");
    const bool despesaPadrao = padrao("UTILIZA_DESPESA_PADRAO");
    const bool planoPadrao = padrao("UTILIZA_PLANO_PADRAO");
    const QString sp = QStringLiteral("SP");
    const QString& uf = FEstado;

    // The fixed rules come before the table flag, which decides only when none of them applies. RJ
    // reads SP's revenue rules in 2024 and its own in 2025; PB is fixed to SP in 2013 and follows
    // its flag from 2014.
    if (uf == QLatin1String("MA"))
        F_UF_RECEITA = Ano() >= 2020 ? uf : sp;
    else if (uf == QLatin1String("RJ"))
        F_UF_RECEITA = Ano() <= 2024 ? sp : uf;
    else if (umDe(uf, {"RR", "PI", "PB"}) && Ano() < 2014)
        F_UF_RECEITA = sp;
    else
        F_UF_RECEITA = receitaPadrao ? sp : uf;

    if (uf == QLatin1String("MA"))
        F_UF_DESPESA = Ano() >= 2020 ? uf : sp;
    else if (umDe(uf, {"RR", "PI", "PB"}) && Ano() < 2014)
        F_UF_DESPESA = sp;
    else if (uf == QLatin1String("RJ"))
        F_UF_DESPESA = Ano() <= 2024 ? sp : uf;
    else
        F_UF_DESPESA = despesaPadrao ? sp : uf;

    // PE appears in this list but not in the two above: before 2014 its plan is the standard one,
    // while its revenue and expenditure still follow the table flags.
    if (uf == QLatin1String("MA"))
        FUtilizaPlanoPadrao = Ano() < 2020;
    else if (umDe(uf, {"RR", "PI", "PB", "PE"}) && Ano() < 2014)
        FUtilizaPlanoPadrao = true;
    else if (uf == QLatin1String("RJ"))
        FUtilizaPlanoPadrao = Ano() <= 2024;
    else
        FUtilizaPlanoPadrao = planoPadrao;
    // Derived from the flag just set, so the plan state and GetUtilizaPlanoPadrao cannot disagree.
    F_UF_PLANO = FUtilizaPlanoPadrao ? sp : uf;

    FDataAccess->Desconecta();
}

// The first successful call decides and later calls return the stored answer without a query.
bool TPCASP::UtilizaPCASP() {
    if (!FCunsultaUtilizaPcasp)
        return FUtilizaPcasp;
    // PA in 2014 is settled by the client's own flag when that is on; otherwise it goes through
    // the table like other states.
    if (FExercicio == QLatin1String("2014") && FEstado == QLatin1String("PA") && FPCASPAtivo) {
        FUtilizaPcasp = true;
    } else {
        const TPCASPDados inicio =
            FDataAccess->DadosPCASP(QStringLiteral("select exerc_inicial from ESTADOS_PCASP where uf = :UF"),
                                    {{QStringLiteral("UF"), FEstado}});
        // The years are compared as text, which orders four-digit years correctly. A state without
        // a row gives an empty string, which sorts before any year and so answers true.
        FUtilizaPcasp = inicio.Texto(0, 0) <= FExercicio;
    }
    // Cleared only after the answer is stored: if the query throws, the next call asks again.
    FCunsultaUtilizaPcasp = false;
    return FUtilizaPcasp;
}

// The PCASP test comes first, so the first call may run a query even for a state outside the list.
bool TPCASP::UtilizaSubdesdobro() {
    return UtilizaPCASP() && umDe(FEstado, {"PR", "TO", "RO", "MT", "AL", "RS", "PA"});
}

// TO joins one year later: 2018 answers false for it and 2019 answers true.
bool TPCASP::UtilizaPlano2018() {
    const int ano = Ano();
    if (ano < 2018)
        return false;
    return !(ano == 2018 && FEstado == QLatin1String("TO"));
}

// The order of the tests matters, as the first match wins. MascaraConta relies on the counts
// returned here, so a new count needs a mask there too.
int TPCASP::QtdeNiveis() {
    const QString& uf = FEstado;
    if (UtilizaPlano2018()) {
        if (umDe(uf, {"RS", "MT", "TO", "RO", "PR", "AL"}))
            return 11;
        if (uf == QLatin1String("BA") || (uf == QLatin1String("MS") && Ano() >= 2021))
            return 10;
        if (umDe(uf, {"AC", "CE", "PA", "RN"}))
            return 9;
        // Tests the revenue state, not the state itself, so a state on the standard revenue table
        // counts as SP. MA in 2019 has SP as its revenue state and gets 9 levels; in 2018 it gets
        // 8.
        if (umDe(F_UF_RECEITA, {"SP", "RJ", "ES", "MA"}) && Ano() >= 2019)
            return 9;
        return 8;
    }
    if (umDe(uf, {"TO", "AL"}))
        return 11;
    if (umDe(uf, {"RO", "RS"}))
        return 10;
    if (uf == QLatin1String("PR"))
        return 9;
    if (umDe(uf, {"MT", "PA", "AC"}))
        return 8;
    return 7;
}

// The level count is the four leading digits, one level each, plus one for each group after a dot:
// 11 levels are 4 digits and 7 groups. The two plans differ in the second and third groups, which
// have one digit in the 2018 plan and two before it. Raw strings keep the backslashes that mark
// the dots as literals.
QString TPCASP::MascaraConta() {
    const int niveis = QtdeNiveis();
    if (UtilizaPlano2018()) {
        switch (niveis) {
        case 11:
            return QStringLiteral(R"(0000\.00\.0\.0\.00\.00\.00\.00;1;_)");
        case 10:
            return QStringLiteral(R"(0000\.00\.0\.0\.00\.00\.00;1;_)");
        case 9:
            return QStringLiteral(R"(0000\.00\.0\.0\.00\.00;1;_)");
        default:
            return QStringLiteral(R"(0000\.00\.0\.0\.00;1;_)");
        }
    }
    switch (niveis) {
    case 11:
        return QStringLiteral(R"(0000\.00\.00\.00\.00\.00\.00\.00;1;_)");
    case 10:
        return QStringLiteral(R"(0000\.00\.00\.00\.00\.00\.00;1;_)");
    case 9:
        return QStringLiteral(R"(0000\.00\.00\.00\.00\.00;1;_)");
    case 8:
        return QStringLiteral(R"(0000\.00\.00\.00\.00;1;_)");
    default:
        return QStringLiteral(R"(0000\.00\.00\.00;1;_)");
    }
}

// The longer mask with four more digits holds for 2019 to 2021 only.
QString TPCASP::MascaraFonte() {
    const int ano = Ano();
    if (ano <= 2018 || ano > 2021)
        return QStringLiteral("9.999;1;");
    return QStringLiteral("9.999.9999;1;");
}

// Depends on the state passed in, not on the object's own state or year.
int TPCASP::TamanhoSubdesdobro(const QString& uf) {
    switch (IndiceUF(uf)) {
    case UfAL:
    case UfTO:
        return 8;
    case UfRO:
    case UfRS:
        return 6;
    case UfMT:
    case UfPA:
    case UfPR:
        return 4;
    default:
        // Every other state, and an abbreviation that is not a state, has the two-digit sub-element.
        return 2;
    }
}

// Tests the plan state, so a state outside the list still answers true from 2022 when it uses the
// standard plan, since it is then looked up as SP.
bool TPCASP::UtilizaComplementoFonte() {
    if (Ano() < 2022)
        return false;
    return umDe(F_UF_PLANO, {"AL", "CE", "ES", "GO", "MA", "MG", "MS", "MT", "PA", "PB", "PI", "PR", "RJ",
                             "RO", "RR", "RS", "SP", "TO"});
}

// A missing row and a NULL version both come out as 0.
int TPCASP::VersaoEvento() {
    const TPCASPDados versao = FDataAccess->DadosPCASP(
        QStringLiteral("SELECT FIRST 1 COALESCE(NROVERSAOEVENTO,0) VERSAO FROM VERSAO"));
    return versao.Valor(0, QStringLiteral("VERSAO")).toInt();
}

// A failing query counts as a version too old, so callers get false instead of an exception.
bool TPCASP::VersaoEventoMinima(int versao) {
    try {
        return VersaoEvento() >= versao;
    } catch (...) {
        return false;
    }
}

// Finds the partner of a debit account in the previous year's groups, relying on the GRUPO order
// to put the partner in the next row. With rows 2111 (D) and 2112 (C), asking for 2111 returns
// 2112, and asking for 2112 returns empty.
QString TPCASP::ContaPar81322(const QString& conta) {
    const TPCASPDados grupos = FDataAccess->DadosPCASP(
        QStringLiteral(
            "select GRUPO,CONTA,D_C from GRUPO where EVENTO='8.13-22' AND CONTA LIKE '2%' AND ANO=:ANO"
            " AND UF = :UF ORDER BY GRUPO"),
        {{QStringLiteral("ANO"), QString::number(Ano() - 1)}, {QStringLiteral("UF"), F_UF_PLANO}});
    for (int i = 0; i < grupos.RecordCount(); ++i) {
        if (grupos.Texto(i, QStringLiteral("CONTA")) != conta)
            continue;
        // The first row with the account decides; a later row with the same account is not tried.
        if (grupos.Texto(i, QStringLiteral("D_C")) != QLatin1String("D"))
            return {};
        // On the last row there is no next one: the row found answers for itself.
        const int par = i + 1 < grupos.RecordCount() ? i + 1 : i;
        return grupos.Texto(par, QStringLiteral("CONTA"));
    }
    return {};
}

QVariant TPCASP::CamposContaCorrente(int tipoCC, const QString& modo) {
    return contacorrente::CamposContaCorrente(F_UF_PLANO, FExercicio, tipoCC, modo, FFiltroFonte);
}

// The level count is passed as a function, so its rules run only when it is called. It captures
// this object, which must still be alive at that moment.
QVariant TPCASP::SQLComplementoMSC(int tipo, const QString& modo) {
    return msc::SQLComplementoMSC(FExercicio, {FEstado, F_UF_RECEITA, [this] { return QtdeNiveis(); }}, tipo,
                                  modo);
}

QVariant TPCASP::CamposContaCorrenteMSC(int tipoCC, const QString& modo) {
    return msc::CamposContaCorrenteMSC(FExercicio, tipoCC, modo);
}

// The name is searched in upper case, so a stored name with lower-case letters is not found. When
// there is no row, the result is a null value that still has the byte array type.
QVariant TPCASP::RetornaArqAux(const QString& nomeArq) {
    const TPCASPDados arq =
        FDataAccess->DadosPCASP(QStringLiteral("select codigo,dados from arq_aux where nomearq = :NOMEARQ"),
                                {{QStringLiteral("NOMEARQ"), nomeArq.toUpper()}});
    if (arq.IsEmpty())
        return QVariant(QMetaType::fromType<QByteArray>());
    return arq.Valor(0, QStringLiteral("dados"));
}

// Month 0 asks whether an entity is open at the start of the year, 1 to 12 ask for movement in
// that month, and higher values answer false. A blank entity means no entity filter.
bool TPCASP::ExisteMovimento(quint8 mes, const QString& entidade) {
    const QString codigoEntidade = entidade.trimmed();
    QVariantMap parametros;
    // Bound under the same condition that puts :EMPRESA into the SQL, so the parameters and the
    // text stay in step.
    if (!codigoEntidade.isEmpty())
        parametros.insert(QStringLiteral("EMPRESA"), codigoEntidade);
    const auto condicaoEntidade = [&](const char* coluna) {
        return codigoEntidade.isEmpty() ? QString()
                                        : QStringLiteral("and %1 = :EMPRESA ").arg(QLatin1String(coluna));
    };

    // An entity counts when its start date is missing or not after 1 January and its end date is
    // missing or not before it. For 2023, an end date of 31 December 2022 excludes it.
    if (mes == 0) {
        parametros.insert(QStringLiteral("INICIO"), QDate(Ano(), 1, 1));
        const QString sql =
            QStringLiteral(
                "select first 1 a.empresa from tabempresa a where coalesce(a.abertura_diario, 'S') = 'S' "
                " and (cast(a.data_ext as date) >= :INICIO or a.data_ext is null) "
                "and (cast(a.data_inicio as date) <= :INICIO or a.data_inicio is null) ") +
            condicaoEntidade("a.empresa");
        return !FDataAccess->DadosSistema(sql, parametros).IsEmpty();
    }
    if (mes > 12)
        return false;

    parametros.insert(QStringLiteral("MES"), int(mes));
    // Only the cash query names :INICIO; the copy keeps that parameter out of the set used by the
    // other queries.
    QVariantMap parametrosCaixa = parametros;
    parametrosCaixa.insert(QStringLiteral("INICIO"), QDate(Ano(), 1, 1));
    const QString caixa =
        QStringLiteral(
            "select first 1 a.reg from ordcai a inner join descon_detalhe b on b.conta = a.conta and "
            "b.contad = a.contad inner join descon c on c.conta = a.conta where a.dtlan > :INICIO ") +
        condicaoEntidade("c.empresa") +
        QStringLiteral("and (cast(a.debit as numeric(14,2)) > 0  or cast(a.credi as numeric(14,2)) > 0) "
                       "and extract(month from a.dtlan) = :MES");
    if (!FDataAccess->DadosSistema(caixa, parametrosCaixa).IsEmpty())
        return true;

    const QString consultas[] = {
        // commitment
        QStringLiteral("select first 1 a.pkemp from despes a inner join desdis b on b.ficha = a.ficha "
                       "where b.extra = 'N' and cast(a.vadem as numeric(14,2)) > 0 "
                       "and extract(month from a.datae) = :MES "),
        // liquidation
        QStringLiteral("select first 1 v.pkemp from viewliq v inner join despes a on a.pkemp = v.pkemp "
                       "inner join desdis b on b.ficha = a.ficha where b.extra = 'N' "
                       "and cast(v.vadem as numeric(14,2)) > 0 and extract(month from v.datae) = :MES "),
        // payment
        QStringLiteral("select first 1 a.nlanc from desald a inner join desdis b on b.ficha = a.ficha "
                       "where b.extra = 'N' and cast(a.valor as numeric(14,2)) > 0 "
                       "and extract(month from a.dtlan) = :MES "),
        // revenue entry
        QStringLiteral("select first 1 a.nlanc from recalp a inner join recdis b on b.ficha = a.ficha "
                       "where b.extra = 'N' and cast(a.valor as numeric(14,2)) > 0 "
                       "and extract(month from a.dtlan) = :MES "),
    };
    // Stops at the first query with a row. The entity condition can be appended to each because
    // all end with a space inside the WHERE clause and call the budget table b.
    for (const QString& consulta : consultas) {
        if (!FDataAccess->DadosSistema(consulta + condicaoEntidade("b.empresa"), parametros).IsEmpty())
            return true;
    }
    return false;
}

// Copies this object's settings into obj, creating it when null. The target then shares the same
// data access object.
void TPCASP::Assign(std::shared_ptr<IPCASP>& obj) {
    // Uses new because the default constructor is private, out of reach of make_shared.
    if (!obj)
        obj = std::shared_ptr<TPCASP>(new TPCASP());
    auto* destino = dynamic_cast<TPCASP*>(obj.get());
    if (!destino)
        throw std::invalid_argument("TPCASP::Assign: the target is not a TPCASP");
    if (destino == this)
        return;
    destino->FDataAccess = FDataAccess;
    destino->FPCASPAtivo = FPCASPAtivo;
    destino->FExercicio = FExercicio;
    destino->FDB = FDB;
    // The target may have held another year's rows; closing the cache makes it load those of the
    // copied year on first use.
    destino->_CdsNMSC = TPCASPDados(); // the cache is not copied
    destino->_CdsNMSCAberto = false;
    destino->FEstado = FEstado;
    destino->FFiltroFonte = FFiltroFonte;
    destino->FUtilizaPcasp = FUtilizaPcasp;
    destino->FUtilizaPlanoPadrao = FUtilizaPlanoPadrao;
    // Copied together with FUtilizaPcasp: the target either inherits a settled answer or still
    // looks it up.
    destino->FCunsultaUtilizaPcasp = FCunsultaUtilizaPcasp;
    destino->F_UF_RECEITA = F_UF_RECEITA;
    destino->F_UF_DESPESA = F_UF_DESPESA;
    destino->F_UF_PLANO = F_UF_PLANO;
}
