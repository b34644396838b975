// CONCIBAN.xml (2025 and 2026): one record per pending item of the bank-reconciliation work table
// dated up to the period's end and not regularised, with the bank account's identification, its
// bank and book balances, four situation pairs the court receives empty, and the funding sources
// recorded for the account.
// Exercise differences:
// - 2025 reads the work table as the database holds it;
// - 2026 first rebuilds the court code's items up to the period's end from the bank movements of
//   the database (classes 2 and 3 of account, 1 too in the closing period), in one transaction: a
//   rebuild that fails leaves the previous items as they were.
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"

#include "core/Dialogo.h"
#include "core/RotinasGerais.h"
#include "core/data/Currency.h"
#include "core/data/DatabaseError.h"
#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"
#include "core/text/QelXmlSaxBuilder.h"

#include <firebird/Interface.h>
#include <iberror.h>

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

QString vazio(TFDQuery&) {
    return QString();
}

constexpr TElemento situacao(const char* nome) {
    return {.nome = nome, .formato = TFormato::Livre, .origem = TOrigem::Linha, .daLinha = vazio};
}

const std::vector<TElemento>& elementos() {
    static const std::vector<TElemento> e = {
        {.nome = "cnpj", .formato = TFormato::N, .largura = 14},
        {.nome = "idnumregistro", .formato = TFormato::N, .largura = 5, .origem = TOrigem::SEQ},
        {.nome = "mescompetencia", .formato = TFormato::N, .largura = 2},
        {.nome = "codigocnpjtitularconta", .formato = TFormato::N, .largura = 14, .coluna = "cnpj"},
        {.nome = "codigobanco", .formato = TFormato::S, .largura = 3},
        {.nome = "codigoagencia", .formato = TFormato::S, .largura = 10},
        {.nome = "digitoverificadoragencia", .formato = TFormato::S, .largura = 1},
        {.nome = "numerocontabancaria", .formato = TFormato::S, .largura = 15},
        {.nome = "digitoverificadorcontabancaria", .formato = TFormato::S, .largura = 1},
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
    };
    return e;
}

// Children of one funding-source group, reading the columns of the sources query.
const std::vector<TElemento>& elementosFonte() {
    static const std::vector<TElemento> e = {
        {.nome = "codigocontabil", .formato = TFormato::N, .largura = 9},
        {.nome = "codigogrupofontedestinacaorecursos",
         .formato = TFormato::S,
         .largura = 1,
         .apara = true,
         .coluna = "codgrupofontedestrecursos"},
        {.nome = "codigoespecificacaofontesdestinacoesrecursos",
         .formato = TFormato::S,
         .largura = 3,
         .apara = true,
         .coluna = "codiespecificacaosrecursos"},
        {.nome = "codigodetalhamentofontesdestinacoesrecursos",
         .formato = TFormato::N,
         .largura = 4,
         .coluna = "coddetalhamefontesrecursos"},
        {.nome = "codigocomplementofontesdestinacoesrecursos",
         .formato = TFormato::N,
         .largura = 4,
         .coluna = "codigocompldestinacoesrec"},
    };
    return e;
}

void escreve(IQelXmlSaxBuilder& x, TFDQuery& q, const std::vector<TElemento>& e, int seq) {
    for (const TElemento& el : e) {
        const QString valor = el.origem == TOrigem::SEQ     ? QString::number(seq)
                              : el.origem == TOrigem::Linha ? el.daLinha(q)
                                                            : q.FieldByName(el.colunaLida()).AsString();
        x.beginTag(QString::fromLatin1(el.nome)).text(TextoElemento(el, valor)).endTag();
    }
}

// The distinct sources of the account, ordered by their codes so that a file can be compared with
// the next one.
const QString kFontes = QStringLiteral(
    "SELECT DISTINCT DD.BALCO_TCE AS codigocontabil, DD.FONGRUPO AS codgrupofontedestrecursos,\n"
    "  DD.FONCODIGO AS codiespecificacaosrecursos, DD.FONINDUSO AS coddetalhamefontesrecursos,\n"
    "  DD.FONRO AS codigocompldestinacoesrec\n"
    "FROM DESCON_DETALHE DD WHERE DD.CONTA = :CONTA\n"
    "ORDER BY 1, 2, 3, 4, 5");

int registro(const TContextoLayout&, TFDQuery& q, TSaidaRegistros& saida) {
    IQelXmlSaxBuilder& x = saida.xml();
    x.beginTag(QStringLiteral("CONCIBAN"));
    escreve(x, q, elementos(), saida.seq());
    TFDQuery& f = saida.auxiliar();
    f.Close();
    if (f.SQL() != kFontes)
        f.setSQL(kFontes);
    TParam& conta = f.ParamByName("CONTA");
    if (q.FieldByName("CONTA").IsNull())
        conta.Clear();
    else
        conta.setAsString(q.FieldByName("CONTA").AsString());
    f.Open();
    x.beginTag(QStringLiteral("qtdefonterecurso")).text(QString::number(f.RecordCount())).endTag();
    for (f.First(); !f.Eof(); f.Next()) {
        x.beginTag(QStringLiteral("agpfonterecurso"));
        escreve(x, f, elementosFonte(), 0);
        x.endTag();
    }
    f.Close();
    x.endTag();
    return 1;
}

// ---- the 2026 rebuild of the work table ----

// One transaction for the whole rebuild: rolled back unless confirmed. Work the run left pending
// is committed first, so that a failed rebuild never takes it along.
class TTransacao {
public:
    explicit TTransacao(TFDConnection& c) : m_c(c) {
        if (m_c.InTransaction())
            m_c.Commit();
        m_c.StartTransaction();
    }
    ~TTransacao() {
        if (!m_confirmada)
            m_c.Rollback();
    }
    TTransacao(const TTransacao&) = delete;
    TTransacao& operator=(const TTransacao&) = delete;
    void confirma() {
        m_c.Commit();
        m_confirmada = true;
    }

private:
    TFDConnection& m_c;
    bool m_confirmada = false;
};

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

bool chaveRepetida(const EDatabaseError& e) {
    return e.errorCode() == isc_unique_key_violation || e.errorCode() == isc_no_dup;
}

// Rebuilds the court code's items up to the period's end. Answers false (with its error row) when
// the court code is not a number; with no court code there is nothing of one to rebuild.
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
    TFDConnection& cnx = *c.conexao();
    TTransacao t(cnx);
    TFDQuery q(&cnx);
    q.setSQL(QStringLiteral("DELETE FROM CONCILIACAO_RO WHERE DATA_OPER <= :DTFIM AND EMPRESA IN "
                            "(SELECT T.EMPRESA FROM TABEMPRESA T WHERE T.CODAUDESP = :CODAUDESP)"));
    q.ParamByName("DTFIM").setAsDate(c.dtFim());
    q.ParamByName("CODAUDESP").setAsInteger(codAudesp);
    q.ExecSQL();

    // Items dated after the period survive the delete, so numbering continues after them.
    qint64 id = 1;
    if (!c.janeiro()) {
        q.setSQL(
            QStringLiteral("SELECT MAX(ID_CONCILIACAO) FROM CONCILIACAO_RO WHERE EMPRESA_TCE = :CODAUDESP"));
        q.ParamByName("CODAUDESP").setAsInteger(codAudesp);
        q.Open();
        if (!q.Fields(0).IsNull())
            id = q.Fields(0).AsLargeInt() + 1;
        q.Close();
    }

    q.setSQL(movimentos(c.fechamento()));
    q.ParamByName("DTFIM").setAsDate(c.dtFim());
    q.ParamByName("CODAUDESP").setAsInteger(codAudesp);
    q.Open();
    TFDQuery ins(&cnx);
    ins.setSQL(kInsere);
    const QString mes = QStringLiteral("%1").arg(c.mes(), 2, 10, QChar(u'0'));
    for (q.First(); !q.Eof(); q.Next(), ++id) {
        const QString conta = q.FieldByName("CONTA").AsString();
        const QString tipoAplicacao = q.FieldByName("TIPODOCFINAN").AsString().trimmed();
        bool numerico = tipoAplicacao.isEmpty();
        const int tipoDoc = numerico ? 0 : tipoAplicacao.toInt(&numerico);
        if (!numerico) {
            c.erro(3, kArquivo, conta,
                   QStringLiteral("Tipo de aplicação não numérico na conta bancária: ") + conta,
                   QStringLiteral("Informar o tipo de aplicação da conta bancária ") + conta);
            continue;
        }
        // The bank amount is the debit when there is one, else the credit, in cents.
        const Currency debito = q.FieldByName("DEBIT").AsCurrency();
        const Currency valor = (debito.raw() > 0 ? debito : q.FieldByName("CREDI").AsCurrency()).rounded(2);
        ins.ParamByName("ID").setAsInteger(id);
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
        try {
            ins.ExecSQL();
        } catch (const EDatabaseError& e) {
            // A number already taken loses that item only; any other failure undoes the rebuild.
            if (!chaveRepetida(e))
                throw;
            MensagemBotoes(QStringLiteral("Já Existe esse ID: ") + e.message(), TMsgDlgType::mtWarning, mbOK);
        }
    }
    q.Close();
    t.confirma();
    return true;
}

} // namespace

const TDefinicaoLayout& LayoutCONCIBAN() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("conciban"), kArquivo, QStringLiteral("CONCIBAN"));
        l.nomeSQL = kArquivo;
        l.faixas = Desde2025;
        l.consulta = consulta;
        l.elementos = elementos();
        l.detalhe = registro;
        l.colunas = {"CONTA"};
        l.precondicao = [](const TContextoLayout& c) { return !c.desde(Desde2026) || montaConciliacaoRO(c); };
        return l;
    }();
    return d;
}
