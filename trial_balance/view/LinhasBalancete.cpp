/*
 * Builds balance rows in memory and offers them as a dataset. The TLinhasBalancete constructor
 * defines the columns, reads the source query once from start to end, adds the values from Calcula
 * to each row and finally calls pronto, which makes the rows readable. Values are placed by
 * position, so the order of the definitions and the order of the appends must match.
 */
#include "trial_balance/view/LinhasBalancete.h"

#include "core/text/TextHelpers.h"

namespace {

QVariant valor(Currency c) {
    return QVariant::fromValue(c.toDecimal());
}

// A negative balance stays negative on the credit side, as the report prints it.
void divide(Currency saldo, Currency& debito, Currency& credito) {
    debito = saldo > Currency() ? saldo : Currency();
    credito = saldo < Currency() ? saldo : Currency();
}

} // namespace

TLinhasMemoria::TLinhasMemoria(const QList<TFieldDef>& defs, std::vector<QList<QVariant>> linhas)
    : m_linhas(std::move(linhas)) {
    pronto(defs);
}

// Called last, once m_linhas is full: First needs the rows in place to stand on the first one.
void TLinhasMemoria::pronto(const QList<TFieldDef>& defs) {
    setFieldDefs(defs);
    setState(TDataSetState::dsBrowse);
    First();
}

TLinhasBalancete::Calculadas TLinhasBalancete::Calcula(const QString& TIPO, const QString& ESPECIFIC,
                                                       Currency SALDO_INICIAL, Currency SALDO_FINAL) {
    Calculadas c;
    // An empty ESPECIFIC leaves CC null instead of showing "()".
    if (!ESPECIFIC.isEmpty())
        c.CC = QStringLiteral("(") + SomenteNumeros(ESPECIFIC) + QStringLiteral(")");
    // A balance of 120.00 gives debit 120.00 and credit 0; one of -50.00 gives debit 0 and credit
    // -50.00. Zero gives 0 on both sides.
    divide(SALDO_INICIAL, c.SALDO_INICIAL_D, c.SALDO_INICIAL_C);
    divide(SALDO_FINAL, c.SALDO_FINAL_D, c.SALDO_FINAL_C);
    c.analitica = TIPO == u"A";
    return c;
}

TLinhasBalancete::TLinhasBalancete(TDataSet& origem) {
    QList<TFieldDef> defs;
    auto def = [&](const char* nome, TFieldType tipo, int tamanho = 0) {
        defs.append(TFieldDef{QString::fromLatin1(nome), tipo, tamanho, false, 0});
    };
    def("MES", TFieldType::ftInteger);
    def("UG", TFieldType::ftInteger);
    def("BALCO", TFieldType::ftString, 21);
    def("SALDO_INICIAL", TFieldType::ftCurrency);
    def("CREDI", TFieldType::ftCurrency);
    def("DEBIT", TFieldType::ftCurrency);
    def("SALDO_FINAL", TFieldType::ftCurrency);
    def("ISF", TFieldType::ftString, 1);
    def("PK_CONPLA_TCE_MES", TFieldType::ftLargeint);
    defs.last().Required = true;
    def("DB", TFieldType::ftInteger);
    def("GRUPO", TFieldType::ftString, 1);
    def("TIPO", TFieldType::ftString, 1);
    def("D_C", TFieldType::ftString, 1);
    def("TITCO", TFieldType::ftString, 90);
    def("ESPECIFIC", TFieldType::ftString, 50);
    // Columns defined up to here are copied from the query; those after it are computed. A new
    // source column must be added above this line.
    const int lidas = int(defs.size());
    def("CC", TFieldType::ftString, 50);
    for (const char* nome :
         {"SALDO_INICIAL_D", "SALDO_INICIAL_C", "SALDO_FINAL_D", "SALDO_FINAL_C", "SALDO_INICIAL_D_SOMA",
          "SALDO_INICIAL_C_SOMA", "DEBITO_SOMA", "CREDITO_SOMA", "SALDO_FINAL_C_SOMA", "SALDO_FINAL_D_SOMA"})
        def(nome, TFieldType::ftCurrency);
    QList<int> colunas;
    // Positions are looked up once, not for every row. A column absent from the query has a
    // negative index and becomes a null cell.
    for (int i = 0; i < lidas; ++i)
        colunas << origem.FieldIndex(defs[i].Name);
    m_linhas.reserve(size_t(origem.RecordCount()));
    for (origem.First(); !origem.Eof(); origem.Next()) {
        QList<QVariant> v;
        v.reserve(defs.size());
        for (int i = 0; i < lidas; ++i)
            v.append(colunas[i] < 0 ? QVariant()
                                    : ConvertToFieldType(origem.Fields(colunas[i]).AsVariant(), defs[i]));
        const Currency si = origem.FieldByName(u"SALDO_INICIAL").AsCurrency();
        const Currency sf = origem.FieldByName(u"SALDO_FINAL").AsCurrency();
        const Calculadas c = Calcula(origem.FieldByName(u"TIPO").AsString(),
                                     origem.FieldByName(u"ESPECIFIC").AsString(), si, sf);
        v.append(c.CC);
        for (Currency x : {c.SALDO_INICIAL_D, c.SALDO_INICIAL_C, c.SALDO_FINAL_D, c.SALDO_FINAL_C})
            v.append(valor(x));
        if (c.analitica) {
            // Same order as the _SOMA definitions: debit comes before credit, but for the final
            // balance the credit side comes first.
            for (Currency x :
                 {c.SALDO_INICIAL_D, c.SALDO_INICIAL_C, origem.FieldByName(u"DEBIT").AsCurrency(),
                  origem.FieldByName(u"CREDI").AsCurrency(), c.SALDO_FINAL_C, c.SALDO_FINAL_D})
                v.append(valor(x));
        } else {
            // Six nulls keep the row as long as the definitions, and leave non-analytic rows out
            // of the totals, which would otherwise count the same amounts again.
            for (int i = 0; i < 6; ++i)
                v.append(QVariant());
        }
        m_linhas.push_back(std::move(v));
    }
    pronto(defs);
}
