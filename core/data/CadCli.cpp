/*
 * Loads the client record (CADCLI) over one connection and answers its fields, the suite's
 * parameters and a few related lookups. The constructor goes through refreshConnection, which
 * opens the connection, sets the context value and has AtualizaCadCli add missing columns and fill
 * the fields. FiltraDB supplies the database filter of the CADCLI, CONFIG_VORM and AUTORCAM
 * queries; it depends on FDB and on the script number that EstruturaDB reads. FQuery and FQryAux
 * are shared by the methods and closed after use, while the two parameter queries stay open as a
 * cache until FECHA_CDS_PARAMETRO.
 */
#include "core/data/CadCli.h"

#include "core/data/ConvertError.h"
#include "core/data/DatabaseError.h"
#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"

#include <QDate>
#include <QRegularExpression>
#include <stdexcept>

// Must be blank or a whole number. RETORNA_PARAMETRO uses it to find the entity's own value of a
// parameter; when it is blank, the general value counts.
QString vEmpresaUsuario;

namespace {

// Scripts from this number on use the multi-database layout.
constexpr int kPrimeiroScriptMultiBase = 15344;

// The three texts go into an ALTER TABLE as they stand, so `tipo` must be a column type the
// database accepts. Table and column must be in upper case, because they are compared with
// upper-cased catalogue names.
struct ColunaAdicionada {
    const char* tabela;
    const char* coluna;
    const char* tipo;
};

// In the order they are checked and added.
constexpr ColunaAdicionada kColunas[] = {
    {"CADCLI", "EST", "VARCHAR(2)"},
    {"CADCLI", "MEXER", "VARCHAR(4)"},
    {"CADCLI", "CGC", "VARCHAR(18)"},
    {"CADCLI", "CLNT1", "VARCHAR(80)"},
    {"CADCLI", "CONTROLE_RESERVA", "VARCHAR(1)"},
    {"CADCLI", "CID", "VARCHAR(30)"},
    {"CADCLI", "SEMXML", "VARCHAR(1)"},
    {"CADCLI", "CICLO_PPA", "INTEGER"},
    {"CADCLI", "PCASP", "VARCHAR(1)"},
    {"CADCLI", "CIDADE_IBGE", "VARCHAR(7)"},
    {"CADCLI", "CARREGA_XML", "VARCHAR(1)"},
    {"CADCLI", "EMPRESA", "INTEGER"},
    {"TABEMPRESA", "TIPO", "INTEGER"},
};

// Only an exact "S" counts; a lower-case "s" is false.
bool ehS(TFDQuery& q, const char* campo) {
    return q.FieldByName(QLatin1String(campo)).AsString() == QLatin1String("S");
}

// Doubles inner quotes, so the name A"B becomes "A""B" and stays one identifier. A quoted name is
// case-sensitive, so it must be spelled as the table has it.
QString identificadorSql(const QString& nome) {
    QString n = nome;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

} // namespace

TCadCli::TCadCli(TFDConnection* conexao, int db)
    : FQuery(std::make_unique<TFDQuery>(conexao, TFDQuery::Kind::CommitOnClose)),
      FQryAux(std::make_unique<TFDQuery>(conexao, TFDQuery::Kind::CommitOnClose)),
      FCdsConfig_Vorm(std::make_unique<TFDQuery>(conexao, TFDQuery::Kind::CommitOnClose)),
      FCdsConfig_Vorm_Empresa(std::make_unique<TFDQuery>(conexao, TFDQuery::Kind::CommitOnClose)),
      FConexao(conexao), FDB(db) {
    // Loads at once, so construction can raise, for example when the connection does not open or
    // more than one client row matches. The connection must outlive this object, whose destructor
    // still closes queries on it.
    refreshConnection(db);
}

TCadCli::~TCadCli() {
    // Closing commits what the queries left pending; never let that escape a destructor.
    for (TFDQuery* q : {FQuery.get(), FQryAux.get(), FCdsConfig_Vorm.get(), FCdsConfig_Vorm_Empresa.get()}) {
        // One try per query, so a failed close does not keep the others from being closed.
        try {
            q->Close();
        } catch (...) {
        }
    }
}

bool TCadCli::conectado() const {
    return FConexao && FConexao->Connected();
}

void TCadCli::refreshConnection(int db) {
    // Another number means another client row, so the record must be loaded again. With the same
    // number, a record already loaded is kept and AtualizaCadCli returns at once.
    if (db != FDB)
        FAtualizado = false;
    FDB = db;
    // A negative number does not open the connection. It resets the script number, so EstruturaDB
    // reads VERSAO again; a connection that is already open still goes on to the load below.
    if (db < 0)
        vNROSCRIPT = -1;
    else if (FConexao && !FConexao->Connected())
        FConexao->Open();
    if (conectado()) {
        setContextoDB(FConexao);
        AtualizaCadCli();
    }
}

void TCadCli::setContextoDB(TFDConnection* conexao) {
    if (!conexao || !conexao->Connected())
        return;
    try {
        TFDQuery q(conexao, TFDQuery::Kind::CommitOnClose);
        q.setSQL(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO('_DB', :VALOR)"));
        // Sends FDB itself, not DB(), so the value does not depend on the script number.
        q.ParamByName(u"VALOR").setAsString(QString::number(FDB));
        q.ExecSQL();
        q.Close();
    } catch (const std::exception&) {
        // A database without the procedure works without the context value.
    }
}

bool TCadCli::EstruturaDB() {
    // vNROSCRIPT also tells whether VERSAO was read: from 0 up, the stored answer holds. Without a
    // connection the last answer is given again.
    if (!conectado() || vNROSCRIPT >= 0)
        return FEstruturaDB;
    FEstruturaDB = false;
    TFDQuery q(FConexao, TFDQuery::Kind::CommitOnClose);
    q.Open(QStringLiteral("SELECT NROSCRIPT FROM VERSAO"));
    // An empty VERSAO leaves the number negative, so the answer is false and the next call reads
    // the table again.
    if (!q.IsEmpty()) {
        vNROSCRIPT = q.FieldByName(u"NROSCRIPT").AsInteger();
        FEstruturaDB = vNROSCRIPT >= kPrimeiroScriptMultiBase;
    }
    q.Close();
    return FEstruturaDB;
}

int TCadCli::DB() {
    // -1 tells FiltraDB to add no filter, as the older layout needs.
    return EstruturaDB() ? FDB : -1;
}

QString TCadCli::FiltraDB(const QString& ALIAS, const QString& TPFILTRO) {
    const int n = DB();
    if (n < 0)
        return QString();
    // With DB 3, the alias "CC" and "WHERE" give "WHERE CC.DB = 3" with blanks around it; without
    // an alias it is "WHERE DB = 3". The blanks let callers append the text straight to their SQL.
    // An empty TPFILTRO gives the bare condition.
    QString prefixo;
    if (!TPFILTRO.trimmed().isEmpty())
        prefixo = QLatin1Char(' ') + TPFILTRO.trimmed() + QLatin1Char(' ');
    if (!ALIAS.trimmed().isEmpty())
        prefixo += ALIAS.trimmed() + QLatin1Char('.');
    return QLatin1Char(' ') + prefixo + QLatin1String("DB = ") + QString::number(n) + QLatin1Char(' ');
}

// Counts with the filter that the load uses. No row or one row passes; two or more raise, because
// the load could not tell which client is meant. In the older layout there is no filter, so the
// whole table is counted.
void TCadCli::verificaClienteUnico() {
    TFDQuery q(FConexao, TFDQuery::Kind::CommitOnClose);
    q.Open(QStringLiteral("SELECT COUNT(*) AS QTD FROM CADCLI ") +
           FiltraDB(QString(), QStringLiteral("WHERE")));
    const qint64 qtd = q.FieldByName(u"QTD").AsLargeInt();
    q.Close();
    if (qtd > 1)
        throw std::runtime_error(
            QStringLiteral("Necessário informar o DB no construtor da classe “TCadCli” do Projeto!")
                .toStdString());
}

void TCadCli::adicionaColunas() {
    try {
        // One condition for all the entries, so a single catalogue query tells which columns
        // exist.
        QString pares;
        for (const auto& c : kColunas) {
            if (!pares.isEmpty())
                pares += QLatin1String(" OR ");
            pares += QStringLiteral(
                         "(UPPER(TRIM(RDB$RELATION_NAME)) = '%1' AND UPPER(TRIM(RDB$FIELD_NAME)) = '%2')")
                         .arg(QLatin1String(c.tabela), QLatin1String(c.coluna));
        }
        FQryAux->Open(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) AS TBL, TRIM(RDB$FIELD_NAME) AS CLMN "
                                     "FROM RDB$RELATION_FIELDS WHERE ") +
                      pares);
        // The missing columns are gathered before the first ALTER TABLE because FQryAux, which
        // holds the catalogue rows, also runs those statements. The pointers stay valid, as
        // kColunas is static.
        QList<const ColunaAdicionada*> faltando;
        for (const auto& c : kColunas) {
            if (!FQryAux->Locate(QStringLiteral("TBL;CLMN"),
                                 QVariantList{QLatin1String(c.tabela), QLatin1String(c.coluna)},
                                 {true, false}))
                faltando.append(&c);
        }
        FQryAux->Close();
        for (const ColunaAdicionada* c : faltando) {
            // Names and types cannot be parameters in an ALTER TABLE, so they are put into the
            // text; they come only from kColunas.
            FQryAux->ExecSQL(
                QStringLiteral("ALTER TABLE %1 ADD %2 %3")
                    .arg(QLatin1String(c->tabela), QLatin1String(c->coluna), QLatin1String(c->tipo)));
            // Commits the column before the next statement or the load uses it.
            FQryAux->Close();
        }
    } catch (const std::exception&) {
        // The first failure ends the additions; loading goes on with what the table has.
        try {
            FQryAux->Close();
        } catch (...) {
        }
    }
}

void TCadCli::AtualizaCadCli() {
    if (!conectado() || FAtualizado)
        return;
    // The cached parameters may belong to another database number, so the next lookup must read
    // them again.
    FECHA_CDS_PARAMETRO();
    // Comes before the columns are added, so a wrong setup raises with the table unchanged and the
    // record still marked as not loaded.
    verificaClienteUnico();
    // Must run before the SELECT below, which names these columns and would fail if one were
    // missing.
    adicionaColunas();

    FQuery->Open(QStringLiteral("SELECT CC.EST, CC.MEXER, CC.CGC, CC.SEMXML, CC.CLNT1, CC.CICLO_PPA, "
                                "CC.CONTROLE_RESERVA, CC.CID, CC.CGC, CC.ENDERE, CC.PCASP, CC.CIDADE_IBGE, "
                                "CC.CARREGA_XML, CC.EMPRESA, CC.ORDCRE FROM CADCLI CC ") +
                 FiltraDB(QStringLiteral("CC"), QStringLiteral("WHERE")));
    // Set only once the query has opened; if Open raises, the next call tries the load again.
    FAtualizado = true;
    TFDQuery& q = *FQuery;
    FExercicio = q.FieldByName(u"MEXER").AsString();
    FEstado = q.FieldByName(u"EST").AsString();
    FCNPJ = q.FieldByName(u"CGC").AsString();
    FSEMXML = ehS(q, "SEMXML");
    FCARREGAXML = ehS(q, "CARREGA_XML");
    FCLNT1 = q.FieldByName(u"CLNT1").AsString();
    // 0 stands for both a null and a stored zero.
    FCICLO_PPA = q.FieldByName(u"CICLO_PPA").IsNull() ? 0 : q.FieldByName(u"CICLO_PPA").AsInteger();
    FCONTROLE_RESERVA = ehS(q, "CONTROLE_RESERVA");
    FCIDADE = q.FieldByName(u"CID").AsString();
    FENDERECO = q.FieldByName(u"ENDERE").AsString();
    FPCASP = ehS(q, "PCASP");
    FCidade_IBGE = q.FieldByName(u"CIDADE_IBGE").AsString();
    FGeraOrdemCredito = ehS(q, "ORDCRE");
    q.Close();
}

// Runs on FQuery, so the caller must not have that query in use. No row and an empty value both
// give an empty text.
QString TCadCli::primeiroValor(const QString& sql) {
    if (!conectado())
        return QString();
    FQuery->Open(sql);
    const QString valor = FQuery->IsEmpty() ? QString() : FQuery->Fields(0).AsString();
    FQuery->Close();
    return valor;
}

QString TCadCli::Empresa() {
    if (!conectado())
        return QString();
    return primeiroValor(QStringLiteral("select empresa from cadcli ") +
                         FiltraDB(QStringLiteral("CADCLI"), QStringLiteral("WHERE")));
}

QString TCadCli::EmpresaTipo() {
    if (!conectado())
        return QString();
    // The statement has no WHERE, so the filter continues the ON clause: with DB 2 it ends in "on
    // b.empresa = a.empresa AND B.DB = 2".
    return primeiroValor(
        QStringLiteral("select a.tipo from tabempresa a inner join cadcli b on b.empresa = a.empresa ") +
        FiltraDB(QStringLiteral("B"), QStringLiteral("AND")));
}

QString TCadCli::CHAVE() {
    if (!conectado())
        return QString();
    return primeiroValor(QStringLiteral("select CHAVE FROM CADCLI ") +
                         FiltraDB(QString(), QStringLiteral("WHERE")));
}

bool TCadCli::Implantado() {
    if (!conectado())
        return false;
    // NULLIF turns an empty ORCAMENTO into null and COALESCE turns null into 'IMPLANTADO', so a
    // null, an empty text or that word itself gives true. Without a client row the value is empty
    // and the answer is false.
    return primeiroValor(
               QStringLiteral(
                   "select coalesce(NULLIF(orcamento,''), 'IMPLANTADO') as orcamento from cadcli ") +
               FiltraDB(QStringLiteral("CADCLI"), QStringLiteral("WHERE"))) == QLatin1String("IMPLANTADO");
}

// Both arguments are pasted into the SQL, so they must be fixed words, as the callers below pass
// them. When several rows have the type, the first one the database returns counts, as there is no
// ORDER BY.
QString TCadCli::leiInicial(const QString& coluna, const QString& tipoLei) {
    if (!conectado())
        return QString();
    return primeiroValor(QStringLiteral("select %1 from AUTORCAM where tipolei = '%2'").arg(coluna, tipoLei) +
                         FiltraDB(QStringLiteral("AUTORCAM"), QStringLiteral("AND")));
}

QString TCadCli::PKLeiPPAInicial() {
    return leiInicial(QStringLiteral("PK_AUTORCAM"), QStringLiteral("PPA"));
}
QString TCadCli::PKLeiLDOInicial() {
    return leiInicial(QStringLiteral("PK_AUTORCAM"), QStringLiteral("LDO"));
}
QString TCadCli::LeiPPAInicial() {
    return leiInicial(QStringLiteral("LEI"), QStringLiteral("PPA"));
}
QString TCadCli::LeiLDOInicial() {
    return leiInicial(QStringLiteral("LEI"), QStringLiteral("LDO"));
}
QString TCadCli::LeiLOAInicial() {
    return leiInicial(QStringLiteral("LEI"), QStringLiteral("LDO"));
}

// The two are closed together because RETORNA_PARAMETRO tests only the first to know whether both
// must be read again.
void TCadCli::FECHA_CDS_PARAMETRO() {
    FCdsConfig_Vorm->Close();
    FCdsConfig_Vorm_Empresa->Close();
}

QString TCadCli::RETORNA_PARAMETRO(const QString& MODULO, const QString& PARAMETRO) {
    if (!conectado())
        return QString();
    // The first call opens the parameters for the current filter; later calls only search the open
    // query. After parameters are changed in the database, call FECHA_CDS_PARAMETRO to have them
    // read again.
    if (!FCdsConfig_Vorm->Active()) {
        // Entity values left from an earlier load must not be matched with the new parameters.
        FCdsConfig_Vorm_Empresa->Close();
        const QString filtro = FiltraDB(QStringLiteral("A"), QStringLiteral("WHERE"));
        bool semChave = false;
        try {
            FCdsConfig_Vorm->Open(
                QStringLiteral(
                    "SELECT A.PK_CONFIG_VORM, A.MODULO, A.PARAMETRO, A.VALOR FROM CONFIG_VORM A ") +
                filtro);
        } catch (const EDatabaseError&) {
            // Older databases have no key column and so no per-entity overrides.
            semChave = true;
            FCdsConfig_Vorm->Open(
                QStringLiteral("SELECT A.MODULO, A.PARAMETRO, A.VALOR FROM CONFIG_VORM A ") + filtro);
        }
        if (!semChave) {
            try {
                // Only parameters whose PARAMETROPOR is 'E' take values by entity; a null there
                // counts as not marked.
                FCdsConfig_Vorm_Empresa->Open(
                    QStringLiteral(
                        "SELECT A.PK_CONFIG_VORM_EMPRESA, A.FK_CONFIG_VORM, A.EMPRESA, A.VALOR "
                        "FROM CONFIG_VORM_EMPRESA A INNER JOIN CONFIG_VORM B ON B.PK_CONFIG_VORM = "
                        "A.FK_CONFIG_VORM WHERE (COALESCE(B.PARAMETROPOR, '') = 'E') ") +
                    FiltraDB(QStringLiteral("A"), QStringLiteral("AND")));
            } catch (const EDatabaseError&) {
                // Closed, it tells the lookup below that there are no entity values, and the
                // general ones still answer.
                FCdsConfig_Vorm_Empresa->Close();
            }
        }
    }

    // An unknown parameter gives an empty text before vEmpresaUsuario is looked at, so a bad
    // entity number raises only for a parameter that exists.
    if (!FCdsConfig_Vorm->Locate(QStringLiteral("MODULO;PARAMETRO"), QVariantList{MODULO, PARAMETRO}))
        return QString();
    QString resultado = FCdsConfig_Vorm->FieldByName(u"VALOR").AsString().trimmed();

    const QString empresa = vEmpresaUsuario.trimmed();
    // Testing Active also protects the read of PK_CONFIG_VORM below, a column the fallback query
    // does not have.
    if (FCdsConfig_Vorm_Empresa->Active() && !empresa.isEmpty()) {
        bool ok = false;
        const int numero = empresa.toInt(&ok);
        if (!ok)
            throw EConvertError::invalidInteger(empresa);
        const QVariant chave = FCdsConfig_Vorm->FieldByName(u"PK_CONFIG_VORM").AsVariant();
        // With a general value "N" and a row "S" for entity 5, a user of entity 5 gets "S" and one
        // of entity 7, without a row, gets "N". An entity row with an empty VALOR also replaces
        // the general value.
        if (FCdsConfig_Vorm_Empresa->Locate(QStringLiteral("FK_CONFIG_VORM;EMPRESA"),
                                            QVariantList{chave, numero}))
            resultado = FCdsConfig_Vorm_Empresa->FieldByName(u"VALOR").AsString().trimmed();
    }
    return resultado;
}

// " 2024 " gives 2024. An empty text and a text such as "20x4" raise different messages, so the
// user knows whether to fill in or correct the field. The range of the year is not checked.
int ExercicioCadCli(const QString& mexer) {
    const QString t = mexer.trimmed();
    bool ok = false;
    const int ano = t.toInt(&ok);
    if (ok)
        return ano;
    if (t.isEmpty())
        throw EConvertError(QStringLiteral("O exercício do cadastro do cliente (tabela CADCLI, campo MEXER) está "
                                           "vazio. Informe o exercício no cadastro do cliente."));
    throw EConvertError(QStringLiteral("O exercício do cadastro do cliente (tabela CADCLI, campo MEXER) não é um "
                                       "número: \"%1\". Corrija o exercício no cadastro do cliente.")
                            .arg(mexer));
}

namespace {
// A column of the CADCLI query just opened; when the table lacks it, the query is closed and the
// message asks for an update.
TField& campoDeCadCli(TFDQuery& q, const QString& campo) {
    if (TField* f = q.FindField(campo))
        return *f;
    // Closed before raising, so the shared query is not left open for the next method.
    q.Close();
    throw std::runtime_error((QStringLiteral("Campo: ") + campo +
                              QStringLiteral(" não encontrado na tabela cadcli.\r\n"
                                             "Por favor atualizar o sistema ou entra em contato com o nosso "
                                             "suporte"))
                                 .toStdString());
}
} // namespace

QString TCadCli::GetCampo(const QString& campo) {
    if (!conectado())
        return QString();
    // Selecting all columns lets the field be found by name in the result, so `campo` does not
    // enter the SQL.
    FQuery->Open(QStringLiteral("select * from cadcli ") + FiltraDB(QString(), QStringLiteral("WHERE")));
    TField* f = &campoDeCadCli(*FQuery, campo);
    const QString valor = FQuery->IsEmpty() ? QString() : f->AsString();
    FQuery->Close();
    return valor;
}

void TCadCli::SetCampo(const QString& campo, const QString& valor) {
    if (!conectado())
        return;
    // In the older layout the UPDATE below has no filter, so this check keeps it from writing to
    // several clients at once.
    verificaClienteUnico();

    // The column's own name and type come from the table, so nothing the caller passes becomes SQL.
    FQuery->Open(QStringLiteral("select first 0 * from cadcli"));
    // "first 0" brings the columns without any row, which is enough to learn the name and type.
    TField* f = &campoDeCadCli(*FQuery, campo);
    // Name and type are copied here because the field must not be used once the query is closed.
    const QString coluna = f->FieldName();
    const TFieldType tipo = f->DataType();
    FQuery->Close();

    const QString filtro = FiltraDB(QString(), QStringLiteral("WHERE"));
    // An empty text is stored as NULL; blanks are not trimmed here, so " " is stored as a value.
    if (valor.isEmpty()) {
        FQuery->ExecSQL(QStringLiteral("UPDATE CADCLI SET ") + identificadorSql(coluna) +
                        QStringLiteral(" = NULL ") + filtro);
    } else {
        FQuery->setSQL(QStringLiteral("UPDATE CADCLI SET ") + identificadorSql(coluna) +
                       QStringLiteral(" = :VALOR ") + filtro);
        QVariant v = valor;
        if (tipo == TFieldType::ftDate || tipo == TFieldType::ftTimeStamp) {
            // The engine would read "dd/mm/yyyy" month first.
            static const QRegularExpression data(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}$"));
            // "05/03/2024" is passed as the date 5 March instead of being read as 3 May. A text in
            // another form, or a day that does not exist such as "31/02/2024", goes to the
            // database as it was given.
            const QDate d = QDate::fromString(valor.trimmed(), QStringLiteral("dd/MM/yyyy"));
            if (data.match(valor.trimmed()).hasMatch() && d.isValid())
                v = d;
        }
        FQuery->ParamByName(u"VALOR").setValue(v);
        FQuery->ExecSQL();
    }
    FQuery->Close();
}

QString TCadCli::TRAVA() {
    // Only a value that is not blank is kept; while the lock is absent, each call asks the
    // database again and so finds one set later.
    if (FTRAVA.trimmed().isEmpty())
        FTRAVA = GetCampo(QStringLiteral("TRAVA"));
    return FTRAVA;
}

void TCadCli::setTRAVA(const QString& valor) {
    if (conectado())
        SetCampo(QStringLiteral("TRAVA"), valor);
}

QString TCadCli::TRAVADIARIO() {
    if (FTRAVADIARIO.trimmed().isEmpty())
        FTRAVADIARIO = GetCampo(QStringLiteral("TRAVADIARIO"));
    return FTRAVADIARIO;
}

void TCadCli::setTRAVADIARIO(const QString& valor) {
    if (conectado())
        SetCampo(QStringLiteral("TRAVADIARIO"), valor);
}
