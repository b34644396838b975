// CONCIBAN.xml (2025 and 2026): one record per pending item of the bank-reconciliation work table
// dated up to the period's end and not regularised, with the bank account's identification, its
// bank and book balances, four situation pairs the court receives empty, and the funding sources
// recorded for the account.
// Exercise differences:
// - 2025 reads the work table as the database holds it; run for a module that keeps it, the layout
//   first appends the chosen entity's month-end snapshot of its bank accounts to the module's tables
//   (nothing of the file reads them);
// - 2026 first rebuilds the court code's items up to the period's end from the bank movements of
//   the database (classes 2 and 3 of account, 1 too in the closing period), in one transaction: a
//   rebuild that fails leaves the previous items as they were.
#include "generators/layouts/CONCIBAN.h"
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"
#include "generators/layouts/familias/ContaBancaria.h"

#include "core/data/ClientDataSet.h"
#include "core/data/Currency.h"
#include "core/data/DatabaseError.h"
#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"

#include <set>

namespace {

const QString kArquivo = QStringLiteral("CONCIBAN.xml");

// The text before the first "-" of a "number-check digit" text, and the one character after it; a
// text without "-" is all number and has no check digit.
QString numero(const char* coluna) {
    return QStringLiteral(
               "CASE WHEN POSITION('-' IN %1) > 0 THEN SUBSTRING(%1 FROM 1 FOR POSITION('-' IN %1) - 1) "
               "ELSE %1 END")
        .arg(QLatin1String(coluna));
}
QString digito(const char* coluna) {
    return QStringLiteral(
               "CASE WHEN POSITION('-' IN %1) > 0 THEN SUBSTRING(%1 FROM POSITION('-' IN %1) + 1 FOR 1) "
               "ELSE '' END")
        .arg(QLatin1String(coluna));
}

QString consulta(const TContextoLayout& c) {
    // An item is pending while no regularisation names its origin; an origin left empty in the
    // regularisations hides nothing.
    return QStringLiteral(
               "SELECT A.EMPRESA_CNPJ AS cnpj, B.BANCO AS codigobanco,\n"
               "  %1 AS codigoagencia, %2 AS digitoverificadoragencia,\n"
               "  %3 AS numerocontabancaria, %4 AS digitoverificadorcontabancaria,\n"
               "  A.TIPO_OPER AS tipocontabancaria, A.DESCRICAO AS descricaocontabancaria,\n"
               "  CASE WHEN A.TIPO_OPER = '2' OR A.TIPO_OPER = '3' THEN A.TIPODOCFINAN ELSE NULL END AS "
               "tipoaplicacao,\n"
               "  EXTRACT(MONTH FROM A.DATA_OPER) AS mescompetencia, A.VALOR AS saldobancario,\n"
               "  A.SALDO AS saldocontabil, FU.CGC AS codigocnpjfundoinvestimento, A.ID_CONCILIACAO, "
               "A.CONTA\n"
               "FROM CONCILIACAO_RO A\n"
               "LEFT JOIN DESCON B ON B.CONTA = A.CONTA AND B.DB = A.DB\n"
               "LEFT JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = A.EMPRESA AND TABEMPRESA.DB = A.DB\n"
               "LEFT JOIN CADFUNDO FU ON FU.PK_CADFUNDO = B.FK_CADFUNDO\n"
               "WHERE A.DATA_OPER <= :DTFIM\n"
               "  AND NOT EXISTS (SELECT 1 FROM REGULARIZACAO_RO Z WHERE Z.REG_ORIGEM = A.REG_ORIGEM)\n"
               "%5\n"
               "ORDER BY A.EMPRESA_TCE, A.ID_CONCILIACAO, A.EMPRESA")
        .arg(numero("B.AGENCIA"), digito("B.AGENCIA"), numero("A.CONTA"), digito("A.CONTA"),
             c.porCodAudesp("TABEMPRESA"));
}

// The court receives the situation pairs empty.
constexpr TElemento situacao(const char* nome) {
    return {.nome = nome, .formato = TFormato::Livre, .origem = TOrigem::Constante, .constante = ""};
}

// Children of one funding-source group: the court account of the source, then its codes.
std::vector<TElemento> elementosFonte() {
    std::vector<TElemento> t = {{.nome = "codigocontabil", .formato = TFormato::N, .largura = 9}};
    Acrescenta(t, ElementosFonteContaBancaria());
    return t;
}

// The distinct sources of the account, ordered by their codes so that a file can be compared with
// the next one: their count, then one group each.
const TGrupo kFontes = {
    .nome = "agpfonterecurso",
    .elementos = elementosFonte(),
    .consulta =
        [](const TContextoLayout&) {
            return QStringLiteral(
                "SELECT DISTINCT DD.BALCO_TCE AS codigocontabil, DD.FONGRUPO AS codgrupofontedestrecursos,\n"
                "  DD.FONCODIGO AS codiespecificacaosrecursos, DD.FONINDUSO AS coddetalhamefontesrecursos,\n"
                "  DD.FONRO AS codigocompldestinacoesrec\n"
                "FROM DESCON_DETALHE DD WHERE DD.CONTA = :CONTA\n"
                "ORDER BY 1, 2, 3, 4, 5");
        },
    .parametros = {{"CONTA", "CONTA"}},
    .contagem = "qtdefonterecurso",
};

// The record: the account holder's identification, the account, its balances, four situation pairs
// the court receives empty, then the account's funding sources.
const std::vector<TElemento>& elementos() {
    static const std::vector<TElemento> e = [] {
        std::vector<TElemento> t = {
            {.nome = "cnpj", .formato = TFormato::N, .largura = 14},
            {.nome = "idnumregistro", .formato = TFormato::N, .largura = 5, .origem = TOrigem::SEQ},
            {.nome = "mescompetencia", .formato = TFormato::N, .largura = 2},
            {.nome = "codigocnpjtitularconta", .formato = TFormato::N, .largura = 14, .coluna = "cnpj"},
        };
        Acrescenta(t, ElementosContaBancaria());
        Acrescenta(t, {
                          {.nome = "tipocontabancaria", .formato = TFormato::N, .largura = 1},
                          {.nome = "descricaocontabancaria", .formato = TFormato::S, .largura = 500, .apara = true},
                          {.nome = "tipoaplicacao", .formato = TFormato::N, .largura = 1},
                          {.nome = "codigocnpjfundoinvestimento", .formato = TFormato::N, .largura = 14},
                          {.nome = "saldobancario", .formato = TFormato::V, .largura = 17},
                          situacao("descricaosituacao1"),
                          situacao("valorsituacao1"),
                          situacao("descricaosituacao2"),
                          situacao("valorsituacao2"),
                          situacao("descricaosituacao3"),
                          situacao("valorsituacao3"),
                          situacao("descricaosituacao4"),
                          situacao("valorsituacao4"),
                          {.nome = "saldocontabil", .formato = TFormato::V, .largura = 17},
                          {.nome = "fontes", .origem = TOrigem::Grupo, .grupo = &kFontes},
                      });
        return t;
    }();
    return e;
}

// ---- the 2026 rebuild of the work table ----

QString movimentos(bool fechamento) {
    // The court account must be in the court's chart; tested apart so that a chart holding the
    // account for several databases does not multiply the sums.
    const QString colunas = QStringLiteral(
        "TE.EMPRESA, TE.CODAUDESP, TE.CGC, DC.BANCO, DC.AGENCIA, DC.CONTA, OC.REG, OC.GRUPO, OC.NOMEGRUPO,\n"
        "  OC.ORIGEM_LANCAMENTO, CAST(OC.DTLAN AS DATE), OC.CHEQN, OC.NOME, DC.EMPRESA, DC.CLASSPI, "
        "DC.TIPOAPLICMG");
    return QStringLiteral(
               "SELECT TE.EMPRESA, TE.CODAUDESP, TE.CGC AS EMPRESA_CNPJ, DC.BANCO, DC.AGENCIA, DC.CONTA,\n"
               "  OC.REG, OC.GRUPO, OC.NOMEGRUPO, OC.ORIGEM_LANCAMENTO, CAST(OC.DTLAN AS DATE) AS "
               "DATA_OPER,\n"
               "  OC.CHEQN, OC.NOME, DC.EMPRESA AS EMPRESA_CONTA, DC.CLASSPI AS TIPO, DC.TIPOAPLICMG AS "
               "TIPODOCFINAN,\n"
               "  SUM(COALESCE(OC.DEBIT, 0)) AS DEBIT, SUM(COALESCE(OC.CREDI, 0)) AS CREDI,\n"
               "  SUM(COALESCE(OC.SALDO, 0)) AS SALDO\n"
               "FROM CONCILIA_TCE(:DTFIM) OC\n"
               "JOIN DESCON DC ON DC.CONTA = OC.CONTA\n"
               "JOIN TABEMPRESA TE ON TE.EMPRESA = DC.EMPRESA\n"
               "WHERE CAST(OC.DTLAN AS DATE) <= :DTFIM AND OC.GRUPO IN (1, 2, 3, 4)\n"
               "  AND EXISTS (SELECT 1 FROM CONPLA_TCE CP WHERE CP.BALCO = DC.BALCO_TCE)\n"
               "  AND COALESCE(DC.BALCO, '') NOT LIKE '3111%'\n"
               "  AND DC.CLASSPI IN (%1)\n"
               "  AND TE.CODAUDESP = :CODAUDESP\n"
               "GROUP BY %2\n"
               "ORDER BY TE.EMPRESA, TE.CODAUDESP, TE.CGC, DC.BANCO, DC.AGENCIA, DC.CONTA, OC.REG, "
               "OC.GRUPO,\n"
               "  OC.NOMEGRUPO, OC.ORIGEM_LANCAMENTO, CAST(OC.DTLAN AS DATE), OC.CHEQN")
        .arg(fechamento ? QStringLiteral("'1', '2', '3'") : QStringLiteral("'2', '3'"), colunas);
}

const QString kInsere = QStringLiteral(
    "INSERT INTO CONCILIACAO_RO (ID_CONCILIACAO, EMPRESA, EMPRESA_TCE, EMPRESA_CNPJ, CONTA, TIPO_OPER,\n"
    "  DATA_OPER, VALOR, MES, DESCRICAO, ORIGEM, REG_ORIGEM, TIPODOCFINAN, NUMDOC, SALDO)\n"
    "VALUES (:ID, :EMPRESA, :EMPRESA_TCE, :EMPRESA_CNPJ, :CONTA, :TIPO_OPER, :DATA_OPER, :VALOR, :MES,\n"
    "  :DESCRICAO, :ORIGEM, :REG_ORIGEM, :TIPODOCFINAN, :NUMDOC, :SALDO)");

void copia(TFDQuery& de, const char* coluna, TFDQuery& para, const char* parametro) {
    const TField& f = de.FieldByName(coluna);
    TParam& p = para.ParamByName(parametro);
    if (f.IsNull())
        p.Clear();
    else
        p.setValue(f.AsVariant());
}

const QString kGerandoSequencia = QStringLiteral("Gerando Sequência TCE");

// The wait window of the rebuild, closed however the rebuild ends.
class TEsperaReconstrucao {
public:
    explicit TEsperaReconstrucao(const TContextoLayout& c) : m_c(c) { m_c.espera(kGerandoSequencia); }
    ~TEsperaReconstrucao() { m_c.espera(QString()); }
    TEsperaReconstrucao(const TEsperaReconstrucao&) = delete;
    TEsperaReconstrucao& operator=(const TEsperaReconstrucao&) = delete;
    void posicao(int p, int maximo) const { m_c.espera(kGerandoSequencia, p, maximo); }

private:
    const TContextoLayout& m_c;
};

// Rebuilds the court code's items up to the period's end. Answers false (with its error row) when
// the court code is not a number; with no court code there is nothing of one to rebuild. An item
// left out of the table (its investment type is no number) makes the layout end with status "0".
bool montaConciliacaoRO(const TContextoLayout& c) {
    const QString cod = c.codAudesp().trimmed();
    if (cod.isEmpty())
        return true;
    bool ok = false;
    const qint64 codAudesp = cod.toLongLong(&ok);
    if (!ok) {
        c.erro(3, kArquivo, cod,
               QStringLiteral("Código AUDESP não numérico para montar a conciliação bancária: ") + cod,
               QStringLiteral("Informar o Código AUDESP da entidade em >> Gerador de Arquivos "));
        return false;
    }
    const TEsperaReconstrucao espera(c);
    TFDConnection& cnx = *c.conexao();
    // One transaction for the whole rebuild, rolled back unless it completes. Work the run left
    // pending is committed first, so that a failed rebuild never takes it along.
    TransactionGuard t(cnx, TransactionGuard::Pending::CommitFirst);
    TFDQuery q(&cnx);
    q.setSQL(QStringLiteral("DELETE FROM CONCILIACAO_RO WHERE DATA_OPER <= :DTFIM AND EMPRESA IN "
                            "(SELECT T.EMPRESA FROM TABEMPRESA T WHERE T.CODAUDESP = :CODAUDESP)"));
    q.ParamByName("DTFIM").setAsDate(c.dtFim());
    q.ParamByName("CODAUDESP").setAsInteger(codAudesp);
    q.ExecSQL();

    // Items dated after the period survive the delete. Outside January numbering continues after
    // the highest of them; January numbers from 1, so a number a surviving item holds is passed
    // over: the item takes the next number free for the court code, and none is lost.
    std::set<qint64> tomados;
    q.setSQL(QStringLiteral("SELECT ID_CONCILIACAO FROM CONCILIACAO_RO WHERE EMPRESA_TCE = :CODAUDESP"));
    q.ParamByName("CODAUDESP").setAsInteger(codAudesp);
    for (q.Open(); !q.Eof(); q.Next())
        tomados.insert(q.Fields(0).AsLargeInt());
    q.Close();
    qint64 id = c.janeiro() || tomados.empty() ? 1 : *tomados.rbegin() + 1;
    const auto proximoLivre = [&tomados, &id] {
        while (tomados.count(id))
            ++id;
    };
    TFDQuery confere(&cnx);
    confere.setSQL(QStringLiteral(
        "SELECT 1 FROM CONCILIACAO_RO WHERE EMPRESA_TCE = :CODAUDESP AND ID_CONCILIACAO = :ID"));

    q.setSQL(movimentos(c.fechamento()));
    q.ParamByName("DTFIM").setAsDate(c.dtFim());
    q.ParamByName("CODAUDESP").setAsInteger(codAudesp);
    q.Open();
    const int total = q.RecordCount();
    espera.posicao(0, total);
    TFDQuery ins(&cnx);
    ins.setSQL(kInsere);
    const QString mes = QStringLiteral("%1").arg(c.mes(), 2, 10, QChar(u'0'));
    int feitos = 0;
    for (q.First(); !q.Eof(); q.Next(), espera.posicao(++feitos, total)) {
        const QString conta = q.FieldByName("CONTA").AsString();
        const QString tipoAplicacao = q.FieldByName("TIPODOCFINAN").AsString().trimmed();
        bool numerico = tipoAplicacao.isEmpty();
        const int tipoDoc = numerico ? 0 : tipoAplicacao.toInt(&numerico);
        if (!numerico) {
            c.erro(3, kArquivo, conta,
                   QStringLiteral("Tipo de aplicação não numérico na conta bancária: ") + conta,
                   QStringLiteral("Informar o tipo de aplicação da conta bancária ") + conta);
            c.falhou();
            continue;
        }
        // The bank amount is the debit when there is one, else the credit, in cents.
        const Currency debito = q.FieldByName("DEBIT").AsCurrency();
        const Currency valor = (debito.raw() > 0 ? debito : q.FieldByName("CREDI").AsCurrency()).rounded(2);
        copia(q, "EMPRESA", ins, "EMPRESA");
        copia(q, "CODAUDESP", ins, "EMPRESA_TCE");
        copia(q, "EMPRESA_CNPJ", ins, "EMPRESA_CNPJ");
        copia(q, "CONTA", ins, "CONTA");
        copia(q, "TIPO", ins, "TIPO_OPER");
        copia(q, "DATA_OPER", ins, "DATA_OPER");
        ins.ParamByName("VALOR").setAsCurrency(valor);
        ins.ParamByName("MES").setAsString(mes);
        copia(q, "NOME", ins, "DESCRICAO");
        copia(q, "ORIGEM_LANCAMENTO", ins, "ORIGEM");
        copia(q, "REG", ins, "REG_ORIGEM");
        ins.ParamByName("TIPODOCFINAN").setAsInteger(tipoDoc);
        copia(q, "CHEQN", ins, "NUMDOC");
        ins.ParamByName("SALDO").setAsCurrency(q.FieldByName("SALDO").AsCurrency());
        for (;;) {
            proximoLivre();
            ins.ParamByName("ID").setAsInteger(id);
            try {
                ins.ExecSQL();
                tomados.insert(id++);
                break;
            } catch (const EDatabaseError& e) {
                if (e.kind() != DbErrorKind::DuplicateKey)
                    throw;
                // A number taken since it was read: the next one. A duplicate of anything else
                // loses the item, which the user hears and the status shows.
                confere.ParamByName("CODAUDESP").setAsInteger(codAudesp);
                confere.ParamByName("ID").setAsInteger(id);
                confere.Open();
                const bool numeroTomado = !confere.IsEmpty();
                confere.Close();
                if (numeroTomado) {
                    tomados.insert(id);
                    continue;
                }
                c.mensagem(QStringLiteral("Já Existe esse ID: ") + e.message());
                c.falhou();
                break;
            }
        }
    }
    q.Close();
    t.Commit();
    return true;
}

// ---- the 2025 month-end snapshot of the bank accounts ----

// A sub-account the snapshot takes: not a cash account, of the kind asked, open on the day or still
// carrying a ledger or statement balance up to it.
const QString kSubconta = QStringLiteral(
    "COALESCE(DD.BALCO_TCE, '') NOT STARTING WITH '1111101'\n"
    "  AND (CASE WHEN DD.BALCO_TCE STARTING WITH '1144' OR DD.BALCO_TCE STARTING WITH '1213' THEN 2 ELSE 1 "
    "END) = :TIPO\n"
    "  AND (DD.DATA_ENCERRA IS NULL OR DD.DATA_ENCERRA > :DIA\n"
    "    OR (SELECT COALESCE(SUM(COALESCE(O2.CREDI, 0) - COALESCE(O2.DEBIT, 0)), 0) FROM ORDCAI O2\n"
    "        WHERE O2.CONTA = DD.CONTA AND O2.CONTAD = DD.CONTAD AND O2.DTLAN <= :DIA) <> 0\n"
    "    OR (SELECT COALESCE(SUM(COALESCE(B2.CREDI, 0) - COALESCE(B2.DEBIT, 0)), 0) FROM ORDCAIBANCO B2\n"
    "        WHERE B2.CONTA = DD.CONTA AND B2.CONTAD = DD.CONTAD AND B2.DTLAN <= :DIA) <> 0)");

QString contasDoTipo() {
    return QStringLiteral(
               "SELECT DC.CONTA, MIN(DC.BANCO) AS BANCO, MIN(DC.AGENCIA) AS AGENCIA FROM DESCON DC\n"
               "WHERE DC.EMPRESA = :EMPRESA AND EXISTS (SELECT 1 FROM DESCON_DETALHE DD\n"
               "  WHERE DD.CONTA = DC.CONTA AND %1)\n"
               "GROUP BY DC.CONTA ORDER BY DC.CONTA")
        .arg(kSubconta);
}

// The ledger entries (or statement lines) of an account's sub-accounts of the kind, up to the day,
// with whether each was still open on it. Tested with EXISTS so that no entry counts twice.
QString itens(const char* tabela, const char* chave, const char* fechadoEm) {
    return QStringLiteral(
               "SELECT COALESCE(M.CREDI, 0) AS CREDI, COALESCE(M.DEBIT, 0) AS DEBIT, M.HISTORICO,\n"
               "  CASE WHEN M.%3 IS NULL OR M.%3 > :DIA THEN 1 ELSE 0 END AS PENDENTE\n"
               "FROM %1 M\n"
               "WHERE M.CONTA = :CONTA AND M.DTLAN <= :DIA AND EXISTS (SELECT 1 FROM DESCON_DETALHE DD\n"
               "  WHERE DD.CONTA = M.CONTA AND DD.CONTAD = M.CONTAD AND %4)\n"
               "ORDER BY M.DTLAN, M.%2")
        .arg(QLatin1String(tabela), QLatin1String(chave), QLatin1String(fechadoEm), kSubconta);
}

QString fontesDoTipo() {
    return QStringLiteral("SELECT DISTINCT DD.BALCO_TCE, DD.FONGRUPO, DD.FONCODIGO, DD.FONINDUSO, DD.FONRO\n"
                          "FROM DESCON_DETALHE DD WHERE DD.CONTA = :CONTA AND %1\n"
                          "ORDER BY 1, 2, 3, 4, 5")
        .arg(kSubconta);
}

// Pending items of one side (credits or debits) of a ledger or statement.
struct TSituacao {
    Currency total;
    QStringList nomes;
    void soma(const Currency& valor, const QString& nome) {
        total += valor;
        if (!nome.trimmed().isEmpty())
            nomes << nome.trimmed();
    }
    QString descricao() const { return nomes.join(QStringLiteral("; ")).left(1000); }
};

void defineCampos(TClientDataSet& t, std::initializer_list<std::pair<const char*, TFieldType>> campos) {
    if (t.Active())
        return;
    t.ClearFieldDefs();
    for (const auto& [nome, tipo] : campos) {
        const int tamanho = tipo == TFieldType::ftBCD                                    ? 2
                            : QLatin1String(nome).startsWith(QLatin1String("DESCRICAO")) ? 1000
                            : tipo == TFieldType::ftString                               ? 30
                                                                                         : 0;
        t.AddFieldDef(QString::fromLatin1(nome), tipo, tamanho);
    }
    t.CreateDataSet();
}

void ligaTipo(TFDQuery& q, int empresa, int tipo, const QDate& dia) {
    if (q.SQL().contains(QLatin1String(":EMPRESA")))
        q.ParamByName("EMPRESA").setAsInteger(empresa);
    q.ParamByName("TIPO").setAsInteger(tipo);
    q.ParamByName("DIA").setAsDate(dia);
}

} // namespace

void MontaInstantaneoConciban(TFDConnection& conexao, int empresa, const QDate& dia,
                              TInstantaneoConciban& instantaneo) {
    TClientDataSet& conciban = instantaneo.conciban;
    TClientDataSet& fontes = instantaneo.fontes;
    using F = TFieldType;
    defineCampos(conciban, {{"EMPRESA", F::ftInteger},
                            {"TIPO", F::ftInteger},
                            {"DATA", F::ftDate},
                            {"CONTA", F::ftString},
                            {"BANCO", F::ftString},
                            {"AGENCIA", F::ftString},
                            {"DIGITOAGENCIA", F::ftString},
                            {"NUMEROCONTA", F::ftString},
                            {"DIGITOCONTA", F::ftString},
                            {"SALDOCONTABIL", F::ftBCD},
                            {"DESCRICAOSITUACAO1", F::ftString},
                            {"VALORSITUACAO1", F::ftBCD},
                            {"DESCRICAOSITUACAO2", F::ftString},
                            {"VALORSITUACAO2", F::ftBCD},
                            {"DESCRICAOSITUACAO3", F::ftString},
                            {"VALORSITUACAO3", F::ftBCD},
                            {"DESCRICAOSITUACAO4", F::ftString},
                            {"VALORSITUACAO4", F::ftBCD},
                            {"SALDOBANCARIO", F::ftBCD}});
    defineCampos(fontes, {{"EMPRESA", F::ftInteger},
                          {"TIPO", F::ftInteger},
                          {"CONTA", F::ftString},
                          {"CODIGOCONTABIL", F::ftString},
                          {"FONGRUPO", F::ftString},
                          {"FONCODIGO", F::ftString},
                          {"FONINDUSO", F::ftString},
                          {"FONRO", F::ftString}});

    // "number-check digit": the text before the first "-" and the one character after it.
    const auto parte = [](const QString& texto, bool digito) {
        const qsizetype traco = texto.indexOf(u'-');
        if (traco < 0)
            return digito ? QString() : texto;
        return digito ? texto.mid(traco + 1, 1) : texto.left(traco);
    };

    TFDQuery CDSDescon(&conexao);
    TFDQuery CdsDesconDetalhe(&conexao);
    TFDQuery razao(&conexao);
    TFDQuery extrato(&conexao);
    CDSDescon.setSQL(contasDoTipo());
    CdsDesconDetalhe.setSQL(fontesDoTipo());
    razao.setSQL(itens("ORDCAI", "REG", "DTCONCILIACAO"));
    extrato.setSQL(itens("ORDCAIBANCO", "PK_ORDCAIBANCO", "DTLANCAMENTO"));
    for (const int tipo : {1, 2}) {
        ligaTipo(CDSDescon, empresa, tipo, dia);
        CDSDescon.Open();
        for (CDSDescon.First(); !CDSDescon.Eof(); CDSDescon.Next()) {
            const QString conta = CDSDescon.FieldByName("CONTA").AsString();
            // Situations 1 and 2 from the ledger, 3 and 4 from the statement.
            TSituacao s[4];
            Currency contabil;
            for (TFDQuery* q : {&razao, &extrato}) {
                const bool ehRazao = q == &razao;
                ligaTipo(*q, empresa, tipo, dia);
                q->ParamByName("CONTA").setAsString(conta);
                for (q->Open(); !q->Eof(); q->Next()) {
                    const Currency credito = q->FieldByName("CREDI").AsCurrency();
                    const Currency debito = q->FieldByName("DEBIT").AsCurrency();
                    if (ehRazao)
                        contabil += credito - debito;
                    if (q->FieldByName("PENDENTE").AsInteger() != 1)
                        continue;
                    const QString nome = q->FieldByName("HISTORICO").AsString();
                    TSituacao* lado = ehRazao ? s : s + 2;
                    if (credito != Currency())
                        lado[0].soma(credito, nome);
                    if (debito != Currency())
                        lado[1].soma(debito, nome);
                }
                q->Close();
            }
            const QString agencia = CDSDescon.FieldByName("AGENCIA").AsString();
            conciban.Append();
            conciban.FieldByName("EMPRESA").setAsInteger(empresa);
            conciban.FieldByName("TIPO").setAsInteger(tipo);
            conciban.FieldByName("DATA").setAsDate(dia);
            conciban.FieldByName("CONTA").setAsString(conta);
            conciban.FieldByName("BANCO").setAsString(CDSDescon.FieldByName("BANCO").AsString());
            conciban.FieldByName("AGENCIA").setAsString(parte(agencia, false));
            conciban.FieldByName("DIGITOAGENCIA").setAsString(parte(agencia, true));
            conciban.FieldByName("NUMEROCONTA").setAsString(parte(conta, false));
            conciban.FieldByName("DIGITOCONTA").setAsString(parte(conta, true));
            conciban.FieldByName("SALDOCONTABIL").setAsCurrency(contabil);
            for (int i = 0; i < 4; ++i) {
                conciban.FieldByName(QStringLiteral("DESCRICAOSITUACAO%1").arg(i + 1))
                    .setAsString(s[i].descricao());
                conciban.FieldByName(QStringLiteral("VALORSITUACAO%1").arg(i + 1)).setAsCurrency(s[i].total);
            }
            conciban.FieldByName("SALDOBANCARIO")
                .setAsCurrency(contabil - s[0].total + s[1].total + s[2].total - s[3].total);
            conciban.Post();

            ligaTipo(CdsDesconDetalhe, empresa, tipo, dia);
            CdsDesconDetalhe.ParamByName("CONTA").setAsString(conta);
            for (CdsDesconDetalhe.Open(); !CdsDesconDetalhe.Eof(); CdsDesconDetalhe.Next()) {
                fontes.Append();
                fontes.FieldByName("EMPRESA").setAsInteger(empresa);
                fontes.FieldByName("TIPO").setAsInteger(tipo);
                fontes.FieldByName("CONTA").setAsString(conta);
                int i = 0;
                for (const char* campo : {"CODIGOCONTABIL", "FONGRUPO", "FONCODIGO", "FONINDUSO", "FONRO"})
                    fontes.FieldByName(campo).setValue(CdsDesconDetalhe.Fields(i++).AsVariant());
                fontes.Post();
            }
            CdsDesconDetalhe.Close();
        }
        CDSDescon.Close();
    }
}

const TDefinicaoLayout& LayoutCONCIBAN() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("conciban"), kArquivo, QStringLiteral("CONCIBAN"));
        l.nomeSQL = kArquivo;
        l.faixas = Desde2025;
        l.consulta = consulta;
        l.elementos = elementos();
        // The account binds the sources' query; the item's number names a refused record.
        l.colunas = {"CONTA", "ID_CONCILIACAO"};
        l.precondicao = [](const TContextoLayout& c) { return !c.desde(Desde2026) || montaConciliacaoRO(c); };
        l.colunaChave = "ID_CONCILIACAO";
        return l;
    }();
    return d;
}

TDefinicaoLayout LayoutCONCIBAN(TInstantaneoConciban& instantaneo) {
    TDefinicaoLayout d = LayoutCONCIBAN();
    d.precondicao = [&instantaneo, reconstroi = d.precondicao](const TContextoLayout& c) {
        bool ok = false;
        const int empresa = c.entidade().trimmed().toInt(&ok);
        if (c.faixa() == Em2025 && ok)
            MontaInstantaneoConciban(*c.conexao(), empresa, c.dtFim(), instantaneo);
        return reconstroi(c);
    };
    return d;
}
