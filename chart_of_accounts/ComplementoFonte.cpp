#include "chart_of_accounts/ComplementoFonte.h"

#include <QHash>
#include <QStandardItemModel>

namespace complementofonte {

namespace {

QString SoDigitos(const QString& texto) {
    QString r;
    for (const QChar c : texto) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            r += c;
    }
    return r;
}

bool Em(const QString& valor, std::initializer_list<int> lista) {
    bool ok = false;
    const int n = valor.toInt(&ok);
    if (!ok)
        return false;
    for (int item : lista) {
        if (item == n)
            return true;
    }
    return false;
}

void Junta(QStringList& codigos, std::initializer_list<const char*> novos) {
    for (const char* c : novos)
        codigos.append(QLatin1String(c));
}

void Propag(QStringList& c) {
    Junta(c, {"2301", "2302", "2303", "2304", "2305", "2306", "2307", "2308", "2309"});
}

} // namespace

QStringList PorFonte(const QString& uf, int ano, const QString& fonte, const QString& natureza,
                     const QString& funcao, const QString& conta, int tipoEntidade) {
    QStringList c;
    const QString f = SoDigitos(fonte);
    if (QString(fonte).remove(QLatin1Char('.')).trimmed().isEmpty())
        return c;
    const QString s = f.mid(1, 3);
    const QString s2 = f.mid(1, 2);
    const QString contaDigitos = SoDigitos(conta);
    const auto cn = [&](int n) { return contaDigitos.left(n); };
    const QString f2 = SoDigitos(funcao).left(2);

    if (ano < 2022) {
        if (s == QLatin1String("410"))
            Junta(c, {"1111", "1121", "1123", "0000"});
        else if (s == QLatin1String("420"))
            Junta(c, {"2111", "2121", "2123", "0000"});
        else if (s == QLatin1String("550"))
            Junta(c, {"3110"});
        else if (s == QLatin1String("940"))
            Junta(c, {"0000", "3110", "3120"});
        else if (uf == QLatin1String("RS") && f.mid(1, 1) == QLatin1String("2"))
            Junta(c, {"0000", "3110", "3120"});
        else if (s2 == QLatin1String("97"))
            ;
        else
            Junta(c, {"0000", "3110", "3120"});
        return c;
    }

    const bool receita = natureza == QLatin1String("R");
    const bool despesa = natureza == QLatin1String("D");
    if (receita || (despesa && s != QLatin1String("722")))
        Junta(c, {"0000"});
    const bool previdencia = tipoEntidade == 8 && Em(s, {500, 501, 502});

    // Items common to revenue and expense from 2025: Propag, military pensions, pension plans.
    const auto comuns2025 = [&](bool precatorio) {
        if (ano > 2024 && s == QLatin1String("722"))
            Propag(c);
        if (ano > 2024) {
            if (s2 == QLatin1String("80") && s != QLatin1String("804"))
                Junta(c, {"2211"});
            if (Em(s, {802, 804}))
                Junta(c, {"1111", "1121", "2111", "2121"});
            if (precatorio && s == QLatin1String("545"))
                Junta(c, {"5001"});
        }
    };

    if (receita) {
        comuns2025((cn(4) == QLatin1String("1715") || cn(4) == QLatin1String("1751") ||
                    cn(6) == QLatin1String("171956")));
        const bool c3Uniao = Em(cn(3), {171, 241, 249}) || cn(4) == QLatin1String("1321");
        const bool c3Estado = Em(cn(3), {172, 242}) || cn(4) == QLatin1String("1321");
        const bool c3Municipio = Em(cn(3), {173, 243}) || cn(4) == QLatin1String("1321");
        if (ano > 2023) {
            if (cn(6) != QLatin1String("132104") &&
                Em(s, {503, 551, 552, 600, 601, 602, 603, 660, 631, 700, 706, 711, 747, 749, 759}) && c3Uniao)
                Junta(c, {"3101"});
            if (ano > 2024 && uf == QLatin1String("MS") && cn(8) == QLatin1String("19220111") &&
                Em(s, {602, 660}))
                Junta(c, {"3101"});
            if (ano > 2024 && cn(6) == QLatin1String("242150") && s == QLatin1String("706"))
                Junta(c, {"3101"});
            if (c3Estado && Em(s, {576, 621, 632, 661, 701, 710, 748, 749, 759}))
                Junta(c, {"3201"});
            if (c3Municipio && Em(s, {501, 622, 633, 662, 702, 703, 749, 759}))
                Junta(c, {"3202"});
        }
        if (Em(cn(4), {1715, 1751, 1321}) && Em(s, {540, 541, 542}))
            Junta(c, {"1070"});
        if (ano > 2024 && cn(6) == QLatin1String("192251") && s == QLatin1String("540"))
            Junta(c, {"1070"});
        if (ano >= 2025 && (Em(cn(6), {171553, 132999, 192251}) || cn(4) == QLatin1String("1321")) &&
            Em(s, {540, 543, 546}))
            Junta(c, {"1070"});
        if (ano >= 2026 && (Em(cn(6), {171553, 132999, 192251, 175150}) || cn(4) == QLatin1String("1321")) &&
            Em(s, {540, 546}))
            Junta(c, {"1071", "1072"});

        const bool emendaUniao =
            (c3Uniao &&
             !Em(s, {500, 501, 502, 540, 541, 542, 543, 544, 545, 546, 550, 551, 552, 553, 571, 572, 574,
                     576, 621, 622, 632, 633, 634, 701, 702, 705, 710, 718, 748, 750, 751, 753, 754, 755,
                     756, 757, 758, 760, 762, 800, 801, 802, 803, 804, 860, 861, 862, 869, 880})) ||
            (cn(3) == QLatin1String("132") && s == QLatin1String("700")) ||
            (cn(7) == QLatin1String("2411519") && s == QLatin1String("621") && ano > 2022) ||
            (Em(cn(7), {1321020, 1321010}) && s == QLatin1String("706") && ano > 2022) ||
            (cn(7) == QLatin1String("1321010") && s == QLatin1String("660") && ano > 2022) ||
            (cn(6) == QLatin1String("192299") && s == QLatin1String("600") && ano > 2024) ||
            (uf == QLatin1String("MS") && ano > 2024 && cn(8) == QLatin1String("19220111") &&
             Em(s, {602, 660})) ||
            (cn(6) == QLatin1String("242150") && s == QLatin1String("706") && ano > 2024);
        if (emendaUniao) {
            Junta(c, {"3110", "3111", "3120", "3121"});
            if (ano > 2024)
                Junta(c, {"3130", "3140"});
        }
        const bool emendaEstado =
            (c3Estado && !Em(s, {500, 501, 502, 540, 541, 542, 543, 544, 545, 546, 550, 551, 552, 553, 570,
                                 572, 574, 600, 601, 602, 603, 604, 622, 631, 633, 662, 700, 702, 704, 706,
                                 707, 708, 709, 712, 713, 714, 718, 747, 750, 751, 752, 753, 755, 756, 757,
                                 758, 760, 762, 800, 801, 802, 803, 804, 860, 861, 862, 869, 880, 898})) ||
            (cn(6) == QLatin1String("172350") && s == QLatin1String("621") && ano > 2023) ||
            (cn(7) == QLatin1String("2421500") && s == QLatin1String("621")) ||
            (Em(cn(7), {1321020, 1321010}) && s == QLatin1String("706") && ano > 2022) ||
            (cn(7) == QLatin1String("1321020") && s == QLatin1String("710") && ano > 2022) ||
            (Em(cn(7), {1321020, 1321010}) && s == QLatin1String("621") && ano > 2022);
        if (ano >= 2023 && emendaEstado)
            Junta(c, {"3210", "3211", "3220", "3221"});

        if (((cn(3) == QLatin1String("111") || cn(2) == QLatin1String("95") ||
              Em(cn(6), {171151, 171152, 172953, 172150, 172151, 172152, 132101})) &&
             Em(s, {500, 502})) ||
            s == QLatin1String("711"))
            Junta(c, {"1001", "1002"});
        else if (Em(cn(6), {171961, 171962}) && Em(s, {500, 502, 718})) {
            Junta(c, {"1001"});
            if (Em(s, {500, 502}))
                Junta(c, {"1002"});
        } else if (s == QLatin1String("800") || previdencia)
            Junta(c, {"1111", "1121"});

        if (uf == QLatin1String("MS") && ano > 2023 && s == QLatin1String("500") &&
            cn(8) == QLatin1String("19229901"))
            Junta(c, {"1002"});
        if (uf == QLatin1String("RN") && ano > 2024 && s == QLatin1String("500") &&
            cn(6) == QLatin1String("192299"))
            Junta(c, {"1002"});
        if (ano > 2023 && Em(s, {500, 501, 880}))
            Junta(c, {"1010"});
        if (s == QLatin1String("801") || previdencia)
            Junta(c, {"2111", "2121"});
        if (uf == QLatin1String("MS") && ano == 2024 && s == QLatin1String("660") &&
            cn(4) == QLatin1String("1922"))
            Junta(c, {"3110"});
    } else if (despesa) {
        comuns2025(true);
        if (Em(s, {500, 502})) {
            if (f2 == QLatin1String("12"))
                Junta(c, {"1001"});
            if (f2 == QLatin1String("10"))
                Junta(c, {"1002"});
        }
        if (s == QLatin1String("718") && f2 == QLatin1String("12"))
            Junta(c, {"1001"});
        if (s == QLatin1String("711"))
            Junta(c, {"1001", "1002"});
        if (Em(s, {540, 541, 542, 543}))
            Junta(c, {"1070"});
        if (ano > 2024 && s == QLatin1String("546"))
            Junta(c, {"1070"});
        if (ano > 2025 && Em(s, {540, 546}))
            Junta(c, {"1071", "1072"});
        if (ano > 2023) {
            if (Em(s, {500, 501, 880}))
                Junta(c, {"1010"});
            if (Em(s, {503, 551, 552, 553, 569, 660, 700, 706, 711, 747, 749, 759, 600, 601, 602, 603}))
                Junta(c, {"3101"});
            if (Em(s, {576, 621, 632, 661, 701, 710, 748, 749, 759}))
                Junta(c, {"3201"});
            if (Em(s, {501, 622, 633, 662, 702, 703, 749, 759}))
                Junta(c, {"3202"});
        }
        if (s == QLatin1String("800") || previdencia)
            Junta(c, {"1111", "1121"});
        if (s == QLatin1String("801") || previdencia)
            Junta(c, {"2111", "2121"});
        if (!Em(s, {500, 501, 502, 540, 541, 542, 543, 544, 545, 546, 550, 551, 552, 553, 571, 572, 574,
                    576, 621, 622, 632, 633, 634, 701, 702, 705, 710, 718, 722, 748, 750, 751, 753, 754,
                    755, 756, 757, 758, 760, 762, 800, 801, 802, 803, 804, 860, 861, 862, 863, 869, 880})) {
            Junta(c, {"3110", "3111", "3120", "3121"});
            if (ano > 2024)
                Junta(c, {"3130", "3140"});
        }
        if (ano >= 2023 &&
            !Em(s, {500, 501, 502, 540, 541, 542, 543, 544, 545, 546, 550, 551, 552, 553, 570, 572,
                    574, 600, 601, 602, 603, 604, 622, 631, 633, 662, 700, 702, 704, 706, 707, 708,
                    709, 712, 713, 714, 718, 722, 747, 750, 751, 752, 753, 755, 756, 757, 758, 760,
                    762, 800, 801, 802, 803, 804, 860, 861, 862, 863, 869, 880, 898}))
            Junta(c, {"3210", "3211", "3220", "3221"});
    }
    return c;
}

QStringList PorFonteTipo(int ano, const QString& fonte, int tipo) {
    QStringList c;
    const QString f = SoDigitos(fonte);
    if (QString(fonte).remove(QLatin1Char('.')).trimmed().isEmpty() || ano < 2022)
        return c;
    const QString s = f.mid(1, 3);
    const QString s2 = f.mid(1, 2);
    const bool previdencia = tipo == 8 && Em(s, {500, 501, 502});
    Junta(c, {"0000"});
    if (ano > 2025 && s == QLatin1String("722"))
        Propag(c);
    if (ano > 2023) {
        if (ano > 2024) {
            if (s2 == QLatin1String("80") && s != QLatin1String("804"))
                Junta(c, {"2211"});
            if (s == QLatin1String("804"))
                Junta(c, {"1111", "1121", "2111", "2121"});
            if (s == QLatin1String("545"))
                Junta(c, {"5001"});
        }
        if (Em(s, {500, 501, 880}))
            Junta(c, {"1010"});
        if (Em(s, {551, 552, 660, 700, 706, 711, 747, 749, 759, 600, 601, 602, 603}))
            Junta(c, {"3101"});
        if (Em(s, {576, 621, 632, 661, 701, 710, 748, 749, 759}))
            Junta(c, {"3201"});
        if (Em(s, {501, 622, 633, 662, 702, 703, 749, 759}))
            Junta(c, {"3202"});
    }
    if (Em(s, {500, 502, 711}))
        Junta(c, {"1001", "1002"});
    if (s == QLatin1String("718"))
        Junta(c, {"1001"});
    if (Em(s, {540, 541, 542, 543}))
        Junta(c, {"1070"});
    if (ano > 2024 && s == QLatin1String("546"))
        Junta(c, {"1070"});
    if (ano > 2025 && Em(s, {540, 546}))
        Junta(c, {"1071", "1072"});
    if (s == QLatin1String("800") || previdencia)
        Junta(c, {"1111", "1121", "1122", "1123", "1124", "1125", "1131", "1132", "1141", "1151"});
    if (s == QLatin1String("801") || previdencia)
        Junta(c, {"2111", "2121", "2122", "2123", "2124", "2125", "2131", "2132", "2141", "2151"});
    // this operation's exclusion lists lack 545, 546 and 762
    if (!Em(s, {500, 501, 502, 540, 541, 542, 543, 544, 550, 551, 552, 553, 571, 572, 574, 576,
                621, 622, 632, 633, 634, 701, 702, 705, 710, 718, 722, 748, 750, 751, 753, 754,
                755, 756, 757, 758, 760, 800, 801, 802, 803, 804, 860, 861, 862, 863, 869, 880})) {
        Junta(c, {"3110", "3111", "3120", "3121"});
        if (ano > 2024)
            Junta(c, {"3130", "3140"});
    }
    if (ano >= 2023 && !Em(s, {500, 501, 502, 540, 541, 542, 543, 544, 550, 551, 552, 553, 570, 572, 574,
                               600, 601, 602, 603, 604, 622, 631, 633, 662, 700, 702, 704, 706, 707, 708,
                               709, 712, 713, 714, 718, 722, 747, 750, 751, 752, 753, 755, 756, 757, 758,
                               760, 800, 801, 802, 803, 804, 860, 861, 862, 863, 869, 880, 898}))
        Junta(c, {"3210", "3211", "3220", "3221"});
    return c;
}

namespace {

const QHash<QString, QString>& Catalogo() {
    static const QHash<QString, QString> catalogo = [] {
        const char* const linhas[][2] = {
            {"0000", "0000-Não se Aplica"},
            {"1001", "1001-Identificação das despesas com manutenção e desenvolvimento do ensino"},
            {"1002", "1002-Identificação das despesas com ações e serviços públicos de saúde"},
            {"1010", "1010-Identificação das despesas custeadas com os recursos decorrentes da postergação "
                     "do pgto. da dívida com a União em razão de calamidade pública."},
            {"1070", "1070-Identificação do percentual aplicado no pagamento da remuneração dos "
                     "profissionais da educação básica em efetivo exercício"},
            {"1071", "1071-Identificação do percentual aplicado na criação de matrículas em tempo integral "
                     "na educação básica em efetivo exercício"},
            {"1072", "1072-Identificação do percentual aplicado simultaneamente na remuneração dos "
                     "profissionais da educação básica em efetivo exercício e na criação de matrículas em "
                     "tempo integral na educação básica"},
            {"1111", "1111-Benefícios previdenciários - Poder Executivo – Fundo em Capitalização (Plano "
                     "Previdenciário)"},
            {"1121", "1121-Benefícios previdenciários - Poder Legislativo – Fundo em Capitalização (Plano "
                     "Previdenciário)"},
            {"1122", "1122-Benefícios previdenciários - Tribunal de Contas – Fundo em Capitalização (Plano "
                     "Previdenciário)"},
            {"1123", "1123-Benefícios previdenciários - Tribunal de Contas dos Municípios – Fundo em "
                     "Capitalização (Plano Previdenciário)"},
            {"1124", "1124-Benefícios previdenciários - Ministério Público de Contas – Fundo em "
                     "Capitalização (Plano Previdenciário)"},
            {"1125", "1125-Benefícios previdenciários - Ministério Público de Contas dos Municípios – Fundo "
                     "em Capitalização (Plano Previdenciário)"},
            {"1131", "1131-Benefícios previdenciários - Tribunal de Justiça – Fundo em Capitalização (Plano "
                     "Previdenciário)"},
            {"1132", "1132-Benefícios previdenciários - Tribunal de Justiça Militar – Fundo em Capitalização "
                     "(Plano Previdenciário)"},
            {"1141", "1141-Benefícios previdenciários - Ministério Público – Fundo em Capitalização (Plano "
                     "Previdenciário)"},
            {"1151", "1151-Benefícios previdenciários - Defensoria Pública - Fundo em Capitalização (Plano "
                     "Previdenciário)"},
            {"2111",
             "2111-Benefícios previdenciários - Poder Executivo - Fundo em Repartição (Plano Financeiro)"},
            {"2121",
             "2121-Benefícios previdenciários - Poder Legislativo - Fundo em Repartição (Plano Financeiro)"},
            {"2122",
             "2122-Benefícios previdenciários - Tribunal de Contas - Fundo em Repartição (Plano Financeiro)"},
            {"2123", "2123-Benefícios previdenciários - Tribunal de Contas dos Municípios - Fundo em "
                     "Repartição (Plano Financeiro)"},
            {"2124", "2124-Benefícios previdenciários - Ministério Público de Contas - Fundo em Repartição "
                     "(Plano Financeiro)"},
            {"2125", "2125-Benefícios previdenciários - Ministério Público de Contas dos Municípios - Fundo "
                     "em Repartição (Plano Financeiro)"},
            {"2131", "2131-Benefícios previdenciários - Tribunal de Justiça - Fundo em Repartição (Plano "
                     "Financeiro)"},
            {"2132", "2132-Benefícios previdenciários - Tribunal de Justiça Militar - Fundo em Repartição "
                     "(Plano Financeiro)"},
            {"2141",
             "2141-Benefícios previdenciários - Ministério Público - Fundo em Repartição (Plano Financeiro)"},
            {"2151",
             "2151-Benefícios previdenciários - Defensoria Pública - Fundo em Repartição (Plano Financeiro)"},
            {"2211", "2211-Benefícios previdenciários -Militares SPSM."},
            {"2301", "2301-Identificação das despesas com implementação e expansão de matrículas da educação "
                     "profissional técnica de nível médio – Propag"},
            {"2302", "2302-Identificação dos investimentos em infraestrutura para universalização do ensino "
                     "infantil – Propag"},
            {"2303", "2303-Identificação dos investimentos em infraestrutura para universalização da "
                     "educação em tempo integral – Propag"},
            {"2304", "2304-Identificação dos investimentos em adaptação às mudanças climáticas – Propag "},
            {"2305", "2305-Identificação dos investimentos em universidades estaduais – Propag"},
            {"2306", "2306-Identificação dos investimentos em saneamento – Propag"},
            {"2307", "2307-Identificação dos investimentos em habitação – Propag"},
            {"2308", "2308-Identificação dos investimentos em transportes – Propag"},
            {"2309", "2309-Identificação dos investimentos em segurança pública – Propag "},
            {"3101",
             "3101-Identificação das transferências da União para enfrentamento à calamidade pública."},
            {"3110", "3110-Transf.União Emenda Parlam. individual"},
            {"3111", "3111-Transf.União Emenda Parlam. individual-Calamidade Pública"},
            {"3120", "3120-Transf.União Emenda Parlam. bancada"},
            {"3121", "3121-Transf.União Emenda Parlam. bancada-Calamidade Pública"},
            {"3130", "3130-Transf.União Emenda Parlam. comissão"},
            {"3140", "3140-Transf.União Emenda Parlam. relator"},
            {"3201",
             "3201-Identificação das transferências do Estado para enfrentamento à calamidade pública."},
            {"3202", "3202-Identificação das transferências de municípios e de demais instituições para "
                     "enfrentamento à calamidade pública."},
            {"3210", "3210-Transf.Estados Emenda Parlam. individual"},
            {"3211", "3211-Transf.Estados Emenda Parlam. individual-Calamidade Pública"},
            {"3220", "3220-Transf.Estados Emenda Parlam. bancada"},
            {"3221", "3221-Transf.Estados Emenda Parlam. bancada-Calamidade Pública"},
            {"5001", "5001-Identificação das receitas de compensação de precatórios com dívida ativa - Art. "
                     "105 ADCT - CF, de 1988."},

        };
        QHash<QString, QString> h;
        for (const auto& l : linhas)
            h.insert(QString::fromUtf8(l[0]), QString::fromUtf8(l[1]));
        return h;
    }();
    return catalogo;
}

// The pension rows as they read before the national complements of 2022.
const QHash<QString, QString>& CatalogoAntigo() {
    static const QHash<QString, QString> catalogo{
        {QStringLiteral("1111"), QStringLiteral("1111-Plano Previdênciario - Poder Executivo")},
        {QStringLiteral("1121"), QStringLiteral("1121-Plano Previdênciario - Poder Legislativo")},
        {QStringLiteral("1123"),
         QStringLiteral("1123-Plano Previdênciario - Tribunal de Contas dos Municípios")},
        {QStringLiteral("2111"), QStringLiteral("2111-Plano Financeiro - Poder Executivo")},
        {QStringLiteral("2121"), QStringLiteral("2121-Plano Financeiro - Poder Legislativo")},
        {QStringLiteral("2123"), QStringLiteral("2123-Plano Financeiro - Tribunal de Contas dos Municípios")},
    };
    return catalogo;
}

} // namespace

QString Texto(const QString& codigo, int ano, bool receita) {
    if (ano < 2022 && CatalogoAntigo().contains(codigo))
        return CatalogoAntigo().value(codigo);
    if (receita && codigo == QLatin1String("3211"))
        return QStringLiteral("3211-Transf.Estados Emenda Parlam. individual - Calamidade Pública");
    return Catalogo().value(codigo);
}

QString Valor(const QString& codigo) {
    return codigo == QLatin1String("0000") ? QStringLiteral("0") : codigo;
}

void Carrega(QStandardItemModel* lista, const QStringList& codigos, int ano, bool receita) {
    if (!lista)
        return;
    lista->clear();
    for (const QString& codigo : codigos) {
        auto* item = new QStandardItem(Texto(codigo, ano, receita));
        item->setData(Valor(codigo), Qt::UserRole);
        lista->appendRow(item);
    }
}

} // namespace complementofonte
